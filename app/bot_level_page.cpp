// `cubetiles bot --level-page`: a level played from its level-select page and back (see
// bots/LevelPageBot.h). bot_command.cpp hands the parsed options over.
#include <iostream>

#include "app/commands.h"
#include "app/paths.h"
#include "bots/LevelPageBot.h"
#include "scenes/scenes.h"

namespace ct::app {

void RunLevelPageBot(const PlaySelection& level, uint64_t seed, const CommonOptions& common,
                     bool keysOnly) {
  RegisterScenes(AssetsRoot());
  OpenSettingsOrFail(common, "cubetiles bot");
  PlaySceneBotOptions options;
  options.keysOnly = keysOnly;
  const LevelPageBotResult r = PlayFromLevelPage(level, seed, options);
  if (r.refused) {
    std::cerr << "cubetiles bot: " << r.error << "\n";
    throw CLI::RuntimeError(2);
  }
  std::cout << LevelPageBotJson(r) << std::endl;
  std::cerr << "cubetiles bot: " << r.play.presses << " presses taken, " << r.play.refused
            << " refused, " << r.play.drags << " camera turns; came back to page " << r.page
            << (r.error.empty() ? "" : "; " + r.error) << "\n";
  if (!r.ok()) throw CLI::RuntimeError(1);
}

}  // namespace ct::app
