// The focus ring over the UI's buttons, and the pad through the input layer: what a player who
// plays by keys or a gamepad reaches, in which order, and what the game then sees of the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/access.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class FocusTest : public test::EngineTest {
 protected:
  ObjectHandle canvas_;
  std::vector<std::string> clicked_;
  void SetUp() override {
    test::EngineTest::SetUp();
    Screen::width = 540;
    Screen::height = 960;
    canvas_ = World::Get().Create("Canvas");
    canvas_->AddComponent<Canvas>();
  }
  ObjectHandle MakeButton(const char* name, Rect r, ObjectHandle parent = {}) {
    ObjectHandle o = World::Get().Create(name, parent ? parent : canvas_);
    auto& rt = o->AddComponent<RectTransform>();
    rt.pivot = {0, 0};
    rt.sizeDelta = {r.width, r.height};
    o->transform().SetPosition({r.x, r.y, 0});
    o->AddComponent<Image>();
    o->AddComponent<Button>().onClick.AddListener([this, name] { clicked_.push_back(name); });
    return o;
  }
  // A key pressed in one frame and let go in the next; what the game saw of its press.
  bool Press(KeyCode k) {
    StepFrame(1.0f / 60.0f, [k] { Input::Key(k, true); });
    const bool seen = Input::GetKeyDown(k);
    StepFrame(1.0f / 60.0f, [k] { Input::Key(k, false); });
    return seen;
  }
  std::string FocusedName() const {
    const auto f = Focus::Current();
    return f && f->object ? f->object->name() : std::string("(none)");
  }
  // A menu of two rows: Help alone at the top right, then Play, Options, Quit left to right.
  void TwoRows() {
    MakeButton("Quit", {380, 400, 120, 60});
    MakeButton("Help", {400, 800, 100, 60});
    MakeButton("Play", {40, 405, 120, 60});
    MakeButton("Options", {210, 395, 120, 60});
  }
};

TEST_F(FocusTest, TabWalksTheButtonsInReadingOrderAndShiftTabWalksBack) {
  TwoRows();
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(Press(KeyCode::Tab)) << "the ring takes Tab: the game does not see it";
    order.push_back(FocusedName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Help", "Play", "Options", "Quit", "Help"}));
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::LeftShift, true); });
  Press(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "Quit");
  Press(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "Options");
  EXPECT_EQ(Access::LastAnnouncement(), "Options") << "the ring says where it landed";
  EXPECT_TRUE(clicked_.empty());
}

TEST_F(FocusTest, ArrowsGoToTheNearestButtonThatWayAndLeaveTheKeyWhenNoneIsThere) {
  TwoRows();
  EXPECT_FALSE(Press(KeyCode::DownArrow)) << "the first arrow shows the ring on the first control";
  EXPECT_EQ(FocusedName(), "Help");
  struct Step {
    KeyCode key;
    const char* to;
    bool gameSeesIt;  // nothing that way: the key is the scene's
  };
  const Step steps[] = {{KeyCode::DownArrow, "Quit", false}, {KeyCode::LeftArrow, "Options", false},
                        {KeyCode::LeftArrow, "Play", false}, {KeyCode::LeftArrow, "Play", true},
                        {KeyCode::DownArrow, "Play", true},  {KeyCode::UpArrow, "Help", false},
                        {KeyCode::RightArrow, "Help", true}};
  for (const Step& s : steps) {
    EXPECT_EQ(Press(s.key), s.gameSeesIt) << KeyName(s.key) << " towards " << s.to;
    EXPECT_EQ(FocusedName(), s.to) << KeyName(s.key);
  }
}

TEST_F(FocusTest, EnterOrSpaceClickTheFocusedButtonOnlyOnceTheRingShows) {
  TwoRows();
  EXPECT_TRUE(Press(KeyCode::Return)) << "no ring yet: Enter is the game's";
  EXPECT_TRUE(clicked_.empty());
  Press(KeyCode::Tab);
  Press(KeyCode::Tab);
  EXPECT_FALSE(Press(KeyCode::Return));
  EXPECT_FALSE(Press(KeyCode::Space));
  EXPECT_EQ(clicked_, (std::vector<std::string>{"Play", "Play"}));
  ASSERT_TRUE(Focus::RingRect().has_value());
  EXPECT_FLOAT_EQ(Focus::RingRect()->x, 40.0f) << "the ring stands on the focused button";
  // A pointer press hides the ring; Enter is the game's again until a key shows it.
  StepFrame(1.0f / 60.0f, [] {
    Input::PointerMove({5, 5});
    Input::PointerButton(0, true);
  });
  StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
  EXPECT_FALSE(Focus::RingRect().has_value());
  EXPECT_TRUE(Press(KeyCode::Return));
  EXPECT_EQ(clicked_.size(), 2u);
}

TEST_F(FocusTest, OnlyWhatAPressWouldReachIsFocusedAndAModalPanelKeepsTheRingToItself) {
  TwoRows();
  ObjectHandle off = MakeButton("Hidden", {40, 600, 100, 60});
  off->SetActive(false);
  MakeButton("Offscreen", {40, 2000, 100, 60});
  MakeButton("Dimmed", {250, 600, 100, 60})->GetComponent<Button>()->interactable = false;
  Press(KeyCode::Tab);
  EXPECT_EQ(Focus::Items().size(), 4u) << "hidden, off-screen and dimmed buttons are skipped";
  // A full-screen form over the menu: its buttons alone, and the game sees no key.
  ObjectHandle form = World::Get().Create("Form");
  form->AddComponent<Canvas>().sortingOrder = Canvas::kOverlayOrder;
  form->AddComponent<ModalPanel>();
  ObjectHandle cover = World::Get().Create("Cover", form);
  auto& rt = cover->AddComponent<RectTransform>();
  rt.pivot = {0, 0};
  rt.sizeDelta = {540, 960};
  cover->AddComponent<Image>();
  MakeButton("Accept", {50, 100, 200, 80}, form);
  MakeButton("Decline", {290, 100, 200, 80}, form);
  Press(KeyCode::Tab);
  EXPECT_EQ(FocusedName(), "Accept");
  EXPECT_FALSE(Press(KeyCode::RightArrow));
  EXPECT_EQ(FocusedName(), "Decline");
  EXPECT_EQ(Focus::Items().size(), 2u);
  Press(KeyCode::Return);
  EXPECT_EQ(clicked_, (std::vector<std::string>{"Decline"}));
}

