#include "game/play/PlayScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/access.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/levels/Families.h"
#include "game/menu/DailyReward.h"
#include "game/menu/Selection.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/play/Speech.h"
#include "game/startup/AdRequests.h"

namespace ct {

namespace {
using Zoom = ProtectCameraFromWallClip;

// A finished timer comes to rest just below zero and is not touched again, and one set to -1 stays
// there. Exactly 0 still takes one more step.
void CountDown(float& t, float dt) {
  if (t >= 0.0f) t -= dt;
}

// Writes a HUD text only when it reads differently, so a frame whose values did not change
// touches no string.
void SetTextOf(const ComponentRef<Text>& t, std::string_view s) {
  if (Text* text = t.get(); text && text->text != s) text->text.assign(s);
}

// "mm:ss" of a time in seconds into buf (no allocation): the HUD's clock, formatted every frame.
std::string_view FormatTime(float seconds, char (&buf)[32]) {
  // A stored time may be anything (NaN, negative, 1e38): kept to what a long long holds.
  const double t = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, 1e12);
  const long long ms = std::llround(t * 1000.0);
  const long long whole = ms / 1000;
  const int n = std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
  return {buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1))};
}

// The decimal digits of n into buf, as std::to_string writes them.
std::string_view FormatInt(int n, char (&buf)[32]) {
  // 32 characters hold any int, so the conversion cannot run out of room. The view points into buf
  // and is good only until buf is written again.
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return {buf, static_cast<size_t>(r.ptr - buf)};
}

// The final panel's best line: soft, and gold for a new best.
const Vec4 kBestColour{0.74f, 0.86f, 0.83f, 1.0f};
const Vec4 kNewBestColour{0.97f, 0.78f, 0.33f, 1.0f};

// Activates or hides an object, touching it only when that changes.
void Show(const ObjectHandle& h, bool on) {
  if (GameObject* o = h.get(); o && o->activeSelf() != on) o->SetActive(on);
}

// Shows a sprite on a picture object, whichever way it draws.
void ShowSprite(GameObject* o, const char* path) {
  // A missing object or sprite leaves the picture as the scene has it.
  const Sprite* s = Resources::Load<Sprite>(path);
  if (!o || !s) return;
  if (auto* r = o->GetComponent<SpriteRenderer>()) r->sprite = s;
  if (auto* i = o->GetComponent<Image>()) i->sprite = s;
}
}  // namespace

ComponentRef<Text> PlayScript::FindText(const char* path) const {
  return ComponentRef<Text>(World::Get().Find(path));
}

void PlayScript::Start() {
  // A kept game continued, or the same deal again: the selection already names its level.
  bool resume = false;
  StartFrom = KeptGame::TakeRequest(&resume);
  Resumed = StartFrom && resume;
  CubeManager = World::Get().Find("Scripts");
  SelInnoVate = Selection::SelInnoVate;
  SelThemes0 = Selection::SelThemes;
  SelStyle = Selection::SelStyle;
  SelModernMode = Selection::SelModernMode;
  SelLevel0 = SelThemes0 >= 0 && SelThemes0 < 5 ? Selection::SelLevel[SelThemes0] : 0;
  SelFamily = Selection::SelFamily;
  if (PageFamily()) {
    // Classic levels with random tiles: the classic look and rules, the page's own level.
    SelModernMode = SelInnoVate = 0;
    SelLevel0 =
        SelFamily == Selection::kFamilyChallenge ? Selection::SelLevelB : Selection::SelLevelC;
  }
  ReadSetting();
  ReducedMotion = Settings::GetInt(kReducedMotionKey) == 1 || Access::systemPrefersReducedMotion;
  if (ReducedMotion)
    if (GameObject* rig = World::Get().Find("CameraRig").get())
      if (auto* look = rig->GetComponent<FreeLookCam>()) look->turnSmoothing = 0.0f;
  RateWH = Screen::height > 0
               ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height)
               : 1.0f;
  InitSprite();
  InitMenu();
  InitFinalDialog();
  Zoom::closestDistance1 = PageFamily()      ? 18.0f
                           : SelThemes0 == 0 ? 17.0f
                           : SelThemes0 == 1 ? 18.0f
                                             : 19.0f;
  LevelName = HudLevelName(PlayFamily(), SelThemes0, SelLevel0);
  ReadRecord(SelThemes0, SelLevel0);
  if (SelLevel0 <= 9)
    HintCount = 5, ReshuffleCount = 3;
  else if (SelLevel0 <= 19)
    HintCount = 3, ReshuffleCount = 1;
  else
    HintCount = 2, ReshuffleCount = 0;
  if (SelModernMode != 0) HintCount = 1, ReshuffleCount = 1;
  // The day is read once, here: a level started before midnight keeps its bonus to the end, and
  // play again after midnight deals a level without it.
  BonusLevel = RewardedToday();
  if (BonusLevel) {
    HintCount += kRewardBonusHints;
    ReshuffleCount += kRewardBonusReshuffles;
  }
  if (Resumed) {
    HintCount = StartFrom->hintsLeft;
    ReshuffleCount = StartFrom->reshufflesLeft;
    BonusLevel = StartFrom->bonus;
    CurrentRunTime = StartFrom->seconds;
  }
  Show(HintBonusMark, BonusLevel);
  Show(ReshuffleBonusMark, BonusLevel);
  AdRequests::BannerViewCloseFlag = true;
  GameOverType = 0;
  KeyBusyTime = 3.0f;
  ShowUpInfoFlag = false;
  RunStep = RunStepStartBoard;
}

