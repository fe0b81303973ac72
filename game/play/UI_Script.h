// UI_Script: lays out a title image, a progress bar and four text lines by screen width once,
// and shows its four class-wide strings and the bar's length in every GUI pass. Nothing else
// writes those fields, so in the game its lines stay empty and the bar has no length.
#pragma once

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace ct {

class UI_Script : public Component {
 public:
  static inline std::string UiTextLevelStr, UiTextTilesStr, UiTextTimeStr, UiTextBestStr;
  static inline float ProgressBarVal = 0.0f;

  ObjectHandle TitleImage, ProgressBarBack, ProgressBar;
  ComponentRef<Text> TextLevel, TextTiles, TextTime, TextBest;
  float ScaleRateX = 1.0f;
  // x and y of the four lines on a 1080-wide screen, y counted down from the top.
  std::array<float, 10> TextLocXY = {167, 60, 540, 60, 167, 125, 540, 125, 0, 0};

  void Start() override;
  void OnGUI() override;
};

}  // namespace ct
