// The level previews on their own: a slot camera with QuickShowProc or QuickShowModernProc, its
// anchor and the four stack objects, driven by the page's messages. Where the tiles go, which
// stack they hang under, how Modern sections are moved and turned, the labels, and that
// "RemoveCube" leaves nothing of the slot behind; the Classic stack baked into one mesh without
// the faces nobody sees.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/frame.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/BoardPrefabs.h"
#include "game/menu/MenuScript.h"
#include "game/previews/PageRecords.h"
#include "game/previews/PreviewLook.h"
#include "game/previews/PreviewMessages.h"
#include "game/previews/PreviewStack.h"
#include "game/previews/QuickShowModernProc.h"
#include "game/previews/QuickShowProc.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

constexpr Vec3 kAnchor{3.0f, 40.0f, -2.0f};

class PreviewTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    Resources::Register("Level/Cube_Box", TilePrefab("Level/Cube_Box"));
    World& w = World::Get();
    for (int i = 1; i <= 4; ++i) w.Create("MjMastObj" + std::to_string(i));
    anchor_ = w.Create("Anchor");
    anchor_->transform().SetPosition(kAnchor);
  }
  // A slot camera named "L<digit> Camera" with preview P, started.
  template <class P>
  P& Slot(int digit) {
    ObjectHandle o = World::Get().Create("L" + std::to_string(digit) + " Camera");
    auto& cam = o->AddComponent<Camera>();
    cam.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    auto& p = o->AddComponent<P>();
    p.target = anchor_;
    StepFrame(1.0f / 60.0f);
    o->transform().LookAt(kAnchor);
    return p;
  }
  static GameObject* Stack(int i) {
    return World::Get().Find("MjMastObj" + std::to_string(i)).get();
  }
  // Every object under a stack object, at any depth.
  static int Descendants(const GameObject& o) {
    int n = 0;
    for (const ObjectHandle& c : o.transform().children())
      if (GameObject* g = c.get()) n += 1 + Descendants(*g);
    return n;
  }
  ObjectHandle anchor_;
};

// ---- Labels ----

