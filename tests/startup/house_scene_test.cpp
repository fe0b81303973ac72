// The house ads over the real scenes: no button of a level page or of the play scene's final
// panel lies in the banner's band, the banner fills that band over a page, and a full-screen ad
// keeps every tap and key from the page and the board under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/board/MakeCube.h"
#include "game/levelselect/LevelPage.h"
#include "game/menu/MenuScript.h"
#include "game/startup/BannerBand.h"
#include "game/startup/HouseAds.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/startup/house_fixture.h"

namespace ct {
namespace {

using test::Active;
using test::Click;
using test::Frame;
using test::Frames;

class HouseScenesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
  // LoadScene only queues the scene and ApplyPendingLoad makes the switch; one frame then runs
  // before the caller measures anything. A failed ASSERT here leaves only this helper, so the
  // calling test carries on.
  static void Open(const char* scene) {
    SceneManager::LoadScene(scene);
    ASSERT_TRUE(SceneManager::ApplyPendingLoad());
    Frame();
  }
  // Every button of the scene, shown or not, with its rectangle.
  static std::vector<std::pair<std::string, Rect>> Buttons() {
    std::vector<std::pair<std::string, Rect>> out;
    // Depth-first walk with its own stack. Children are pushed whatever their active state, which
    // is how the buttons of a still hidden final panel get checked too.
    std::vector<ObjectHandle> todo = World::Get().Roots();
    while (!todo.empty()) {
      GameObject* o = todo.back().get();
      todo.pop_back();
      if (!o) continue;
      if (o->GetComponent<Button>())
        out.emplace_back(o->name(), o->GetComponent<RectTransform>()->ScreenRect());
      for (const ObjectHandle& c : o->transform().children()) todo.push_back(c);
    }
    return out;
  }
  // An interstitial on screen.
  std::shared_ptr<InterstitialAd> ShowInterstitial() {
    // The load callback writes into the local `ad` by reference, so the answer has to arrive
    // within the Frame() below, before this function returns. The checks are EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    ads.Initialize();
    std::shared_ptr<InterstitialAd> ad;
    ads.LoadInterstitial("house-interstitial", {},
                         [&ad](std::shared_ptr<InterstitialAd> a, const auto&) { ad = a; });
    Frame();
    EXPECT_TRUE(ad);
    if (ad) ad->Show();
    Frame();
    EXPECT_NE(Active("HouseAds/Canvas/Interstitial"), nullptr);
    return ad;
  }
  HouseAds ads;
};

struct ScreenCase {
  int width, height;
};
// One portrait and one landscape size, since the band height and the layouts are computed from
// both dimensions.
constexpr ScreenCase kScreens[] = {{540, 960}, {1280, 800}};

TEST_F(HouseScenesTest, NoButtonOfAPageOrTheFinalPanelLiesInTheBannerBand) {
  for (const ScreenCase& s : kScreens) {
    // The size is set before Open, so the scene is loaded and runs its first frame at that size.
    Screen::width = s.width;
    Screen::height = s.height;
    const float band = static_cast<float>(BannerBandHeight(s.width, s.height));
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    for (const char* scene : {"Level", "LevelModern", "MainGame"}) {
      SCOPED_TRACE(size + " " + scene);
      Open(scene);
      const auto buttons = Buttons();
      // Without a minimum count, a scene that loaded no buttons would pass the loop below
      // unnoticed.
      EXPECT_GE(buttons.size(), 2u);
      // Screen y grows upwards and the band starts at the bottom edge, so comparing a rectangle's
      // lower edge with the band height is enough.
      for (const auto& [name, r] : buttons) EXPECT_GE(r.y, band) << name;
    }
    // The previews take taps too.
    const LevelPageLayout l = ComputeLevelPageLayout(s.width, s.height);
    for (const Rect& r : l.slots) EXPECT_GE(r.y, band) << size << " preview";
    // These rectangles come straight from the layout function, not from the loaded scene, so they
    // are checked once per screen size.
    const PlayLayout p = ComputePlayLayout(s.width, s.height);
    for (const Rect& r : {p.playAgain, p.leave, p.cardBack}) EXPECT_GE(r.y, band) << size;
  }
}

// The random-tile page and the challenge map take touches on world pieces and previews, not
// buttons: every piece the page's camera draws, and every preview, stays above the band and on
// the screen.
TEST_F(HouseScenesTest, NoPieceOfTheWorldPagesLiesInTheBannerBandOrOffScreen) {
  for (const ScreenCase& s : kScreens) {
    Screen::width = s.width;
    Screen::height = s.height;
    const float band = static_cast<float>(BannerBandHeight(s.width, s.height));
    const float W = static_cast<float>(s.width), H = static_cast<float>(s.height);
    for (const char* scene : {"LevelRand", "LevelChallenge"}) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " " + scene);
      Open(scene);
      Frames(30);
      const Camera* cam = Camera::main();
      ASSERT_NE(cam, nullptr);
      ASSERT_TRUE(cam->orthographic);
      // Taps are turned into world points at depth 0: the page, nearly 10 units further, must lie
      // under the same screen point.
      for (const Vec2 p : {Vec2(W * 0.2f, H * 0.3f), Vec2(W * 0.9f, H * 0.8f)}) {
        const Vec3 nearPoint = cam->ScreenToWorldPoint({p.x, p.y, 0.0f});
        const Vec3 farPoint = cam->ScreenToWorldPoint({p.x, p.y, 9.1f});
        EXPECT_NEAR(nearPoint.x, farPoint.x, 1e-4f);
        EXPECT_NEAR(nearPoint.y, farPoint.y, 1e-4f);
        // The depth is measured from the camera: one at z = -12 looking along +z reaches -12 + 9.1
        // = -2.9.
        EXPECT_NEAR(farPoint.z, -2.9f, 0.2f) << "the page is not where the camera looks";
      }
      int pieces = 0;
      SpriteRenderer::ForEach([&](SpriteRenderer& r) {
        // Renderers without a sprite, or on a layer this camera does not draw, are left out of
        // both the checks and the count.
        if (!r.sprite || !cam->Sees(r.gameObject().layer())) return;
        ++pieces;
        const Vec3 at = r.transform().position();
        // Half the sprite's size in world units: 128 pixels at 100 pixels per unit and scale 1
        // give 0.64. The x scale serves both axes and rotation and parent scale are ignored, so
        // this fits evenly scaled, upright pieces without a scaled parent.
        const Vec2 half =
            r.sprite->pixelSize / r.sprite->pixelsPerUnit * 0.5f * r.transform().localScale().x;
        const Vec3 lo = cam->WorldToScreenPoint(at - Vec3(half, 0.0f));
        const Vec3 hi = cam->WorldToScreenPoint(at + Vec3(half, 0.0f));
        const std::string& name = r.gameObject().name();
        // Half a pixel of slack absorbs rounding in the world-to-screen conversion.
        EXPECT_GE(lo.y, band - 0.5f) << name;
        EXPECT_LE(hi.y, H + 0.5f) << name;
        EXPECT_GE(lo.x, -0.5f) << name;
        EXPECT_LE(hi.x, W + 0.5f) << name;
      });
      // Guards against a pass with nothing drawn, as the checks above run only for the pieces
      // found.
      EXPECT_GE(pieces, 5);
      for (const Camera* c : Camera::allCameras()) {
        if (c == cam || c->orthographic) continue;  // the backdrop fills the screen
        // The remaining perspective cameras each draw into their own part of the screen, so their
        // pixel rectangles are what must clear the band.
        const Rect r = c->pixelRect();
        EXPECT_GE(r.y, band - 0.5f) << c->gameObject().name();
        EXPECT_LE(r.y + r.height, H + 0.5f) << c->gameObject().name();
      }
    }
  }
}

