// A picture of the retained UI that, once started, stays at full colour for a while and then
// fades out: the menu's hint on the Innovate layer.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace ct {

class ImageFadeoutScript : public Component {
 public:
  static constexpr int kIdle = 0;
  static constexpr int kStartRequest = 1;
  static constexpr int kRunning = 2;

  void Start() override;
  void Update() override;

  int StartFlag = kIdle;   // set to kStartRequest to (re)start from full colour
  float DelayTime = 0.5f;  // seconds left at full colour
  float LifeTime = -1.0f;  // seconds left of the fade
  float Speed = 0.98f;     // alpha factor per frame of the fade
  Vec4 OrgClr{1.0f};       // the picture's full colour
  ComponentRef<Image> m_SpriteRenderer;
};

}  // namespace ct
