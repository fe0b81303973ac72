// `cubetiles bot`: plays levels through the real board and reports each as a JSON line.
#include <chrono>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/log.h"
#include "game/board/BoardBot.h"
#include "game/levels/LevelLookup.h"
#include "scenes/PlaySceneBot.h"
#include "scenes/scenes.h"

namespace ct::app {

namespace {
struct Family {
  const char* name;
  int modern, innovate;
};
constexpr Family kFamilies[] = {{"classic", 0, 0}, {"innovate", 0, 1}, {"modern", 1, 0}};
}  // namespace

void AddBotCommand(CLI::App& app, const CommonOptions& common) {
  CLI::App* bot = app.add_subcommand("bot", "Play levels through the real board, headless");
  struct Options {
    bool modern = false, innovate = false, all = false, playScene = false, levelPage = false;
    int group = 0, index = 0, style = 0;
    uint64_t seed = 1;
    std::string recordInput;
  };
  auto o = std::make_shared<Options>();
  bot->add_flag("--modern", o->modern, "a Modern level");
  bot->add_flag("--innovate", o->innovate, "an Innovate level");
  bot->add_flag("--all", o->all, "every level of every family");
  bot->add_option("--group", o->group, "level group")->check(CLI::Range(0, 4));
  bot->add_option("--index", o->index, "level index within the group")
      ->check(CLI::NonNegativeNumber);
  bot->add_option("--style", o->style, "tile theme 0..3")->check(CLI::Range(0, 3));
  bot->add_option("--seed", o->seed, "seed of the random source");
  bot->add_flag("--play-scene", o->playScene,
                "play in the real MainGame scene with pointer presses; the record is stored under "
                "--data-dir");
  bot->add_flag("--level-page", o->levelPage,
                "open the level's page, tap its preview, clear it in MainGame and leave back");
  auto launch = AddFromLaunchOptions(*bot);
  bot->add_option(
      "--record-input", o->recordInput,
      "with --play-scene: write the bot's pointer events as scripted input to this file");
  bot->callback([o, launch, &common] {
    // The board's own progress lines would bury the JSON; errors still count in the results.
    Log::SetEcho(false);
    if (o->modern && o->innovate) {
      std::cerr << "cubetiles bot: a level is Modern or Innovate, not both\n";
      throw CLI::RuntimeError(2);
    }
    if (common.sizeGiven && !o->playScene) {
      std::cerr << "cubetiles bot: --width and --height are the play scene's screen: give them "
                   "with --play-scene\n";
      throw CLI::RuntimeError(2);
    }
    if (launch->on) {
      if (o->all || o->playScene || o->levelPage) {
        std::cerr << "cubetiles bot: --from-launch plays one level from the launch, without "
                     "--all, --play-scene or --level-page\n";
        throw CLI::RuntimeError(2);
      }
      RunFromLaunchBot(*launch, {o->modern, o->innovate, o->group, o->index, o->style}, o->seed,
                       common);
      return;
    }
    if (o->levelPage) {
      RunLevelPageBot({o->modern, o->innovate, o->group, o->index, o->style}, o->seed, common);
      return;
    }
    if (o->playScene) {
      if (o->all) {
        std::cerr << "cubetiles bot: --play-scene plays one level, not --all\n";
        throw CLI::RuntimeError(2);
      }
      RegisterScenes(AssetsRoot());
      OpenSettings(common);
      std::string events;
      PlaySceneBotOptions options;
      options.width = common.width;
      options.height = common.height;
      if (!o->recordInput.empty()) options.recordInput = &events;
      PlaySceneBotResult r =
          PlayPlayScene({o->modern, o->innovate, o->group, o->index, o->style}, o->seed, options);
      if (!o->recordInput.empty()) {
        std::ofstream out(o->recordInput);
        // The command that replays it, with the level, the seed and the frames the bot ran.
        out << "# cubetiles bot --play-scene, seed " << o->seed << "; replay with\n# cubetiles"
            << (o->modern ? " --modern" : "") << (o->innovate ? " --innovate" : "") << " --group "
            << o->group << " --index " << o->index << " --style " << o->style << " --seed "
            << o->seed << " --frames " << r.board.frames << " --input " << o->recordInput << "\n"
            << events;
        if (!out) {
          std::cerr << "cubetiles bot: cannot write " << o->recordInput << "\n";
          throw CLI::RuntimeError(2);
        }
      }
      if (!r.error.empty()) {
        std::cerr << "cubetiles bot: " << r.error << "\n";
        throw CLI::RuntimeError(2);
      }
      std::cout << PlaySceneBotJson(r) << std::endl;
      std::cerr << "cubetiles bot: " << r.presses << " presses taken, " << r.refused << " refused, "
                << r.drags << " camera turns; final panel "
                << (r.finished ? "\"" + r.panelText + "\"" : "not shown") << "\n";
      if (!r.board.cleared || !r.finished) throw CLI::RuntimeError(1);
      return;
    }
    if (!o->all) {
      if (o->group >= LevelGroupCount(o->modern ? 1 : 0) ||
          o->index >= LevelCount(o->modern ? 1 : 0, o->group)) {
        std::cerr << "cubetiles bot: no such level\n";
        throw CLI::RuntimeError(2);
      }
      BotResult r = PlayBoardLevel(
          {o->modern ? 1 : 0, o->innovate ? 1 : 0, o->group, o->index, o->style}, o->seed);
      std::cout << BotResultJson(r) << std::endl;
      if (!r.cleared) throw CLI::RuntimeError(1);
      return;
    }
    const auto began = std::chrono::steady_clock::now();
    int levels = 0, cleared = 0;
    int64_t frames = 0;
    int reshuffles = 0, swaps = 0;
    for (const Family& f : kFamilies)
      for (int g = 0; g < LevelGroupCount(f.modern); ++g)
        for (int i = 0; i < LevelCount(f.modern, g); ++i) {
          // A seed per level, so any one line can be replayed on its own.
          BotResult r = PlayBoardLevel({f.modern, f.innovate, g, i, o->style},
                                       o->seed + static_cast<uint64_t>(levels));
          std::cout << BotResultJson(r) << "\n";
          ++levels;
          cleared += r.cleared;
          frames += r.frames;
          reshuffles += r.autoReshuffles;
          swaps += r.targetedSwaps;
        }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    nlohmann::ordered_json j{
        {"levels", levels},       {"cleared", cleared},
        {"frames", frames},       {"autoReshuffles", reshuffles},
        {"targetedSwaps", swaps}, {"wallSeconds", std::round(wall * 10.0) / 10.0}};
    std::cout << j.dump() << std::endl;
    if (cleared != levels) throw CLI::RuntimeError(1);
  });
}

}  // namespace ct::app
