// The retained UI's buttons and draw list, the GUI labels of a pass, and one-shot sound with its
// volume scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class UiTest : public test::EngineTest {
 protected:
  ObjectHandle canvas_;
  void SetUp() override {
    test::EngineTest::SetUp();
    canvas_ = World::Get().Create("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  Button& MakeButton(const char* name, Rect r, int* clicks) {
    ObjectHandle o = World::Get().Create(name, canvas_);
    auto& rt = o->AddComponent<RectTransform>();
    rt.pivot = {0, 0};
    rt.sizeDelta = {r.width, r.height};
    o->transform().SetPosition({r.x, r.y, 0});
    o->AddComponent<Image>();
    auto& b = o->AddComponent<Button>();
    b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // One frame with the pointer at p, pressed or released.
  void Frame(Vec2 p, bool down) {
    StepFrame(1.0f / 60.0f, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, down);
    });
  }
};

TEST_F(UiTest, PressAndReleaseOverTheSameButtonClicks) {
  int clicks = 0;
  MakeButton("Play", {100, 100, 200, 80}, &clicks);
  struct {
    Vec2 down, up;
    int clicks;
  } cases[] = {{{150, 120}, {160, 130}, 1},   // inside, inside
               {{150, 120}, {50, 50}, 0},     // dragged off before release
               {{50, 50}, {150, 120}, 0},     // pressed elsewhere
               {{299, 179}, {100, 100}, 1}};  // corners count
  for (const auto& c : cases) {
    clicks = 0;
    Frame(c.down, true);
    Frame(c.up, false);
    EXPECT_EQ(clicks, c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
  }
}

TEST_F(UiTest, TopmostElementTakesThePressAndInactiveButtonsDoNothing) {
  int under = 0, over = 0;
  Button& a = MakeButton("Under", {0, 0, 300, 300}, &under);
  MakeButton("Over", {100, 100, 50, 50}, &over);  // later sibling: drawn on top
  Frame({120, 120}, true);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Frame({120, 120}, false);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  a.interactable = false;
  Frame({10, 10}, true);
  Frame({10, 10}, false);
  EXPECT_EQ(under, 0);
  a.interactable = true;
  a.gameObject().SetActive(false);
  Frame({10, 10}, true);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
  Frame({10, 10}, false);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(CanvasDrawList().size(), 1u);  // only "Over" is drawn
}

// Overlay canvases (ads, forms) come last in the draw list, whatever order they were made in, and
// the list says where they begin, so the GUI labels can be drawn between the game and them.
TEST_F(UiTest, OverlayCanvasesComeLastAndTheListSaysWhereTheyBegin) {
  int clicks = 0;
  auto canvasWith = [&](const char* name, int order) {
    canvas_ = World::Get().Create(name);
    canvas_->AddComponent<Canvas>().sortingOrder = order;
    MakeButton(name, {0, 0, 10, 10}, &clicks);
  };
  size_t overlays = 99;
  canvasWith("Game", 0);
  std::vector<Graphic*> list;
  CanvasDrawList(&list, &overlays);
  EXPECT_EQ(overlays, list.size()) << "no overlay: everything is drawn under the labels";
  canvasWith("Form", Canvas::kOverlayOrder + 100);
  canvasWith("Ad", Canvas::kOverlayOrder);
  canvasWith("Hud", Canvas::kOverlayOrder - 1);
  CanvasDrawList(&list, &overlays);
  std::vector<std::string> names;
  for (Graphic* g : list) names.push_back(g->gameObject().name());
  // The fixture's own canvas is empty; each of the others holds one button of its name.
  EXPECT_EQ(names, (std::vector<std::string>{"Game", "Hud", "Ad", "Form"}));
  EXPECT_EQ(overlays, 2u);
}

// Odd passes add a second label, so a pass with fewer labels follows one with more.
class Labeller : public Component {
 public:
  void OnGUI() override {
    GUI::Label({10, 20, 30, 10}, "Level:1-" + std::to_string(++passes));
    if (passes % 2 == 1) GUI::Label({10, 40, 30, 10}, "a second label, longer than the first one");
  }
  int passes = 0;
};

TEST_F(UiTest, EachGuiPassStartsWithAnEmptyLabelList) {
  World::Get().Create("L")->AddComponent<Labeller>();
  for (int i = 1; i <= 4; ++i) {
    Frame({0, 0}, false);
    ASSERT_EQ(GUI::Commands().size(), i % 2 == 1 ? 2u : 1u) << "pass " << i;
    EXPECT_EQ(GUI::Commands()[0].text, "Level:1-" + std::to_string(i));
    EXPECT_FLOAT_EQ(GUI::Commands()[0].rect.y, 20.0f);  // GUI coordinates are kept as given
  }
}

// Records what reaches the backend.
class Recorder : public AudioBackend {
 public:
  std::vector<std::pair<std::string, float>>* played;
  explicit Recorder(std::vector<std::pair<std::string, float>>* p) : played(p) {}
  void PlayOneShot(const AudioClip& c, float v) override { played->push_back({c.file, v}); }
  const char* name() const override { return "recorder"; }
};

class AudioTest : public test::EngineTest {
 protected:
  void TearDown() override {
    Audio::SetBackend(nullptr);
    test::EngineTest::TearDown();
  }
};

TEST_F(AudioTest, OneShotsScaleTheirVolume) {
  std::vector<std::pair<std::string, float>> played;
  Audio::SetBackend(std::make_unique<Recorder>(&played));
  AudioClip clip;
  clip.file = "sounds/paired.wav";
  auto& src = World::Get().Create("Speaker")->AddComponent<AudioSource>();
  src.volume = 0.5f;
  src.PlayOneShot(&clip, 0.8f);
  Audio::masterVolume = 2.0f;
  src.PlayOneShot(&clip, 2.0f);  // clamped to 1
  src.PlayOneShot(nullptr);
  src.mute = true;
  src.PlayOneShot(&clip);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].second, 0.4f);
  EXPECT_FLOAT_EQ(played[1].second, 1.0f);
  EXPECT_EQ(Audio::playCount(), 2);
}

}  // namespace
}  // namespace ct
