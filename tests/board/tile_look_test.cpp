// The tiles as the player sees them, from the meshes and transforms the board builds: pictures
// upright from the opening view, a seam between neighbours (no shared face planes), the hint
// outline for the whole hint time, and the dimming of blocked tiles from the board's free marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/mesh_renderer.h"
#include "game/board/BoardMessages.h"
#include "game/board/PlayRequests.h"
#include "tests/board/board_fixture.h"

namespace ct {
namespace {

using test::BoardTest;

// One face of a tile in the world: its normal, the directions in which its picture's u (to the
// right) and v (up) grow, and its corners.
struct WorldFace {
  Vec3 n, u, v;
  Vec3 lo, hi;  // bounds of its corners
};

// The faces of a tile's mesh placed by the tile's world transform. The picture directions come
// from the uv gradient over each face's first triangle, so they are what the renderer maps.
std::vector<WorldFace> FacesOf(const GameObject& tile) {
  const auto* r = tile.GetComponent<MeshRenderer>();
  const Mesh& mesh = *Mesh::Builtin(r->mesh);
  const Mat4 m = tile.transform().localToWorldMatrix();
  auto world = [&](Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); };
  std::vector<WorldFace> out;
  for (size_t i = 0; i + 5 < mesh.indices.size(); i += 6) {
    const Vertex& a = mesh.vertices[mesh.indices[i]];
    const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
    const Vec3 e1 = world(b.position) - world(a.position);
    const Vec3 e2 = world(c.position) - world(a.position);
    const Vec2 t1 = b.uv - a.uv, t2 = c.uv - a.uv;
    const float det = t1.x * t2.y - t2.x * t1.y;
    WorldFace f;
    f.u = glm::normalize((e1 * t2.y - e2 * t1.y) / det);
    f.v = glm::normalize((e2 * t1.x - e1 * t2.x) / det);
    f.n = glm::normalize(Vec3(glm::transpose(glm::inverse(glm::mat3(m))) * a.normal));
    f.lo = f.hi = world(a.position);
    for (size_t k = i; k < i + 6; ++k) {
      const Vec3 p = world(mesh.vertices[mesh.indices[k]].position);
      f.lo = glm::min(f.lo, p);
      f.hi = glm::max(f.hi, p);
    }
    out.push_back(f);
  }
  return out;
}

class TileLook : public BoardTest {
 protected:
  void Ready(const std::string& level) {
    Begin(level);
    ToPlay();
    Seconds(1.5f);  // the last flights land
    for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i)
      Step(1);
  }
};

// Seen from the opening camera (the board's own, in front of the stack) tilted above or below the
// horizon, or swung round to a side or the back, the face turned to the camera reads upright:
// its picture's up is the screen's up and its right the screen's right.
TEST_F(TileLook, FacesStandUprightFromTheOpeningView) {
  Ready("##-##/##-##/z");
  const Transform& cam = World::Get().Find("Main Camera")->transform();
  const Vec3 front = cam.forward(), up = cam.up();
  ASSERT_GT(front.z, 0.9f) << "the opening view looks at the stack's front";
  struct View {
    const char* name;
    float yaw, tilt;  // degrees: about the world's up, then down (+) or up (-)
  };
  // The top and the bottom are read from the front (from the sides they lie sideways, as on
  // any real tile); the sides and the back from level views.
  const View views[] = {{"front, from above", 0, 32},   {"front, from high above", 0, 70},
                        {"front, from below", 0, -32},  {"front, from far below", 0, -70},
                        {"level from the front", 0, 0}, {"from the right", -90, 0},
                        {"from the left", 90, 0},       {"from the back", 180, 0}};
  for (int i = 0; i < MakeCube::kMaxTiles; ++i) {
    GameObject* tile = cube_->childCubeObj[static_cast<size_t>(i)].get();
    if (!tile) continue;
    const std::vector<WorldFace> faces = FacesOf(*tile);
    ASSERT_EQ(faces.size(), 6u);
    for (const View& view : views) {
      const Quat turn = AngleAxis(view.yaw, {0, 1, 0}) * AngleAxis(view.tilt, cam.right());
      const Vec3 f = turn * front, u = turn * up, right = glm::cross(u, f);
      // Every face the camera sees well enough to read.
      for (const WorldFace& face : faces) {
        const float facing = -glm::dot(face.n, f);
        if (facing < 0.3f) continue;
        SCOPED_TRACE(std::string(view.name) + ", tile " + tile->name());
        // The picture's axes on the screen, within the face's plane.
        const Vec3 screenUp = glm::normalize(u - face.n * glm::dot(u, face.n));
        const Vec3 screenRight = glm::normalize(right - face.n * glm::dot(right, face.n));
        EXPECT_GT(glm::dot(face.v, screenUp), 0.7f)
            << "face " << face.n.x << "," << face.n.y << "," << face.n.z << " is not upright";
        EXPECT_GT(glm::dot(face.u, screenRight), 0.7f)
            << "face " << face.n.x << "," << face.n.y << "," << face.n.z << " is mirrored";
      }
    }
  }
}

