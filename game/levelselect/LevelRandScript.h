// LevelRandScript, the controller of the "LevelRand" scene: the random-tile level-select page.
// It shows the 50 random-tile levels nine at a time in the previews of its slot objects, pages
// through them with world-space arrows, and starts "MainGame" on the level whose slot is touched
// (or on a random one). Touches (and mouse clicks) are hit-tested in world units through the
// page's orthographic main camera. Its class-wide records are in game/previews/PageRecordsRand.h,
// where the previews read them.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/math.h"
#include "game/previews/PageRecordsRand.h"

namespace ct {

class LevelRandScript : public Component, public LevelRandScriptShared {
 public:
  // States of RunStep.
  static constexpr int RunStepReadRecords = 1000;
  static constexpr int RunStepAwaitBuild = 1001;
  static constexpr int RunStepIdle = 1002;
  static constexpr int RunStepPageLeft = 4000;
  static constexpr int RunStepPageRight = 5000;
  static constexpr int RunStepHome = 9900;
  static constexpr int RunStepLeaving = 9999;
  // Hit-test results besides the slots' 1..9.
  static constexpr int kHitLeft = 10002;
  static constexpr int kHitRight = 10003;
  static constexpr int kHitHome = 10004;
  static constexpr int kHitRandom = 10005;

  int LCamPosMax = 9;
  std::array<Vec2, 9> LCamPos = {{{-2.0f, 2.0f},
                                  {0.0f, 2.0f},
                                  {2.0f, 2.0f},
                                  {-2.0f, -0.4f},
                                  {0.0f, -0.4f},
                                  {2.0f, -0.4f},
                                  {-2.0f, -2.7f},
                                  {0.0f, -2.7f},
                                  {2.0f, -2.7f}}};
  float LCamWidth2 = 0.85f, LCamHeight2 = 1.0f;
  std::array<ObjectHandle, 10> LCamManager{};
  float FrameWidth = 1.5f, FrameHeight = 0.75f;
  int SelPage = 0;
  int SelThemes = 0;
  float StepCount = 0.0f;
  ObjectHandle MenuNameObj, MenuLeftObj, MenuRightObj, MenuHomeObj, MenuRandomObj;

  // Where the bar objects stand.
  static constexpr Vec3 kTitleAt{0.0f, 4.1f, -2.7f};
  static constexpr Vec3 kLeftAt{-2.0f, -4.7f, -2.9f};
  static constexpr Vec3 kRightAt{2.0f, -4.7f, -2.9f};
  static constexpr Vec3 kHomeAt{0.5f, -4.7f, -2.9f};
  static constexpr Vec3 kRandomAt{-0.5f, -4.7f, -2.9f};

  void Awake() override;
  void Start() override;
  void Update() override;

  // Levels of the group shown. Only group 0 has a count; any other group is served as group 0.
  int LevelCount() const;
  void ReadRecord(int g);
  void CreatePage(int page);
  void ClearPage();
  // The hit-test result of world point (tx, ty): 1..9 a slot, kHit* a bar object, 0 nothing.
  int HitTest(float tx, float ty) const;
  // A touch at screen point p (pixels, bottom-left origin): converted by the main camera at
  // depth 0, hit-tested and acted on.
  void TouchOneProc(Vec2 p);
  void HandleHit(int result);

 private:
  void MakeBarObjects();
};

}  // namespace ct
