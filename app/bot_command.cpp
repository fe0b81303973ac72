// `cubetiles bot`: plays levels through the real board and reports each as a JSON line.
#include <chrono>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "bots/PlaySceneBot.h"
#include "engine/log.h"
#include "game/bots/BoardBot.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"
#include "scenes/scenes.h"

namespace ct::app {

// Registers the `bot` subcommand and, once the command line is parsed, plays what it asked for.
// The callback refuses flags that do not go together, then hands over to one runner: from launch,
// through a level's page, in the play scene, or straight on the board for one level or every
// level. Each branch returns, so their order decides which one runs. Results from the play scene
// and the board go to stdout as JSON, while complaints and notes go to stderr. Exit code 2 means a
// refused request or a run that could not be carried out, 1 a level not cleared or a check that
// failed.
void AddBotCommand(CLI::App& app, const CommonOptions& common) {
  CLI::App* bot = app.add_subcommand("bot", "Play levels through the real board, headless");
  struct Options {
    bool modern = false, innovate = false, all = false, playScene = false, levelPage = false;
    bool challenge = false, randomTile = false, solvable = false, resume = false, undoCheck = false;
    bool keysOnly = false, hintCheck = false;
    int quitAfterMatches = 0;
    int group = 0, index = 0, style = 0;
    uint64_t seed = 1;
    std::string recordInput;
  };
  // CLI11 keeps references to these fields and fills them during parsing, after this function has
  // returned. The callback's copy of the pointer keeps them alive until then, so a local Options
  // would leave the references dangling.
  auto o = std::make_shared<Options>();
  bot->add_flag("--modern", o->modern, "a Modern level");
  bot->add_flag("--innovate", o->innovate, "an Innovate level");
  bot->add_flag("--challenge", o->challenge, "a challenge-map level (--index 0..99)");
  bot->add_flag("--random-tile", o->randomTile, "a random-tile level (--index 0..49)");
  bot->add_flag("--all", o->all, "every level of every family");
  bot->add_flag("--solvable", o->solvable,
                "deal each level with a known clearing order (the SolvableDeals setting) and clear "
                "it by that order; a pair that is not free or not taken fails the level");
  // These checks stop only what is wrong for every family. How many groups and levels exist
  // depends on the other flags, which may come later on the command line, so the callback tests
  // the upper bounds.
  bot->add_option("--group", o->group, "level group")->check(WholeNumber(0, 4));
  bot->add_option("--index", o->index, "level index within the group")
      ->check(WholeNumber(0, INT_MAX));
  bot->add_option("--style", o->style, "tile theme 0..3")->check(WholeNumber(0, 3));
  bot->add_option("--seed", o->seed, "seed of the random source")->check(SeedNumber());
  bot->add_flag("--play-scene", o->playScene,
                "play in the real MainGame scene with pointer presses; the record is stored under "
                "--data-dir");
  bot->add_flag("--level-page", o->levelPage,
                "open the level's page, tap its preview, clear it in MainGame and leave back");
  // The smallest accepted value is 1, so the default 0 can stand for "not given" in the callback.
  bot->add_option("--quit-after-matches", o->quitAfterMatches,
                  "with --play-scene: play this many matches, then close the game as a player "
                  "closes its window (the level is kept); the JSON gives boardHash")
      ->check(WholeNumber(1, INT_MAX));
  bot->add_flag("--resume", o->resume,
                "with --play-scene: continue the kept level and clear it (JSON resumedTiles)");
  bot->add_flag("--undo-check", o->undoCheck,
                "with --play-scene: after every match undo (Z), check the board is the one before "
                "it, redo (Y) and check again (JSON undoChecked)");
  bot->add_flag("--hint-check", o->hintCheck,
                "with --play-scene: before matches press H while hints are left and, once the "
                "camera settles, check that both hinted tiles show it a face (JSON hintsShown, "
                "hintsVisible); a hint that spends other than one fails the run");
  auto launch = AddFromLaunchOptions(*bot);
  bot->add_flag("--keys-only", o->keysOnly,
                "with --play-scene, --level-page or --from-launch: every press a key event (the "
                "focus ring, the tile cursor); --record-input then writes key lines only");
  bot->add_option(
      "--record-input", o->recordInput,
      "with --play-scene: write the bot's pointer (or, with --keys-only, key) events as scripted "
      "input to this file");
  // `common` is captured by reference, so the caller's object must outlive the parse that runs
  // this callback. `o` and `launch` are shared pointers and are copied.
  bot->callback([o, launch, &common] {
    // The board's own progress lines would bury the JSON; errors still count in the results.
    Log::SetEcho(false);
    if (o->modern && o->innovate) {
      std::cerr << "cubetiles bot: a level is Modern or Innovate, not both\n";
      throw CLI::RuntimeError(2);
    }
    // The page families: which one, and its level checked against the family's count.
    const int pageFamily = o->challenge    ? MenuScript::kFamilyChallenge
                           : o->randomTile ? MenuScript::kFamilyRandomTile
                                           : MenuScript::kFamilyMenu;
    if (pageFamily != MenuScript::kFamilyMenu) {
      // The choice above settles on challenge when both family flags are given, so the pair has to
      // be caught here or --random-tile would be dropped silently.
      if ((o->challenge && o->randomTile) || o->modern || o->innovate) {
        std::cerr << "cubetiles bot: --challenge and --random-tile are families of their own: give "
                     "one, without --modern or --innovate\n";
        throw CLI::RuntimeError(2);
      }
      // --play-scene is absent from this list because the selection below carries the family into
      // the scene. --record-input is refused: the replay command written with the events has no
      // flag for a family.
      if (o->all || launch->on || o->levelPage || !o->recordInput.empty()) {
        std::cerr << "cubetiles bot: --challenge and --random-tile play one level, without --all, "
                     "--from-launch, --level-page or --record-input\n";
        throw CLI::RuntimeError(2);
      }
      const int count = o->challenge ? kChallengeLevelCount : kRandomTileLevelCount;
      // Indices start at 0, so the count itself is already out of range: with 50 levels, 49 passes
      // and 50 is refused.
      if (o->index >= count) {
        std::cerr << "cubetiles bot: " << (o->challenge ? "challenge" : "random-tile")
                  << " levels are --index 0 to " << count - 1 << ", not " << o->index << "\n";
        throw CLI::RuntimeError(2);
      }
    }
    const PlaySelection selection{o->modern, o->innovate, o->group, o->index, o->style, pageFamily};
    // sizeGiven tells a size the user typed from the default one, so a plain board run is not
    // refused for a size nobody asked for.
    if (common.sizeGiven && !o->playScene) {
      std::cerr << "cubetiles bot: --width and --height are the play scene's screen: give them "
                   "with --play-scene\n";
      throw CLI::RuntimeError(2);
    }
    if (o->solvable && (launch->on || o->levelPage || o->playScene)) {
      std::cerr << "cubetiles bot: --solvable is the board bot's; the play scene deals as the "
                   "SolvableDeals setting says (cubetiles settings set SolvableDeals 1 --int)\n";
      throw CLI::RuntimeError(2);
    }
    if ((o->quitAfterMatches > 0 || o->resume || o->undoCheck || o->hintCheck) && !o->playScene) {
      std::cerr << "cubetiles bot: --quit-after-matches, --resume, --undo-check and --hint-check "
                   "play the scene: give them with --play-scene\n";
      throw CLI::RuntimeError(2);
    }
    // Only the PlayBoardLevel calls receive these options, which is why --solvable is refused
    // above for the runs that go through scenes.
    const BotOptions options{o->solvable};
    // One line of stderr per level the solvable dealer could not deal, and why the order failed.
    auto report = [](const BotResult& r) {
      // Group 1, index 4, deal 2 reads "<family> 1-4 deal 2"; a negative deal leaves the last part
      // out. A result may print both lines below. A fallback by itself does not fail the run, as
      // the exit code follows `cleared`.
      const std::string where = r.family + " " + std::to_string(r.group) + "-" +
                                std::to_string(r.index) +
                                (r.deal >= 0 ? " deal " + std::to_string(r.deal) : "");
      if (r.dealt == "fallback")
        std::cerr << "cubetiles bot: " << where << ": no solvable deal; dealt as usual\n";
      if (!r.error.empty()) std::cerr << "cubetiles bot: " << where << ": " << r.error << "\n";
    };
    if (o->keysOnly && !o->playScene && !o->levelPage && !launch->on) {
      std::cerr << "cubetiles bot: --keys-only plays a scene by keys: give it with --play-scene, "
                   "--level-page or --from-launch\n";
      throw CLI::RuntimeError(2);
    }
    launch->keysOnly = o->keysOnly;
    if (launch->on) {
      if (o->all || o->playScene || o->levelPage) {
        std::cerr << "cubetiles bot: --from-launch plays one level from the launch, without "
                     "--all, --play-scene or --level-page\n";
        throw CLI::RuntimeError(2);
      }
      RunFromLaunchBot(*launch, selection, o->seed, common);
      return;
    }
    if (o->levelPage) {
      RunLevelPageBot(selection, o->seed, common, o->keysOnly);
      return;
    }
    if (o->playScene) {
      if (o->all) {
        std::cerr << "cubetiles bot: --play-scene plays one level, not --all\n";
        throw CLI::RuntimeError(2);
      }
      RegisterScenes(AssetsRoot());
      // The store must be open before the scene plays: the record is stored there, and --resume
      // needs the level an earlier run kept.
      OpenSettingsOrFail(common, "cubetiles bot");
      std::string events;
      // This hides the board's `options` from above until the end of the branch.
      PlaySceneBotOptions options;
      options.width = common.width;
      options.height = common.height;
      options.quitAfterMatches = o->quitAfterMatches;
      options.resume = o->resume;
      options.undoCheck = o->undoCheck;
      options.keysOnly = o->keysOnly;
      options.hintCheck = o->hintCheck;
      // The bot fills `events` through this pointer while it plays, so the string has to outlive
      // the call below.
      if (!o->recordInput.empty()) options.recordInput = &events;
      PlaySceneBotResult r = PlayPlayScene(selection, o->seed, options);
      // Written before the result is judged, so a run that fails still leaves its events for
      // replay.
      if (!o->recordInput.empty()) {
        std::ofstream out(o->recordInput);
        // The command that replays it, with the level, the seed and the frames the bot ran.
        out << "# cubetiles bot --play-scene, seed " << o->seed << "; replay with\n# cubetiles"
            << (o->modern ? " --modern" : "") << (o->innovate ? " --innovate" : "") << " --group "
            << o->group << " --index " << o->index << " --style " << o->style << " --seed "
            << o->seed << " --frames " << r.board.frames << " --input " << o->recordInput << "\n"
            << events;
        // A stream that failed to open ignores everything sent to it, so this one test after the
        // output also covers the opening.
        if (!out) {
          std::cerr << "cubetiles bot: cannot write " << o->recordInput << "\n";
          throw CLI::RuntimeError(2);
        }
      }
      // An error here ends the command without JSON. The undo and hint failures further down come
      // after the JSON is printed, so their counts can still be read.
      if (!r.error.empty()) {
        std::cerr << "cubetiles bot: " << r.error << "\n";
        throw CLI::RuntimeError(2);
      }
      std::cout << PlaySceneBotJson(r) << std::endl;
      std::cerr << "cubetiles bot: " << r.presses << " presses taken, " << r.refused << " refused, "
                << r.drags << " camera turns, " << r.keys << " key presses; final panel "
                << (r.finished ? "\"" + r.panelText + "\"" : "not shown") << "\n";
      if (!r.undoError.empty()) {
        std::cerr << "cubetiles bot: " << r.undoError << "\n";
        throw CLI::RuntimeError(1);
      }
      if (!r.hintError.empty()) {
        std::cerr << "cubetiles bot: " << r.hintError << "\n";
        throw CLI::RuntimeError(1);
      }
      // A run told to quit need not clear the board, so it succeeds here. This has to stay after
      // the undo and hint checks, which fail such a run too, and before the test for a cleared
      // board.
      if (r.quit) return;
      if (!r.board.cleared || !r.finished) throw CLI::RuntimeError(1);
      return;
    }
    if (pageFamily != MenuScript::kFamilyMenu) {
      // The zeros are modern, innovate and group: a page family is addressed by index alone, so
      // --group has no effect here.
      BotResult r = PlayBoardLevel({0, 0, 0, o->index, o->style, pageFamily}, o->seed, options);
      std::cout << BotResultJson(r) << std::endl;
      report(r);
      if (!r.cleared) throw CLI::RuntimeError(1);
      return;
    }
    if (!o->all) {
      // Innovate levels are bounded by the same counts as Classic ones, since only `modern` is
      // passed. The group is tested first, so LevelCount is asked only about a group that exists.
      if (o->group >= LevelGroupCount(o->modern ? 1 : 0) ||
          o->index >= LevelCount(o->modern ? 1 : 0, o->group)) {
        std::cerr << "cubetiles bot: no such level\n";
        throw CLI::RuntimeError(2);
      }
      BotResult r = PlayBoardLevel(
          {o->modern ? 1 : 0, o->innovate ? 1 : 0, o->group, o->index, o->style}, o->seed, options);
      std::cout << BotResultJson(r) << std::endl;
      report(r);
      if (!r.cleared) throw CLI::RuntimeError(1);
      return;
    }
    const auto began = std::chrono::steady_clock::now();
    int levels = 0, cleared = 0;
    int64_t frames = 0;
    int reshuffles = 0, swaps = 0, fallbacks = 0;
    // A seed per line, so any one line can be replayed on its own.
    for (const BotLine& line : BotAllLines(o->style)) {
      // `levels` is also the line's number, so it may be raised only after this call. With --seed
      // 10 the third line plays from seed 12.
      BotResult r = PlayBoardLevel(line.level, o->seed + static_cast<uint64_t>(levels), options);
      // Set before the printing, so that both the JSON and the report can name the deal.
      r.deal = line.deal;
      std::cout << BotResultJson(r) << "\n";
      report(r);
      ++levels;
      cleared += r.cleared;
      frames += r.frames;
      reshuffles += r.autoReshuffles;
      swaps += r.targetedSwaps;
      fallbacks += r.dealt == "fallback";
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    nlohmann::ordered_json j{{"levels", levels},
                             {"cleared", cleared},
                             {"frames", frames},
                             {"autoReshuffles", reshuffles},
                             {"targetedSwaps", swaps}};
    if (o->solvable) j["fallbacks"] = fallbacks;
    // Rounded to tenths of a second: 12.34 becomes 123.4, then 123, then 12.3.
    j["wallSeconds"] = std::round(wall * 10.0) / 10.0;
    std::cout << j.dump() << std::endl;
    // Tested only after the summary is out: a level that is not cleared neither stops the loop nor
    // hides the totals, but it makes the whole run fail.
    if (cleared != levels) throw CLI::RuntimeError(1);
  });
}

}  // namespace ct::app