void PlayScript::Update() {
  if (GameOverType == 0 && StartRunFlag && MakeCube::FinalFlag) {
    GameOverType = 1;
    RunStep = RunStepStoreRecord;
    return;
  }
  CheckPlaySound();
  const float dt = Time::deltaTime;
  // The clock runs in play, not while paused or while the window is away.
  if (StartRunFlag && GameOverType == 0 && !Paused && Application::isFocused() &&
      CurrentRunTime + dt < 6000.0f)
    CurrentRunTime += dt;
  // Every step of the board is kept as it happens.
  if (StartRunFlag && KeptSteps != PlayRequests::BoardSteps && LevelInPlay()) KeepGame();
  MouseDownTime = MouseDownFlag ? MouseDownTime + dt : 0.0f;
  CountDown(KeyBusyTime, dt);
  CountDown(KeySelectTime, dt);
  CountDown(BusyTime, dt);
  // While the board takes the keys, the focus ring leaves them alone.
  Focus::SetSuspended(BoardTakesKeys());
  AnnounceProgress();
  CountDown(StepCount, dt);
  const bool waiting = StepCount > 0.0f;

  if (ClearedAge >= 0.0f) {
    ClearedAge += dt;
    if (Text* t = ClearedBanner.get()) t->color.a = std::min(ClearedAge / kBannerFadeIn, 1.0f);
  }

  switch (RunStep) {
    case RunStepStartBoard:
      if (GameObject* board = CubeManager.get()) {
        if (auto* cube = board->GetComponent<MakeCube>(); cube && StartFrom) {
          if (Resumed) {
            cube->StartFrom(StartFrom->history, StartFrom->dealt);
          } else {
            BoardHistory deal;
            deal.Start(StartFrom->history.First());
            cube->StartFrom(deal, StartFrom->dealt);
          }
        }
        board->SendMessage(BoardMessages::Start0, SelLevel0);
      }
      RotXStepVal = 0.1f;
      StepCount = 2.5f;
      GameOverType = 0;
      RunStep = RunStepIntroSpin;
      break;
    case RunStepIntroSpin:
      // The intro spin: the yaw input speeds up for 34 frames, then holds until the time is up.
      // With less motion the camera waits still.
      if (!ReducedMotion) FreeLookCam::RotXVal += RotXStepVal;
      RotXStepVal = std::max(RotXStepVal - 0.003f, 0.0f);
      if (!waiting) {
        FreeLookCam::RotXVal = 0.0f;
        GameOverType = 0;
        StepCount = 0.1f;
        RunStep = RunStepAwaitBoard;
      }
      break;
    case RunStepAwaitBoard:
      if (!waiting && MakeCube::RunPathFlag) {
        const MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr;
        if (Resumed && cube && !cube->StartRefused().empty()) {
          // The kept board did not fit its level: it was dealt anew, so it starts anew.
          KeptGame::SetAside(cube->StartRefused());
          Resumed = false;
          CurrentRunTime = 0.0f;
        }
        BusyTime = 0.1f;
        GameOverType = 0;
        CheckTouchTime1 = -1.0f;
        ShowUpInfoFlag = true;
        StartRunFlag = true;
        StepCount = -1.0f;
        AdRequests::InterstitialReloadFlag = true;
        RunStep = RunStepPlaying;
      }
      break;
    case RunStepStoreRecord:
      GameOverType = 1;
      ShowClearedBanner(true);
      KeptGame::Remove();  // cleared: nothing to continue
      AdRequests::BannerViewReloadFlag = true;
      WriteRecord(SelThemes0, SelLevel0, CurrentRunTime);
      StepCount = 1.0f;
      RunStep = RunStepCelebrate;
      break;
    case RunStepCelebrate:
      if (!waiting) {
        PlayAudioIndex = AudioIdSiii;
        CreateExpFinal(0);
        StepCount = 1.75f;
        StartRunFlag = false;
        RunStep = RunStepShowPanel;
      }
      break;
    case RunStepShowPanel:
      // The panel tells the clear is kept: it waits until the record is where a reload finds it
      // (the browser's storage), though never longer than a broken storage would hold it.
      if (!waiting && Settings::Store().WritesPending() && recordWait_ < kRecordWaitLimit) {
        recordWait_ += dt;
        break;
      }
      if (!waiting) {
        GameOverType = 2;
        ShowClearedBanner(false);
        ShowFinalDialog();
        CreateExpFinal(1);
        StepCount = 0.75f;
        RunStep = RunStepCompleted;
      }
      break;
    case RunStepCompleted:
      if (!waiting) {
        PlayAudioIndex = AudioIdCompleted;
        StepCount = -1.0f;
        RunStep = RunStepFinished;
      }
      break;
    default:  // RunStepPlaying and RunStepFinished wait for the board or a button
      break;
  }
}

