// The play scene's screen layout and its framing of the stack: the HUD, the aids and the final
// panel hold together at every screen size, the built scene puts them where the layout says,
// the opening view fits each level's stack into the band between the HUD and the buttons, and
// zooming and turning keep the stack's middle where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/PlayViewStart.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Edges may touch, and each may stick out by up to half a pixel, so rounding does not fail a fit:
// with out.x at 10, an in.x of 9.6 passes and 9.4 does not.
bool Inside(const Rect& in, const Rect& out) {
  return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f &&
         in.x + in.width <= out.x + out.width + 0.5f &&
         in.y + in.height <= out.y + out.height + 0.5f;
}
// Strict comparisons without tolerance: rectangles that only share an edge do not overlap. One
// spanning 0 to 10 beside one starting at 10 gives 10 < 10, which is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

// Portrait and landscape from 320 x 480 to 2560 x 1440, with 9:21 and 21:9 at the ends.
const std::pair<int, int> kScreens[] = {
    {320, 480},   {360, 640},   {390, 844},   {412, 961},   {540, 960},   {720, 1280},
    {1080, 1920}, {1080, 2340}, {1080, 2520}, {768, 1024},  {800, 800},   {1024, 768},
    {800, 600},   {1280, 800},  {1366, 768},  {1920, 1080}, {2560, 1080}, {2520, 1080},
    {2560, 1440}, {1440, 2560}, {480, 320},   {1200, 960}};

TEST(PlayLayout, NoControlOverlapsAnotherAtAnySize) {
  for (auto [w, h] : kScreens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const PlayLayout l = ComputePlayLayout(w, h);
    const Rect screen{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    const std::pair<const char*, Rect> hud[] = {{"hud", l.hud},
                                                {"hint", l.hint},
                                                {"reshuffle", l.reshuffle},
                                                {"freeTiles", l.freeTiles},
                                                {"sound", l.sound}};
    const std::pair<const char*, Rect> texts[] = {
        {"level", l.levelText}, {"tiles", l.tilesText}, {"time", l.timeText}, {"best", l.bestText}};
    const std::pair<const char*, Rect> final[] = {{"cardBack", l.cardBack},
                                                  {"playAgain", l.playAgain},
                                                  {"sameDeal", l.sameDeal},
                                                  {"leave", l.leave},
                                                  {"newDealCaption", l.endCaptions[0]},
                                                  {"sameDealCaption", l.endCaptions[1]},
                                                  {"leaveCaption", l.endCaptions[2]}};
    const std::pair<const char*, Rect> lines[] = {
        {"recordText", l.recordText}, {"bestLine", l.bestLine}, {"newBestLine", l.newBestLine}};
    auto apart = [](std::span<const std::pair<const char*, Rect>> set) {
      for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = i + 1; j < set.size(); ++j)
          EXPECT_FALSE(Overlap(set[i].second, set[j].second))
              << set[i].first << " " << Show(set[i].second) << " overlaps " << set[j].first << " "
              << Show(set[j].second);
    };
    apart(hud);
    apart(texts);
    apart(final);
    apart(lines);
    for (const auto& [name, r] : hud) {
      EXPECT_TRUE(Inside(r, screen)) << name << " " << Show(r);
      EXPECT_GE(std::min(r.width, r.height), 40.0f) << name << " is too small to press";
      // The stack opens in the band and the final panel sits there: nothing of the HUD in it.
      EXPECT_FALSE(Overlap(r, l.band)) << name << " " << Show(r) << " reaches into the band";
      for (const auto& [fname, f] : final)
        EXPECT_FALSE(Overlap(r, f)) << fname << " " << Show(f) << " lies on " << name;
    }
    for (const auto& [name, r] : texts) EXPECT_TRUE(Inside(r, l.hud)) << name;
    EXPECT_TRUE(Inside(l.band, screen));
    // A tall phone's notch sits over the top few percent of its height.
    if (static_cast<float>(w) / static_cast<float>(h) < 0.51f) {
      EXPECT_GE(static_cast<float>(h) - (l.hud.y + l.hud.height), 0.035f * static_cast<float>(h));
    }
    // The view before the fit stays a plain perspective one.
    EXPECT_GT(l.fieldOfView, 30.0f);
    EXPECT_LT(l.fieldOfView, 75.0f);
    EXPECT_GT(l.band.height, 0.5f * static_cast<float>(h)) << "band " << Show(l.band);
    EXPECT_GT(l.band.width, 0.5f * static_cast<float>(w)) << "band " << Show(l.band);
    for (const auto& [name, r] : final) {
      EXPECT_TRUE(Inside(r, l.band)) << name << " " << Show(r);
    }
    for (const Rect& r : {l.playAgain, l.leave}) EXPECT_GE(r.width, 40.0f);
    // The card's picture heads its stretched back, and every line of text is on it, in order.
    EXPECT_TRUE(Inside(l.card, l.cardBack));
    EXPECT_FLOAT_EQ(l.card.y + l.card.height, l.cardBack.y + l.cardBack.height);
    for (const auto& [name, r] : lines) {
      EXPECT_TRUE(Inside(r, l.cardBack)) << name;
      EXPECT_GE(r.height, 14.0f) << name << " " << Show(r) << " has no room for a line of text";
    }
    EXPECT_LT(l.bestLine.y, l.recordText.y);
    EXPECT_LT(l.newBestLine.y, l.bestLine.y);
    EXPECT_GE(l.newBestLine.y, l.cardBack.y + 0.05f * l.cardBack.height)
        << "the last line runs into the card's rounded foot";
  }
}