TEST(PreviewLabel, ShowsTheBestTimeFromFiveSeconds) {
  struct Case {
    int group1, level1;
    float time;
    int count;
    const char* text;
  };
  const Case cases[] = {
      {1, 3, 0.0f, 0, "Level 1-3"},
      {1, 3, 4.9f, 7, "Level 1-3"},
      {1, 3, 5.0f, 1, "Level 1-3\nbest 00:05, 1 clear"},
      {2, 17, 185.0f, 4, "Level 2-17\nbest 03:05, 4 clears"},
      {2, 17, 3725.0f, 12, "Level 2-17\nbest 62:05, 12 clears"},
      {3, 150, 59.9996f, 2,
       "Level 3-150\nbest 01:00, 2 clears"},  // rounded to the millisecond first
      // A damaged store: nothing shown for what is no time, a bounded text for a huge one.
      {1, 3, std::numeric_limits<float>::quiet_NaN(), 1, "Level 1-3"},
      {1, 3, std::numeric_limits<float>::max(), 2, "Level 1-3\nbest 16666666666:40, 2 clears"},
      {1, 3, std::numeric_limits<float>::infinity(), 2, "Level 1-3\nbest 16666666666:40, 2 clears"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewLabel(c.group1, c.level1, c.time, c.count), c.text) << c.time;
}

TEST_F(PreviewTest, TheGuiPassDrawsTheLabelOfTheLevelShownInBlack) {
  struct Case {
    int group, index;
    float time;
    int count;
    const char* text;
  };
  const Case cases[] = {{0, 2, 4.9f, 3, "Level 1-3"},
                        {0, 2, 5.0f, 1, "Level 1-3\nbest 00:05, 1 clear"},
                        {1, 56, 3725.0f, 2, "Level 2-57\nbest 62:05, 2 clears"}};
  auto& p = Slot<QuickShowProc>(1);
  for (const Case& c : cases) {
    MenuScript::SelThemes = c.group;
    LevelScriptShared::RecordTime[static_cast<size_t>(c.index)] = c.time;
    LevelScriptShared::RecordCount[static_cast<size_t>(c.index)] = c.count;
    p.gameObject().SendMessage(PreviewMessages::RemoveCube, 0);
    p.gameObject().SendMessage(PreviewMessages::CreateLevel, c.index);
    StepFrame(1.0f / 60.0f);
    ASSERT_EQ(GUI::Commands().size(), 1u);
    EXPECT_EQ(GUI::Commands()[0].text, c.text);
    EXPECT_EQ(GUI::Commands()[0].style.textColor, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // In the slot's top left corner, sized for the slot.
    const Rect slot = p.gameObject().GetComponent<Camera>()->pixelRect();
    const Rect at = GUI::Commands()[0].rect;
    EXPECT_EQ(GUI::Commands()[0].style.fontSize, PreviewLabelFont(slot, kPreviewLabelLetters));
    EXPECT_GE(at.x, slot.x);
    EXPECT_LE(at.x + at.width, slot.x + slot.width);
    EXPECT_GE(at.y, static_cast<float>(Screen::height) - (slot.y + slot.height));
    EXPECT_LE(at.y + at.height, static_cast<float>(Screen::height) - slot.y - slot.height / 2.0f)
        << "the label keeps to the top of its slot";
  }
  // An empty slot draws no label.
  p.gameObject().SendMessage(PreviewMessages::CreateLevel, -1);
  StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(GUI::Commands().empty());
}

// ---- Classic previews ----

TEST_F(PreviewTest, TheSlotDigitChoosesTheStackObject) {
  for (int digit : {4, 2}) {
    auto& p = Slot<QuickShowProc>(digit);
    EXPECT_EQ(p.Sid, digit);
    p.gameObject().SendMessage(PreviewMessages::CreateLevel, 0);
    ASSERT_GT(p.CardDefAmount, 0);
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(Stack(i)->transform().childCount(), i == digit ? p.CardDefAmount : 0)
          << "digit " << digit << ", stack " << i;
    for (const ObjectHandle& t : Stack(digit)->transform().children()) EXPECT_EQ(t->layer(), digit);
    p.gameObject().SendMessage(PreviewMessages::RemoveCube, 0);
    StepFrame(1.0f / 60.0f);
    EXPECT_EQ(Stack(digit)->transform().childCount(), 0);
  }
}

TEST_F(PreviewTest, TheStackIsCentredOnItsAnchor) {
  auto& p = Slot<QuickShowProc>(1);
  // 9 columns, 7 rows, 8 layers, hollow: every row ended by '-' but the last of each layer.
  std::string layer;
  for (int r = 0; r < 7; ++r)
    layer += (r == 0 || r == 6 ? std::string(9, '#') : "#.......#") + (r < 6 ? "-" : "/");
  std::string level;
  for (int y = 0; y < 8; ++y) level += layer;
  level += "z";
  p.ShowLevel(0, level);
  ASSERT_EQ(p.CardDefAmount, 28 * 8);
  Vec3 lo(1e9f), hi(-1e9f);
  int n = 0;
  for (const ObjectHandle& t : Stack(1)->transform().children()) {
    const Vec3 q = t->transform().position() - kAnchor;
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
    ++n;
  }
  EXPECT_EQ(n, 28 * 8);
  EXPECT_NEAR(lo.x, -3.2f, 1e-4f);
  EXPECT_NEAR(hi.x, 3.2f, 1e-4f);
  EXPECT_NEAR(lo.z, -2.4f, 1e-4f);
  EXPECT_NEAR(hi.z, 2.4f, 1e-4f);
  EXPECT_NEAR(lo.y, -2.0f, 1e-4f);
  EXPECT_NEAR(hi.y, 3.6f, 1e-4f);
  // The slot camera sits 19 above and 30 before the anchor.
  const Vec3 eye = p.transform().position() - kAnchor;
  EXPECT_NEAR(eye.y, 19.0f, 1e-4f);
  EXPECT_NEAR(eye.z, -30.0f, 1e-4f);
}

TEST_F(PreviewTest, ALevelTooLargeForTheGridOrTheSlotsStaysInBounds) {
  auto& p = Slot<QuickShowProc>(1);
  p.ShowLevel(0, std::string(25, '#') + "-#/z");
  EXPECT_EQ(p.CardDefAmount, 0);
  EXPECT_EQ(Stack(1)->transform().childCount(), 0);
  // 9 x 9 x 8 = 648 tiles: the first 500 are built.
  std::string layer;
  for (int r = 0; r < 9; ++r) layer += std::string(9, '#') + (r < 8 ? "-" : "/");
  std::string level;
  for (int y = 0; y < 8; ++y) level += layer;
  p.ShowLevel(1, level + "z");
  EXPECT_EQ(p.CardDefAmount, 648);
  EXPECT_EQ(Stack(1)->transform().childCount(), 500);
}

TEST_F(PreviewTest, ClassicRemoveCubeLeavesNothingEvenAfterARebuildWithoutIt) {
  auto& p = Slot<QuickShowProc>(3);
  MenuScript::SelThemes = 1;
  p.gameObject().SendMessage(PreviewMessages::CreateLevel, 200);
  p.gameObject().SendMessage(PreviewMessages::CreateLevel, 3);  // no RemoveCube between
  StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Stack(3)->transform().childCount(), p.CardDefAmount);
  p.gameObject().SendMessage(PreviewMessages::RemoveCube, 2);
  StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Descendants(*Stack(3)), 0);
  for (const ObjectHandle& h : p.childCubeObj) EXPECT_FALSE(h);
}