void PlayScript::OnGUI() {
  if (skin) GUI::skin = *skin;
  CheckKeyboard();
  if (Paused) {
    // The veil goes at the next tap (off its buttons) or key, not the one that paused.
    if (Time::frameCount > pausedAt_ && AnyPress()) OnButtonGoOn();
    ShowUI();
    return;
  }
  if (!StartRunFlag) {
    ShowUI();
    return;
  }
  if (BusyTime <= 0.0f) {
    Checkray();
    CheckMouse();
    CheckTouch();
  }
  CheckCameraKeys();
  ShowUI();
}

void PlayScript::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) return;
  WriteSetting();
  if (!LevelInPlay()) return;
  // Away: the clock stops, and the player comes back to the veil.
  if (StartRunFlag) OnButtonPause();
  KeepGame();
}

void PlayScript::OnApplicationQuit() {
  WriteSetting();
  if (LevelInPlay()) KeepGame();
  KeptGame::Flush();
}

// ---- Buttons ----

void PlayScript::OnButtonHint() {
  if (KeyBusyTime > 0.0f || GameOverType != 0) return;
  KeyBusyTime = 0.5f;
  const int before = HintCount;
  if (GameObject* board = CubeManager.get()) board->SendMessage(BoardMessages::SetHint, 0);
  // Shown (its allowance spent): the camera turns until both tiles show a face.
  if (HintCount < before && StartRunFlag) {
    HintLooks = kHintLooks;
    AimAtHint();
  }
}

void PlayScript::OnButtonReshuffle() {
  if (KeyBusyTime > 0.0f || GameOverType != 0) return;
  if (GameObject* board = CubeManager.get()) board->SendMessage(BoardMessages::SetReshuffle, 0);
  KeyBusyTime = 0.5f;
}

void PlayScript::OnButtonSound(bool flag) {
  Selection::SelSoundFlag = flag;
  SetSoundStatus();
  ChangedSetting = true;
}

void PlayScript::OnButtonShowFree() {
  ShowFreeTiles = !ShowFreeTiles;
  SetShowFreeStatus();
  ChangedShowFree = true;
}

void PlayScript::OnButtonPlay() {
  if (KeyBusyTime > 0.0f) return;
  KeyBusyTime = 0.5f;
  WriteSetting();
  AdRequests::InterstitialShowFlag = true;
  SceneManager::LoadScene(Scenes::MainGame);
}

void PlayScript::OnButtonExit() {
  if (KeyBusyTime > 0.0f) return;
  KeyBusyTime = 0.5f;
  WriteSetting();
  if (LevelInPlay()) KeepGame();
  AdRequests::InterstitialShowFlag = true;
  SceneManager::LoadScene(Info(PlayFamily()).pageScene);
}

void PlayScript::OnButtonUndo() {
  if (Paused || GameOverType != 0) return;
  if (MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr) cube->Undo();
}

void PlayScript::OnButtonRedo() {
  if (Paused || GameOverType != 0) return;
  if (MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr) cube->Redo();
}

void PlayScript::OnButtonPause() {
  if (!StartRunFlag || GameOverType != 0 || Paused) return;
  Paused = true;
  pausedAt_ = Time::frameCount;
}

void PlayScript::OnButtonGoOn() {
  Paused = false;
}

void PlayScript::OnButtonSameDeal() {
  const MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr;
  if (KeyBusyTime > 0.0f || !cube || !cube->History().Started()) return;
  KeyBusyTime = 0.5f;
  WriteSetting();
  KeptGame::RequestSameDeal(Kept());
  SceneManager::LoadScene(Scenes::MainGame);
}

// ---- The kept game ----

bool PlayScript::LevelInPlay() const {
  const MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr;
  // A level of the level file (group -1) is a tool's, not kept.
  return cube && cube->History().Started() && GameOverType == 0 && !MakeCube::FinalFlag &&
         MakeCube::CardAmount > 0 && (PageFamily() || SelThemes0 >= 0);
}

KeptGame PlayScript::Kept() const {
  KeptGame g;
  g.family = SelFamily;
  g.modern = SelModernMode;
  g.innovate = SelInnoVate;
  g.group = PageFamily() ? 0 : SelThemes0;
  g.index = SelLevel0;
  g.theme = SelStyle;
  g.seconds = CurrentRunTime;
  g.hintsLeft = HintCount;
  g.reshufflesLeft = ReshuffleCount;
  g.bonus = BonusLevel;
  g.levelName = LevelName;
  if (const MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr) {
    g.dealt = cube->DealtLevel();
    g.boardHash = cube->board().Hash();
    g.history = cube->History();
  }
  return g;
}

void PlayScript::KeepGame() {
  KeptSteps = PlayRequests::BoardSteps;
  KeptGame::Save(Kept());
}