class PlayScene : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  void Open(int w, int h, PlaySelection level = {}) {
    Screen::width = w;
    Screen::height = h;
    std::string error;
    ASSERT_TRUE(SelectPlayLevel(level, &error)) << error;
    SceneManager::LoadScene("MainGame");
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    Frame();
    GameObject* c = World::Get().Find("PlayController").get();
    play_ = c ? c->GetComponent<PlayScript>() : nullptr;
    ASSERT_NE(play_, nullptr);
    cam_ = play_->_camPlayer.get();
    ASSERT_NE(cam_, nullptr);
  }
  void Frame() { StepFrame(1.0f / 60.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void UntilRun() {
    for (int i = 0; i < 1200 && !play_->StartRunFlag; ++i) Frame();
    ASSERT_TRUE(play_->StartRunFlag);
  }
  // Until every tile has landed: the game starts before the last ones end their flight.
  void UntilSettled() {
    auto last = BoxOf(TileCorners());
    for (int i = 0; i < 900; ++i) {
      Frame();
      const auto now = BoxOf(TileCorners());
      if (glm::distance(now.first, last.first) + glm::distance(now.second, last.second) < 1e-5f)
        return;
      last = now;
    }
    FAIL() << "the tiles never came to rest";
  }
  // A press and its release in the next frame, as a quick tap at screen point p.
  void Tap(Vec2 p) {
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
  }
  void UntilPressesCount() {
    for (int i = 0; i < 600 && !LookAtPlayScene().takesPresses; ++i) Frame();
    ASSERT_TRUE(LookAtPlayScene().takesPresses);
  }
  MakeCube& Cube() const { return *World::Get().Find("Scripts")->GetComponent<MakeCube>(); }
  // The world box of the colliders of the tiles in play, from the tile objects themselves.
  std::vector<Vec3> TileCorners() const {
    std::vector<Vec3> out;
    const MakeCube& cube = Cube();
    const CellGrid& g = *cube.Cells;
    for (int y = 0; y < MakeCube::DefMaxY; ++y)
      for (int z = 0; z < MakeCube::DefMaxZ; ++z)
        for (int x = 0; x < MakeCube::DefMaxX; ++x) {
          const CCells& c = g(x, y, z);
          if (c.Idx < 0 || c.Loc == 0) continue;
          const GameObject* t = cube.childCubeObj[static_cast<size_t>(c.Idx)].get();
          if (!t) continue;
          const auto* box = t->GetComponent<BoxCollider>();
          const Vec3 e = (box ? box->size() : Vec3(0.8f)) * 0.5f;
          for (int k = 0; k < 8; ++k)
            out.push_back(t->transform().TransformPoint(
                {(k & 1) ? e.x : -e.x, (k & 2) ? e.y : -e.y, (k & 4) ? e.z : -e.z}));
        }
    return out;
  }
  static std::pair<Vec3, Vec3> BoxOf(const std::vector<Vec3>& points) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo, hi};
  }
  // The screen rectangle the projected box covers.
  Rect Projected(const std::pair<Vec3, Vec3>& box) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 8; ++k) {
      const Vec3 p((k & 1) ? box.second.x : box.first.x, (k & 2) ? box.second.y : box.first.y,
                   (k & 4) ? box.second.z : box.first.z);
      const Vec3 s = cam_->WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0.0f) << "a corner of the stack is behind the camera";
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
      x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The screen rectangle the tiles' own corners cover: the stack as the player sees it.
  Rect ProjectedPoints(const std::vector<Vec3>& points) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec3& p : points) {
      const Vec3 s = cam_->WorldToScreenPoint(p);
      EXPECT_GT(s.z, 0.0f) << "a corner of the stack is behind the camera";
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
      x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The narrowest on-screen width of a tile in play: the distance between the projections of
  // its centre moved half a tile to the camera's left and right.
  float NarrowestTile() const {
    const MakeCube& cube = Cube();
    const Vec3 right = cam_->transform().right();
    float narrowest = 1e30f;
    for (const ObjectHandle& h : cube.childCubeObj)
      if (const GameObject* t = h.get(); t && t->activeInHierarchy()) {
        const Vec3 c = t->transform().position();
        const Vec3 a = cam_->WorldToScreenPoint(c - right * 0.4f);
        const Vec3 b = cam_->WorldToScreenPoint(c + right * 0.4f);
        narrowest = std::min(narrowest, glm::distance(Vec2(a), Vec2(b)));
      }
    return narrowest;
  }
  Vec2 PivotOnScreen() const {
    return Vec2(cam_->WorldToScreenPoint(World::Get().Find("Pivot")->transform().position()));
  }
  static Vec2 Middle(const Rect& r) { return {r.x + r.width / 2.0f, r.y + r.height / 2.0f}; }

  // Neither pointer owns its object: both belong to the scene that Open loaded last.
  PlayScript* play_ = nullptr;
  Camera* cam_ = nullptr;
};

