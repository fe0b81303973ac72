#include "app/play.h"
#include "engine/engine.h"
#include "platform/shared/window.h"

namespace ct::app {

int Play(const PlayRun& p) {
  const int rc = RunWindow(WindowRunOf(p));
  Engine::Reset();
  return rc;
}

}  // namespace ct::app
