#include "game/previews/PreviewStack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/mesh_renderer.h"

namespace ct {

namespace {

int64_t CellKey(glm::ivec3 c) {
  // Cells of a preview lie well within +-2^19 on each axis.
  return (static_cast<int64_t>(c.x + (1 << 19)) << 40) |
         (static_cast<int64_t>(c.y + (1 << 19)) << 20) | static_cast<int64_t>(c.z + (1 << 19));
}

// The grid step a face's outward normal points along, or none when it is not along an axis.
bool AxisStep(Vec3 n, glm::ivec3* step) {
  for (int a = 0; a < 3; ++a)
    if (std::abs(n[a]) > 0.99f) {
      *step = glm::ivec3(0);
      (*step)[a] = n[a] > 0.0f ? 1 : -1;
      return true;
    }
  return false;
}

bool SameLook(const Material* a, const Material* b) {
  if (a == b) return true;
  return a && b && a->texture.path() == b->texture.path() && a->color == b->color;
}

}  // namespace

std::shared_ptr<Mesh> BakeTileStack(const std::vector<StackTile>& tiles, bool dropUndersides) {
  const Mesh& cube = *Mesh::TileCube();
  auto out = std::make_shared<Mesh>();
  out->look = Mesh::Look::Tile;
  std::unordered_map<int64_t, const StackTile*> taken;
  taken.reserve(tiles.size() * 2);
  for (const StackTile& t : tiles) taken.emplace(CellKey(t.cell), &t);
  std::vector<const StackTile*> order;
  order.reserve(tiles.size());
  for (const StackTile& t : tiles) order.push_back(&t);
  std::stable_sort(order.begin(), order.end(),
                   [](const StackTile* a, const StackTile* b) { return a->cell.y > b->cell.y; });
  const size_t quads = cube.indices.size() / 6;
  for (const StackTile* t : order) {
    const glm::mat3 turn(t->local);
    const Vec3 centre(t->local[3]);
    for (size_t q = 0; q < quads; ++q) {
      // The tile cube is four corners and two triangles per face, one face after the other.
      const size_t first = q * 4;
      const Vec3 n = glm::normalize(turn * cube.vertices[first].normal);
      glm::ivec3 step;
      const bool alongAxis = AxisStep(n, &step);
      if (alongAxis) {
        if (taken.count(CellKey(t->cell + step))) continue;
        if (dropUndersides && step.y < 0) continue;
      }
      if (out->vertices.size() + 4 > 65536) return out;  // 16-bit indices
      Vec3 corner[4];
      for (size_t k = 0; k < 4; ++k)
        corner[k] = Vec3(t->local * Vec4(cube.vertices[first + k].position, 1.0f));
      // Where a neighbour's cell lies beside the face, its edge reaches out to meet the
      // neighbour's face across the seam: with the sides between them gone, the card would
      // otherwise show through the seam. The picture's uvs reach out with it, so the picture
      // stays in place and the rim darkens the join as the seam did.
      const Vec3 u3 = corner[1] - corner[0], v3 = corner[3] - corner[0];
      Vec3 moved[4] = {corner[0], corner[1], corner[2], corner[3]};
      if (alongAxis)
        for (int a = 0; a < 3; ++a) {
          if (step[a] != 0) continue;
          for (int side : {-1, 1}) {
            glm::ivec3 d(0);
            d[a] = side;
            auto it = taken.find(CellKey(t->cell + d));
            if (it == taken.end()) continue;
            const float gap = std::abs(it->second->local[3][a] - centre[a]) - Mesh::kTileSide;
            if (gap <= 0.0f) continue;
            for (size_t k = 0; k < 4; ++k)
              if ((corner[k][a] - centre[a]) * static_cast<float>(side) > 0.0f)
                moved[k][a] += static_cast<float>(side) * gap * 0.5f;
          }
        }
      const auto base = static_cast<uint16_t>(out->vertices.size());
      for (size_t k = 0; k < 4; ++k) {
        const Vertex& v = cube.vertices[first + k];
        const Vec3 off = moved[k] - corner[k];
        const Vec2 uv =
            v.uv + Vec2(glm::dot(off, u3) / glm::dot(u3, u3), glm::dot(off, v3) / glm::dot(v3, v3));
        out->vertices.push_back({moved[k], glm::normalize(turn * v.normal), uv});
        out->faceRects.push_back(t->faceRect);
      }
      for (size_t i = q * 6; i < q * 6 + 6; ++i)
        out->indices.push_back(static_cast<uint16_t>(base + (cube.indices[i] - first)));
    }
  }
  return out;
}

void BakePreviewStack(GameObject& stack, const std::vector<ObjectHandle>& tiles,
                      const std::vector<glm::ivec3>& cells, int count, bool dropUndersides) {
  ClearPreviewStack(stack);
  const Mat4 toStack = glm::inverse(stack.transform().localToWorldMatrix());
  const MeshRenderer* look = nullptr;
  std::vector<StackTile> baked;
  std::vector<MeshRenderer*> covered;
  const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), tiles.size(), cells.size()});
  for (size_t i = 0; i < n; ++i) {
    GameObject* tile = tiles[i].get();
    MeshRenderer* r = tile ? tile->GetComponent<MeshRenderer>() : nullptr;
    if (!r || r->mesh != BuiltinMesh::Tile || r->ownMesh || r->translucent || r->overlay) continue;
    if (!look) look = r;
    if (tile->layer() != look->gameObject().layer() || r->tint != look->tint ||
        !SameLook(r->material(0), look->material(0)) ||
        !SameLook(r->material(1), look->material(1)))
      continue;
    const Material* face = r->material(1);
    baked.push_back({cells[i], toStack * r->transform().localToWorldMatrix(),
                     face ? face->uvRect : Vec4(0.0f, 0.0f, 1.0f, 1.0f)});
    covered.push_back(r);
  }
  if (!look) return;
  auto* own = stack.GetComponent<MeshRenderer>();
  if (!own) own = &stack.AddComponent<MeshRenderer>();
  own->ownMesh = BakeTileStack(baked, dropUndersides);
  own->materials = {look->material(0), look->material(1)};
  own->tint = look->tint;
  own->SetEnabled(true);
  stack.SetLayer(look->gameObject().layer());
  for (MeshRenderer* r : covered) r->SetEnabled(false);
}

void ClearPreviewStack(GameObject& stack) {
  if (auto* own = stack.GetComponent<MeshRenderer>()) {
    own->ownMesh.reset();
    own->materials.clear();
    own->SetEnabled(false);
  }
}

}  // namespace ct