bool PlayScript::AnyPress() {
  // A press on one of the veil's buttons is that button's.
  if (Input::GetMouseButtonDown(0)) return !EventSystem::IsPointerOverButton();
  for (int i = 0; i < Input::touchCount(); ++i)
    if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
  for (int k = static_cast<int>(KeyCode::Escape); k <= static_cast<int>(KeyCode::Y); ++k)
    if (k != static_cast<int>(KeyCode::Escape) && Input::GetKeyDown(static_cast<KeyCode>(k)))
      return true;
  return false;
}

// ---- Input ----

void PlayScript::CheckKeyboard() {
  if (Input::GetKeyDown(KeyCode::P)) {
    if (Paused)
      OnButtonGoOn();
    else
      OnButtonPause();
    pausedAt_ = Time::frameCount;  // this key is not the one that lifts the veil
  }
  if (Input::GetKeyDown(KeyCode::Escape)) OnButtonExit();
  if (Paused) return;  // the key that lifts the veil does nothing else
  const bool ctrl = Input::GetKey(KeyCode::LeftControl), shift = Input::GetKey(KeyCode::LeftShift);
  if (Input::GetKeyDown(KeyCode::Z)) (ctrl && shift) ? OnButtonRedo() : OnButtonUndo();
  if (Input::GetKeyDown(KeyCode::Y)) OnButtonRedo();
  if (Input::GetKeyDown(KeyCode::S)) OnButtonSound(!Selection::SelSoundFlag);
  if (Input::GetKeyDown(KeyCode::H)) OnButtonHint();
  if (Input::GetKeyDown(KeyCode::R)) OnButtonReshuffle();
  // Play again only where its button is: on the final panel.
  const GameObject* panel = FinalDialogObject.get();
  if (panel && panel->activeSelf() &&
      (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)))
    OnButtonPlay();

  CheckBoardKeys();
}

void PlayScript::Checkray() {
  if (!StartRunFlag) return;
  // A press on a HUD button is the button's, not a tap on the board behind it; one on the HUD's
  // panels still turns the camera.
  const bool pressed = Input::GetMouseButtonDown(0) && Input::touchCount() <= 1 &&
                       !EventSystem::IsPointerOverButton();
  const bool locked = CheckRayTime >= 0.0f || MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f;
  if (CheckRayTime >= 0.0f) CheckRayTime -= Time::deltaTime;
  if (locked) {
    // A tap inside the lock-out (the twin tapped quickly after the first tile) is kept and taken
    // as the lock-out ends, unless it becomes a drag or waits longer than a tap would.
    if (pressed) {
      TapWaiting = true;
      TapWaitingAt = Input::mousePosition();
      TapWaitingAge = 0.0f;
    } else if (TapWaiting) {
      TapWaitingAge += Time::deltaTime;
      if (TapWaitingAge > kTapWait || (Input::GetMouseButton(0) && Strayed(TapWaitingAt)))
        TapWaiting = false;
    }
    return;
  }
  const bool waited = !pressed && TapWaiting;
  TapWaiting = false;
  if (!pressed && !waited) return;
  const Vec2 at = pressed ? Input::mousePosition() : TapWaitingAt;
  if (pressed || Input::GetMouseButton(0)) {
    // A press, or a kept one still held: it may become a drag.
    MouseDownFlag = true;
    MoveEnableVal = 0.5f;
    CheckRayTime = 1.55f;
    CheckTouchTime = 0.25f;
    MouseDownTime = 1.0f;
  } else {
    CheckRayTime = 0.25f;  // a kept tap, released already: as after any tap
  }
  Camera* cam = _camPlayer.get();
  if (!cam) return;
  _ray = cam->ScreenPointToRay(at);
  PressMissed = false;
  PressAt = at;
  GameObject* board = CubeManager.get();
  if (Physics::Raycast(_ray, &_rayhit, _fDistance)) {
    if (board)
      if (const MakeCube* cube = board->GetComponent<MakeCube>())
        if (const int tile = cube->TileIndexOf(_rayhit.object()); tile >= 0)
          board->SendMessage(BoardMessages::SeledObject, tile);
    MouseDownTime = 0.0f;
  } else if (MouseDownFlag) {
    PressMissed = true;  // let go of the selection if this press is a tap, not a drag
  } else if (board) {
    board->SendMessage(BoardMessages::Deselect, 0);  // a kept tap on empty space
  }
}

bool PlayScript::Strayed(Vec2 from) {
  const float slop =
      0.02f * static_cast<float>(std::max(std::min(Screen::width, Screen::height), 1));
  return glm::distance(Input::mousePosition(), from) > slop;
}