// ---- The baked Classic stack ----

// The baked mesh's faces: each one's tile cell and outward grid step, read back from its corners.
struct BakedFace {
  glm::ivec3 cell, step;
  Vec4 rect;
};
std::vector<BakedFace> FacesOf(const Mesh& m, float pitch) {
  std::vector<BakedFace> out;
  for (size_t q = 0; q + 4 <= m.vertices.size(); q += 4) {
    Vec3 c(0.0f);
    for (size_t k = q; k < q + 4; ++k) c += m.vertices[k].position * 0.25f;
    const Vec3 n = m.vertices[q].normal;
    const glm::ivec3 step(glm::round(n));
    // The face's centre lies half a tile out from its tile's centre.
    const Vec3 centre = c - n * (Mesh::kTileSide * 0.5f);
    out.push_back({glm::ivec3(glm::round(centre / pitch)), step, m.faceRects[q]});
  }
  return out;
}

std::vector<StackTile> TilesAt(const std::vector<glm::ivec3>& cells, float pitch) {
  std::vector<StackTile> tiles;
  for (size_t i = 0; i < cells.size(); ++i)
    tiles.push_back({cells[i],
                     TRS(Vec3(cells[i]) * pitch, QuatFromEuler({270.0f, 0.0f, 0.0f}), Vec3(1.0f)),
                     Vec4(0.1f * static_cast<float>(i), 0.0f, 0.1f, 0.1f)});
  return tiles;
}

