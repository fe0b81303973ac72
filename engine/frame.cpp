/*
 * Replays one frame of a script; focus starts at -1, so only a scripted change reaches
 * Application.
 */
#include "engine/frame.h"

#include "engine/input_script.h"

namespace ct {

void FeedScript(const InputScript* script, int frame, ScriptScreen* resize) {
  if (!script) return;
  int focus = -1;
  script->Apply(frame, &focus, resize);
  if (focus >= 0) Application::SetFocus(focus == 1);
}

}  // namespace ct
