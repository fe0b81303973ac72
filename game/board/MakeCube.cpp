// MakeCube: creation, the named messages that start a level, and the per-frame step with its
// timers and start states.
#include "game/board/MakeCube.h"

#include "engine/class_fields.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/PlayRequests.h"
#include "game/menu/Selection.h"

namespace ct {

CT_CLASS_FIELDS(MakeCube, MakeCubeClassWide, "MakeCube")

// The core draws from the game's one random source, so the numbers are the ones it always drew.
MakeCube::MakeCube() : board_(Random::Shared()) {
  Receive(BoardMessages::Start0, &MakeCube::Start0);
  Receive(BoardMessages::SeledObject, &MakeCube::SeledObject);
  Receive(BoardMessages::Deselect, &MakeCube::Deselect);
  Receive(BoardMessages::SetHint, &MakeCube::SetHint);
  Receive(BoardMessages::SetReshuffle, &MakeCube::SetReshuffle);
  Receive(BoardMessages::CursorTo, &MakeCube::CursorTo);
  Receive(BoardMessages::CursorLayer, &MakeCube::CursorLayer);
  Receive(BoardMessages::CursorNextFree, &MakeCube::CursorNextFree);

  TabDefInit = Board::kFaceCodes;
  // Gives 27 names, mjpng_w1 to mjpng_t9 in family order; the 7 honours after them make 34.
  for (const char* family : {"w", "c", "t"})
    for (int i = 1; i <= 9; ++i)
      TabMahjongMats.push_back("mjpng_" + std::string(family) + std::to_string(i));
  for (const char* honour : {"ee", "ss", "ww", "nn", "cc", "ff", "bb"})
    TabMahjongMats.push_back(std::string("mjpng_") + honour);
  // Builds names with two-digit numbers from 1 to last, leaving out the skipped ones: {6, 22} and
  // 39 give frpng_01 to frpng_39 without 06 and 22, so 37 names.
  auto numbered = [](const char* prefix, std::initializer_list<int> skip, int last) {
    std::vector<std::string> out;
    for (int i = 1; i <= last; ++i) {
      if (std::find(skip.begin(), skip.end(), i) != skip.end()) continue;
      out.push_back(prefix + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    return out;
  };
  TabFruitMats = numbered("frpng_", {6, 22}, 39);
  TabAquariumMats = numbered("aqpng_", {}, 40);
  TabPlantMats = numbered("plmat_", {5, 8, 18}, 42);
}

void MakeCube::CreateStorage() {
  // The grid belongs to board_ and this is only a view of it, so a second call, from Start after a
  // tool's, changes nothing.
  if (!Cells) Cells = &board_.Cells();
}

void MakeCube::Start() {
  CreateStorage();
  World& w = World::Get();
  CamManager = w.Find("Main Camera");
  MjMastObj = w.Find("MjMastObj");
  MjPathObj = w.Find("MjPathObj");
  for (int i = 0; i < kSections; ++i) {
    auto k = static_cast<size_t>(i);
    MjMastObjSec[k] = w.Create("MjMastObjSec" + std::to_string(i), MjMastObj);
    MjMastObjSecRot[k] = Vec3(0.0f);
    MjMastObjSecPos[k] = Vec3(0.0f);
    MjMastObjFaceType[k] = 0;
    MjPathObjSec[k] = w.Create("MjPathObjSec" + std::to_string(i), MjPathObj);
  }
  if (GameObject* m = MjMastObj.get()) MjMastObjScale = m->transform().localScale();
  SelStyle = Selection::SelStyle;
  ViewCamManager = w.Find("View Camera");
  if (GameObject* v = ViewCamManager.get())
    ViewObjectPos = v->transform().position() + Vec3(0.0f, 0.0f, 1.5f);
  CamPivotManager = w.Find("Pivot");
  MyBubleEffectObj = w.Find("MyBubleEffect");
  if (GameObject* b = MyBubleEffectObj.get()) b->SetActive(false);
  // Update counts this down only while it is above zero, so -1 means that no ending is on its way.
  FinalDelayTime = -1.0f;
  // These class-wide flags outlive a board; left alone, the last level's cleared state would show
  // in this one.
  FinalFlag = false;
  SeledCount = 0;
  RunPathFlag = false;
}

// Only prepares the level's data and sets RunStep; the tile objects are made by the next Update,
// in the build step.
void MakeCube::Start0(int rel) {
  Log::Info("Start0 " + std::to_string(rel));
  FinalFlag = false;
  SelThemes = Selection::SelThemes;
  SelStyle = Selection::SelStyle;
  SelModernMode = Selection::SelModernMode;
  SelInnoVate = Selection::SelInnoVate;
  const int family = Selection::SelFamily;
  // The page families' levels are classic ones with random tiles in them.
  const bool page = family == Selection::kFamilyChallenge || family == Selection::kFamilyRandomTile;
  // Clearing the modes here also sends a page level through the classic build below, whatever the
  // selection still holds.
  if (page) SelModernMode = SelInnoVate = 0;
  // The last level's order must go before the new deal, or an ordinary deal could be left with
  // hints from a board that is gone.
  order_.Forget();
  dealtSolvable_ = false;
  const bool solvable = PlayRequests::SolvableDeals &&
                        DealSolvable(page ? FamilyLevels(family, rel)
                                          : LevelString(SelModernMode != 0, SelThemes, rel),
                                     DealRules{SelModernMode != 0, page, SelInnoVate != 0});
  if (!solvable) {
    if (page) {
      CopyLevelBufferFamily(family, rel);
    } else if (SelModernMode != 0) {
      CopyLevelBufferM0(SelThemes, rel);
    } else {
      CopyLevelBuffer0(SelThemes, rel);
    }
    // Needs the tile count that the parse just above has published.
    SetLevel0(CardDefAmount);
  }
  RunStep = SelModernMode != 0 ? kModernBuild : kClassicBuild;
}

void MakeCube::FirstScan() {
  MaskCanbeSelect();
  // With no free pair at the start, a short countdown begins, and Update ends it with
  // AutoReshuffle.
  if (CheckAllEnPair() == 0) RepTime = 0.3f;
  RunStep = RunStep == kClassicGrow ? kClassicInPlay : kModernInPlay;
  if (Selection::SelStyle == 2)
    if (GameObject* b = MyBubleEffectObj.get()) b->SetActive(true);
}

// Runs the countdowns first and the start sequence last. RunPathTime, FinalDelayTime, RepTime and
// MaskCanbeSelectTime are armed by a positive value and act in the one frame that takes them to
// zero or below: 0.01 with a frame of 0.016 gives -0.006, acts, and is passed over from then on.
void MakeCube::Update() {
  const float dt = Time::deltaTime;
  CheckShakeCube(dt);
  UpdateShowMaskCube0();

  if (RunPathTime > 0.0f) {
    RunPathTime -= dt;
    if (RunPathTime <= 0.0f) RunPathFlag = true;
  }
  if (FinalDelayTime > 0.0f) {
    FinalDelayTime -= dt;
    if (FinalDelayTime <= 0.0f) FinalFlag = true;
  }
  if (ShowHintTime > 0.0f) {
    ShowHintTime -= dt;
    if (ShowHintTime < 0.0f) DestroyHintMarkers();
  }
  if (BusyTime >= 0.0f) BusyTime -= dt;
  if (RepTime > 0.0f) {
    RepTime -= dt;
    if (RepTime <= 0.0f) AutoReshuffle();
  }
  if (MaskCanbeSelectTime > 0.0f) {
    MaskCanbeSelectTime -= dt;
    // Before the building step the grid's Idx and Type do not stand for tiles, so a scan then
    // would mean nothing.
    if (MaskCanbeSelectTime <= 0.0f && tilesBuilt_) {
      if (MaskCanbeSelect() == 1) {
        // One free tile can make no pair: settle every tile instead of counting.
        MoveSpeed = 3.0f;
        MoveTime = 1.25f;
        BusyTime = 0.5f;
      } else if (CheckAllEnPair() == 0) {
        // Cuts a showing hint short, since its pair is gone and the reshuffle follows in 1.5
        // seconds. BusyTime outlasts that by half a second, so taps stay ignored until the new
        // faces have been up for a moment.
        if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
        RepTime = 1.5f;
        BusyTime = 2.0f;
      }
    }
  }
  MoveRandom();
  // Counted before the switch, so a wait set by one step starts to run in the next frame.
  if (RunTime > 0.0f) RunTime -= dt;

  GameObject* root = MjMastObj.get();
  switch (RunStep) {
    case kClassicBuild:
    case kModernBuild: {
      const bool modern = RunStep == kModernBuild;
      Log::Info(modern ? "Start 2000" : "Start 1000");
      CreateCube(0);
      CreateMaskCube();
      InitPathVal();
      StartRunPath();
      if (modern) {
        ResetMastPosition();
        GetCenterOnChildred();
        ResetMastRotate();
      }
      if (root) root->SetActive(false);
      // Read again before the show step shrinks the stack, because this is the size the growth has
      // to end at.
      if (!modern && root) MjMastObjScale = root->transform().localScale();
      RunStep = modern ? kModernShowWait : kClassicShowWait;
      RunTime = modern ? 0.01f : 0.51f;
      break;
    }
    case kClassicShowWait:
    case kModernShowWait:
      if (RunTime <= 0.0f) {
        const bool classic = RunStep == kClassicShowWait;
        if (root) root->SetActive(true);
        // Shrunk in the frame it is shown, so the full-size stack does not flash up before it
        // grows.
        if (classic && root) root->transform().SetLocalScale(Vec3(0.001f));
        PlayRequests::PlayAudioIndex = PlayRequests::AudioIdStart;
        // The ordinary deal ends with a reshuffle of the laid tiles; a solvable one is final, and
        // a board put back as it stood is not reshuffled either.
        if (!dealtSolvable_ && !resumed_) RepTime = 0.01f;
        // The 0.01 countdown to the reshuffle runs out before this wait does, so the faces are
        // final when FirstScan looks for pairs.
        RunTime = classic ? 1.25f : 0.25f;
        RunStep = classic ? kClassicGrow : kModernScanWait;
      }
      break;
    case kClassicGrow:
      if (root && PlayRequests::ReducedMotion) {
        root->transform().SetLocalScale(MjMastObjScale);  // no growth: there at once
      } else if (root) {
        Vec3 s = root->transform().localScale();
        // Grows by 0.04 a frame and is clamped by x: towards a scale of 1 it goes 0.001, 0.041 and
        // so on to 0.961, and the 25th frame sets the full size.
        root->transform().SetLocalScale(s.x + 0.04f >= MjMastObjScale.x ? MjMastObjScale
                                                                        : s + Vec3(0.04f));
      }
      if (RunTime <= 0.0f) {
        // Ends the growth at the exact size even when slow frames left it short after 1.25
        // seconds.
        if (root) root->transform().SetLocalScale(MjMastObjScale);
        FirstScan();
      }
      break;
    case kModernScanWait:
      if (RunTime <= 0.0f) FirstScan();
      break;
    default:
      break;
  }
}

void MakeCube::LateUpdate() {
  hintAge_ += Time::deltaTime;
  UpdateHintMarkers();
  ShowFreeMarks();
  // Comes after ShowFreeMarks, which tints blocked tiles too and would otherwise paint over the
  // flash.
  ShowBlockedFlash();
  UpdateCursorMarker();
}

}  // namespace ct
