// The play controller in a small scene of its own: allowances and names, records, the timer,
// button and tap lock-outs, the drag's band, the pinch, wheel and key zoom, sound requests, the
// tall-screen shift and the end sequence.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "game/board/BoardMessages.h"
#include "game/bots/BoardTestbed.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/startup/StartScript.h"
#include "tests/board/board_fixture.h"

namespace ct {
namespace {

using Zoom = ProtectCameraFromWallClip;

// One sound that reached the backend. The clip is held by address and not owned, and the tests
// compare that address with the entries of clips_ to tell which sound was played.
struct Played {
  const AudioClip* clip;
  float volume;
};
// Kept outside the backend because Audio owns that object. The list outlives single tests, so
// SetUp empties it.
std::vector<Played> g_played;

class RecordingAudio : public AudioBackend {
 public:
  void PlayOneShot(const AudioClip& c, float v) override { g_played.push_back({&c, v}); }
  const char* name() const override { return "recording"; }
};

class PlayTest : public test::BoardTest {
 protected:
  // The flags set here are static and keep their values from one test to the next, so each is put
  // into a known state after the board's own setup has run. The clips stay empty: the tests need
  // only their distinct addresses.
  void SetUp() override {
    BoardTest::SetUp();
    Audio::SetBackend(std::make_unique<RecordingAudio>());
    g_played.clear();
    for (auto& c : clips_) c = std::make_shared<AudioClip>();
    StartScript::BannerViewCloseFlag = StartScript::BannerViewReloadFlag = false;
    StartScript::InterstitialReloadFlag = StartScript::InterstitialShowFlag = false;
    MakeCube::FinalFlag = MakeCube::RunPathFlag = false;
    FreeLookCam::RotXVal = FreeLookCam::RotYVal = 0.0f;
  }
  // The recording backend is replaced and the registered prefabs and sprites are dropped before
  // the board fixture takes the engine down, so none of them reaches the next test.
  void TearDown() override {
    Audio::SetBackend(std::make_unique<NullAudio>());
    Resources::Clear();
    BoardTest::TearDown();
  }

  // The play scene's objects around the board, and the controller; its Start runs next frame.
  PlayScript& Scene(int group, int index, int modern = 0, int innovate = 0) {
    // The level choice goes through the menu's static fields, which must be filled in before the
    // controller's Start reads them in the next frame.
    MenuScript::SelThemes = group;
    // A negative group stands for the level held in MakeCube::FileTabDef0 and has no slot in
    // SelLevel, so indexing with it would go out of bounds.
    if (group >= 0) MenuScript::SelLevel[group] = index;
    MenuScript::SelModernMode = modern;
    MenuScript::SelInnoVate = innovate;
    cube_ = &BuildBoardObjects();
    World& w = World::Get();
    w.Find("Main Camera")->AddComponent<Camera>();
    w.Create("Background");
    w.Create("mainmenu0")->AddComponent<SpriteRenderer>();
    // The names and the nesting from here on matter: objects are found by paths such as
    // "UiGroup/Canvas/MenuPanel/PbHint/Text", so renaming or moving one breaks those lookups.
    ObjectHandle ui = w.Create("UiGroup");
    ObjectHandle canvas = w.Create("Canvas", ui);
    canvas->AddComponent<Canvas>();
    ObjectHandle panel = w.Create("MenuPanel", canvas);
    panel->transform().SetPosition({270, 900, 0});
    for (const char* t :
         {"LevelText", "TilesText", "PairsText", "TimeText", "BestText", "ClearsText"})
      w.Create(t, panel)->AddComponent<Text>();
    for (const char* b : {"PbHint", "PbReshuffle"}) {
      ObjectHandle button = w.Create(b, panel);
      button->transform().SetPosition({100, 100, 0});
      button->AddComponent<Image>();
      w.Create("Text", button)->AddComponent<Text>();
    }
    for (const char* i : {"TilesIcon", "PairsIcon", "BestIcon", "ClearsIcon"})
      w.Create(i, panel)->AddComponent<Image>();
    w.Create("PbSoundOn", panel);
    w.Create("PbSoundOff", panel);
    w.Create("ShowFreeButton", panel)->AddComponent<Image>();
    w.Create("BottomImage", panel)->AddComponent<Image>();
    ObjectHandle final = w.Create("FinalPanel", canvas);
    w.Create("RecordText", final)->AddComponent<Text>();
    w.Create("BestLine", final)->AddComponent<Text>();
    ObjectHandle c = w.Create("Controller");
    c->AddComponent<AudioSource>();
    PlayScript& play = c->AddComponent<PlayScript>();
    // There is no scene loader to fill in the controller's references, so the camera and the clips
    // are assigned by hand before its first frame.
    play._camPlayer = ComponentRef<Camera>(w.Find("Main Camera"));
    // The controller receives raw pointers. The fixture's clips_ holds the owning ones and must
    // stay filled while the controller can still play a sound.
    for (size_t i = 0; i < clips_.size(); ++i) play.AudioClips[i] = clips_[i].get();
    play_ = &play;
    return play;
  }
  std::string TextAt(const char* path) {
    return World::Get().Find(path)->GetComponent<Text>()->text;
  }
  // Plays `script` (frames counted from now) for `frames` frames, as `--input` does.
  void Play(const std::string& script, int frames) {
    InputScript in;
    std::string error;
    // A fatal assertion in a helper returns from the helper only, so after a script that does not
    // parse the calling test still runs on, with no frames stepped here.
    ASSERT_TRUE(in.Parse(script, &error)) << error;
    // The events for frame f are fed from inside the step, so the controller meets them in the
    // same frame, as it would in a real run.
    for (int f = 0; f < frames; ++f) StepFrame(kFrame, [&] { FeedScript(&in, f); });
  }
  // Runs until neither the board nor the buttons are locked out.
  void UntilIdle() {
    // Three timers have to run out: BusyTime and RepTime belong to the board, KeyBusyTime to the
    // buttons. The limit of 600 frames keeps a timer that never ends from hanging the test.
    for (int i = 0; i < 600 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f ||
                                play_->KeyBusyTime > 0.0f);
         ++i)
      Step(1);
  }
  // Runs until the run has started.
  void ToRun(int maxFrames = 900) {
    // The intro's length depends on the level, so the loop waits for the flag instead of a fixed
    // time. If the run never starts, the assertion below reports it once maxFrames have passed.
    for (int i = 0; i < maxFrames && !play_->StartRunFlag; ++i) Step(1);
    ASSERT_TRUE(play_->StartRunFlag);
  }

