/*
 * Runs two timers in turn: the delay arms the shrink, and the shrink destroys the object when it
 * runs out.
 */
#include "game/board/MinifyDestroyObj.h"

#include "engine/time.h"
#include "engine/world.h"

namespace ct {

void MinifyDestroyObj::Update() {
  const float dt = Time::deltaTime;
  if (ObjDelayTime > 0.0f) {
    ObjDelayTime -= dt;
    if (ObjDelayTime <= 0.0f) ObjMinifyTime = 0.5f;
    return;
  }
  if (ObjMinifyTime <= 0.0f) return;
  ObjMinifyTime -= dt;
  Vec3 s = transform().localScale() - ScaleStep;
  // One axis reaching zero collapses all three, so none turns negative.
  transform().SetLocalScale(s.x <= 0.0f || s.y <= 0.0f || s.z <= 0.0f ? Vec3(0.0f) : s);
  if (ObjMinifyTime <= 0.0f) World::Get().Destroy(handle());
}

}  // namespace ct
