// The level previews on their own: a slot camera with QuickShowProc or QuickShowModernProc, its
// anchor and the four stack objects, driven by the page's messages. Where the tiles go, which
// stack they hang under, how Modern sections are moved and turned, the labels, and that
// "RemoveCube" leaves nothing of the slot behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/frame.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/BoardPrefabs.h"
#include "game/levels/PageRecords.h"
#include "game/levels/PreviewLook.h"
#include "game/levels/PreviewMessages.h"
#include "game/levels/QuickShowModernProc.h"
#include "game/levels/QuickShowProc.h"
#include "game/menu/MenuScript.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Each test builds a small world of an anchor, four stack objects and one slot camera, then drives
// the preview through CreateLevel and RemoveCube messages or by calling ShowLevel with a level
// string. The preview hangs its tiles under the stack object that its camera's digit picks,
// directly for Classic and through section objects for Modern. Results are read from the stack's
// children, the preview's own fields and the GUI commands of the last frame. The order matters:
// the stacks and anchor exist before the slot starts, and labels and removals are checked only
// after a further frame.
constexpr Vec3 kAnchor{3.0f, 40.0f, -2.0f};

// Holds the world the previews need. Slot() relies on SetUp having made the anchor, and Stack() on
// it having made objects 1 to 4, since the tests use its result without a null check.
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
    // The digit in the name is what the preview takes its slot number from, so Slot(4) must end
    // with Sid 4 and build under MjMastObj4.
    ObjectHandle o = World::Get().Create("L" + std::to_string(digit) + " Camera");
    auto& cam = o->AddComponent<Camera>();
    cam.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    auto& p = o->AddComponent<P>();
    // Set before the frame below, because the component starts in that frame and should find its
    // anchor there.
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
    // Counts each live child plus its own subtree; a handle that no longer resolves adds nothing.
    // Modern tiles lie one level deeper than Classic ones, so childCount() alone would miss them.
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
  // Below five seconds both the time and the count are left out, even with a count of 7. Minutes
  // are not carried into hours: 3725 s is 62 * 60 + 5, shown as 62:05. 59.9996 s becomes 60.000 s
  // and so 01:00, not 00:59.
  const Case cases[] = {
      {1, 3, 0.0f, 0, "Level:1-3"},
      {1, 3, 4.9f, 7, "Level:1-3"},
      {1, 3, 5.0f, 1, "Level:1-3 (00:05#1)"},
      {2, 17, 185.0f, 4, "Level:2-17 (03:05#4)"},
      {2, 17, 3725.0f, 12, "Level:2-17 (62:05#12)"},
      {3, 150, 59.9996f, 2, "Level:3-150 (01:00#2)"},  // rounded to the millisecond first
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
  const Case cases[] = {{0, 2, 4.9f, 3, "Level:1-3"},
                        {0, 2, 5.0f, 1, "Level:1-3 (00:05#1)"},
                        {1, 56, 3725.0f, 2, "Level:2-57 (62:05#2)"}};
  auto& p = Slot<QuickShowProc>(1);
  for (const Case& c : cases) {
    // Group and index count from zero while the label counts from one: group 1, index 56 reads
    // 2-57. The records are indexed by level alone, so the second case overwrites the first one's
    // entry.
    MenuScript::SelThemes = c.group;
    LevelScriptShared::RecordTime[static_cast<size_t>(c.index)] = c.time;
    LevelScriptShared::RecordCount[static_cast<size_t>(c.index)] = c.count;
    p.gameObject().SendMessage(PreviewMessages::RemoveCube, 0);
    p.gameObject().SendMessage(PreviewMessages::CreateLevel, c.index);
    StepFrame(1.0f / 60.0f);
    ASSERT_EQ(GUI::Commands().size(), 1u);
    EXPECT_EQ(GUI::Commands()[0].text, c.text);
    EXPECT_EQ(GUI::Commands()[0].style.textColor, Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // 540 / 720 * 28 gives a font size of 21.
    EXPECT_EQ(GUI::Commands()[0].style.fontSize, static_cast<int>(540.0f / 720.0f * 28.0f));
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
    // Without tiles the child counts below would compare zero with zero and prove nothing.
    ASSERT_GT(p.CardDefAmount, 0);
    // The other three stacks must be empty too, so the second round also depends on the first
    // having cleared stack 4.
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
  // The first and last rows hold 9 tiles and the five between hold 2 each: 18 + 10 = 28 a layer,
  // 224 in 8 layers.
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
  // Nine columns span 8 gaps, 6.4 in all, so the pitch is 0.8; seven rows span 6 gaps, 4.8. Both
  // are even about the anchor.
  EXPECT_NEAR(lo.x, -3.2f, 1e-4f);
  EXPECT_NEAR(hi.x, 3.2f, 1e-4f);
  EXPECT_NEAR(lo.z, -2.4f, 1e-4f);
  EXPECT_NEAR(hi.z, 2.4f, 1e-4f);
  // Height is not centred: 8 layers span 7 gaps of 0.8, 5.6 in all, from 2.0 below the anchor to
  // 3.6 above it.
  EXPECT_NEAR(lo.y, -2.0f, 1e-4f);
  EXPECT_NEAR(hi.y, 3.6f, 1e-4f);
  // The slot camera sits 19 above and 30 before the anchor.
  const Vec3 eye = p.transform().position() - kAnchor;
  EXPECT_NEAR(eye.y, 19.0f, 1e-4f);
  EXPECT_NEAR(eye.z, -30.0f, 1e-4f);
}

TEST_F(PreviewTest, ALevelTooLargeForTheGridOrTheSlotsStaysInBounds) {
  auto& p = Slot<QuickShowProc>(1);
  // One row of 25 columns empties the whole preview; the single tile of the next row, which would
  // fit, is not built either.
  p.ShowLevel(0, std::string(25, '#') + "-#/z");
  EXPECT_EQ(p.CardDefAmount, 0);
  EXPECT_EQ(Stack(1)->transform().childCount(), 0);
  // 9 x 9 x 8 = 648 tiles: the first 500 are built.
  std::string layer;
  for (int r = 0; r < 9; ++r) layer += std::string(9, '#') + (r < 8 ? "-" : "/");
  std::string level;
  for (int y = 0; y < 8; ++y) level += layer;
  p.ShowLevel(1, level + "z");
  // CardDefAmount counts the level's tiles, not the objects made, so it may exceed the stack's
  // child count.
  EXPECT_EQ(p.CardDefAmount, 648);
  EXPECT_EQ(Stack(1)->transform().childCount(), 500);
}

TEST_F(PreviewTest, ClassicRemoveCubeLeavesNothingEvenAfterARebuildWithoutIt) {
  auto& p = Slot<QuickShowProc>(3);
  MenuScript::SelThemes = 1;
  p.gameObject().SendMessage(PreviewMessages::CreateLevel, 200);
  p.gameObject().SendMessage(PreviewMessages::CreateLevel, 3);  // no RemoveCube between
  StepFrame(1.0f / 60.0f);
  // Equality holds only if the second CreateLevel cleared the first level's tiles itself;
  // leftovers would make the child count larger.
  EXPECT_EQ(Stack(3)->transform().childCount(), p.CardDefAmount);
  p.gameObject().SendMessage(PreviewMessages::RemoveCube, 2);
  StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Descendants(*Stack(3)), 0);
  for (const ObjectHandle& h : p.childCubeObj) EXPECT_FALSE(h);
}

// ---- Modern previews ----

struct SectionCase {
  const char* name;
  const char* level;
  int section;  // the section looked at
  Vec3 offset;  // its expected move
  float turnY;  // its expected turn about the vertical, degrees
};

// TEST_P needs a fixture that also carries the parameter. SetUp runs anew for each case, so no
// section keeps an earlier case's turn.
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
  // The section object is what moves and turns, so its tiles keep their local positions and the
  // built places can still be worked out afterwards. With two tiles the sum is divided by 3, as if
  // the anchor were a third point, so the pivot is not the tiles' plain mean.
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
  // Handles are stored one place after the tile number, which leaves entry 0 empty.
  EXPECT_EQ(p.childCubeObj[1]->name(), "MJ:0:1:1:1");
  EXPECT_FALSE(p.childCubeObj[0]);
}