  // Sized by the controller's own sound table, so that each entry of that table has a clip. These
  // are the owning pointers behind PlayScript::AudioClips.
  std::array<std::shared_ptr<AudioClip>, PlayScript::Sounds.size()> clips_;
  PlayScript* play_ = nullptr;
};

TEST_F(PlayTest, AllowancesNamesAndZoomFloorFollowTheLevel) {
  struct Case {
    int group, index, modern, innovate;
    const char* name;
    int hints, reshuffles;
    float floor;
  };
  const Case cases[] = {
      {0, 9, 0, 0, "Classic 1-10", 5, 3, 17.0f},   {0, 10, 0, 0, "Classic 1-11", 3, 1, 17.0f},
      {1, 19, 0, 0, "Classic 2-20", 3, 1, 18.0f},  {2, 20, 0, 0, "Classic 3-21", 2, 0, 19.0f},
      {4, 12, 0, 1, "Innovate 5-13", 3, 1, 19.0f}, {1, 0, 1, 0, "Modern 2-1", 1, 1, 18.0f},
      {0, 30, 1, 0, "Modern 1-31", 1, 1, 17.0f}};
  for (const Case& c : cases) {
    Engine::Reset();
    PlayScript& play = Scene(c.group, c.index, c.modern, c.innovate);
    Step(1);
    EXPECT_EQ(play.LevelName, c.name);
    EXPECT_EQ(PlayScript::HintCount, c.hints) << c.name;
    EXPECT_EQ(PlayScript::ReshuffleCount, c.reshuffles) << c.name;
    EXPECT_FLOAT_EQ(Zoom::closestDistance1, c.floor) << c.name;
    EXPECT_TRUE(StartScript::BannerViewCloseFlag);
  }
}

TEST_F(PlayTest, RecordsKeepTheBestTimeAndCountClears) {
  PlayScript& play = Scene(0, 12);
  Step(1);
  // The rows build on each other, since they all write to one level's record. A slower time (90)
  // counts as a clear but leaves the best at 83.4, a time of 4.9 changes neither value, and a tie
  // at 80 still counts, which makes four clears.
  struct Clear {
    float t;
    float bestAfter;
    int countAfter;
  };
  const Clear clears[] = {
      {83.4f, 83.4f, 1}, {90.0f, 83.4f, 2}, {80.0f, 80.0f, 3}, {4.9f, 80.0f, 3}, {80.0f, 80.0f, 4}};
  for (const Clear& c : clears) {
    play.WriteRecord(0, 12, c.t);
    EXPECT_FLOAT_EQ(Settings::GetFloat("RecordTime0_12"), c.bestAfter) << c.t;
    EXPECT_EQ(Settings::GetInt("RecordCount0_12"), c.countAfter) << c.t;
  }
  play.ReadRecord(0, 12);
  EXPECT_EQ(play.RecordTimeFormatted, "01:20");
  EXPECT_EQ(play.RecordCount, 4);

  Settings::SetFloat("RecordTime0_13", 1.5f);  // under 2 s counts as no record
  play.WriteRecord(0, 13, 300.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("RecordTime0_13"), 300.0f);
  // The count stops at 999999: one more clear leaves it there, although the better time of 200 is
  // a valid clear.
  Settings::SetInt("RecordCount0_13", 999999);
  play.WriteRecord(0, 13, 200.0f);
  EXPECT_EQ(Settings::GetInt("RecordCount0_13"), 999999);

  // The key's prefix follows the mode: "I" for Innovate, "M" for modern and none for classic,
  // followed by group and index. The last check shows that the Innovate clear left no classic
  // record for the same level.
  play.SelInnoVate = 1;
  play.SelModernMode = 1;  // Innovate wins
  play.WriteRecord(4, 0, 50.0f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("RecordTimeI4_0"), 50.0f);
  EXPECT_EQ(Settings::GetInt("RecordCountI4_0"), 1);
  play.SelInnoVate = 0;
  play.WriteRecord(2, 7, 51.0f);
  EXPECT_EQ(Settings::GetInt("RecordCountM2_7"), 1);
  EXPECT_FALSE(Settings::HasKey("RecordTime4_0"));
}

TEST(PlayTimeText, MinutesAndSeconds) {
  // 59.9996 has to carry into the minutes as "01:00" and must not show 60 seconds. The minutes
  // have no upper limit: 7300 is 121 x 60 + 40, so the field grows to three digits.
  const std::pair<float, const char*> cases[] = {{0.0f, "00:00"},    {83.4f, "01:23"},
                                                 {754.3f, "12:34"},  {59.9996f, "01:00"},
                                                 {5999.0f, "99:59"}, {7300.0f, "121:40"}};
  for (auto [t, text] : cases) EXPECT_EQ(PlayScript::TimeText(t), text) << t;
}

TEST_F(PlayTest, SoundSettingIsReadAndWrittenBack) {
  PlayScript& play = Scene(0, 0);
  Step(1);
  EXPECT_TRUE(MenuScript::SelSoundFlag) << "no key: sound on";
  EXPECT_TRUE(World::Get().Find("PbSoundOn")->activeSelf());
  play.OnButtonSound(false);
  EXPECT_FALSE(World::Get().Find("PbSoundOn")->activeSelf());
  EXPECT_TRUE(World::Get().Find("PbSoundOff")->activeSelf());
  // The button changes only the flag in memory. The setting is written when the application loses
  // focus.
  EXPECT_FALSE(Settings::HasKey("SelSound"));
  Application::SetFocus(false);
  // The stored value is inverted: 1 means that sound is off. A missing key, which reads as 0,
  // therefore means sound on, as the first check of this test expects.
  EXPECT_EQ(Settings::GetInt("SelSound"), 1);
  Application::SetFocus(true);
  Engine::Reset();
  Scene(0, 0);
  Step(1);
  EXPECT_FALSE(MenuScript::SelSoundFlag);
}

TEST_F(PlayTest, SoundRequestsAreServedOncePerFrameAndWaitWhileSoundIsOff) {
  PlayScript& play = Scene(0, 0);
  Step(1);
  // PlayAudioIndex is a slot for a single request, with 0 meaning none. The controller plays the
  // request in its next frame and clears the slot, so a sound is not repeated in the frames after.
  PlayScript::PlayAudioIndex = PlayScript::AudioIdPaired;
  Step(1);
  ASSERT_EQ(g_played.size(), 1u);
  EXPECT_EQ(g_played[0].clip, clips_[0].get());
  EXPECT_FLOAT_EQ(g_played[0].volume, 0.5f);
  EXPECT_EQ(PlayScript::PlayAudioIndex, 0);

  PlayScript::PlayAudioIndex = PlayScript::AudioIdNoPair;  // a blocked tile: no sound
  // This request is consumed like any other, so the slot returns to 0, but nothing is sent to the
  // backend.
  Step(1);
  EXPECT_EQ(g_played.size(), 1u);
  EXPECT_EQ(PlayScript::PlayAudioIndex, 0);

  play.OnButtonSound(false);
  PlayScript::PlayAudioIndex = PlayScript::AudioIdHint;
  // Five frames pass to show that the request is neither played nor dropped while sound is off.
  // Once sound is on again, one frame is enough to serve it.
  Step(5);
  EXPECT_EQ(g_played.size(), 1u);
  EXPECT_EQ(PlayScript::PlayAudioIndex, PlayScript::AudioIdHint) << "held while sound is off";
  play.OnButtonSound(true);
  Step(1);
  ASSERT_EQ(g_played.size(), 2u);
  EXPECT_EQ(g_played[1].clip, clips_[8].get());
  // VolumeOf returns its table values unclamped, so 1.1 comes back as 1.1.
  const std::pair<int, float> volumes[] = {{3, 1.1f}, {4, 0.1f}, {8, 1.1f}, {11, 0.08f}, {2, 1.0f}};
  for (auto [id, v] : volumes) EXPECT_FLOAT_EQ(PlayScript::VolumeOf(id), v) << id;
}

TEST_F(PlayTest, IntroSpinTimerAndButtonLockOut) {
  PlayScript& play = Scene(0, 0);
  Step(1);  // start
  Step(1);  // step 1000 sends "Start0"
  EXPECT_EQ(play.RunStep, PlayScript::RunStepIntroSpin);
  EXPECT_EQ(MakeCube::CardDefAmount, 66);
  Step(40);
  EXPECT_NEAR(FreeLookCam::RotXVal, 1.717f, 0.01f)
      << "the spin speeds up for 34 frames, then holds";
  play.OnButtonHint();  // within the first 3 s: ignored
  EXPECT_EQ(PlayScript::HintCount, 5);
  // Until the run starts the clock stands at zero, and the tile count is left blank instead of
  // showing the 66 tiles already dealt.
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/TimeText"), "00:00");
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/TilesText"), "");
  ToRun();
  // The start of the run sets the spin to zero. A value left here would go on turning the camera
  // during play.
  EXPECT_FLOAT_EQ(FreeLookCam::RotXVal, 0.0f);
  EXPECT_TRUE(StartScript::InterstitialReloadFlag);
  Seconds(1.0f);
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/TimeText"), "00:01");
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/TilesText"), "66");
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/PairsText"), std::to_string(MakeCube::enPairAmounmt));
  EXPECT_GT(MakeCube::enPairAmounmt, 0);
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/PbHint/Text"), "5");
  // The opening lock-out outlasts the start of the run, so the hint has to wait for both timers or
  // the handler would ignore it.
  for (int i = 0; i < 300 && (MakeCube::BusyTime > 0.0f || play.KeyBusyTime > 0.0f); ++i) Step(1);
  play.OnButtonHint();
  EXPECT_EQ(PlayScript::HintCount, 4);
  // The count and the lock-out change inside the handler itself, while the button's text follows
  // only when the next frame redraws it.
  EXPECT_FLOAT_EQ(play.KeyBusyTime, 0.5f);
  Step(1);
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/PbHint/Text"), "4");
}

TEST_F(PlayTest, ZoomByWheelKeysAndPinchStaysInItsBands) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Seconds(1.5f);
  play.CheckTouchTime = -1.0f;
  Zoom::closestDistance1 = 8.1f;
  Input::BeginFrame();
  Input::Scroll(1.0f);
  play.CheckMouse();
  EXPECT_FLOAT_EQ(Zoom::closestDistance1, 7.875f);
  play.CheckMouse();
  EXPECT_FLOAT_EQ(Zoom::closestDistance1, 7.875f) << "at the floor the next step is refused";