TEST(BakeTileStack, LeavesOutExactlyTheFacesThatTouchANeighbour) {
  struct Case {
    const char* name;
    std::vector<glm::ivec3> cells;
    bool dropUndersides;
    int faces;
  };
  std::vector<glm::ivec3> block;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 2; ++z) block.push_back({x, y, z});
  const Case cases[] = {
      {"one tile", {{0, 0, 0}}, false, 6},
      {"one tile seen from above", {{0, 0, 0}}, true, 5},
      {"side by side", {{0, 0, 0}, {1, 0, 0}}, false, 10},
      {"one behind the other", {{3, 1, 4}, {3, 1, 5}}, false, 10},
      {"one on the other", {{0, 0, 0}, {0, 1, 0}}, false, 10},
      {"one on the other seen from above", {{0, 0, 0}, {0, 1, 0}}, true, 9},
      {"diagonal neighbours touch nowhere", {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}}, false, 18},
      {"a gap between", {{0, 0, 0}, {2, 0, 0}}, false, 12},
      {"2 x 2 x 2 block", block, false, 24},
      {"2 x 2 x 2 block seen from above", block, true, 20},
  };
  constexpr float kPitch = 0.8f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto mesh = BakeTileStack(TilesAt(c.cells, kPitch), c.dropUndersides);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->look, Mesh::Look::Tile);
    EXPECT_EQ(mesh->indices.size(), static_cast<size_t>(c.faces) * 6);
    ASSERT_EQ(mesh->vertices.size(), static_cast<size_t>(c.faces) * 4);
    ASSERT_EQ(mesh->faceRects.size(), mesh->vertices.size());
    std::set<std::tuple<int, int, int>> taken;
    for (const glm::ivec3& v : c.cells) taken.insert({v.x, v.y, v.z});
    std::set<std::tuple<int, int, int, int, int, int>> seen;
    for (const BakedFace& f : FacesOf(*mesh, kPitch)) {
      const glm::ivec3 to = f.cell + f.step;
      // Each kept face is a real tile's, once, facing no tile and, seen from above, not down.
      EXPECT_TRUE(taken.count({f.cell.x, f.cell.y, f.cell.z}));
      EXPECT_FALSE(taken.count({to.x, to.y, to.z})) << "a face towards a neighbour is kept";
      EXPECT_TRUE(seen.insert({f.cell.x, f.cell.y, f.cell.z, f.step.x, f.step.y, f.step.z}).second);
      if (c.dropUndersides) {
        EXPECT_GE(f.step.y, 0);
      }
      // The face picture is its own tile's.
      const size_t i =
          static_cast<size_t>(std::find(c.cells.begin(), c.cells.end(), f.cell) - c.cells.begin());
      EXPECT_FLOAT_EQ(f.rect.x, 0.1f * static_cast<float>(i));
    }
    // The indices stay within their face's four corners and wind as the tile cube's do.
    for (size_t i = 0; i < mesh->indices.size(); ++i) EXPECT_EQ(mesh->indices[i] / 4, i / 6);
  }
}

TEST(BakeTileStack, FacesBesideANeighbourMeetItsAcrossTheSeam) {
  // Two tiles side by side along x, the seam between them 0.8 - 0.76 wide.
  const auto mesh = BakeTileStack(TilesAt({{0, 0, 0}, {1, 0, 0}}, 0.8f), false);
  float leftEnd = -1e9f, rightStart = 1e9f, outerLeft = 1e9f;
  for (size_t q = 0; q < mesh->vertices.size(); q += 4) {
    if (mesh->vertices[q].normal.y < 0.99f) continue;  // the two tops
    float mid = 0.0f;
    for (size_t k = q; k < q + 4; ++k) mid += mesh->vertices[k].position.x * 0.25f;
    const bool left = mid < 0.4f;
    for (size_t k = q; k < q + 4; ++k) {
      const Vertex& v = mesh->vertices[k];
      if (left) {
        leftEnd = std::max(leftEnd, v.position.x);
        outerLeft = std::min(outerLeft, v.position.x);
      } else {
        rightStart = std::min(rightStart, v.position.x);
      }
      // The picture keeps its place: uv 0.5 stays at the tile's centre, one uv per tile side.
      const float dx = std::abs(v.position.x - (left ? 0.0f : 0.8f));
      const float dz = std::abs(v.position.z);
      const float ux = std::abs(v.uv.x - 0.5f) * Mesh::kTileSide;
      const float uy = std::abs(v.uv.y - 0.5f) * Mesh::kTileSide;
      const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
      EXPECT_TRUE((near(ux, dx) && near(uy, dz)) || (near(ux, dz) && near(uy, dx)))
          << v.position.x << " " << v.position.z << " uv " << v.uv.x << " " << v.uv.y;
    }
  }
  EXPECT_NEAR(leftEnd, 0.4f, 1e-5f);
  EXPECT_NEAR(rightStart, 0.4f, 1e-5f);
  // The outer edges stay where the tile ends.
  EXPECT_NEAR(outerLeft, -Mesh::kTileSide * 0.5f, 1e-5f);
}

