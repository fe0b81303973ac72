// What the Classic and the Modern level-select pages (LevelScript, LevelModernScript) share: the
// four slot cameras and their screen rectangles, the page state machine, the paging buttons, the
// random-level and home buttons, the back key and the tap on a preview. Each page gives its own
// record keys, level counts, lock-out times and class-wide fields.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/camera.h"
#include "engine/component.h"

namespace ct {

class LevelPage : public Component {
 public:
  // States of the page's class-wide RunStep.
  static constexpr int RunStepReadRecords = 1000;
  static constexpr int RunStepAwaitBuild = 1001;
  static constexpr int RunStepIdle = 1002;
  static constexpr int RunStepPageLeft = 4000;
  static constexpr int RunStepPageRight = 5000;

  int LCamPosMax = 4;
  std::array<ComponentRef<Camera>, 10> LCamManager{};
  std::array<float, 8> LCamPosX{}, LCamPosY{};
  float LCamPosWidth = 0.0f, LCamPosHeight = 0.0f;
  int SelPage = 0;
  int SelThemes = 0;
  float BusyTime = 0.0f;
  float CheckRayTime = 0.0f;
  float StepCount = 0.0f;

  void Update() override;
  void OnGUI() override;

  // ---- Buttons ----
  void OnButtonHome();
  void OnButtonReshuffle();  // a random level of the group
  void OnButtonLeft();
  void OnButtonRight();
  void OnButtonLeftFast();
  void OnButtonRightFast();

  // The slot whose rectangle holds screen point p (pixels, bottom-left origin), or -1.
  int SlotAt(Vec2 p) const;
  // Levels in the group shown.
  int LevelsInGroup() const;
  // The page's own objects: the slot cameras' scene objects.
  ObjectHandle SlotObject(int s) const;

 protected:
  // How the two pages differ.
  struct Rules {
    float tapCheckRayTime;     // after a tap on a preview; < 0: left as it is
    float randomBusyTime;      // after the random-level button
    float randomCheckRayTime;  // likewise; < 0: left as it is
    float homeBusyTime;
  };
  LevelPage(int& runStep, std::span<const int> maxLevel, Rules rules)
      : runStep_(runStep), maxLevel_(maxLevel), rules_(rules) {}

  // Start's common part: slots, "mainmenu0"/"mainmenu1", page count, camera rig.
  void StartPage();
  // Fills the records of group g (the page's keys and arrays).
  virtual void ReadRecord(int g) = 0;

  void CreatePage(int page);
  void ClearPage();

 private:
  int& runStep_;
  std::span<const int> maxLevel_;
  Rules rules_;
};

}  // namespace ct