TEST_F(PlayScene, TheBuiltSceneIsItsLayout) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 800}, std::pair{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Open(w, h);
    const PlayLayout l = ComputePlayLayout(w, h);
    // A missing object is reported by its path and yields an empty rectangle, so the remaining
    // parts are still compared.
    auto rect = [](const std::string& path) {
      GameObject* o = World::Get().Find(path).get();
      EXPECT_NE(o, nullptr) << path;
      return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    };
    auto same = [](const Rect& built, const Rect& laid, const std::string& what) {
      EXPECT_NEAR(built.x, laid.x, 0.01f) << what;
      EXPECT_NEAR(built.y, laid.y, 0.01f) << what;
      EXPECT_NEAR(built.width, laid.width, 0.01f) << what;
      EXPECT_NEAR(built.height, laid.height, 0.01f) << what;
    };
    const std::string hud = "UiGroup/Canvas/MenuPanel/", fin = "UiGroup/Canvas/FinalPanel/";
    // PbSoundOn and PbSoundOff are expected at the same place, as two faces of one button.
    const std::pair<const char*, Rect> parts[] = {
        {"PbHint", l.hint},        {"PbReshuffle", l.reshuffle},   {"PbSoundOn", l.sound},
        {"PbSoundOff", l.sound},   {"LevelText", l.levelText},     {"TimeText", l.timeText},
        {"BottomImage", l.bottom}, {"ShowFreeButton", l.freeTiles}};
    for (const auto& [name, r] : parts) same(rect(hud + name), r, name);
    // The figures share their places with their icons.
    const std::pair<const char*, Rect> figures[] = {
        {"TilesIcon", l.tilesText}, {"TilesText", l.tilesText}, {"PairsIcon", l.tilesText},
        {"PairsText", l.tilesText}, {"BestIcon", l.bestText},   {"BestText", l.bestText},
        {"ClearsIcon", l.bestText}, {"ClearsText", l.bestText}};
    for (const auto& [name, r] : figures)
      EXPECT_TRUE(Inside(rect(hud + name), r)) << name << " outside its place";
    const std::pair<const char*, Rect> finals[] = {{"PbPlayAgain", l.playAgain},
                                                   {"PbLeave", l.leave},
                                                   {"RecordText", l.recordText},
                                                   {"BestLine", l.bestLine}};
    for (const auto& [name, r] : finals) same(rect(fin + name), r, name);
    // The card's three bands of picture make up its stretched back, the picture on top.
    const Rect head = rect(fin + "Card"), fill = rect(fin + "CardFill"),
               foot = rect(fin + "CardFoot");
    // Follows the card down from its top: the head ends at the back's top edge, each band's top
    // meets the bottom of the one above, and the foot ends at the back's lower edge. Together the
    // four checks rule out gaps and overlaps beyond 0.01 pixels.
    EXPECT_NEAR(head.y + head.height, l.cardBack.y + l.cardBack.height, 0.01f);
    EXPECT_NEAR(fill.y + fill.height, head.y, 0.01f);
    EXPECT_NEAR(foot.y + foot.height, fill.y, 0.01f);
    EXPECT_NEAR(foot.y, l.cardBack.y, 0.01f);
    EXPECT_TRUE(Inside(l.recordText, head));
    EXPECT_TRUE(Inside(l.bestLine, fill));
    EXPECT_TRUE(Inside(l.newBestLine, fill));
  }
}

