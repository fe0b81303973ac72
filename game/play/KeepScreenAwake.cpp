#include "game/play/KeepScreenAwake.h"

#include "engine/engine.h"
#include "engine/time.h"
#include "game/play/PlayScript.h"

namespace ct {

void KeepScreenAwake::Update() {
  const PlayScript* play = gameObject().GetComponent<PlayScript>();
  // From the tiles' arrival to the clear: the final panel waits as long as a player likes.
  const bool running = play && play->RunStep < PlayScript::RunStepStoreRecord && !play->Paused;
  wanted_ = running && Application::isFocused() && Time::timeScale > 0.0f;
  Screen::sleepTimeout = wanted_ ? SleepTimeout::NeverSleep : SleepTimeout::SystemSetting;
}

void KeepScreenAwake::OnDestroy() {
  wanted_ = false;
  Screen::sleepTimeout = SleepTimeout::SystemSetting;
}

}  // namespace ct
