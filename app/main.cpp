// cubetiles: one program for players, tests and benchmarks. Without a subcommand it plays the
// game in a window (or headless with --headless); `level`, `settings`, `bot` and `bench` inspect,
// play and measure; see README.md.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <random>

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/house_options.h"
#include "app/paths.h"
#include "app/play.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"
#include "game/startup/StartScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"

namespace {

int Run(int argc, char** argv) {
  using namespace ct;
  CLI::App app{"cubetiles: a 3D tile-matching puzzle game"};
  app.fallthrough();
  app.set_version_flag("--version", std::string("cubetiles ") + CT_VERSION,
                       "print the program's version and exit");
  app::CommonOptions common;
  uint64_t seed = 0;
  bool seeded = false;
  bool headless = false, fullscreen = false;
  int frames = 0;
  std::string scene, inputFile, screenshot, dumpUi;
  app.add_option_function<std::string>(
      "--data-dir",
      [&common](const std::string& dir) {
        // An empty name would quietly mean the default store: the player's own records.
        if (dir.empty()) {
          std::cerr << "cubetiles: --data-dir \"\" names no folder; give a folder, or leave the "
                       "option out for the default one\n";
          throw CLI::RuntimeError(2);
        }
        common.dataDir = dir;
      },
      "folder of the settings store (default: ~/.local/share/cubetiles)");
  app.add_option_function<uint64_t>(
         "--seed",
         [&](uint64_t s) {
           seed = s;
           seeded = true;
         },
         "seed of the random source")
      ->check(app::SeedNumber());
  app.add_flag("--headless", headless, "run without a window");
  // Taken before anything logs: the diagnostic lines (the ads' and consent's progress, the board's
  // start) are for developers, and a player sees only what they can act on.
  app.add_flag_callback(
      "--verbose", [] { Log::SetVerbose(true); },
      "also print the diagnostic lines (ads, consent, level start) on stderr");
  app.add_option("--frames", frames, "number of frames to run, then stop")
      ->check(app::WholeNumber(0, INT_MAX));
  app.add_option("--input", inputFile, "scripted input file (see README.md)");
  app.add_option("--scene", scene, "scene to open first");
  auto sized = [&common](auto&&...) { common.sizeGiven = true; };
  app.add_option("--width", common.width, "window width in pixels")
      ->check(app::ScreenSize())
      ->each(sized);
  app.add_option("--height", common.height, "window height in pixels")
      ->check(app::ScreenSize())
      ->each(sized);
  app.add_flag("--fullscreen", fullscreen, "fill the primary monitor");
  float sceneScale = 0.0f;
  app.add_option("--scene-scale", sceneScale,
                 "draw the world at this fraction (0.25 to 1) of the window's width and height, "
                 "stretched over it, the texts at full size (default: all of it; on the web, "
                 "fewer pixels on dense screens)")
      ->check(CLI::Range(0.25f, 1.0f));
  app.add_option("--screenshot", screenshot,
                 "write the last frame as PNG (needs a window and --frames)");
  app.add_option("--dump-ui", dumpUi,
                 "after the last frame, write the visible UI as JSON to FILE (needs --frames)");
  PlaySelection level;
  bool levelGiven = false;
  auto pick = [&levelGiven](auto&&...) { levelGiven = true; };
  app.add_flag("--modern", level.modern, "with --scene MainGame: a Modern level")->each(pick);
  app.add_flag("--innovate", level.innovate, "with --scene MainGame: an Innovate level")
      ->each(pick);
  // The scenes check the ranges of a level and a page; these only make sure of a number.
  const CLI::Validator anyInt = app::WholeNumber(INT_MIN, INT_MAX);
  app.add_option("--group", level.group, "with --scene MainGame: level group")
      ->check(anyInt)
      ->each(pick);
  app.add_option("--index", level.index,
                 "with --scene MainGame: level index within the group (from 0)")
      ->check(anyInt)
      ->each(pick);
  app.add_option("--style", level.style,
                 "with --scene MainGame: tile theme 0 mahjong, 1 fruit, 2 aquarium, 3 plant")
      ->check(anyInt)
      ->each(pick);
  bool challenge = false, randomTile = false;
  app.add_flag("--challenge", challenge,
               "with --scene MainGame: a challenge-map level (--index 0..99)")
      ->each(pick);
  app.add_flag("--random-tile", randomTile,
               "with --scene MainGame: a random-tile level (--index 0..49)")
      ->each(pick);
  int page = 0;
  bool pageGiven = false;
  app.add_option("--page", page,
                 "with --scene Level, LevelModern, LevelRand or LevelChallenge: the page to open "
                 "(from 0)")
      ->check(anyInt)
      ->each([&pageGiven](auto&&...) { pageGiven = true; });

  // Before the bot's command runs (the parent's options are taken first), and instead of the
  // locale.
  app.add_option_function<std::string>(
      "--lang",
      [](const std::string& lang) {
        // Refused like any other bad command line, with status 2.
        struct LanguageError : CLI::ParseError {
          explicit LanguageError(std::string what)
              : CLI::ParseError("LanguageError", std::move(what), 2) {}
        };
        if (lang != "en" && lang != "zh")
          throw LanguageError("--lang takes en or zh, not \"" + lang + "\"");
        Device::language = lang == "zh" ? "ChineseSimplified" : "English";
        Device::languageGiven = true;
      },
      "language of the game, en or zh (default: from the locale)");
  // The house ads and consent: scripted failures and the region, for one run.
  HouseConfigOverrides house;
  app::AddHouseOptions(app, &house);
  std::string showAd;
  app::AddShowAdOption(app, &showAd);

  app::AddLevelCommands(app);
  app::AddSettingsCommands(app, common);
  app::AddSavedCommand(app, common);
  app::AddBotCommand(app, common);
  app::AddAssetsCommand(app);
  app::AddBenchCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version print and end with 0, and a command that failed has said why with its
    // own status. Anything else is a command line the program cannot take: one line that says
    // why and status 2, whatever CLI11's own code for the kind of mistake.
    if (e.get_exit_code() == 0 || e.get_name() == "RuntimeError") return app.exit(e);
    std::string why = e.what();
    std::replace(why.begin(), why.end(), '\n', ' ');
    std::cerr << "cubetiles: " << why << "\n";
    return 2;
  }
  if (!app.get_subcommands().empty()) return 0;
  if (!screenshot.empty() && (headless || frames == 0)) {
    std::cerr << "cubetiles: --screenshot needs a window and --frames N (the headless runner draws "
                 "nothing)\n";
    return 2;
  }
  if (!dumpUi.empty() && frames == 0) {
    std::cerr << "cubetiles: --dump-ui needs --frames N (the UI is written after the last frame)\n";
    return 2;
  }
  if (std::string why; !dumpUi.empty() && !app::CanWriteFile(dumpUi, &why)) {
    std::cerr << "cubetiles: cannot write the UI dump " << dumpUi << ": " << why << "\n";
    return 2;
  }
  // Said before the window opens and the frames run, not after.
  if (std::string why; !screenshot.empty() && !app::CanWriteFile(screenshot, &why)) {
    std::cerr << "cubetiles: cannot write the screenshot " << screenshot << ": " << why << "\n";
    return 2;
  }