  Zoom::closestDistance1 = 29.9f;
  Input::BeginFrame();
  Input::Key(KeyCode::Minus, true);
  play.CheckKeyboard();
  EXPECT_FLOAT_EQ(Zoom::closestDistance1, 30.25f);
  Input::Key(KeyCode::Minus, false);
  Input::BeginFrame();
  Input::Key(KeyCode::Minus, true);
  play.CheckKeyboard();
  EXPECT_FLOAT_EQ(Zoom::closestDistance1, 30.25f);
  Input::Key(KeyCode::Minus, false);

  // Pinch: a change of 1.85 pixels or less does nothing and keeps the reference.
  Zoom::closestDistance1 = 20.0f;
  Input::BeginFrame();
  Input::TouchEvent(0, TouchPhase::Began, {100, 100});
  Input::TouchEvent(1, TouchPhase::Began, {200, 100});
  play.CheckTouch();
  EXPECT_TRUE(play.ScrZoom);
  for (float x : {201.0f, 201.8f}) {
    Input::BeginFrame();
    Input::TouchEvent(1, TouchPhase::Moved, {x, 100});
    play.CheckTouch();
    EXPECT_FLOAT_EQ(Zoom::closestDistance1, 20.0f);
  }
  Input::BeginFrame();
  Input::TouchEvent(1, TouchPhase::Moved, {240, 100});  // 40 px apart: nearer by 1
  play.CheckTouch();
  EXPECT_FLOAT_EQ(Zoom::closestDistance1, 19.0f);
  EXPECT_FLOAT_EQ(play.ScrTouchDistanceo, 140.0f);
  Input::BeginFrame();
  Input::TouchEvent(1, TouchPhase::Ended, {240, 100});
  Input::BeginFrame();
  play.CheckTouch();
  EXPECT_FALSE(play.ScrZoom) << "lifting a finger ends the pinch";
}

// The drag in CheckMouse: a press held longer than 0.05 s turns the camera by 1.25 times the
// pointer's motion on each axis, when that motion is past the dead zone (0.5 in the first frame of
// a press, 0.1 after) and under the cap of 7.5, above which a jump is dropped. One axis unit is ten
// pixels.
TEST_F(PlayTest, DragTurnsByItsFactorBetweenTheDeadZoneAndTheCap) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Seconds(1.5f);
  struct Case {
    const char* what;
    float held;    // MouseDownTime
    float zone;    // MoveEnableVal before the frame
    bool release;  // the button comes up in this frame
    Vec2 motion;   // pixels in this frame
    Vec2 before;   // the camera input left from the frame before
    Vec2 turn;     // RotXVal, RotYVal after the frame
    float zoneAfter;
  };
  // Worked through: 5.1 pixels are 0.51 units, past the 0.5 zone, and turn by 0.51 x 1.25 =
  // 0.6375. At 74 pixels the 7.4 units stay under the cap and give 9.25, while 76 pixels are 7.6
  // units and leave the old turn of 0.3 in place. The first examined frame narrows the zone to 0.1
  // even when it does not turn.
  const Case cases[] = {
      {"first frame, inside 0.5", 1.0f, 0.5f, false, {4.9f, -4.9f}, {0, 0}, {0, 0}, 0.1f},
      {"first frame, past 0.5",
       1.0f,
       0.5f,
       false,
       {5.1f, -5.1f},
       {0, 0},
       {0.6375f, -0.6375f},
       0.1f},
      {"dragging, inside 0.1", 1.0f, 0.1f, false, {0.9f, -0.9f}, {0, 0}, {0, 0}, 0.1f},
      {"dragging, past 0.1", 1.0f, 0.1f, false, {1.1f, -1.1f}, {0, 0}, {0.1375f, -0.1375f}, 0.1f},
      {"just under the cap", 1.0f, 0.1f, false, {-74.0f, 74.0f}, {0, 0}, {-9.25f, 9.25f}, 0.1f},
      {"past the cap: the last turn stays",
       1.0f,
       0.1f,
       false,
       {76.0f, -76.0f},
       {0.3f, 0.3f},
       {0.3f, 0.3f},
       0.1f},
      {"each axis by itself", 1.0f, 0.1f, false, {20.0f, 0.5f}, {0, 0}, {2.5f, 0}, 0.1f},
      {"held 0.05 s: no turn yet", 0.05f, 0.5f, false, {20.0f, 20.0f}, {0.3f, 0.3f}, {0, 0}, 0.5f},
      {"held a little longer", 0.06f, 0.5f, false, {20.0f, 20.0f}, {0, 0}, {2.5f, 2.5f}, 0.1f},
      {"released: the drag ends", 1.0f, 0.1f, true, {20.0f, 20.0f}, {0.3f, 0.3f}, {0, 0}, 0.5f},
  };
  const Vec2 from{200.0f, 400.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer is placed and pressed before BeginFrame, so only the move after it counts as
    // this frame's motion. Otherwise the jump from the last case's end point back to the start
    // would be added.
    Input::PointerMove(from);
    Input::PointerButton(0, true);
    Input::BeginFrame();
    Input::PointerMove(from + c.motion);
    if (c.release) Input::PointerButton(0, false);
    // The press's state is written in by hand, which lets each case start at an exact held time
    // and dead zone without playing the frames that lead there. CheckMouse is then called alone,
    // with no other script running.
    play.MouseDownFlag = true;
    play.MouseDownTime = c.held;
    play.MoveEnableVal = c.zone;
    play.CheckTouchTime = -1.0f;
    FreeLookCam::RotXVal = c.before.x;
    FreeLookCam::RotYVal = c.before.y;
    play.CheckMouse();
    EXPECT_NEAR(FreeLookCam::RotXVal, c.turn.x, 1e-4f);
    EXPECT_NEAR(FreeLookCam::RotYVal, c.turn.y, 1e-4f);
    // A release opens the zone to 0.5 again for the next press, and a press not yet held long
    // enough leaves it as it was.
    EXPECT_FLOAT_EQ(play.MoveEnableVal, c.zoneAfter);
    EXPECT_EQ(play.MouseDownFlag, !c.release);
  }
  // The input state is shared, so the button is let go after the last case.
  Input::PointerButton(0, false);
}

