// The command-line options of the house ads and consent providers (game/startup/HouseConfig.h):
// --consent, --ads-no-fill, --ads-fail, --consent-fail. They override the settings for one run
// without writing them. `cubetiles` and `cubetiles bot --from-launch` both take them.
// --show-ad shows one house ad (or the consent form) over the first scene, for a look at it.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "game/startup/HouseConfig.h"

namespace ct::app {

// Adds the options to `app` (or a subcommand); their values land in *overrides, which is made
// this run's (SetHouseConfigOverrides) as each is parsed, before any command runs.
void AddHouseOptions(CLI::App& app, HouseConfigOverrides* overrides);

// --show-ad KIND: "interstitial", "rewarded", "app-open", "banner" or "consent".
void AddShowAdOption(CLI::App& app, std::string* kind);
// Asks the providers for that ad (or form) once the first scene runs.
void ShowAdForALook(const std::string& kind);

}  // namespace ct::app