  Random::InitState(seeded ? seed : static_cast<uint64_t>(std::random_device{}()));
  Device::DetectLanguage();
  RegisterScenes(app::AssetsRoot());

  InputScript script;
  if (!inputFile.empty()) {
    std::string error;
    if (!script.Load(inputFile, &error)) {
      std::cerr << "cubetiles: " << error << "\n";
      return 2;
    }
    if (const auto& s = script.screen()) {
      // Recorded positions only meet the same things on the screen they were recorded on.
      if (!common.sizeGiven && !fullscreen) {
        common.width = s->width;
        common.height = s->height;
      } else if (fullscreen || s->width != common.width || s->height != common.height) {
        std::cerr << "cubetiles: " << inputFile << " was recorded on a " << s->width << " x "
                  << s->height << " screen; on another its pointer positions meet other things\n";
      }
    }
  }
  if (scene.empty()) scene = levelGiven ? "MainGame" : kFirstScene;
  const bool levelPage = scene == "Level" || scene == "LevelModern";
  if (levelPage) {
    // A page of a group: --group, --page, --style, and --innovate on the Classic page.
    std::string error;
    if (level.index != 0) error = "--index chooses a level of --scene MainGame, not a page";
    const bool modern = scene == "LevelModern";
    if (error.empty() && level.modern && !modern)
      error = "Modern levels are on --scene LevelModern";
    if (error.empty())
      SelectLevelPage({modern, level.innovate, level.group, page, level.style}, &error);
    if (!error.empty()) {
      std::cerr << "cubetiles: " << error << "\n";
      return 2;
    }
  } else if (scene == "LevelRand" || scene == "LevelChallenge") {
    // The page the random-tile page or the challenge map opens at, as if the player had left it
    // there.
    const bool rand = scene == "LevelRand";
    const int pages = rand ? (kRandomTileLevelCount + 8) / 9 : (kChallengeLevelCount + 19) / 20;
    if (page < 0 || page >= pages) {
      std::cerr << "cubetiles: --scene " << scene << " has pages 0 to " << pages - 1 << "\n";
      return 2;
    }
    (rand ? MenuScript::SelPageC : MenuScript::SelPageB) = page;
  } else if (pageGiven) {
    std::cerr << "cubetiles: --page opens a page of --scene Level, LevelModern, LevelRand or "
                 "LevelChallenge\n";
    return 2;
  }
  if (levelGiven && scene != "MainGame" && !levelPage) {
    std::cerr << "cubetiles: --group, --index, --style, --modern and --innovate choose a level of "
                 "--scene MainGame\n";
    return 2;
  }
  if (scene == "MainGame") {
    std::string error;
    if (challenge && randomTile) {
      std::cerr << "cubetiles: a level is of the challenge map or the random-tile page, not both\n";
      return 2;
    }
    if (challenge || randomTile)
      level.family = challenge ? MenuScript::kFamilyChallenge : MenuScript::kFamilyRandomTile;
    if (!SelectPlayLevel(level, &error)) {
      std::cerr << "cubetiles: " << error << "\n";
      return 2;
    }
  }
  if (!SceneManager::Exists(scene)) {
    std::cerr << "cubetiles: no scene named \"" << scene << "\"\n";
    return 2;
  }
  // By value: on the web main returns before the first frame runs it.
  auto firstScene = [common, scene, showAd] {
    app::OpenSettings(common);
    // A scene opened directly, without the start-up, speaks the device's language all the same.
    if (scene != kFirstScene) StartScript::ReadDeviceLanguage();
    SceneManager::LoadScene(scene);
    SceneManager::ApplyPendingLoad();
    app::ShowAdForALook(showAd);
  };

  app::PlayRun run;
  run.width = common.width;
  run.height = common.height;
  // A script names its screen (taken as given above); without a size the window fits the screen.
  run.sizeGiven = common.sizeGiven || (!inputFile.empty() && script.screen().has_value());
  run.fullscreen = fullscreen;
  run.headless = headless;
  run.frames = frames;
  run.input = inputFile.empty() ? nullptr : &script;
  run.screenshot = screenshot;
  run.dumpUi = dumpUi;
  run.sceneScale = sceneScale;
  run.dataDir = common.dataDir.empty() ? DefaultDataDir().string() : common.dataDir;
  run.firstScene = firstScene;
  return app::Play(run);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  ct::app::Ended(status);
  return status;
}