// Through whole frames: a press on empty space opens the dead zone at 0.5, so a steady drag of
// 0.49 units a frame starts turning one frame later than one of 0.51; from then on both pass the
// 0.1 zone and turn by 1.25 times their motion.
TEST_F(PlayTest, APressStartsTheDragWithTheWideDeadZone) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Seconds(2.0f);
  Camera* cam = play._camPlayer.get();
  ASSERT_NE(cam, nullptr);
  std::optional<Vec2> empty;
  RaycastHit hit;
  // Looks down the left edge for a point whose ray meets no collider within the controller's own
  // ray length. A press that met a tile would count as a tap and not begin a drag.
  for (float y = 100.0f; y < 900.0f && !empty; y += 50.0f)
    if (!Physics::Raycast(cam->ScreenPointToRay({20.0f, y}), &hit, play._fDistance))
      empty = Vec2(20.0f, y);
  ASSERT_TRUE(empty) << "no empty space at the left edge";
  // The loop below works on references and writes the number of still frames back, so that the two
  // runs can be compared at the end.
  struct Run {
    float pixels;   // a frame
    int still = 0;  // frames from the press to the first turn
  };
  Run runs[] = {{4.9f}, {5.1f}};
  for (Run& r : runs) {
    // After a release the controller ignores presses until CheckRayTime falls below zero, so the
    // second run must wait for that as well as for the board's timers.
    for (int i = 0; i < 300 && (play.CheckRayTime >= 0.0f || MakeCube::BusyTime > 0.0f ||
                                MakeCube::RepTime > 0.0f);
         ++i)
      Step(1);
    Vec2 p = *empty;
    StepFrame(kFrame, [&] {
      Input::PointerMove(p);
      Input::PointerButton(0, true);
    });
    ASSERT_TRUE(play.MouseDownFlag) << "the press was not examined";
    std::vector<float> turns;
    for (int i = 0; i < 30; ++i) {
      p.x += r.pixels;
      StepFrame(kFrame, [&] { Input::PointerMove(p); });
      // RotXVal is read after each frame, so entry i holds the turn that came from move i.
      turns.push_back(FreeLookCam::RotXVal);
    }
    StepFrame(kFrame, [&] { Input::PointerButton(0, false); });
    while (r.still < 30 && turns[static_cast<size_t>(r.still)] == 0.0f) ++r.still;
    // Leaves at least 11 of the 30 frames in which the steady turn can be checked, and reports a
    // drag that never started.
    ASSERT_LT(r.still, 20) << r.pixels;
    for (size_t i = static_cast<size_t>(r.still); i < turns.size(); ++i)
      EXPECT_NEAR(turns[i], r.pixels * 0.1f * 1.25f, 1e-4f) << r.pixels << " px, frame " << i;
  }
  // Both drags reach the first examined frame together. There 0.51 passes the 0.5 zone and 0.49
  // does not, but that frame narrows the zone to 0.1, so the slower drag turns in the next one.
  EXPECT_EQ(runs[0].still, runs[1].still + 1);
}

TEST_F(PlayTest, TapsGoThroughTheRayWithLockOuts) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Seconds(2.0f);
  for (int i = 0; i < 300 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i) Step(1);
  Camera* cam = play._camPlayer.get();
  ASSERT_NE(cam, nullptr);
  // The screen point of a tile the camera sees first.
  Vec2 at{0.0f};
  std::string name;
  for (ObjectHandle h : cube_->childCubeObj) {
    GameObject* t = h.get();
    if (!t) continue;
    // A tile qualifies only when it is in front of the camera and the ray through its own screen
    // point meets it first. A tile hidden behind another would send the tap to its neighbour.
    Vec3 s = cam->WorldToScreenPoint(t->transform().position());
    RaycastHit hit;
    if (s.z > 0 && Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), &hit, 200.0f) &&
        hit.object() == h) {
      at = {s.x, s.y};
      name = t->name();
      break;
    }
  }
  ASSERT_FALSE(name.empty());
  auto press = [&](bool down) {
    StepFrame(kFrame, [&] {
      Input::PointerMove(at);
      Input::PointerButton(0, down);
    });
  };
  press(true);
  // The tile found may be free or blocked, as the search looks only at visibility. A free one is
  // selected and a blocked one shakes, and either shows that the tap arrived.
  EXPECT_TRUE(MakeCube::SeledCount == 1 || cube_->ShakeCubeExist[0])
      << "the tap reached the board: " << name;
  EXPECT_FLOAT_EQ(play.MouseDownTime, 0.0f);
  press(false);
  EXPECT_FLOAT_EQ(play.CheckRayTime, 0.25f);
  // A second press within 0.25 s of the release is not examined.
  cube_->SeledName0.clear();
  MakeCube::SeledCount = 0;
  Step(5);
  press(true);
  EXPECT_EQ(MakeCube::SeledCount, 0);
  press(false);
}

TEST_F(PlayTest, EndEffectsByTheme) {
  for (const char* path : {"Particles/MyFinal_Eff_Heal_1", "Particles/MyFinalBubleEffect"})
    Resources::Register(path,
                        std::make_shared<Prefab>([path] { return World::Get().Create(path); }));
  struct Case {
    int style;
    const char* effect0;
    float z0;
    const char* effect1;
    float z1;
  };
  // Styles 0 and 3 place the same effect twice at different depths. Style 2 places one effect on
  // the first call and nothing on the second, which the null effect1 stands for.
  const Case cases[] = {
      {0, "Particles/MyFinal_Eff_Heal_1", -1.5f, "Particles/MyFinal_Eff_Heal_1", -3.75f},
      {3, "Particles/MyFinal_Eff_Heal_1", -1.5f, "Particles/MyFinal_Eff_Heal_1", -3.75f},
      {2, "Particles/MyFinalBubleEffect", 1.0f, nullptr, 0.0f}};
  for (const Case& c : cases) {
    Engine::Reset();
    MenuScript::SelStyle = c.style;
    PlayScript& play = Scene(0, 0);
    Step(1);
    ObjectHandle background = World::Get().Find("Background");
    play.CreateExpFinal(0);
    ASSERT_EQ(background->transform().childCount(), 1) << c.style;
    GameObject* fx = background->transform().GetChild(0).get();
    EXPECT_EQ(fx->name(), c.effect0);
    EXPECT_FLOAT_EQ(fx->transform().localPosition().z, c.z0);
    play.CreateExpFinal(1);
    EXPECT_EQ(background->transform().childCount(), c.effect1 ? 2 : 1) << c.style;
    if (c.effect1) {
      EXPECT_FLOAT_EQ(background->transform().GetChild(1)->transform().localPosition().z, c.z1);
    }
  }
  // The style is static, so it is set back for the tests that follow.
  MenuScript::SelStyle = 0;
  Resources::Clear();
}