TEST_F(FocusTest, WhileSuspendedTheKeysAreTheGamesAndTheRingHides) {
  TwoRows();
  Press(KeyCode::Tab);
  ASSERT_TRUE(Focus::RingRect());
  Focus::SetSuspended(true);
  EXPECT_TRUE(Press(KeyCode::Tab));
  EXPECT_TRUE(Press(KeyCode::Return));
  EXPECT_FALSE(Focus::RingRect());
  EXPECT_TRUE(clicked_.empty());
  Focus::SceneChanged();
  EXPECT_FALSE(Focus::suspended()) << "a new scene starts with the ring free";
}

// An offered control that is no button: activated by a message to its owner.
class Offering : public Component {
 public:
  Offering() { Receive(Focus::kActivate, &Offering::Activated); }
  void Update() override {
    Focus::Offer(handle(), 7, {100, 100, 80, 80}, "Level 8");
    Focus::Offer(handle(), 3, {300, 100, 80, 80}, "Level 4");
  }
  void Activated(int id) { got.push_back(id); }
  std::vector<int> got;
};

TEST_F(FocusTest, OfferedControlsTakeTheRingBySentMessagesAndSayTheirOwnNames) {
  ObjectHandle page = World::Get().Create("Page");
  auto& offering = page->AddComponent<Offering>();
  StepFrame(1.0f / 60.0f);
  Press(KeyCode::Tab);
  EXPECT_EQ(Access::LastAnnouncement(), "Level 8");
  Press(KeyCode::RightArrow);
  EXPECT_EQ(Access::LastAnnouncement(), "Level 4");
  Press(KeyCode::Return);
  EXPECT_EQ(offering.got, std::vector<int>{3});
}

TEST(FocusGeometry, ReadingOrderAndNearestTakeRowsAndConesAsAPlayerSeesThem) {
  struct Order {
    Rect a, b;
    bool aFirst;
  };
  const Order orders[] = {
      {{0, 500, 50, 50}, {0, 100, 50, 50}, true},     // higher row first
      {{300, 300, 50, 50}, {0, 310, 50, 50}, false},  // one row (within half a height): left first
      {{0, 300, 50, 50}, {300, 340, 50, 50}, false},  // 40 px apart: the higher row
  };
  for (const Order& o : orders) EXPECT_EQ(Focus::ReadsBefore(o.a, o.b), o.aFirst);
  const FocusItem items[] = {
      {{}, 0, {200, 0, 10, 10}}, {{}, 1, {100, 150, 10, 10}}, {{}, 2, {60, 10, 10, 10}}};
  struct Near {
    Vec2 dir;
    int expect;
  };
  const Rect from{0, 0, 10, 10};
  const Near nears[] = {{{1, 0}, 2}, {{0, 1}, 1}, {{-1, 0}, -1}, {{0, -1}, -1}};
  for (const Near& n : nears)
    EXPECT_EQ(Focus::Nearest(items, from, n.dir), n.expect) << n.dir.x << "," << n.dir.y;
}

// What each pad button presses, and the sticks: an arrow held past half way, let go below a
// third; the right stick is the "Turn" axes with a dead zone.
TEST_F(FocusTest, PadButtonsAndSticksArriveAsTheKeysAndAxesTheGameReads) {
  for (const PadKey& m : kPadKeys) {
    StepFrame(1.0f / 60.0f, [&] { Input::PadButtonEvent(m.button, true); });
    EXPECT_TRUE(Input::GetKeyDownForUi(m.key)) << KeyName(m.key);
    EXPECT_TRUE(Input::GetKeyForUi(m.key)) << KeyName(m.key);
    StepFrame(1.0f / 60.0f, [&] { Input::PadButtonEvent(m.button, false); });
    EXPECT_FALSE(Input::GetKeyForUi(m.key)) << KeyName(m.key);
  }
  // The keyboard and the pad hold one key together: it comes up when the last lets go.
  StepFrame(1.0f / 60.0f, [] {
    Input::Key(KeyCode::Return, true);
    Input::PadButtonEvent(PadButton::A, true);
  });
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Return, false); });
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  StepFrame(1.0f / 60.0f, [] { Input::PadButtonEvent(PadButton::A, false); });
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  struct Stick {
    float x;
    bool right;
  };
  const Stick sweep[] = {{0.4f, false}, {0.6f, true}, {0.4f, true}, {0.3f, false}, {-0.7f, false}};
  for (const Stick& s : sweep) {
    StepFrame(1.0f / 60.0f, [&] { Input::PadSticks({s.x, 0.0f}, {0.1f, -0.8f}); });
    EXPECT_EQ(Input::GetKey(KeyCode::RightArrow), s.right) << s.x;
  }
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  EXPECT_FLOAT_EQ(Input::GetAxis("Turn X"), 0.0f) << "inside the dead zone";
  EXPECT_FLOAT_EQ(Input::GetAxis("Turn Y"), -0.8f);
}

}  // namespace
}  // namespace ct
