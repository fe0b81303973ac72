// Resources by path: prefabs, materials, sprites, sounds and fonts registered under the paths the
// game names ("MjCube/MjCubeBoxBase", "Cells/Mahjong/mjpng_w1"). Load<T>() of an unknown path, or
// of a path holding another kind of resource, gives null, as the game expects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace ct {

class Resource {
 public:
  virtual ~Resource() = default;
};

// A builder of an object tree; Instantiate() runs it.
class Prefab : public Resource {
 public:
  explicit Prefab(std::function<ObjectHandle()> build) : build_(std::move(build)) {}
  ObjectHandle Build() const { return build_(); }

 private:
  std::function<ObjectHandle()> build_;
};

// Surface look: a colour and, optionally, a texture (a file under assets/, with a sub-rectangle
// in normalised texture coordinates for pictures packed into an atlas).
class Material : public Resource {
 public:
  Vec4 color{1.0f};
  std::string texture;
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
};

class Resources {
 public:
  static void Register(std::string path, std::shared_ptr<Resource> resource);
  static Resource* Find(std::string_view path);
  template <class T>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(Find(path));
  }
  static std::vector<std::string> Paths();
  static void Clear();
};

// Builds the prefab and places its root (world position and rotation), optionally under a parent
// (world pose kept). An empty handle when there is no prefab.
ObjectHandle Instantiate(const Prefab* prefab, Vec3 position, Quat rotation,
                         ObjectHandle parent = {});

}  // namespace ct