// The scene's layout keeps the HUD clear of a tall phone's notch; the controller moves nothing.
TEST_F(PlayTest, TheControllerLeavesTheHudWhereTheSceneLaidItOut) {
  for (auto [w, h] : {std::pair{1080, 2340}, std::pair{1080, 1920}}) {
    Engine::Reset();
    Screen::width = w;
    Screen::height = h;
    Scene(0, 0);
    World& world = World::Get();
    const char* paths[] = {"UiGroup/Canvas/MenuPanel", "UiGroup/Canvas/MenuPanel/PbHint",
                           "UiGroup/Canvas/MenuPanel/PbHint/Text"};
    Vec3 before[3];
    // The positions are taken before the first step, because the controller's Start runs in that
    // step. They are compared exactly, as even a small shift would mean that the controller had
    // moved something.
    for (int i = 0; i < 3; ++i) before[i] = world.Find(paths[i])->transform().position();
    Step(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(world.Find(paths[i])->transform().position(), before[i]) << paths[i] << " at " << h;
  }
  Screen::width = 540;
  Screen::height = 960;
}

TEST_F(PlayTest, EndSequenceStoresThenCelebratesThenShowsThePanel) {
  MakeCube::FileTabDef0 = "#.#-/z";  // a level of two tiles, from the level file
  PlayScript& play = Scene(-1, 0);
  Step(2);
  ToRun();
  Seconds(7.0f);  // a clear under 5 s leaves no record
  for (int i = 0; i < 300 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i) Step(1);
  cube_->gameObject().SendMessage(BoardMessages::SeledObject, (*cube_->Cells)(1, 3, 1).Idx);
  cube_->gameObject().SendMessage(BoardMessages::SeledObject, (*cube_->Cells)(3, 3, 1).Idx);
  ASSERT_EQ(MakeCube::CardAmount, 0);
  int frames = 0;
  while (!MakeCube::FinalFlag && frames < 120) {
    Step(1);
    ++frames;
  }
  ASSERT_TRUE(MakeCube::FinalFlag);
  // The board steps before the controller, so the clear is noticed in the same frame and the
  // time freezes.
  const std::string shown = TextAt("UiGroup/Canvas/MenuPanel/TimeText");
  EXPECT_EQ(play.GameOverType, 1);
  EXPECT_EQ(play.RunStep, PlayScript::RunStepStoreRecord);
  const float frozen = play.CurrentRunTime;
  Step(1);  // the result is stored
  EXPECT_FLOAT_EQ(Settings::GetFloat("RecordTime-1_0"), frozen);
  EXPECT_EQ(Settings::GetInt("RecordCount-1_0"), 1);
  EXPECT_TRUE(StartScript::BannerViewReloadFlag);
  play.OnButtonHint();
  EXPECT_EQ(PlayScript::HintCount, 5) << "hints are ignored after the clear";
  g_played.clear();
  Seconds(1.02f);
  EXPECT_EQ(play.RunStep, PlayScript::RunStepShowPanel);
  EXPECT_FALSE(play.StartRunFlag);
  Step(1);
  ASSERT_FALSE(g_played.empty());
  EXPECT_FLOAT_EQ(g_played.back().volume, 0.08f);
  EXPECT_FALSE(World::Get().Find("UiGroup/Canvas/FinalPanel")->activeSelf());
  Seconds(1.72f);
  EXPECT_FALSE(World::Get().Find("UiGroup/Canvas/FinalPanel")->activeSelf());
  Seconds(0.05f);
  EXPECT_TRUE(World::Get().Find("UiGroup/Canvas/FinalPanel")->activeSelf());
  EXPECT_EQ(TextAt("UiGroup/Canvas/FinalPanel/RecordText"), PlayScript::TimeText(frozen));
  EXPECT_EQ(TextAt("UiGroup/Canvas/FinalPanel/BestLine"),
            "New best! " + PlayScript::TimeText(frozen))
      << "the first clear of the level";
  EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/TimeText"), PlayScript::TimeText(frozen));
  EXPECT_GE(PlayScript::TimeText(frozen), shown);
  Seconds(0.8f);
  EXPECT_EQ(play.RunStep, PlayScript::RunStepFinished);
  EXPECT_FLOAT_EQ(g_played.back().volume, 0.1f) << "the completion sound";

  // Leaving to a page that does not exist yet: logged, and the play scene stays.
  Seconds(0.6f);
  play.OnButtonExit();
  EXPECT_TRUE(StartScript::InterstitialShowFlag);
  Step(1);
  EXPECT_EQ(Log::CountErrors("Level"), 1);
  EXPECT_TRUE(World::Get().Find("Controller"));
}

// In the browser the record is copied to its storage after the write: the final panel shows once
// the store says it is there, so a reload the moment the panel shows keeps the clear; a storage
// that never answers holds the panel kRecordWaitLimit seconds at most.
TEST_F(PlayTest, TheFinalPanelWaitsUntilTheStoreHasKeptTheRecord) {
  struct Case {
    const char* name;
    float keptAfter;   // seconds after the record's write that the store reports it kept; < 0 never
    float shownAfter;  // seconds after the write that the panel shows
  };
  const float own = 1.0f + 1.75f;  // the end sequence's own delay before the panel
  const Case cases[] = {{"kept at once", 0.0f, own},
                        {"kept while the effects play", 2.0f, own},
                        {"kept a second late", own + 1.0f, own + 1.0f},
                        {"never kept", -1.0f, own + PlayScript::kRecordWaitLimit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Settings::Store().OpenInMemory();
    MakeCube::FinalFlag = MakeCube::RunPathFlag = false;
    bool pending = false;
    Settings::Store().SetWritesPending([&] { return pending; });
    MakeCube::FileTabDef0 = "#.#-/z";
    PlayScript& play = Scene(-1, 0);
    Step(2);
    ToRun();
    Seconds(7.0f);
    for (int i = 0; i < 300 && (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f); ++i)
      Step(1);
    cube_->gameObject().SendMessage(BoardMessages::SeledObject, (*cube_->Cells)(1, 3, 1).Idx);
    cube_->gameObject().SendMessage(BoardMessages::SeledObject, (*cube_->Cells)(3, 3, 1).Idx);
    for (int i = 0; i < 120 && play.RunStep != PlayScript::RunStepStoreRecord; ++i) Step(1);
    ASSERT_EQ(play.RunStep, PlayScript::RunStepStoreRecord);
    pending = true;  // the write below starts the copy
    Step(1);
    ASSERT_EQ(Settings::GetInt("RecordCount-1_0"), 1);
    const GameObject* panel = World::Get().Find("UiGroup/Canvas/FinalPanel").get();
    int frames = 0;
    while (!panel->activeSelf() && frames < 1200) {
      if (c.keptAfter >= 0.0f && frames * kFrame >= c.keptAfter) pending = false;
      Step(1);
      ++frames;
    }
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_NEAR(frames * kFrame, c.shownAfter, 0.05f);
    EXPECT_EQ(TextAt("UiGroup/Canvas/FinalPanel/BestLine").rfind("New best! ", 0), 0u);
    Settings::Store().SetWritesPending(nullptr);
  }
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// Keys go to the buttons' handlers through scripted input, so the handlers' lock-outs hold: a
// second hint key within 0.5 s of the first does nothing, as a second press would.
TEST_F(PlayTest, KeysReachTheButtonsHandlersWithTheirLockOuts) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Play("0 press H\n", 5);
  EXPECT_EQ(PlayScript::HintCount, 5) << "within the first 3 s the lock-out holds";
  UntilIdle();
  // The presses are 10 frames apart, which is inside the 0.5 s lock-out, so only the first one
  // costs a hint and the count goes from 5 to 4.
  Play("0 press H\n10 press H\n", 20);
  EXPECT_EQ(PlayScript::HintCount, 4) << "the second hint came within the lock-out";
  EXPECT_GT(play.KeyBusyTime, 0.0f);
  UntilIdle();
  Play("0 press R\n", 2);
  EXPECT_EQ(PlayScript::ReshuffleCount, 2);
  // The press in frame 0 sets the lock-out to its full 0.5 s, and the script's second frame takes
  // one frame's time off it.
  EXPECT_FLOAT_EQ(play.KeyBusyTime, 0.5f - kFrame) << "the reshuffle button's lock-out";

  ASSERT_TRUE(MenuScript::SelSoundFlag);
  Play("0 press S\n", 2);
  EXPECT_FALSE(MenuScript::SelSoundFlag);
  EXPECT_TRUE(World::Get().Find("UiGroup/Canvas/MenuPanel/PbSoundOff")->activeSelf());
  EXPECT_TRUE(play.ChangedSetting);
  Play("0 press S\n", 2);
  EXPECT_TRUE(MenuScript::SelSoundFlag);

  UntilIdle();
  Play("0 press Space\n2 press Return\n", 4);
  EXPECT_FALSE(StartScript::InterstitialShowFlag) << "play again only from the final panel";
  // Neither target scene exists in this test, so an attempt to load one leaves an error with its
  // name in the log. Counting those errors shows which page a key asked for.
  EXPECT_EQ(Log::CountErrors("\"MainGame\""), 0);
  Play("0 press Escape\n", 2);
  EXPECT_TRUE(StartScript::InterstitialShowFlag) << "the back key leaves";
  EXPECT_EQ(Log::CountErrors("\"Level\""), 1);
}

TEST_F(PlayTest, OnTheFinalPanelSpaceOrReturnPlaysAgainAndEscapeLeaves) {
  const char* keys[] = {"Space", "Return"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    Engine::Reset();
    // The log and the static flag keep what the first key left behind, so both are cleared for the
    // counts below to apply to one key only.
    Log::Clear();
    StartScript::InterstitialShowFlag = false;
    MakeCube::FileTabDef0 = "#.#-/z";
    PlayScript& play = Scene(-1, 0);
    Step(2);
    ToRun();
    UntilIdle();
    Tap(1, 3, 1);
    Tap(3, 3, 1);
    // The loop relies on the steps of the end sequence having rising numbers. It stops at the
    // celebration, when the level is cleared but the panel is still hidden.
    for (int i = 0; i < 120 && play.RunStep < PlayScript::RunStepCelebrate; ++i) Step(1);
    ASSERT_EQ(play.RunStep, PlayScript::RunStepCelebrate);
    Play(std::string("0 press ") + key + "\n", 2);
    EXPECT_EQ(Log::CountErrors("\"MainGame\""), 0) << "the panel is not up yet";
    for (int i = 0; i < 300 && play.RunStep != PlayScript::RunStepFinished; ++i) Step(1);
    ASSERT_TRUE(World::Get().Find("UiGroup/Canvas/FinalPanel")->activeSelf());
    UntilIdle();
    // The refused hint must not start the lock-out either: the key to play again follows with no
    // wait in between and is expected to work.
    Play("0 press H\n", 2);
    EXPECT_EQ(PlayScript::HintCount, 5) << "no hints after the clear";
    Play(std::string("0 press ") + key + "\n", 2);
    EXPECT_TRUE(StartScript::InterstitialShowFlag);
    EXPECT_EQ(Log::CountErrors("\"MainGame\""), 1);
    // The key before started the lock-out, so this Escape is dropped. The failed load left the
    // scene running, which is why the same key can be tried again once the timers are down.
    Play(std::string("0 press Escape\n"), 2);
    EXPECT_EQ(Log::CountErrors("\"Level\""), 0) << "within the lock-out of the key before";
    UntilIdle();
    Play(std::string("0 press Escape\n"), 2);
    EXPECT_EQ(Log::CountErrors("\"Level\""), 1);
  }
}

// An aid with none left is greyed (its picture and its count), and a press still goes to the
// handler, which spends the lock-out and asks the board, which does nothing: as before.
TEST_F(PlayTest, AnAidWithNoneLeftLooksDisabledAndStillDoesNothing) {
  const char* paths[] = {"PlayMenu/pb_hint", "PlayMenu/pb_hint_off", "PlayMenu/pb_reshuffle",
                         "PlayMenu/pb_reshuffle_off"};
  // The sprites are empty and differ only by address, which is enough to tell the normal picture
  // from the grey one.
  for (const char* p : paths) Resources::Register(p, std::make_shared<Sprite>());
  auto sprite = [](const char* p) { return Resources::Load<Sprite>(p); };
  PlayScript& play = Scene(2, 20);  // two hints, no reshuffles
  Step(2);
  ToRun();
  World& w = World::Get();
  Image* hint = w.Find("UiGroup/Canvas/MenuPanel/PbHint")->GetComponent<Image>();
  Image* reshuffle = w.Find("UiGroup/Canvas/MenuPanel/PbReshuffle")->GetComponent<Image>();
  Text* hintCount = w.Find("UiGroup/Canvas/MenuPanel/PbHint/Text")->GetComponent<Text>();
  Text* reshuffleCount = w.Find("UiGroup/Canvas/MenuPanel/PbReshuffle/Text")->GetComponent<Text>();
  struct Case {
    int hints, reshuffles;
  };
  // The order takes each aid from some to none and back, so a button that greys but never recovers
  // would fail as well.
  const Case cases[] = {{2, 0}, {0, 1}, {1, 0}, {0, 0}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hints << " hints, " << c.reshuffles << " reshuffles");
    // The counts are written directly, without the handlers. One frame must then bring pictures
    // and texts into line, so the look follows the counts and not the button presses.
    PlayScript::HintCount = c.hints;
    PlayScript::ReshuffleCount = c.reshuffles;
    Step(1);
    EXPECT_EQ(hint->sprite, sprite(c.hints > 0 ? "PlayMenu/pb_hint" : "PlayMenu/pb_hint_off"));
    EXPECT_EQ(reshuffle->sprite,
              sprite(c.reshuffles > 0 ? "PlayMenu/pb_reshuffle" : "PlayMenu/pb_reshuffle_off"));
    EXPECT_FLOAT_EQ(hintCount->color.a, c.hints > 0 ? 1.0f : PlayScript::kNoneLeftAlpha);
    EXPECT_FLOAT_EQ(reshuffleCount->color.a, c.reshuffles > 0 ? 1.0f : PlayScript::kNoneLeftAlpha);
  }

  // Spending the last hint greys the button; pressing it then changes nothing but the lock-out.
  PlayScript::HintCount = 1;
  PlayScript::ReshuffleCount = 0;
  UntilIdle();
  play.OnButtonHint();
  Step(1);
  ASSERT_EQ(PlayScript::HintCount, 0);
  EXPECT_EQ(hint->sprite, sprite("PlayMenu/pb_hint_off"));
  // The last hint's lock-out is still running. Without this wait the next press would be refused
  // for that reason, and the timer would not read a full 0.5.
  UntilIdle();
  // Taken after the last hint has been spent, as the baseline that the two presses without effect
  // must leave unchanged.
  const int pairs = MakeCube::enPairAmounmt, tiles = MakeCube::CardAmount;
  play.OnButtonHint();
  EXPECT_FLOAT_EQ(play.KeyBusyTime, 0.5f);
  UntilIdle();
  play.OnButtonReshuffle();
  EXPECT_FLOAT_EQ(play.KeyBusyTime, 0.5f);
  Step(2);
  EXPECT_EQ(PlayScript::HintCount, 0);
  EXPECT_EQ(PlayScript::ReshuffleCount, 0);
  EXPECT_LE(MakeCube::RepTime, 0.0f) << "no reshuffle started";
  EXPECT_EQ(PlayScript::PlayAudioIndex, 0) << "no hint or reshuffle sound";
  EXPECT_EQ(MakeCube::enPairAmounmt, pairs);
  EXPECT_EQ(MakeCube::CardAmount, tiles);
}

// The final panel's line under the time, and the HUD's record after the clear.
TEST_F(PlayTest, FinalPanelShowsTheBestTimeAndANewBest) {
  struct Case {
    const char* what;
    float stored;  // best time before (0: none)
    int clears;    // clears before
    float clear;   // this clear's time
    const char* line;
    bool gold;
    const char* hudBest;  // the HUD's best and clears after the clear
    const char* hudClears;
  };
  const Case cases[] = {
      {"first clear", 0.0f, 0, 83.4f, "New best! 01:23", true, "01:23", "1"},
      {"a better clear", 90.0f, 2, 80.0f, "New best! 01:20", true, "01:20", "3"},
      {"a slower clear", 60.0f, 4, 80.0f, "Best 01:00", false, "01:00", "5"},
      {"as fast as the best", 80.0f, 1, 80.0f, "Best 01:20", false, "01:20", "2"},
      {"too quick to keep, no record", 0.0f, 0, 4.0f, "", false, "", ""},
      {"too quick to keep, a record", 70.0f, 3, 4.0f, "Best 01:10", false, "01:10", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    // Opens an empty store for each case. A record from the case before would otherwise decide
    // whether this time is a new best.
    Settings::Store().OpenInMemory();
    // Zero means that no key is written at all, so the first-clear cases meet a missing record and
    // not a stored zero.
    if (c.stored > 0.0f) Settings::SetFloat("RecordTime0_12", c.stored);
    if (c.clears > 0) Settings::SetInt("RecordCount0_12", c.clears);
    PlayScript& play = Scene(0, 12);
    Step(1);
    // The end sequence is skipped and its parts are called in its order: the record first, then
    // the panel. A time equal to the stored best is no new best, so 80 against 80 shows "Best
    // 01:20" without gold.
    play.WriteRecord(0, 12, c.clear);
    play.CurrentRunTime = c.clear;
    play.ShowFinalDialog();
    Step(1);
    Text* line = World::Get().Find("UiGroup/Canvas/FinalPanel/BestLine")->GetComponent<Text>();
    EXPECT_EQ(line->text, c.line);
    EXPECT_EQ(line->color.r > 0.9f, c.gold) << "gold for a new best";
    EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/BestText"), c.hudBest);
    EXPECT_EQ(TextAt("UiGroup/Canvas/MenuPanel/ClearsText"), c.hudClears);
    // With no best time the HUD hides the icon too, so that no picture stands beside an empty
    // text.
    EXPECT_EQ(World::Get().Find("UiGroup/Canvas/MenuPanel/BestIcon")->activeSelf(),
              *c.hudBest != '\0');
  }
}

TEST_F(PlayTest, ShowFreeTilesIsOffByDefaultSwitchedByItsButtonAndStored) {
  for (const char* p : {"PlayMenu/pb_show_free_on", "PlayMenu/pb_show_free_off"})
    Resources::Register(p, std::make_shared<Sprite>());
  const Sprite* on = Resources::Load<Sprite>("PlayMenu/pb_show_free_on");
  const Sprite* off = Resources::Load<Sprite>("PlayMenu/pb_show_free_off");
  // Looked up afresh on each call, because the reset further down destroys the scene and a kept
  // pointer would dangle.
  auto button = [] {
    return World::Get().Find("UiGroup/Canvas/MenuPanel/ShowFreeButton")->GetComponent<Image>();
  };
  PlayScript& play = Scene(0, 0);
  Step(1);
  EXPECT_FALSE(PlayScript::ShowFreeTiles);
  EXPECT_EQ(button()->sprite, off);
  play.OnButtonShowFree();
  EXPECT_TRUE(PlayScript::ShowFreeTiles);
  EXPECT_EQ(button()->sprite, on);
  EXPECT_FALSE(Settings::HasKey("ShowFreeTiles")) << "stored as the sound flag is: on leaving";
  // Losing focus writes only the settings that changed, so the untouched sound flag gets no key.
  Application::SetFocus(false);
  EXPECT_EQ(Settings::GetInt("ShowFreeTiles"), 1);
  EXPECT_FALSE(Settings::HasKey("SelSound")) << "the sound flag did not change";
  Application::SetFocus(true);

  // Read back by the next level, and switched off again.
  Engine::Reset();
  EXPECT_FALSE(PlayScript::ShowFreeTiles) << "under the one reset";
  PlayScript& next = Scene(0, 0);
  Step(1);
  EXPECT_TRUE(PlayScript::ShowFreeTiles);
  EXPECT_EQ(button()->sprite, on);
  next.OnButtonShowFree();
  // Lets the opening lock-out run down, so that the exit handler acts on the call.
  Seconds(3.0f);
  next.OnButtonExit();  // leaving stores it too
  // The key held 1 from the first part of the test, so reading 0 proves that leaving wrote the new
  // value.
  EXPECT_EQ(Settings::GetInt("ShowFreeTiles"), 0);
  EXPECT_FALSE(PlayScript::ShowFreeTiles);
}

// The play scene deals as the stored solvable-deals setting says (the menu writes it; the play
// scene never does), and the level it starts is dealt with a known order only while it is on.
TEST_F(PlayTest, TheStoredSolvableSettingDecidesHowTheLevelIsDealt) {
  for (int stored : {-1, 0, 1}) {
    SCOPED_TRACE("stored " + std::to_string(stored));
    Engine::Reset();
    Settings::Store().OpenInMemory();
    if (stored >= 0) Settings::SetInt("SolvableDeals", stored);
    Scene(0, 0);
    Seconds(3.0f);
    ASSERT_GT(MakeCube::CardDefAmount, 0);
    EXPECT_EQ(PlayScript::SolvableDeals, stored == 1);
    EXPECT_EQ(cube_->DealtSolvable(), stored == 1);
    EXPECT_EQ(cube_->AutoReshuffleRuns, stored == 1 ? 0 : 1) << "the ordinary start reshuffle";
    EXPECT_EQ(Settings::HasKey("SolvableDeals"), stored >= 0);
  }
}

// The wheel moves the zoom by the notches the platform reports: 0.225 a notch, as one notch
// always did, fractions in proportion, and each notch refused past the band's end.
TEST_F(PlayTest, WheelZoomsByTheReportedNotches) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Seconds(1.5f);
  struct Case {
    float from, notches, to;
  };
  // Three notches from 20 give 20 - 3 x 0.225 = 19.325, and 1.5 notches take off 0.3375. The limit
  // is tested notch by notch: from 8.1 the first of three leads to 7.875 and the other two are
  // refused. A start already past the limit, such as 7.9 or 30.1, does not move further out, not
  // even by half a notch.
  const Case cases[] = {
      {20.0f, 1.0f, 19.775f}, {20.0f, -1.0f, 20.225f}, {20.0f, 3.0f, 19.325f},
      {20.0f, -2.0f, 20.45f}, {20.0f, 0.5f, 19.8875f}, {20.0f, 1.5f, 19.6625f},
      {8.1f, 3.0f, 7.875f},   {29.9f, -3.0f, 30.125f}, {7.9f, 1.0f, 7.9f},
      {30.1f, -0.5f, 30.1f},  {20.0f, 0.0f, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.notches << " notches from " << c.from);
    play.CheckTouchTime = -1.0f;
    Zoom::closestDistance1 = c.from;
    Input::BeginFrame();
    Input::Scroll(c.notches);
    play.CheckMouse();
    EXPECT_NEAR(Zoom::closestDistance1, c.to, 1e-4f);
  }
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// Takes the pair the board's last count found, as two taps would.
void TakeHintPair(MakeCube& cube) {
  cube.gameObject().SendMessage(BoardMessages::SeledObject, cube.enPairObjIdx1);
  cube.gameObject().SendMessage(BoardMessages::SeledObject, cube.enPairObjIdx2);
}

// Pause holds the clock and the taps until a key (which does nothing else) or a tap; losing the
// window pauses too, and keeps the level as it stands.
TEST_F(PlayTest, PauseHoldsTheClockUntilAKeyAndLosingTheWindowKeepsTheLevel) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  Seconds(1.0f);
  Play("0 press P\n", 2);
  ASSERT_TRUE(play.Paused);
  const float held = play.CurrentRunTime;
  Seconds(2.0f);
  EXPECT_EQ(play.CurrentRunTime, held) << "the clock ran under the veil";
  UntilIdle();
  const int hints = PlayScript::HintCount;
  Play("0 press H\n", 2);
  EXPECT_FALSE(play.Paused);
  EXPECT_EQ(PlayScript::HintCount, hints) << "the key that lifts the veil gave a hint too";
  Seconds(1.0f);
  EXPECT_GT(play.CurrentRunTime, held + 0.9f);

  EXPECT_FALSE(KeptGame::Load().has_value() &&
               KeptGame::Load()->seconds > play.CurrentRunTime - 0.5f)
      << "kept before anything asked for it";
  StepFrame(kFrame, [] { Application::SetFocus(false); });
  EXPECT_TRUE(play.Paused);
  const float away = play.CurrentRunTime;
  Seconds(2.0f);
  EXPECT_EQ(play.CurrentRunTime, away) << "the clock ran while the window was away";
  const std::optional<KeptGame> kept = KeptGame::Load();
  ASSERT_TRUE(kept.has_value());
  EXPECT_FLOAT_EQ(kept->seconds, away);
  EXPECT_EQ(kept->TilesLeft(), MakeCube::CardAmount);
  EXPECT_EQ(kept->boardHash, cube_->board().Hash());
  EXPECT_EQ(kept->hintsLeft, PlayScript::HintCount);
  StepFrame(kFrame, [] { Application::SetFocus(true); });
  EXPECT_TRUE(play.Paused) << "the player comes back to the veil";
}

// Undo and redo walk matches and the reshuffles the player asks for, each to the exact board;
// undoing a reshuffle gives its allowance back, and a new match ends what could be redone. Every
// step is kept as it happens.
TEST_F(PlayTest, UndoAndRedoWalkMatchesAndReshufflesToTheExactBoards) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  UntilIdle();
  EXPECT_FALSE(cube_->CanUndo()) << "nothing to undo at the start";
  const uint64_t start = cube_->board().Hash();
  const int tiles = MakeCube::CardAmount;
  TakeHintPair(*cube_);
  ASSERT_EQ(MakeCube::CardAmount, tiles - 2);
  UntilIdle();
  const uint64_t matched = cube_->board().Hash();
  Step(1);
  ASSERT_TRUE(KeptGame::Load().has_value());
  EXPECT_EQ(KeptGame::Load()->boardHash, matched) << "the match was not kept";

  Play("0 press R\n", 2);
  ASSERT_EQ(PlayScript::ReshuffleCount, 2);
  UntilIdle();
  for (int i = 0; i < 120 && !cube_->CanUndo(); ++i) Step(1);
  const uint64_t reshuffled = cube_->board().Hash();
  ASSERT_NE(reshuffled, matched);

  struct Key {
    const char* script;
    uint64_t board;
    int reshuffles;
  };
  const Key keys[] = {
      {"0 press Z\n", matched, 3},  // the reshuffle undone: its allowance back
      {"0 press Z\n", start, 3},      {"0 press Y\n", matched, 3},
      {"0 press Y\n", reshuffled, 2},  // redone: spent again
      {"0 press Z\n", matched, 3},
  };
  for (const Key& k : keys) {
    Play(k.script, 2);
    for (int i = 0; i < 60 && !cube_->CanUndo() && !cube_->CanRedo(); ++i) Step(1);
    EXPECT_EQ(cube_->board().Hash(), k.board) << k.script;
    EXPECT_EQ(PlayScript::ReshuffleCount, k.reshuffles) << k.script;
  }
  EXPECT_EQ(MakeCube::CardAmount, tiles - 2);
  ASSERT_TRUE(cube_->CanRedo());
  TakeHintPair(*cube_);
  UntilIdle();
  EXPECT_FALSE(cube_->CanRedo()) << "a new match keeps what could be redone";
  EXPECT_EQ(play.GameOverType, 0);
}

