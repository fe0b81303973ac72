// The command line's subcommands, one file each: `level` (inspect level strings and the
// catalogue), `settings` (read and change the settings store). main.cpp wires them up.
// A command that fails throws CLI::RuntimeError(2) after printing its message.
#pragma once

#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/input_script.h"
#include "scenes/MainGameScene.h"

namespace ct::app {

// Options every command shares.
struct CommonOptions {
  std::string dataDir;  // empty: the default data folder
  // The screen: a window's size, the headless runner's and `bot --play-scene`'s.
  int width = 540, height = 960;
  bool sizeGiven = false;  // --width or --height was on the command line
};

// The check of every whole-number option: digits with an optional minus sign, from lo to hi. Put
// before CLI11's own conversion, so a word, an overflow and a value out of range are all said
// the same way, in plain numbers.
inline CLI::Validator WholeNumber(long long lo, long long hi) {
  const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  return CLI::Validator(
      [lo, hi, range](std::string& text) -> std::string {
        long long v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        if (!text.empty() && r.ec == std::errc() && r.ptr == end && v >= lo && v <= hi) return {};
        return "\"" + text + "\" is not a whole number from " + range;
      },
      range);
}

// A seed: any 64-bit unsigned whole number, and nothing else (CLI11 would wrap "-5" round and
// cut an overflow to the largest value).
inline CLI::Validator SeedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        uint64_t v = 0;
        const char* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, v);
        if (!text.empty() && r.ec == std::errc() && r.ptr == end) return {};
        return "\"" + text + "\" is not a whole number from 0 to " +
               std::to_string(std::numeric_limits<uint64_t>::max());
      },
      "0.." + std::to_string(std::numeric_limits<uint64_t>::max()));
}

// The check of every --width and --height: whole pixels from kMinScreenSize to kMaxScreenSize.
inline CLI::Validator ScreenSize() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int v = 0;
        if (CLI::detail::lexical_cast(text, v) && v >= kMinScreenSize && v <= kMaxScreenSize)
          return {};
        return "a screen size is " + std::to_string(kMinScreenSize) + " to " +
               std::to_string(kMaxScreenSize) + " pixels, not " + text;
      },
      std::to_string(kMinScreenSize) + ".." + std::to_string(kMaxScreenSize));
}

// `cubetiles level parse --classic|--modern STRING`; also calls AddLevelCatalogueCommands.
void AddLevelCommands(CLI::App& app);
// `cubetiles level show ...` and `cubetiles level stats`.
void AddLevelCatalogueCommands(CLI::App& level);
// `cubetiles settings list|get|set|delete`.
void AddSettingsCommands(CLI::App& app, const CommonOptions& common);
// `cubetiles saved`: the kept level as JSON, or exit 1 with "no level in play".
void AddSavedCommand(CLI::App& app, const CommonOptions& common);

// `cubetiles assets`.
void AddAssetsCommand(CLI::App& app);

// `cubetiles bot`; --play-scene opens the settings store named by `common`.
void AddBotCommand(CLI::App& app, const CommonOptions& common);
// `cubetiles bot --level-page`: plays the level from its page and back; throws
// CLI::RuntimeError(2) for a level that does not exist, (1) when any step failed.
void RunLevelPageBot(const ct::PlaySelection& level, uint64_t seed, const CommonOptions& common,
                     bool keysOnly);
// `cubetiles bot --from-launch` and its options (app/bot_from_launch.cpp).
struct FromLaunchOptions {
  bool on = false;
  std::string consent = "not-required";
  std::string answer;       // empty: accept
  std::string consentFail;  // empty: the program's --consent-fail, if any
  int theme = -1;           // -1: the menu's
  bool keysOnly = false;    // every press a key event: the focus ring, the key cursor
};
std::shared_ptr<FromLaunchOptions> AddFromLaunchOptions(CLI::App& bot);
// Throws CLI::RuntimeError(2) for options that name no level, (1) when a step failed.
void RunFromLaunchBot(const FromLaunchOptions& options, const ct::PlaySelection& level,
                      uint64_t seed, const CommonOptions& common);
// `cubetiles bench render|frame`.
void AddBenchCommand(CLI::App& app);

// Opens the program's settings store in --data-dir or the default folder. The game runs on in
// memory when it cannot (one warning line); a command that stores what it does refuses instead:
// one line naming `command` and the reason, CLI::RuntimeError(2).
void OpenSettings(const CommonOptions& common);
void OpenSettingsOrFail(const CommonOptions& common, const char* command);

}  // namespace ct::app
