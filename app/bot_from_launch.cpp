// `cubetiles bot --from-launch`: the game launched at its first scene and played through the
// consent form and the menus to a level and back to its page (see bots/LaunchBot.h).
// bot_command.cpp adds the options and hands the parsed ones over.
#include <iostream>

#include "app/commands.h"
#include "app/paths.h"
#include "bots/LaunchBot.h"
#include "scenes/scenes.h"

namespace ct::app {

// Turns the launch options into one bot run and reports how it went. AddFromLaunchOptions binds
// the options to a shared struct; RunFromLaunchBot later refuses combinations that cannot work,
// fills LaunchBotOptions, registers the scenes, opens the settings and plays. Results go to stdout
// as JSON lines and messages to stderr. Status 2 means the run was refused, 1 that it was played
// and failed.
std::shared_ptr<FromLaunchOptions> AddFromLaunchOptions(CLI::App& bot) {
  // CLI11 writes into these fields by reference while it parses, so the caller must hold the
  // returned pointer until the command has run.
  auto o = std::make_shared<FromLaunchOptions>();
  bot.add_flag("--from-launch", o->on,
               "launch at the first scene, answer the consent form, choose the theme, family and "
               "group in the menu, play the level from its page and come back");
  bot.add_option("--consent", o->consent, "with --from-launch: the consent region")
      ->check(CLI::IsMember({"required", "not-required"}));
  bot.add_option(
         "--answer", o->answer,
         "with --from-launch --consent required: accept, decline, late (leave the form "
         "open until the menu shows, then accept) or withdraw (accept, then decline through "
         "the menu's privacy button before choosing the level)")
      ->check(CLI::IsMember({"accept", "decline", "late", "withdraw"}));
  bot.add_option("--consent-fail", o->consentFail,
                 "with --from-launch: the consent update or the form reports an error (no form "
                 "shows)")
      ->check(CLI::IsMember({"update", "form"}));
  bot.add_option("--theme", o->theme, "with --from-launch: the tile theme to choose in the menu")
      ->check(WholeNumber(0, 3));
  return o;
}

void RunFromLaunchBot(const FromLaunchOptions& o, const PlaySelection& level, uint64_t seed,
                      const CommonOptions& common) {
  // The consent field starts as "not-required", so --answer late on its own is refused here,
  // before the settings store is opened.
  if (!o.answer.empty() && o.consent != "required") {
    std::cerr << "cubetiles bot: --answer answers the consent form: give it with --consent "
                 "required\n";
    throw CLI::RuntimeError(2);
  }
  // The program-wide override is the starting value and the bot's own --consent-fail replaces it.
  // The check below reads the result, so either one rules out --answer.
  ConsentFail fail = HouseConfigOverridesInUse().consentFail.value_or(ConsentFail::None);
  if (!o.consentFail.empty()) ParseConsentFail(o.consentFail, &fail, nullptr);
  if (!o.answer.empty() && fail != ConsentFail::None) {
    std::cerr << "cubetiles bot: --answer answers the consent form, which --consent-fail never "
                 "shows\n";
    throw CLI::RuntimeError(2);
  }
  LaunchBotOptions options;
  options.consentFail = fail;
  options.consentRequired = o.consent == "required";
  // An empty answer ends at Accept just as "accept" does; the IsMember check has already turned
  // away other words.
  options.answer = o.answer == "decline"    ? ConsentAnswer::Decline
                   : o.answer == "late"     ? ConsentAnswer::Late
                   : o.answer == "withdraw" ? ConsentAnswer::Withdraw
                                            : ConsentAnswer::Accept;
  options.theme = o.theme;
  options.level = level;
  options.play.keysOnly = o.keysOnly;
  RegisterScenes(AssetsRoot());
  OpenSettingsOrFail(common, "cubetiles bot");
  const LaunchBotResult r = PlayFromLaunch(options, seed);
  if (r.refused) {
    std::cerr << "cubetiles bot: " << r.error << "\n";
    throw CLI::RuntimeError(2);
  }
  // Printed before the ok() check, so a failed run still leaves its timeline on stdout.
  for (const std::string& line : LaunchTimelineJson(r)) std::cout << line << "\n";
  if (r.page.tapped) std::cout << LevelPageBotJson(r.page) << "\n";
  std::cout.flush();
  if (!r.ok()) {
    std::cerr << "cubetiles bot: " << r.error << "\n";
    throw CLI::RuntimeError(1);
  }
  std::cerr << "cubetiles bot: " << r.page.play.presses << " presses taken, " << r.page.play.refused
            << " refused, " << r.page.play.drags << " camera turns, " << r.page.play.keys
            << " key presses; " << r.interstitialsClosed
            << " interstitial(s) closed; came back to page " << r.page.page << "\n";
}

}  // namespace ct::app
