// Resources by path: prefabs, materials, sprites, sounds and fonts registered under the paths the
// game names ("MjCube/MjCubeBoxBase", "Cells/Mahjong/mjpng_w1"). Load<T>() of an unknown path, or
// of a path holding another kind of resource, gives null, as the game expects.
#pragma once

#include <cstdint>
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

// A picture for the renderer: a file under assets/ or a "generated:" name (render/renderer.h).
// The renderer keeps the texture it made on first use here, so a frame draws without looking the
// name up; the kept texture belongs to one renderer (by its serial) and goes when the name changes.
class TextureRef {
 public:
  TextureRef() = default;
  explicit TextureRef(std::string path) : path_(std::move(path)) {}
  TextureRef& operator=(std::string path) {
    path_ = std::move(path);
    cache_ = {};
    return *this;
  }
  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty(); }
  bool operator==(std::string_view path) const { return path_ == path; }

  // Renderer side: the texture renderer `owner` kept here (0: none yet), and the size it holds
  // the picture at when that is smaller than the file's (a picture kept at the size the screen
  // shows it; 0 x 0 when it holds the whole picture). `variant` tells the renderer's versions of
  // one picture apart (a tile's body with its rim put in): a texture kept for one is not another's.
  uint32_t Cached(uint32_t owner, int variant = 0) const {
    return cache_.owner == owner && cache_.variant == variant ? cache_.texture : 0;
  }
  void Cache(uint32_t owner, uint32_t texture, int fitWidth = 0, int fitHeight = 0,
             int variant = 0) const {
    cache_ = {owner, texture, fitWidth, fitHeight, variant};
  }
  int cachedFitWidth() const { return cache_.fitWidth; }
  int cachedFitHeight() const { return cache_.fitHeight; }

 private:
  std::string path_;
  struct Kept {
    uint32_t owner = 0, texture = 0;
    int fitWidth = 0, fitHeight = 0;
    int variant = 0;
  };
  mutable Kept cache_;
};

// Surface look: a colour and, optionally, a texture (a file under assets/, with a sub-rectangle
// in normalised texture coordinates for pictures packed into an atlas).
class Material : public Resource {
 public:
  Vec4 color{1.0f};
  TextureRef texture;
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
  // Called with every path that Find() finds, until set to null: what a scene really looks up.
  static void Watch(std::function<void(std::string_view)> watcher);
  // The picture files (under assets/) the scene in use shows, set when a scene is built; the
  // renderer frees its pictures of every other file. The serial grows with each call (0: never
  // set, nothing is freed).
  static void UseFiles(std::vector<std::string> files);
  static const std::vector<std::string>& FilesInUse();
  static uint32_t FilesInUseSerial();
  // Files came that were missing (the web's second package): the same list with a new serial, so
  // the renderer looks again for the pictures it could not read, and no more are awaited.
  static void FilesArrived();
  // Some files are still on their way (the web, until its second package is in): a file not
  // there yet is no fault, only not yet playable. Set by the runner that knows.
  static void AwaitFiles();
  static bool FilesAwaited();
};

// Builds the prefab and places its root (world position and rotation), optionally under a parent
// (world pose kept). An empty handle when there is no prefab.
ObjectHandle Instantiate(const Prefab* prefab, Vec3 position, Quat rotation,
                         ObjectHandle parent = {});

}  // namespace ct
