/*
 * Each frame scales the bar by the countdown's elapsed share, then hides or shows its images by
 * whether a modal panel is active.
 */
#include "game/startup/TimeBarScript.h"

#include <algorithm>

#include "engine/ui.h"
#include "game/startup/StartScript.h"

namespace ct {

void TimeBarScript::Update() {
  const float org = StartScript::StartTimeOrg;
  // With org 4 and StartTime 1 this gives 0.75; a zero org counts as full, avoiding division by
  // zero.
  const float done = org > 0.0f ? (org - StartScript::StartTime) / org : 1.0f;
  Vec3 s = transform().localScale();
  s.x = std::min(done, 1.0f);
  transform().SetLocalScale(s);
  bool covered = false;
  ModalPanel::ForEach([&](const ModalPanel& m) { covered = covered || m.isActiveAndEnabled(); });
  for (GameObject* o : {&gameObject(), trough.get()})
    if (o)
      if (auto* img = o->GetComponent<Image>()) img->SetEnabled(!covered);
}

}  // namespace ct