void PlayScript::CheckMouse() {
  if (Input::GetMouseButtonUp(0)) {
    // A tap on empty space, not a drag from it, lets go of the selected tile.
    if (MouseDownFlag && PressMissed && !Strayed(PressAt))
      if (GameObject* board = CubeManager.get()) board->SendMessage(BoardMessages::Deselect, 0);
    PressMissed = false;
    if (MouseDownFlag) {
      CheckRayTime = 0.25f;
      MoveEnableVal = 0.5f;
      MouseDownTime = 0.0f;
    }
    MouseDownFlag = false;
  }
  if (CheckTouchTime >= 0.0f) {
    CheckTouchTime -= Time::deltaTime;
    return;
  }
  // 0.225 a notch, each notch (or the fraction a trackpad gives) refused past the band's end as
  // a single one is.
  const float notches = Input::mouseScrollDelta().y;
  for (float left = std::abs(notches); left > 0.0f; left -= 1.0f) {
    const float step = 0.225f * std::min(left, 1.0f);
    if (notches > 0.0f && Zoom::closestDistance1 > 8.0f)
      Zoom::closestDistance1 -= step;
    else if (notches < 0.0f && Zoom::closestDistance1 < 30.0f)
      Zoom::closestDistance1 += step;
    else
      break;
  }
  if (!MouseDownFlag || MouseDownTime <= 0.05f) {
    FreeLookCam::RotXVal = 0.0f;
    FreeLookCam::RotYVal = 0.0f;
    return;
  }
  // By the share of the screen the pointer crossed, not its pixels: a finger on a phone of three
  // pixels a point turns the stack as far as the same stroke with a mouse does. 540 pixels across
  // the screen's shorter side is the scale the turn speeds were set on.
  const float perPixel =
      540.0f / static_cast<float>(std::max(std::min(Screen::width, Screen::height), 1));
  const float x = Input::GetAxis("Mouse X") * perPixel, y = Input::GetAxis("Mouse Y") * perPixel;
  if (std::abs(x) > MoveEnableVal && std::abs(x) < 7.5f) FreeLookCam::RotXVal = x * 1.25f;
  if (std::abs(y) > MoveEnableVal && std::abs(y) < 7.5f) FreeLookCam::RotYVal = y * 1.25f;
  MoveEnableVal = 0.1f;
}

void PlayScript::CheckTouch() {
  const float dt = Time::deltaTime;
  if (CheckTouchTime >= 0.0f) CheckTouchTime -= dt;
  if (CheckTouchTime1 >= 0.0f) {
    CheckTouchTime1 -= dt;
    return;
  }
  const int n = Input::touchCount();
  if (n == 1) {
    ScrZoom = false;
  } else if (n == 2) {
    ScrTouch0 = Input::GetTouch(0);
    ScrTouch1 = Input::GetTouch(1);
    const float d = glm::distance(ScrTouch0.position, ScrTouch1.position);
    // The first pass with two fingers only records their distance, so the zoom starts from there
    // without a jump.
    if (!ScrZoom) {
      initialTouch0Position = Vec3(ScrTouch0.position, 0.0f);
      initialTouch1Position = Vec3(ScrTouch1.position, 0.0f);
      ScrTouchDistanceo = d;
      ScrZoom = true;
    } else {
      const float delta = d - ScrTouchDistanceo;
      // The reference distance moves only when a change is used, so slow pinches add up: two
      // changes of 1 make 2, which passes the limit and brings the camera 0.05 nearer.
      if (std::abs(delta) > 1.85f) {
        // Fingers apart bring the camera nearer; together, farther.
        if (delta > 0.0f && Zoom::closestDistance1 > 8.0f) Zoom::closestDistance1 += delta / -40.0f;
        if (delta < 0.0f && Zoom::closestDistance1 < 40.0f)
          Zoom::closestDistance1 += delta / -40.0f;
        ScrTouchDistanceo = d;
        initialTouch0Position = Vec3(ScrTouch0.position, 0.0f);
        initialTouch1Position = Vec3(ScrTouch1.position, 0.0f);
      }
    }
  } else {
    ScrZoom = false;
  }
}

// ---- Records and settings ----

std::string PlayScript::TimeText(float seconds) {
  char buf[32];
  return std::string(FormatTime(seconds, buf));
}

bool PlayScript::PageFamily() const {
  return SelFamily == Selection::kFamilyChallenge || SelFamily == Selection::kFamilyRandomTile;
}

Family PlayScript::PlayFamily() const {
  if (SelFamily == Selection::kFamilyChallenge) return Family::Challenge;
  if (SelFamily == Selection::kFamilyRandomTile) return Family::RandomTile;
  return MenuFamily(SelModernMode == 1, SelInnoVate != 0);
}

std::pair<std::string, std::string> PlayScript::RecordKeys(int g, int n) const {
  // The page families keep one group of records.
  RecordKeyNames keys = RecordKeysOf(PlayFamily(), PageFamily() ? 0 : g, n);
  return {std::move(keys.time), std::move(keys.count)};
}

void PlayScript::ReadSetting() {
  Selection::SelSoundFlag = Settings::GetInt("SelSound") == 0;
  ShowFreeTiles = Settings::GetInt("ShowFreeTiles") != 0;
  // Switched in the menu; the board reads it when the level is dealt.
  SolvableDeals = Settings::GetInt(kSolvableDealsKey) != 0;
}

void PlayScript::WriteSetting() {
  if (ChangedSetting) Settings::SetInt("SelSound", Selection::SelSoundFlag ? 0 : 1);
  if (ChangedShowFree) Settings::SetInt("ShowFreeTiles", ShowFreeTiles ? 1 : 0);
  ChangedSetting = ChangedShowFree = false;
}

