#include "app/play.h"

#include <csignal>

#include "engine/engine.h"
#include "platform/shared/window.h"

namespace ct::app {

int Play(const PlayRun& p) {
  // A SIGTERM ends the game as closing its window does: the level in play is kept.
  std::signal(SIGTERM, [](int) { Application::QuitFromSignal(); });
  const int rc = RunWindow(WindowRunOf(p));
  Application::End();
  Engine::Reset();
  return rc;
}

void Ended(int) {}

}  // namespace ct::app
