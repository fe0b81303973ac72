/*
 * Runs a countdown in which a start request restores the colour saved by Start, then sets 5
 * seconds of hold and 0.5 seconds of fade.
 */
#include "game/menu/ImageFadeoutScript.h"

#include "engine/time.h"

namespace ct {

void ImageFadeoutScript::Start() {
  m_SpriteRenderer = ComponentRef<Image>(handle());
  if (Image* img = m_SpriteRenderer.get()) OrgClr = img->color;
}

void ImageFadeoutScript::Update() {
  const float dt = Time::deltaTime;
  Image* img = m_SpriteRenderer.get();
  if (StartFlag == kIdle) return;
  if (StartFlag == kStartRequest) {
    if (img) img->color = OrgClr;
    DelayTime = 5.0f;
    StartFlag = kRunning;
    Speed = 0.98f;
    LifeTime = 0.5f;
    DelayTime -= dt;
    return;
  }
  if (DelayTime > 0.0f) {
    DelayTime -= dt;
  } else if (LifeTime > 0.0f) {
    LifeTime -= dt;
    if (LifeTime <= 0.0f) {
      // The per-frame factor never reaches zero by itself.
      if (img) img->color.a = 0.0f;
      StartFlag = kIdle;
    }
    // At 60 frames a second, half a second of 0.98 steps leaves about 0.55 of the alpha, which the
    // last step cuts to 0.
    if (img) img->color.a *= Speed;
  }
}

}  // namespace ct