void PlayScript::ReadRecord(int ret, int rel) {
  auto [timeKey, countKey] = RecordKeys(ret, rel);
  RecordTime = std::max(Settings::GetFloat(timeKey), 0.0f);
  RecordTimeFormatted = TimeText(RecordTime);
  RecordCount = countKey.empty() ? 0 : std::max(Settings::GetInt(countKey), 0);
}

void PlayScript::UnlockNextChallenge(int rel, ClearWrites& writes) {
  // After the last level this stores 100, which the map reads as every level open.
  if (Settings::GetInt(kChallengeProgressKey) < rel + 1)
    writes.push_back({kChallengeProgressKey, {false, rel + 1, 0.0f}});
}

void PlayScript::WriteRecord(int ret, int rel, float val) {
  // A store that keeps nothing keeps no clear either, even one with nothing new to write.
  RecordStored = Settings::Store().unsaved().empty();
  // Everything a clear changes goes in one write of the store, so that a crash keeps all of it or
  // none: the level it opens, its time and its count.
  ClearWrites writes;
  // A clear opens the next challenge level however quick it was; only the time needs 5 s.
  if (SelFamily == Selection::kFamilyChallenge) UnlockNextChallenge(rel, writes);
  const bool kept = val >= 5.0f;  // quicker is too quick to be a clear worth keeping
  if (kept) {
    auto [timeKey, countKey] = RecordKeys(ret, rel);
    const float old = Settings::GetFloat(timeKey);
    NewRecord = old < 2.0f || old > val;
    if (NewRecord) writes.push_back({timeKey, {true, 0, val}});
    if (!countKey.empty()) {
      const int count = Settings::GetInt(countKey);
      if (count <= 999998) writes.push_back({countKey, {false, count + 1, 0.0f}});
    }
  }
  if (!writes.empty()) RecordStored &= Settings::Store().Set(writes);
  if (kept) ReadRecord(ret, rel);
}

std::string PlayScript::UnsavedNotice() {
  const std::string& why = Settings::Store().unsaved();
  if (why.empty()) return {};
  if (!SpeaksChinese()) return "Records cannot be saved\n" + why;
  // The system says why in English: the common reasons in Chinese, any other plainly.
  const char* reason = "设置文件夹无法写入";
  if (why == std::strerror(EACCES) || why == std::strerror(EPERM))
    reason = "没有写入权限";
  else if (why == std::strerror(EROFS))
    reason = "文件夹只读";
  else if (why == std::strerror(ENOSPC) || why == std::strerror(EDQUOT))
    reason = "磁盘已满";
  return std::string("记录无法保存\n") + reason;
}

// ---- HUD ----

void PlayScript::InitSprite() {
  GameObject* background = World::Get().Find("mainmenu0").get();
  const bool modern = SelModernMode != 0;
  // Styles 3 and 2 have their own background in every mode, so they are tested before modern mode.
  // Classic style 0 matches no branch and keeps the scene's picture.
  if (SelStyle == 3) {
    ShowSprite(background, "Menu/mainmenu_garden");
  } else if (SelStyle == 2) {
    ShowSprite(background, "Menu/mainmenu_aq");
    ShowSprite(World::Get().Find("UiGroup/Canvas/MenuPanel/BottomImage").get(),
               "PlayMenu/play_bottom_aq");
  } else if (modern && (SelStyle == 0 || SelStyle == 1)) {
    ShowSprite(background, "Menu/mainmenu3");
  } else if (SelStyle == 1) {
    ShowSprite(background, "Menu/mainmenu2");
  }
}