// Neighbouring tiles keep a seam: no two of their faces lie in one plane where they overlap
// (which z-fights), and the faces that look at each other stand a small gap apart.
TEST_F(TileLook, NeighboursShareNoFacePlane) {
  Ready("###-###/###-###/z");
  std::vector<GameObject*> tiles;
  for (ObjectHandle h : cube_->childCubeObj)
    if (GameObject* t = h.get()) tiles.push_back(t);
  ASSERT_EQ(tiles.size(), 12u);
  int neighbours = 0;
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      const Vec3 pa = tiles[i]->transform().position(), pb = tiles[j]->transform().position();
      if (glm::distance(pa, pb) > 1.2f) continue;  // side by side or on a diagonal
      ++neighbours;
      SCOPED_TRACE(tiles[i]->name() + " and " + tiles[j]->name());
      for (const WorldFace& a : FacesOf(*tiles[i]))
        for (const WorldFace& b : FacesOf(*tiles[j])) {
          if (std::abs(glm::dot(a.n, b.n)) < 0.999f) continue;
          const float da = glm::dot(a.n, a.lo), db = glm::dot(a.n, b.lo);
          const Vec3 overlap = glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo);
          // The overlap within the plane: the two extents other than the normal's.
          const Vec3 inPlane = overlap * (Vec3(1.0f) - glm::abs(a.n));
          const bool overlapping = (inPlane.x > 1e-4f || std::abs(a.n.x) > 0.5f) &&
                                   (inPlane.y > 1e-4f || std::abs(a.n.y) > 0.5f) &&
                                   (inPlane.z > 1e-4f || std::abs(a.n.z) > 0.5f);
          if (overlapping) {
            EXPECT_GT(std::abs(da - db), 0.02f) << "overlapping faces in one plane";
          }
          if (glm::dot(a.n, b.n) < 0.0f && glm::dot(a.n, pb - pa) > 0.7f) {
            // Faces that look at each other across the seam.
            EXPECT_GT(db - da, 0.02f) << "no seam";
            EXPECT_LT(db - da, 0.1f) << "the seam is wider than a seam";
          }
        }
    }
  EXPECT_GT(neighbours, 20);
}

