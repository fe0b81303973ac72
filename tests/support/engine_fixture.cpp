#include "tests/support/engine_fixture.h"

#include <cstdlib>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"

namespace ct::test {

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
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDir() {
  if (const char* s = std::getenv("CT_SOURCE_DIR")) return s;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

}  // namespace ct::test
