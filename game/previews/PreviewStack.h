// A preview's whole stack of tiles as one mesh. The tiles never move against their stack (the
// slot camera turns round it), so the renderer can draw them in one go instead of one instance
// each, and the faces nobody can see are left out. Internal to game/levels.
#pragma once

#include <memory>
#include <vector>

#include "engine/graphics.h"
#include "engine/object.h"

namespace ct {

struct StackTile {
  glm::ivec3 cell;  // grid cell along the stack's x, y (up) and z
  Mat4 local;       // the tile's transform in the stack's space
  Vec4 faceRect;    // its face picture in the face atlas
};

// The tile cubes of `tiles` in one mesh with the tile look, the highest layer first (seen from
// above it hides the rest, so the depth test spares their shading). Faces that touch a face of a
// tile in the neighbouring cell are left out, and with dropUndersides the faces that look down (no
// camera sees them from below). The faces beside a neighbour reach across the seam to meet its.
std::shared_ptr<Mesh> BakeTileStack(const std::vector<StackTile>& tiles, bool dropUndersides);

// Draws the first `count` tiles (tiles[i] in cells[i]) with one baked mesh on the stack object's
// own MeshRenderer, on the tiles' layer, and switches their renderers off. A tile whose body, face
// atlas or colours differ from the first tile's keeps its own renderer.
void BakePreviewStack(GameObject& stack, const std::vector<ObjectHandle>& tiles,
                      const std::vector<glm::ivec3>& cells, int count, bool dropUndersides);

// Takes the stack's baked mesh away (the tiles go with "RemoveCube").
void ClearPreviewStack(GameObject& stack);

}  // namespace ct