void PlayScript::InitMenu() {
  LevelObjText = FindText("UiGroup/Canvas/MenuPanel/LevelText");
  TilesObjText = FindText("UiGroup/Canvas/MenuPanel/TilesText");
  TimeObjText = FindText("UiGroup/Canvas/MenuPanel/TimeText");
  BestObjText = FindText("UiGroup/Canvas/MenuPanel/BestText");
  HintObjText = FindText("UiGroup/Canvas/MenuPanel/PbHint/Text");
  ReshuffleObjText = FindText("UiGroup/Canvas/MenuPanel/PbReshuffle/Text");
  PairsObjText = FindText("UiGroup/Canvas/MenuPanel/PairsText");
  ClearsObjText = FindText("UiGroup/Canvas/MenuPanel/ClearsText");
  World& w = World::Get();
  TilesIcon = w.Find("UiGroup/Canvas/MenuPanel/TilesIcon");
  PairsIcon = w.Find("UiGroup/Canvas/MenuPanel/PairsIcon");
  BestIcon = w.Find("UiGroup/Canvas/MenuPanel/BestIcon");
  ClearsIcon = w.Find("UiGroup/Canvas/MenuPanel/ClearsIcon");
  HintLook = {ComponentRef<Image>(w.Find("UiGroup/Canvas/MenuPanel/PbHint")),
              {Resources::Load<Sprite>("PlayMenu/pb_hint"),
               Resources::Load<Sprite>("PlayMenu/pb_hint_off")}};
  ReshuffleLook = {ComponentRef<Image>(w.Find("UiGroup/Canvas/MenuPanel/PbReshuffle")),
                   {Resources::Load<Sprite>("PlayMenu/pb_reshuffle"),
                    Resources::Load<Sprite>("PlayMenu/pb_reshuffle_off")}};
  HintBonusMark = w.Find("UiGroup/Canvas/MenuPanel/PbHint/BonusMark");
  ReshuffleBonusMark = w.Find("UiGroup/Canvas/MenuPanel/PbReshuffle/BonusMark");
  PbObjectSoundOn = w.Find("UiGroup/Canvas/MenuPanel/PbSoundOn");
  PbObjectSoundOff = w.Find("UiGroup/Canvas/MenuPanel/PbSoundOff");
  ShowFreeImage = ComponentRef<Image>(w.Find("UiGroup/Canvas/MenuPanel/ShowFreeButton"));
  ShowFreeSprite[0] = Resources::Load<Sprite>("PlayMenu/pb_show_free_off");
  ShowFreeSprite[1] = Resources::Load<Sprite>("PlayMenu/pb_show_free_on");
  UndoLook = {ComponentRef<Image>(w.Find("UiGroup/Canvas/MenuPanel/PbUndo")),
              {Resources::Load<Sprite>("PlayMenu/pb_undo"),
               Resources::Load<Sprite>("PlayMenu/pb_undo_off")}};
  RedoLook = {ComponentRef<Image>(w.Find("UiGroup/Canvas/MenuPanel/PbRedo")),
              {Resources::Load<Sprite>("PlayMenu/pb_redo"),
               Resources::Load<Sprite>("PlayMenu/pb_redo_off")}};
  PauseVeil = w.Find("UiGroup/Canvas/PauseVeil");
  Show(PauseVeil, false);
  for (auto* t : {&LevelObjText, &TilesObjText, &TimeObjText, &BestObjText, &HintObjText,
                  &ReshuffleObjText, &PairsObjText, &ClearsObjText})
    SetTextOf(*t, "");
  SetSoundStatus();
  SetShowFreeStatus();
}

void PlayScript::SetShowFreeStatus() {
  const Sprite* s = ShowFreeSprite[ShowFreeTiles ? 1 : 0];
  if (Image* i = ShowFreeImage.get(); i && s) i->sprite = s;
}

void PlayScript::SetSoundStatus() {
  if (GameObject* on = PbObjectSoundOn.get()) on->SetActive(Selection::SelSoundFlag);
  if (GameObject* off = PbObjectSoundOff.get()) off->SetActive(!Selection::SelSoundFlag);
}

void PlayScript::UpdateRunTimer() {
  if (GameOverType != 0) return;  // frozen at the clear
  // Changes once a second; the other frames leave the string alone.
  char buf[32];
  const std::string_view shown = FormatTime(CurrentRunTime, buf);
  if (FinalTimeFormatted != shown) FinalTimeFormatted.assign(shown);
}

void PlayScript::ShowUI() {
  UpdateRunTimer();
  char buf[32];
  SetTextOf(LevelObjText, LevelName);
  // Tiles left and free pairs, each beside its picture, once the tiles have arrived.
  SetTextOf(TilesObjText, ShowUpInfoFlag ? FormatInt(MakeCube::CardAmount, buf) : "");
  SetTextOf(PairsObjText, ShowUpInfoFlag ? FormatInt(MakeCube::enPairAmounmt, buf) : "");
  Show(TilesIcon, ShowUpInfoFlag);
  Show(PairsIcon, ShowUpInfoFlag);
  SetTextOf(TimeObjText, FinalTimeFormatted);
  // The best time and the clears, once the level has a record.
  const bool record = RecordTime >= 5.0f;
  SetTextOf(BestObjText, record ? std::string_view(RecordTimeFormatted) : std::string_view());
  // The challenge map counts no clears: its levels show the best time alone.
  const bool clears = record && SelFamily != Selection::kFamilyChallenge;
  SetTextOf(ClearsObjText, clears ? FormatInt(RecordCount, buf) : "");
  Show(BestIcon, record);
  Show(ClearsIcon, clears);
  SetTextOf(HintObjText, FormatInt(HintCount, buf));
  SetTextOf(ReshuffleObjText, FormatInt(ReshuffleCount, buf));
  ShowAidLook(HintLook, HintObjText, HintCount);
  ShowAidLook(ReshuffleLook, ReshuffleObjText, ReshuffleCount);
  const MakeCube* cube = CubeManager ? CubeManager->GetComponent<MakeCube>() : nullptr;
  ShowAidLook(UndoLook, {}, cube && cube->CanUndo() && !Paused ? 1 : 0);
  ShowAidLook(RedoLook, {}, cube && cube->CanRedo() && !Paused ? 1 : 0);
  Show(PauseVeil, Paused);
}

void PlayScript::ShowAidLook(AidLook& look, const ComponentRef<Text>& badge, int left) {
  const bool none = left <= 0;
  const Sprite* s = look.sprite[none ? 1 : 0];
  if (Image* i = look.image.get(); i && s) i->sprite = s;
  // The count fades with its button.
  if (Text* t = badge.get()) t->color.a = none ? kNoneLeftAlpha : 1.0f;
}