// From the press until the hint time is over, both outlines exist, are drawn over the stack,
// sit on their tiles (also when a tile moves) and pulse without ever fading below their floor;
// then they go.
TEST_F(TileLook, HintOutlineShowsForTheWholeHintTime) {
  Ready("#.#.#.#.#.#-/z");
  PlayScript::HintCount = 1;
  cube_->gameObject().SendMessage(BoardMessages::SetHint, 0);
  ASSERT_TRUE(cube_->childCubeHint0);
  const float hintTime = cube_->ShowHintTime;
  ASSERT_GT(hintTime, 10.0f);
  const ObjectHandle tiles[2] = {cube_->childCubeObj[static_cast<size_t>(cube_->enPairObjIdx1)],
                                 cube_->childCubeObj[static_cast<size_t>(cube_->enPairObjIdx2)]};
  float lowest = 1.0f, highest = 0.0f;
  int frames = 0;
  for (; cube_->ShowHintTime > 0.0f && frames < 2000; ++frames) {
    const ObjectHandle markers[2] = {cube_->childCubeHint0, cube_->childCubeHint1};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("frame " + std::to_string(frames) + ", outline " + std::to_string(k));
      GameObject* m = markers[k].get();
      ASSERT_NE(m, nullptr);
      ASSERT_TRUE(m->activeInHierarchy());
      const auto* r = m->GetComponent<MeshRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_TRUE(r->isActiveAndEnabled());
      EXPECT_TRUE(r->overlay) << "drawn without the depth test";
      EXPECT_EQ(r->mesh, BuiltinMesh::Outline);
      ASSERT_NE(r->material(0), nullptr);
      const float alpha = r->material(0)->color.a * r->tint.a;
      EXPECT_GE(alpha, MakeCube::kHintAlphaMin - 1e-4f);
      lowest = std::min(lowest, alpha);
      highest = std::max(highest, alpha);
      EXPECT_LT(glm::distance(m->transform().position(), tiles[k]->transform().position()), 1e-4f);
    }
    if (frames == 100) {
      // A tile nudged (a shake, a settle): its outline goes with it.
      GameObject* t = tiles[0].get();
      t->transform().SetLocalPosition(t->transform().localPosition() + Vec3(0.0f, 0.3f, 0.0f));
    }
    Step(1);
  }
  EXPECT_NEAR(static_cast<float>(frames) * kFrame, hintTime, 2.0f * kFrame);
  EXPECT_GT(highest - lowest, 0.3f) << "it pulses";
  EXPECT_FALSE(cube_->childCubeHint0);
  EXPECT_FALSE(cube_->childCubeHint1);
}

// With "show free tiles" on, exactly the tiles the board marks blocked are dimmed, and they
// follow the marks when a match frees more; off, or before play, nothing is dimmed.
TEST_F(TileLook, DimmingFollowsTheBoardsFreeMarks) {
  Begin("####-####-####/z");  // one layer (y = 3): only the four corners are free
  PlayRequests::ShowFreeTiles = true;
  auto dimmed = [&] {
    std::vector<std::string> out;
    for (int z = 1; z < MakeCube::DefMaxZ; ++z)
      for (int x = 1; x < MakeCube::DefMaxX; ++x)
        if (GameObject* t = Tile(x, 3, z)) {
          const Vec4 tint = t->GetComponent<MeshRenderer>()->tint;
          EXPECT_TRUE(tint == Vec4(1.0f) || tint == MakeCube::kBlockedTint);
          if (tint != Vec4(1.0f)) out.push_back(std::to_string(x) + "," + std::to_string(z));
        }
    return out;
  };
  auto blocked = [&] {
    std::vector<std::string> out;
    for (int z = 1; z < MakeCube::DefMaxZ; ++z)
      for (int x = 1; x < MakeCube::DefMaxX; ++x)
        if (Tile(x, 3, z) && cube_->CheckOneCanbeSelect(x, 3, z, 0) != 0) {
          EXPECT_EQ(Cell(x, 3, z).EnChk, 0) << "the marks agree with the free rule";
          out.push_back(std::to_string(x) + "," + std::to_string(z));
        }
    return out;
  };
  Step(3);  // built, not in play yet
  ASSERT_NE(cube_->RunStep, MakeCube::kClassicInPlay);
  EXPECT_TRUE(dimmed().empty()) << "nothing is dimmed while the stack flies in";
  ToPlay();
  Step(1);
  ASSERT_EQ(blocked().size(), 8u);
  EXPECT_EQ(dimmed(), blocked());

  // Match two free corners of one row: its two middle tiles become free.
  for (int k = 0; k < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++k) Step(1);
  Cell(4, 3, 1).Type = Cell(1, 3, 1).Type;
  Tap(1, 3, 1);
  Tap(4, 3, 1);
  Step(2);
  EXPECT_EQ(blocked().size(), 4u);
  EXPECT_EQ(dimmed(), blocked());

  PlayRequests::ShowFreeTiles = false;
  Step(1);
  EXPECT_TRUE(dimmed().empty()) << "off: the tints are taken back";
}

}  // namespace
}  // namespace ct
