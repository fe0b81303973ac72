// cubetiles: one program for players, tests and benchmarks. Without a subcommand it plays the
// game; `level` and `settings` inspect data; see README.md.
#include <cstdint>
#include <iostream>
#include <random>

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
  using namespace ct;
  CLI::App app{"cubetiles: a 3D tile-matching puzzle game"};
  app.fallthrough();
  app::CommonOptions common;
  uint64_t seed = 0;
  bool seeded = false;
  bool headless = false;
  int frames = 0;
  int width = 540, height = 960;
  std::string scene, inputFile;
  app.add_option("--data-dir", common.dataDir, "folder of the settings store (default: ~/.local/share/cubetiles)");
  app.add_option_function<uint64_t>("--seed", [&](uint64_t s) { seed = s; seeded = true; }, "seed of the random source");
  app.add_flag("--headless", headless, "run without a window");
  app.add_option("--frames", frames, "number of frames to run, then stop (headless)")->check(CLI::NonNegativeNumber);
  app.add_option("--input", inputFile, "scripted input file (see README.md)");
  app.add_option("--scene", scene, "scene to open first");
  app.add_option("--width", width, "window width in pixels")->check(CLI::PositiveNumber);
  app.add_option("--height", height, "window height in pixels")->check(CLI::PositiveNumber);

  app::AddLevelCommands(app);
  app::AddSettingsCommands(app, common);
  app::AddBotCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!app.get_subcommands().empty()) return 0;

  Random::InitState(seeded ? seed : static_cast<uint64_t>(std::random_device{}()));
  Device::DetectLanguage();
  app::OpenSettings(common);

  if (!headless) {
    std::cerr << "cubetiles: this build has no window yet; run with --headless --frames N, or see\n"
                 "  cubetiles level parse --classic '##-##/z'\n"
                 "  cubetiles settings list\n";
    return 0;
  }

  InputScript script;
  if (!inputFile.empty()) {
    std::string error;
    if (!script.Load(inputFile, &error)) {
      std::cerr << "cubetiles: " << error << "\n";
      return 2;
    }
  }
  if (!scene.empty()) {
    if (!SceneManager::Exists(scene)) {
      std::cerr << "cubetiles: no scene named \"" << scene << "\"\n";
      return 2;
    }
    SceneManager::LoadScene(scene);
    SceneManager::ApplyPendingLoad();
  }
  HeadlessRun run;
  run.frames = frames;
  run.input = &script;
  run.width = width;
  run.height = height;
  RunHeadless(run);
  Engine::Reset();
  return 0;
}