// The way out keeps the level; a clear leaves nothing kept.
TEST_F(PlayTest, LeavingKeepsTheLevel) {
  PlayScript& play = Scene(0, 0);
  Step(2);
  ToRun();
  UntilIdle();
  TakeHintPair(*cube_);
  UntilIdle();
  play.OnButtonExit();
  const std::optional<KeptGame> kept = KeptGame::Load();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->boardHash, cube_->board().Hash());
  EXPECT_EQ(kept->group, 0);
  EXPECT_EQ(kept->index, 0);
  EXPECT_EQ(kept->history.Steps(), 1u);
  EXPECT_EQ(Log::CountErrors("\"Level\""), 1) << "left for the level page";
}

TEST_F(PlayTest, AClearLeavesNothingKept) {
  Scene(0, 0);
  Step(2);
  ToRun();
  UntilIdle();
  ASSERT_TRUE(KeptGame::Load().has_value()) << "the level in play was not kept";
  for (int i = 0; i < 100 && MakeCube::CardAmount > 0; ++i) {
    for (int f = 0; f < 600 && !cube_->CanUndo() && i > 0; ++f) Step(1);
    UntilIdle();
    TakeHintPair(*cube_);
  }
  ASSERT_EQ(MakeCube::CardAmount, 0);
  for (int i = 0; i < 300 && play_->RunStep != PlayScript::RunStepCelebrate; ++i) Step(1);
  ASSERT_EQ(play_->RunStep, PlayScript::RunStepCelebrate);
  EXPECT_FALSE(KeptGame::Load().has_value()) << "a cleared level is still kept";
}

}  // namespace
}  // namespace ct
