// UI_Script: lays out a title image, a progress bar and four text lines by screen width once,
// and shows its four class-wide strings and the bar's length in every GUI pass. Nothing else
// writes those fields, so in the game its lines stay empty and the bar has no length.
#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace ct {

// The class-wide fields of UI_Script with their start values; UI_Script::ResetClassFields puts them
// back.
struct UI_ScriptClassWide {
  std::string UiTextLevelStr, UiTextTilesStr, UiTextTimeStr, UiTextBestStr;
  float ProgressBarVal = 0.0f;
};

class UI_Script : public Component {
 public:
  static UI_ScriptClassWide classWide;  // defined with its reset in UI_Script.cpp
  static void ResetClassFields() { classWide = UI_ScriptClassWide{}; }
  static inline std::string& UiTextLevelStr = classWide.UiTextLevelStr;
  static inline std::string& UiTextTilesStr = classWide.UiTextTilesStr;
  static inline std::string& UiTextTimeStr = classWide.UiTextTimeStr;
  static inline std::string& UiTextBestStr = classWide.UiTextBestStr;
  static inline float& ProgressBarVal = classWide.ProgressBarVal;

  ObjectHandle TitleImage, ProgressBarBack, ProgressBar;
  ComponentRef<Text> TextLevel, TextTiles, TextTime, TextBest;
  float ScaleRateX = 1.0f;
  // x and y of the four lines on a 1080-wide screen, y counted down from the top.
  std::array<float, 10> TextLocXY = {167, 60, 540, 60, 167, 125, 540, 125, 0, 0};

  void Start() override;
  void OnGUI() override;
};

}  // namespace ct