struct FramingCase {
  const char* name;
  PlaySelection level;
  bool largest;  // its tiles must stay readable
};
// The level initialisers are positional, so they depend on the order of PlaySelection's fields;
// empty braces take its defaults.
const FramingCase kFramings[] = {
    {"classic first", {}, false},
    {"classic largest", {false, false, 0, 71, 0}, true},
    {"innovate", {false, true, 4, 0, 0}, false},
    {"modern smallest", {true, false, 2, 0, 0}, false},
    {"modern largest", {true, false, 1, 72, 0}, true},
};

TEST_F(PlayScene, TheOpeningViewFitsTheStackInTheBand) {
  const std::pair<int, int> screens[] = {{540, 960},   {1280, 800}, {2560, 1080},
                                         {1080, 2520}, {320, 480},  {1024, 1024}};
  for (auto [w, h] : screens)
    for (const FramingCase& c : kFramings) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      Open(w, h, c.level);
      UntilRun();
      UntilSettled();
      const Rect band = ComputePlayLayout(w, h).band;
      const Rect seen = ProjectedPoints(TileCorners());
      EXPECT_TRUE(Inside(seen, band))
          << "the stack " << Show(seen) << " leaves the band " << Show(band);
      // Fitted, not lost in the band: it spans most of its height or of its width.
      EXPECT_GT(std::max(seen.height / band.height, seen.width / band.width), 0.5f)
          << Show(seen) << " in " << Show(band);
      // Its middle sits about the band's middle.
      const Vec2 d = Middle(seen) - Middle(band);
      EXPECT_LT(std::abs(d.x), 0.06f * band.width) << Show(seen) << " in " << Show(band);
      EXPECT_LT(std::abs(d.y), 0.06f * band.height) << Show(seen) << " in " << Show(band);
      const bool required = (w == 540 && h == 960) || (w == 1280 && h == 800);
      if (c.largest && required) {
        EXPECT_GE(NarrowestTile(), 28.0f);
      }
      // The largest stack fills most of a laptop's screen along its shorter side.
      const float shorter = static_cast<float>(std::min(w, h));
      const float along = w < h ? seen.width : seen.height;
      if (c.largest && w == 1280 && h == 800) {
        EXPECT_GE(along, 0.6f * shorter) << Show(seen);
      }
      std::printf(
          "[ framing ] %-16s %5dx%-5d stack %6.1f x %6.1f px, %4.1f %% of the shorter side\n",
          c.name, w, h, seen.width, seen.height, 100.0f * along / shorter);
    }
}

