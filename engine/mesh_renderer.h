// MeshRenderer: draws one mesh of the renderer's built-in set with a material per slot (a tile:
// body in slot 0, face in slot 1). Switching the component off hides the object. BoxCollider:
// the box that physics queries (ray casts from taps) hit. Both are plain data the backends read.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace ct {

class MeshRenderer : public Component {
 public:
  std::string mesh = "cube";
  std::vector<const Material*> materials;
  // Draw after the opaque pass, blended (markers, overlays).
  bool translucent = false;

  const Material* material(int slot) const {
    return slot >= 0 && slot < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(slot)] : nullptr;
  }
  void SetMaterial(int slot, const Material* m) {
    if (slot < 0) return;
    if (static_cast<int>(materials.size()) <= slot) materials.resize(static_cast<size_t>(slot) + 1, nullptr);
    materials[static_cast<size_t>(slot)] = m;
  }
};

class BoxCollider : public Component {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};
};

}  // namespace ct