// ---- End of level ----

void PlayScript::InitFinalDialog() {
  LevelGroupObject = FinalDialogObject = World::Get().Find("UiGroup/Canvas/FinalPanel");
  FinalMessagetext = FindText("UiGroup/Canvas/FinalPanel/RecordText");
  FinalBestText = FindText("UiGroup/Canvas/FinalPanel/BestLine");
  FinalUnsavedText = FindText("UiGroup/Canvas/FinalPanel/UnsavedLine");
  SetTextOf(FinalMessagetext, "");
  SetTextOf(FinalBestText, "");
  SetTextOf(FinalUnsavedText, "");
  if (GameObject* p = FinalDialogObject.get()) p->SetActive(false);
  ClearedBanner = FindText("UiGroup/Canvas/ClearedBanner");
}

void PlayScript::ShowClearedBanner(bool on) {
  ClearedAge = on ? 0.0f : -1.0f;
  Text* t = ClearedBanner.get();
  if (!t) return;
  if (on) {
    SetTextOf(ClearedBanner, Speech::ClearedBanner());
    t->color.a = 0.0f;
  }
  t->gameObject().SetActive(on);
}

void PlayScript::ShowFinalDialog() {
  if (GameObject* p = FinalDialogObject.get()) p->SetActive(true);
  SetTextOf(FinalMessagetext, FinalTimeFormatted);
  SetTextOf(FinalBestText, FinalBestLine());
  if (Text* t = FinalBestText.get()) t->color = NewRecord ? kNewBestColour : kBestColour;
  // Said where the record would be: the best time above stands for this run only.
  SetTextOf(FinalUnsavedText, UnsavedNotice());
  Access::Announce(Speech::Cleared(FinalTimeFormatted, NewRecord));
}

std::string PlayScript::FinalBestLine() const {
  const bool zh = SpeaksChinese();
  if (NewRecord) return (zh ? "新纪录！" : "New best! ") + RecordTimeFormatted;
  if (RecordTime >= 5.0f) return (zh ? "最佳 " : "Best ") + RecordTimeFormatted;
  return {};  // a clear too quick to keep, on a level with no record
}

void PlayScript::CreateExpFinal(int rec) {
  const char* path = nullptr;
  Vec3 local{0.0f};
  float lifetime = 0.0f;
  if (SelStyle == 2) {
    if (rec != 0) return;
    path = "Particles/MyFinalBubleEffect";
    quatAng = QuatFromEuler({270.0f, 0.0f, 0.0f});
    local = {0.0f, -4.2f, 1.0f};
    lifetime = 30.0f;
  } else {
    path = "Particles/MyFinal_Eff_Heal_1";
    local = {0.0f, 0.5f, rec == 0 ? -1.5f : -3.75f};
    lifetime = 300.0f;
  }
  // The glow's orientation was never set (all zeros, no rotation at all): use none.
  const Quat rot = glm::dot(quatAng, quatAng) > 0.0f ? quatAng : QuatIdentity();
  // Where the stack stood, turned as the camera looks: local -z is towards the camera, so the
  // glow lies over the stack's place instead of somewhere off it at the screen's edge.
  ObjectHandle background = World::Get().Find("Background");
  if (GameObject* b = background.get(); b && rec == 0)
    if (const GameObject* rig = World::Get().Find("CameraRig").get()) {
      b->transform().SetPosition(rig->transform().position());
      b->transform().SetRotation(rig->transform().rotation());
    }
  ObjectHandle fx = Instantiate(Resources::Load<Prefab>(path), Vec3(0.0f), rot);
  if (!fx) return;
  fx->transform().SetParent(background, true);
  fx->transform().SetLocalPosition(local);
  World::Get().Destroy(fx, lifetime);
}

// ---- Sound ----

namespace {
// Checked while compiling, because VolumeOf and CheckPlaySound find a sound by position: a row out
// of order would play the wrong clip at the wrong volume.
constexpr bool RowsInIdOrder() {
  for (size_t i = 0; i < PlayScript::Sounds.size(); ++i)
    if (PlayScript::Sounds[i].id != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(RowsInIdOrder(), "Sounds[id - 1] must be the row of id");
}  // namespace

float PlayScript::VolumeOf(int id) {
  return id >= 1 && id <= static_cast<int>(Sounds.size())
             ? Sounds[static_cast<size_t>(id - 1)].volume
             : 0.0f;
}

void PlayScript::CheckPlaySound() {
  if (!Selection::SelSoundFlag) return;  // the request waits for sound to come back on
  const int id = PlayAudioIndex;
  PlayAudioIndex = 0;
  if (id < 1 || id > static_cast<int>(Sounds.size()) || id == AudioIdNoPair) return;
  if (auto* source = gameObject().GetComponent<AudioSource>())
    source->PlayOneShot(AudioClips[static_cast<size_t>(id - 1)], VolumeOf(id));
}

}  // namespace ct
