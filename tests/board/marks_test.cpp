// The four marks a tile can wear at once (the selection, the hint, the key cursor and, with
// "show free tiles", the dimming of the blocked ones) read apart by shape and by lightness, so a
// player who cannot tell their hues, or looks at a greyscale picture, still tells them apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/mesh_renderer.h"
#include "game/board/PlayRequests.h"
#include "tests/board/board_fixture.h"

namespace ct::test {
namespace {

// Greyscale as a picture converts it (ITU-R 601 weights, as PIL's "L").
float Grey(Vec4 c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

struct Mark {
  const char* what;
  BuiltinMesh mesh;
  float grey;
};

class Marks : public BoardTest {};

TEST_F(Marks, SelectionHintCursorAndBlockedTilesDifferInShapeAndInGrey) {
  // Two rows of six, faces paired: plenty of free pairs, and blocked tiles in each row's middle.
  Begin("######-######-/z");
  ToPlay();
  Seconds(1.5f);
  for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i) Step(1);
  PlayRequests::ShowFreeTiles = true;
  PlayRequests::HintCount = 1;
  // The hint first (it drops a selection), then a tap: both show for a moment.
  cube_->gameObject().SendMessage(BoardMessages::SetHint, 0);
  for (int i = 0; i < 600 && MakeCube::BusyTime > 0.0f; ++i) Step(1);
  Tap(1, 3, 1);
  ASSERT_EQ(MakeCube::SeledCount, 1);
  cube_->gameObject().SendMessage(BoardMessages::CursorNextFree);
  cube_->gameObject().SendMessage(BoardMessages::CursorNextFree);
  Step(2);
  auto markOf = [](const char* what, const ObjectHandle& h) -> Mark {
    const GameObject* o = h.get();
    EXPECT_TRUE(o && o->activeInHierarchy()) << what << " shows";
    const auto* r = o ? o->GetComponent<MeshRenderer>() : nullptr;
    if (!r || !r->material(0)) return {what, BuiltinMesh::Cube, -1.0f};
    return {what, r->mesh, Grey(r->material(0)->color * r->tint)};
  };
  ASSERT_TRUE(cube_->childCubeMask0 && cube_->childCubeMask0->activeSelf()) << "the glow";
  ASSERT_TRUE(cube_->SeledObj0) << "the selected tile";
  // The cursor: bright brackets over a dark rim of the same shape.
  ASSERT_TRUE(cube_->childCubeCursor);
  ASSERT_EQ(cube_->childCubeCursor->transform().childCount(), 1);
  const ObjectHandle brackets = cube_->childCubeCursor->transform().GetChild(0);
  const Mark rim = markOf("the key cursor's rim", cube_->childCubeCursor);
  const std::vector<Mark> marks = {markOf("the selection's frame", cube_->childCubeSelFrame),
                                   markOf("the hint's outline", cube_->childCubeHint0),
                                   markOf("the key cursor", brackets)};
  EXPECT_GT(marks[2].grey - rim.grey, 0.5f) << "bright on dark: it reads on light and dark";
  EXPECT_EQ(rim.mesh, BuiltinMesh::CornersEdge);
  // The blocked tiles' dimming, against a free tile: its own lightness, on the tile.
  const GameObject* blocked = Tile(3, 3, 1);
  const GameObject* free = Tile(6, 3, 1);
  ASSERT_TRUE(blocked && free);
  const float dim = Grey(blocked->GetComponent<MeshRenderer>()->tint);
  const float lit = Grey(free->GetComponent<MeshRenderer>()->tint);
  EXPECT_LT(dim, lit - 0.25f) << "blocked tiles are darker in grey, not only in hue";
  for (size_t i = 0; i < marks.size(); ++i)
    for (size_t j = i + 1; j < marks.size(); ++j) {
      SCOPED_TRACE(std::string(marks[i].what) + " and " + marks[j].what);
      EXPECT_NE(marks[i].mesh, marks[j].mesh) << "a shape of its own";
      EXPECT_GT(std::abs(marks[i].grey - marks[j].grey), 0.2f) << "apart in grey";
    }
  // Each mark also stands off the ivory of a tile and the dimmed grey of a blocked one.
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.what);
    EXPECT_GT(std::abs(m.grey - 0.93f), 0.15f);
  }
  // The cursor's brackets are on the cursor's tile, the selection's frame on the selected one.
  EXPECT_LT(glm::distance(cube_->childCubeSelFrame->transform().position(),
                          Tile(1, 3, 1)->transform().position()),
            1e-4f);
  EXPECT_LT(glm::distance(cube_->childCubeCursor->transform().position(),
                          cube_->CursorObject()->transform().position()),
            1e-4f);
}

}  // namespace
}  // namespace ct::test