TEST(BakeTileStack, DrawsTheHighestLayerFirst) {
  const auto mesh = BakeTileStack(TilesAt({{0, 0, 0}, {0, 2, 0}, {1, 1, 0}}, 0.8f), false);
  const std::vector<BakedFace> faces = FacesOf(*mesh, 0.8f);
  ASSERT_EQ(faces.size(), 18u);
  for (size_t i = 1; i < faces.size(); ++i) EXPECT_GE(faces[i - 1].cell.y, faces[i].cell.y);
}

TEST_F(PreviewTest, TheClassicStackDrawsAsOneMeshOfItsVisibleFaces) {
  // Three faces in one atlas, dealt round the tiles.
  for (int i = 0; i < 3; ++i) {
    auto face = std::make_shared<Material>();
    face->texture = "faces/test.png";
    face->uvRect = {0.25f * static_cast<float>(i), 0.5f, 0.25f, 0.5f};
    Resources::Register("Cells/Mahjong/t" + std::to_string(i), face);
  }
  MenuScript::SelStyle = 0;
  auto& p = Slot<QuickShowProc>(2);
  // Two tiles side by side, a third on the first: 18 faces, 4 touching, 2 undersides.
  p.ShowLevel(0, "##-/#-/z");
  ASSERT_EQ(p.CardDefAmount, 3);
  GameObject* stack = Stack(2);
  const auto* own = stack->GetComponent<MeshRenderer>();
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(own->isActiveAndEnabled());
  ASSERT_NE(own->ownMesh, nullptr);
  EXPECT_EQ(Mesh::Of(*own), own->ownMesh.get());
  EXPECT_EQ(own->ownMesh->indices.size(), 12u * 6u);
  EXPECT_EQ(stack->layer(), 2);
  // The tiles are still there, where they were, but draw no more on their own; the mesh carries
  // each one's face picture.
  std::set<std::tuple<float, float, float, float>> rects;
  for (const ObjectHandle& t : stack->transform().children()) {
    const auto* r = t->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->enabled());
    ASSERT_NE(r->material(1), nullptr);
    ASSERT_NE(own->material(1), nullptr);
    EXPECT_EQ(r->material(1)->texture.path(), own->material(1)->texture.path());
    EXPECT_EQ(r->material(0), own->material(0));
    const Vec4 u = r->material(1)->uvRect;
    rects.insert({u.x, u.y, u.z, u.w});
  }
  EXPECT_EQ(rects.size(), 3u);
  for (const Vec4& u : own->ownMesh->faceRects) EXPECT_TRUE(rects.count({u.x, u.y, u.z, u.w}));
  // A new level replaces the mesh; "RemoveCube" takes it away with the tiles.
  p.ShowLevel(1, "###-/z");
  ASSERT_NE(own->ownMesh, nullptr);
  EXPECT_EQ(own->ownMesh->indices.size(), (18u - 4u - 3u) * 6u);
  p.gameObject().SendMessage(PreviewMessages::RemoveCube, 0);
  StepFrame(1.0f / 60.0f);
  EXPECT_FALSE(own->isActiveAndEnabled());
  EXPECT_EQ(own->ownMesh, nullptr);
  EXPECT_EQ(Descendants(*stack), 0);
}

// ---- Modern previews ----

struct SectionCase {
  const char* name;
  const char* level;
  int section;  // the section looked at
  Vec3 offset;  // its expected move
  float turnY;  // its expected turn about the vertical, degrees
};