TEST_F(PlayScene, ZoomAndTurnKeepTheStacksMiddleInPlace) {
  using Zoom = ProtectCameraFromWallClip;
  Open(540, 960, {false, false, 0, 71, 0});
  UntilRun();
  UntilSettled();
  UntilPressesCount();
  // The rig's point where the framing put it: the band's middle across, the stack centred in it.
  const Vec2 middle = World::Get().Find("CameraRig")->GetComponent<PlayViewStart>()->pivotAt();
  EXPECT_NEAR(middle.x, Middle(ComputePlayLayout(540, 960).band).x, 0.5f);
  EXPECT_LT(glm::distance(PivotOnScreen(), middle), 1.0f);
  const Rect before = Projected(BoxOf(TileCorners()));
  const float from = Zoom::closestDistance1;
  for (int i = 0; i < 20; ++i) {
    StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Plus, true); });
    StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Plus, false); });
  }
  Frames(30);
  ASSERT_LT(Zoom::closestDistance1, from - 1.0f) << "+ did not zoom";
  const Rect after = Projected(BoxOf(TileCorners()));
  EXPECT_GT(after.height, before.height * 1.05f);
  // Nearer, the stack grows about its middle: its middle stays within a few pixels.
  EXPECT_LT(glm::distance(Middle(after), Middle(before)), 0.03f * before.height)
      << Show(before) << " became " << Show(after);
  EXPECT_LT(glm::distance(PivotOnScreen(), middle), 1.0f);

  // A drag to the right on the felt turns the stack about the same point.
  Vec2 p{12.0f, 200.0f};
  StepFrame(1.0f / 60.0f, [&] {
    Input::PointerMove(p);
    Input::PointerButton(0, true);
  });
  for (int i = 0; i < 30; ++i) {
    p += Vec2(8.0f, 3.0f);
    StepFrame(1.0f / 60.0f, [&] { Input::PointerMove(p); });
  }
  StepFrame(1.0f / 60.0f, [&] { Input::PointerButton(0, false); });
  Frames(60);
  EXPECT_LT(glm::distance(PivotOnScreen(), middle), 1.0f);
  const auto [lo, hi] = BoxOf(TileCorners());
  EXPECT_LT(glm::distance(World::Get().Find("CameraRig")->transform().position(), (lo + hi) * 0.5f),
            0.05f)
      << "the orbit turns about a point off the stack's middle";
}

