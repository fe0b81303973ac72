/*
 * Brings the engine's process-wide state to a known start before each test and clears it
 * afterwards, and supplies a button press, a scratch folder and the source root. SetUp resets
 * first and then applies its own log, random, settings and screen values, so a derived fixture
 * calls it before adding anything. PressButton goes through hit testing and pointer input over two
 * frames instead of calling the button directly.
 */
#include "tests/support/engine_fixture.h"

#include <cstdlib>
#include <random>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace ct::test {

void PressButton(const char* path) {
  GameObject* o = World::Get().Find(path).get();
  ASSERT_NE(o, nullptr) << path;
  ASSERT_TRUE(o->activeInHierarchy()) << path;
  const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
  const Vec2 p(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
  ASSERT_EQ(EventSystem::Raycast(p), o->handle()) << path << " is covered";
  StepFrame(1.0f / 60.0f, [&] {
    Input::PointerMove(p);
    Input::PointerButton(0, true);
  });
  StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
}

void EngineTest::SetUp() {
  Engine::Reset();
  Log::SetEcho(false);
  Log::Clear();
  Random::InitState(12345);
  Settings::Store().OpenInMemory();
  Screen::width = 540;
  Screen::height = 960;
}

void EngineTest::TearDown() {
  Engine::Reset();
  // A backend's facts, which Reset leaves.
  Application::SetCanQuit(true);
  Settings::Store().SetWritesPending(nullptr);
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("cubetiles-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal through `ec` instead of throwing a filesystem
  // error out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() {
  if (const char* s = std::getenv("CT_SOURCE_DIR")) return s;
  // Without the variable, three steps up from this file's compiled-in path: support, tests, then
  // the root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

}  // namespace ct::test