TEST_F(HouseScenesTest, TheBannerFillsTheBandUnderALevelPage) {
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    // Clears the objects of the previous screen size, and must precede the new size and the load.
    // RegisterScenes is not repeated here, so Open relies on the registrations outliving Reset.
    Engine::Reset();
    Screen::width = s.width;
    Screen::height = s.height;
    Open("Level");
    ads.Initialize();
    auto banner = ads.CreateBannerView("house-banner",
                                       ads.CurrentOrientationAnchoredAdaptiveBannerAdSize(s.width),
                                       AdPosition::Bottom);
    banner->LoadAd({});
    Frames(2);
    GameObject* b = Active("HouseAds/Canvas/Banner");
    ASSERT_NE(b, nullptr);
    const Rect r = b->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(r.height, static_cast<float>(BannerBandHeight(s.width, s.height)));
    EXPECT_EQ(r.width, static_cast<float>(s.width));
    for (const auto& [name, br] : Buttons()) {
      // The walk starts at every root, so it can meet the banner itself, whose lower edge is
      // naturally below its own top.
      if (name == "Banner") continue;
      EXPECT_GE(br.y, r.y + r.height) << name << " under the banner";
    }
  }
}

TEST_F(HouseScenesTest, ATapOnAPreviewUnderAnInterstitialDoesNothing) {
  std::string error;
  ASSERT_TRUE(SelectLevelPage({false, false, 0, 0, 0}, &error)) << error;
  Open("Level");
  LevelPage* page = World::Get().Find("PageController")->GetComponent<LevelPage>();
  // Waits, for at most 600 frames, until the page's step counter is negative and its busy time has
  // run out, so a tap ignored later cannot be blamed on the page's own opening.
  for (int i = 0; i < 600 && (page->StepCount >= 0.0f || page->BusyTime > 0.0f); ++i) Frame();
  Frames(60);
  // The centre of the first preview, copied out now: `page` is not touched again once a tap may
  // have replaced the scene.
  const Vec2 preview{page->LCamPosX[0] + page->LCamPosWidth / 2.0f,
                     page->LCamPosY[0] + page->LCamPosHeight / 2.0f};
  auto ad = ShowInterstitial();
  test::TapAt(preview);
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
  Frames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level") << "the page took a tap or key";
  ASSERT_TRUE(Click("HouseAds/Canvas/Interstitial/PbClose"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
  // The same tap at the same point now has to work, which proves that the ad, and not a badly
  // aimed tap, stopped the first one.
  test::TapAt(preview);
  Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "MainGame") << "closed, the preview plays its level";
}

TEST_F(HouseScenesTest, ATapOrAKeyForTheBoardUnderAnInterstitialDoesNothing) {
  std::string error;
  ASSERT_TRUE(SelectPlayLevel({}, &error)) << error;
  Open("MainGame");
  for (int i = 0; i < 900 && !LookAtPlayScene().takesPresses; ++i) Frame();
  // The snapshot is taken before the ad opens, and its pair supplies the same tap point for both
  // the blocked and the accepted tap.
  const PlaySceneView v = LookAtPlayScene();
  ASSERT_TRUE(v.takesPresses);
  ASSERT_TRUE(v.pair);
  auto ad = ShowInterstitial();
  test::TapAt((*v.pair)[0]);
  // The flag is compared with its value just before the key press, so the test does not depend on
  // whether sound starts on or off.
  const bool sound = MenuScript::SelSoundFlag;
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::S, true); });
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::S, false); });
  Frames(2);
  EXPECT_EQ(MakeCube::SeledCount, 0) << "the board took a tap through the ad";
  EXPECT_EQ(MenuScript::SelSoundFlag, sound) << "the sound key reached the game under the ad";
  ASSERT_TRUE(Click("HouseAds/Canvas/Interstitial/PbClose"));
  // The board may not take presses right after the close, so up to 120 frames pass before the
  // control tap.
  for (int i = 0; i < 120 && !LookAtPlayScene().takesPresses; ++i) Frame();
  test::TapAt((*v.pair)[0]);
  EXPECT_EQ(MakeCube::SeledCount, 1) << "closed, the tile is taken";
}

}  // namespace
}  // namespace ct