class ModernSections : public PreviewTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ModernSections, AreMovedAndTurnedByTheirHeaders) {
  const SectionCase& c = GetParam();
  auto& p = Slot<QuickShowModernProc>(2);
  p.ShowLevel(0, c.level);
  ASSERT_EQ(p.CardDefAmount, 4);
  GameObject* sec = p.MjMastObjSec[static_cast<size_t>(c.section)].get();
  ASSERT_NE(sec, nullptr);
  EXPECT_EQ(sec->transform().parent(), Stack(2)->handle());
  ASSERT_EQ(sec->transform().childCount(), 2);
  // The pivot: the anchor plus the children's sum over k + 1.
  Vec3 sum(0.0f);
  for (const ObjectHandle& t : sec->transform().children()) sum += t->transform().localPosition();
  const Vec3 pivot = kAnchor + sum / 3.0f;
  EXPECT_NEAR(glm::distance(p.MjMastObjSecCenPos[static_cast<size_t>(c.section)], pivot), 0.0f,
              1e-4f);
  const Quat turn = QuatFromEuler({0.0f, c.turnY, 0.0f});
  for (const ObjectHandle& t : sec->transform().children()) {
    const Vec3 unturned = kAnchor + t->transform().localPosition();
    // Moved first, then turned about the pivot the section had before the move.
    const Vec3 expected = pivot + turn * (unturned + c.offset - pivot);
    EXPECT_NEAR(glm::distance(t->transform().position(), expected), 0.0f, 1e-3f) << t->name();
  }
  // The '#' tiles of section 0 stay where they were built.
  GameObject* base = p.MjMastObjSec[0].get();
  ASSERT_EQ(base->transform().childCount(), 2);
  for (const ObjectHandle& t : base->transform().children())
    EXPECT_NEAR(glm::distance(t->transform().position(), kAnchor + t->transform().localPosition()),
                0.0f, 1e-4f);
  // Tile 0 lies in slot 1, named by its number and cell.
  ASSERT_TRUE(p.childCubeObj[1]);
  EXPECT_EQ(p.childCubeObj[1]->name(), "MJ:0:1:1:1");
  EXPECT_FALSE(p.childCubeObj[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ModernSections,
    ::testing::Values(
        SectionCase{
            "TurnedFortyFiveDegrees", "A0000045000505050-#a-#a/z", 1, {0.0f, 0.0f, 0.0f}, 45.0f},
        SectionCase{
            "WithoutAHeaderLeftStill", "A0000045000505050-#b-#b/z", 2, {0.0f, 0.0f, 0.0f}, 0.0f},
        SectionCase{
            "Code46MovesTowardsMinusZ", "A0000000000505046-#a-#a/z", 1, {0.0f, 0.0f, -0.8f}, 0.0f},
        SectionCase{"TrailingCharactersIgnored",
                    "B0000320000505046505-#b-#b/z",
                    2,
                    {0.0f, 0.0f, -0.8f},
                    320.0f}),
    [](const ::testing::TestParamInfo<SectionCase>& i) { return std::string(i.param.name); });

TEST_F(PreviewTest, ModernRemoveCubeLeavesNothingOfTheSlot) {
  auto& p = Slot<QuickShowModernProc>(4);
  MenuScript::SelThemes = 1;
  p.gameObject().SendMessage(PreviewMessages::CreateLevel, 5);
  ASSERT_GT(p.CardDefAmount, 0);
  StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Stack(4)->transform().childCount(), 16);
  EXPECT_EQ(Descendants(*Stack(4)), 16 + p.CardDefAmount);
  p.gameObject().SendMessage(PreviewMessages::RemoveCube, 3);
  StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Descendants(*Stack(4)), 0);
  for (const ObjectHandle& h : p.childCubeObj) EXPECT_FALSE(h);
  // The camera looks at its anchor from 8 above and 10 behind it.
  const Vec3 eye = p.transform().position() - kAnchor;
  EXPECT_NEAR(eye.y, 8.0f, 1e-4f);
  EXPECT_NEAR(eye.z, 10.0f, 1e-4f);
}

TEST_F(PreviewTest, AModernPlaceholderStillMakesItsSectionsAndLabel) {
  auto& p = Slot<QuickShowModernProc>(1);
  p.ShowLevel(7, "z");
  EXPECT_EQ(p.CardDefAmount, 0);
  EXPECT_EQ(Stack(1)->transform().childCount(), 16);
  StepFrame(1.0f / 60.0f);
  ASSERT_EQ(GUI::Commands().size(), 1u);
  EXPECT_EQ(GUI::Commands()[0].text, "Level 1-8");
}

}  // namespace
}  // namespace ct