// The header's letter names the section, A for 1 and B for 2. In these headers 045 or 320 gives
// the turn about the vertical, and the last pair the move along z: 50 is no move, 46 is -0.8.
// GoogleTest accepts only letters, digits and underscores in the generated names, and they must be
// unique.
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
  // The 16 direct children are the sections, and each tile hangs below one of them, hence the sum.
  EXPECT_EQ(Descendants(*Stack(4)), 16 + p.CardDefAmount);
  // The argument differs from the slot's digit 4, yet this slot must still be emptied, its
  // sections included.
  p.gameObject().SendMessage(PreviewMessages::RemoveCube, 3);
  StepFrame(1.0f / 60.0f);
  EXPECT_EQ(Descendants(*Stack(4)), 0);
  for (const ObjectHandle& h : p.childCubeObj) EXPECT_FALSE(h);
  // The camera looks at its anchor from 8 above and 10 behind it.
  const Vec3 eye = p.transform().position() - kAnchor;
  EXPECT_NEAR(eye.y, 8.0f, 1e-4f);
  EXPECT_NEAR(eye.z, 10.0f, 1e-4f);
}

// A placeholder differs from the index -1, which draws no label: "z" has no tiles but is still a
// shown level, so index 7 is labelled 1-8 and the 16 sections exist empty.
TEST_F(PreviewTest, AModernPlaceholderStillMakesItsSectionsAndLabel) {
  auto& p = Slot<QuickShowModernProc>(1);
  p.ShowLevel(7, "z");
  EXPECT_EQ(p.CardDefAmount, 0);
  EXPECT_EQ(Stack(1)->transform().childCount(), 16);
  StepFrame(1.0f / 60.0f);
  ASSERT_EQ(GUI::Commands().size(), 1u);
  EXPECT_EQ(GUI::Commands()[0].text, "Level:1-8");
}

}  // namespace
}  // namespace ct
