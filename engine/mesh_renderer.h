// MeshRenderer: draws one mesh of the renderer's built-in set (BuiltinMesh: cube, tile, marker,
// quad), or a mesh of its own, with a material per slot (a tile: body in slot 0, face in slot 1,
// laid on every side).
// Switching the component off hides the object. Plain data the renderer reads; BoxCollider, the
// box that physics queries hit, lives in engine/physics.h and is included here for the board.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace ct {

class Mesh;  // engine/graphics.h

// The meshes a MeshRenderer can draw; Mesh::Builtin gives the geometry (the marker is the cube,
// the outline the tile's edges).
// Outline: a thin frame on each face of a tile; BoldOutline: a frame all outside it; Corners:
// brackets at each face's corners, standing out past the tile's edges, and CornersEdge the rim
// drawn under them.
enum class BuiltinMesh : uint8_t {
  Cube,
  Tile,
  Marker,
  Quad,
  Outline,
  BoldOutline,
  Corners,
  CornersEdge
};

class MeshRenderer : public Component, public Registered<MeshRenderer> {
 public:
  BuiltinMesh mesh = BuiltinMesh::Cube;
  // Drawn instead of `mesh` when set: geometry built once for this object (a preview's whole
  // stack of tiles, say), in the object's own space. Mesh::Of gives what is drawn.
  std::shared_ptr<const Mesh> ownMesh;
  std::vector<const Material*> materials;
  // Draw after the opaque pass, blended (markers, overlays).
  bool translucent = false;
  // Drawn blended and unlit after everything else, without the depth test, so it shows through
  // whatever stands in front of it (the hint outline).
  bool overlay = false;
  // Multiplies the colour of every slot (the board dims blocked tiles, pulses the hint).
  Vec4 tint{1.0f};

  const Material* material(int slot) const {
    return slot >= 0 && slot < static_cast<int>(materials.size())
               ? materials[static_cast<size_t>(slot)]
               : nullptr;
  }
  void SetMaterial(int slot, const Material* m) {
    if (slot < 0) return;
    if (static_cast<int>(materials.size()) <= slot)
      materials.resize(static_cast<size_t>(slot) + 1, nullptr);
    materials[static_cast<size_t>(slot)] = m;
  }
};

}  // namespace ct