TEST_F(PlayScene, TheOrbitFollowsTheMiddleOfTheTilesLeft) {
  Open(540, 960);
  UntilRun();
  UntilSettled();
  const Transform& rig = World::Get().Find("CameraRig")->transform();
  const auto start = BoxOf(TileCorners());
  EXPECT_LT(glm::distance(rig.position(), (start.first + start.second) * 0.5f), 0.05f);
  // Clear pairs until the box of what is left has moved off the old middle.
  Vec3 centre{0.0f};
  for (int pairs = 0; pairs < 25; ++pairs) {
    UntilPressesCount();
    const PlaySceneView v = LookAtPlayScene();
    ASSERT_TRUE(v.pair);
    const int left = MakeCube::CardAmount;
    for (Vec2 at : *v.pair) {
      UntilPressesCount();
      Tap(at);
    }
    for (int i = 0; i < 300 && MakeCube::CardAmount == left; ++i) Frame();
    ASSERT_EQ(MakeCube::CardAmount, left - 2);
    Frames(30);
    const auto now = BoxOf(TileCorners());
    centre = (now.first + now.second) * 0.5f;
    if (glm::distance(centre, (start.first + start.second) * 0.5f) > 0.3f) break;
  }
  ASSERT_GT(glm::distance(centre, (start.first + start.second) * 0.5f), 0.3f)
      << "clearing never moved the middle of the tiles left";
  Frames(120);
  EXPECT_LT(glm::distance(rig.position(), centre), 0.05f);
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// The hint as a player gets it: H through the input, the camera turned until both tiles show a
// face, and outlines no thinner than a few pixels on any screen.
TEST_F(PlayScene, AHintShowsBothTilesWithMarksOfSomePixels) {
  const std::pair<int, int> screens[] = {
      {1280, 800}, {540, 960}, {320, 480}, {2560, 1440}, {960, 540}};
  for (auto [w, h] : screens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Open(w, h, {false, false, 0, 71, 0});
    UntilRun();
    UntilPressesCount();
    for (int i = 0; i < 60 && play_->KeyBusyTime > 0.0f; ++i) Frame();
    const int hints = PlayScript::HintCount;
    StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::H, true); });
    StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::H, false); });
    ASSERT_EQ(PlayScript::HintCount, hints - 1) << "a hint spends one, and only one";
    Frames(240);
    const Vec3 eye = cam_->transform().position();
    for (int k = 0; k < 2; ++k) {
      const GameObject* tile = Cube().HintTile(k);
      ASSERT_NE(tile, nullptr);
      EXPECT_TRUE(PlayScript::FaceSeenFrom(*tile, eye, 0.0f)) << "hinted tile " << k << " hides";
    }
    // The outline's strips, on the face turned most to the camera, in pixels across.
    const GameObject* marker = Cube().childCubeHint0.get();
    ASSERT_NE(marker, nullptr);
    const Mesh* mesh = Mesh::Of(*marker->GetComponent<MeshRenderer>());
    const glm::mat4 m = marker->transform().localToWorldMatrix();
    float widest = 0.0f, facing = -2.0f;
    for (size_t q = 0; q + 3 < mesh->vertices.size(); q += 4) {
      const Vec3 n = glm::normalize(Vec3(m * glm::vec4(mesh->vertices[q].normal, 0.0f)));
      Vec2 s[4];
      for (size_t i = 0; i < 4; ++i)
        s[i] = Vec2(
            cam_->WorldToScreenPoint(Vec3(m * glm::vec4(mesh->vertices[q + i].position, 1.0f))));
      const float across = std::min(glm::distance(s[0], s[1]), glm::distance(s[1], s[2]));
      const Vec3 c = Vec3(m * glm::vec4(mesh->vertices[q].position, 1.0f));
      const float f = glm::dot(n, glm::normalize(eye - c));
      if (f > facing + 1e-3f)
        facing = f, widest = across;
      else if (std::abs(f - facing) <= 1e-3f)
        widest = std::max(widest, across);
    }
    EXPECT_GE(widest, 3.0f) << "the hint's outline is a hairline";
  }
}

