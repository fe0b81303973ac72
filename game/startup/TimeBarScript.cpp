/*
 * Each update scales the bar by the countdown share already run: 3.5 of 7 seconds left gives 0.5.
 */
#include "game/startup/TimeBarScript.h"

#include <algorithm>

#include "game/startup/StartScript.h"

namespace ct {

void TimeBarScript::Update() {
  const float org = StartScript::StartTimeOrg;
  const float done = org > 0.0f ? (org - StartScript::StartTime) / org : 1.0f;
  Vec3 s = transform().localScale();
  s.x = std::min(done, 1.0f);
  transform().SetLocalScale(s);
}

}  // namespace ct