// A tap on a blocked tile flashes it (and shakes it a little), and asks for no sound.
TEST_F(PlayScene, ATapOnABlockedTileFlashesItSilently) {
  Open(1280, 800, {false, false, 0, 71, 0});
  UntilRun();
  UntilPressesCount();
  const MakeCube& cube = Cube();
  const Board& b = cube.board();
  std::optional<Vec2> at;
  const GameObject* tile = nullptr;
  for (int y = 1; y < MakeCube::DefMaxY && !at; ++y)
    for (int z = 1; z < MakeCube::DefMaxZ && !at; ++z)
      for (int x = 1; x < MakeCube::DefMaxX && !at; ++x) {
        if (!b.HasTile(x, y, z) || b.Blocking(x, y, z) == Board::kFree) continue;
        const GameObject* t = cube.childCubeObj[static_cast<size_t>(b.Cells()(x, y, z).Idx)].get();
        const Vec3 s = cam_->WorldToScreenPoint(t->transform().position());
        RaycastHit hit;
        if (s.z > 0.0f && Physics::Raycast(cam_->ScreenPointToRay({s.x, s.y}), &hit, 200.0f) &&
            hit.object().get() == t)
          at = Vec2(s.x, s.y), tile = t;
      }
  ASSERT_TRUE(at) << "no blocked tile in sight";
  const Vec4 before = tile->GetComponent<MeshRenderer>()->tint;
  PlayScript::PlayAudioIndex = 0;
  Tap(*at);
  EXPECT_EQ(cube.BlockedFlashTile(), tile);
  const Vec4 flash = tile->GetComponent<MeshRenderer>()->tint;
  EXPECT_LT(flash.g, before.g - 0.2f) << "the tap left the tile's colour alone";
  EXPECT_EQ(PlayScript::VolumeOf(PlayScript::AudioIdNoPair), 0.0f);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  Frames(40);
  EXPECT_EQ(tile->GetComponent<MeshRenderer>()->tint, before) << "the flash never ended";
}

// From the last pair to the final panel the board says it is cleared, and nothing is left over
// it when the panel comes.
TEST_F(PlayScene, TheWaitForTheFinalPanelSaysTheBoardIsCleared) {
  Open(1280, 800);
  UntilRun();
  for (int pairs = 0; pairs < 40 && MakeCube::CardAmount > 0; ++pairs) {
    UntilPressesCount();
    const PlaySceneView v = LookAtPlayScene();
    if (!v.pair) {
      Frames(60);
      continue;
    }
    for (Vec2 p : *v.pair) {
      UntilPressesCount();
      Tap(p);
    }
    Frames(20);
  }
  ASSERT_EQ(MakeCube::CardAmount, 0);
  const GameObject* banner = World::Get().Find("UiGroup/Canvas/ClearedBanner").get();
  ASSERT_NE(banner, nullptr);
  for (int i = 0; i < 600 && play_->GameOverType == 0; ++i) Frame();
  Frames(30);
  EXPECT_TRUE(banner->activeInHierarchy()) << "the empty board waits without a word";
  EXPECT_FALSE(banner->GetComponent<Text>()->text.empty());
  for (int i = 0; i < 600 && play_->GameOverType != 2; ++i) Frame();
  EXPECT_FALSE(banner->activeInHierarchy()) << "the banner stays over the final panel";
  Frames(2);
  // Nothing piled on one point under the panel: the effects' sparks are spread over the stack's
  // place, and the selection's and the hint's marks are gone with the tiles.
  int effects = 0;
  for (const ObjectHandle& h : World::Get().Find("Background")->transform().children()) {
    const auto* ps = h ? h->GetComponent<ParticleSystem>() : nullptr;
    if (!ps || ps->particles().empty()) continue;
    ++effects;
    const Vec3 at = ps->transform().position();
    float spread = 0.0f;
    for (const auto& p : ps->particles()) spread = std::max(spread, glm::distance(p.position, at));
    EXPECT_GT(spread, 1.0f) << h->name() << "'s particles sit on one point";
  }
  EXPECT_GE(effects, 1) << "the clear has no effect";
  for (const char* mark : {"MJMask0", "MJMask1", "MjCubeBox__mask"})
    if (const GameObject* m = World::Get().Find(mark).get()) {
      EXPECT_FALSE(m->activeInHierarchy()) << mark << " is left over the empty board";
    }
}

}  // namespace
}  // namespace ct
