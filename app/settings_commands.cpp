// `cubetiles settings`: the settings store as a player or reviewer sees it.
#include <charconv>
#include <cmath>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game/board/KeptGame.h"

namespace ct::app {

namespace {
// False when the store did not open; the reason then stays in the store's error(), and each caller
// decides whether to go on, print it or just exit.
bool OpenStore(const CommonOptions& common) {
  return Settings::Store().Open(common.dataDir.empty() ? DefaultDataDir()
                                                       : std::filesystem::path(common.dataDir));
}
}  // namespace

// The game runs on with defaults when the store cannot be used: the store has said why, once,
// as a warning.
void OpenSettings(const CommonOptions& common) {
  // Set before the open, so that it already holds for a failure of that open.
  Settings::Store().WarnOnce(true);
  OpenStore(common);
}

// For commands that cannot run on defaults: `command` prefixes the message, and the throw leaves
// the callback with exit status 2.
void OpenSettingsOrFail(const CommonOptions& common, const char* command) {
  if (OpenStore(common)) return;
  // Said here: the bots keep the log to themselves.
  std::cerr << command << ": " << Settings::Store().error() << "\n";
  throw CLI::RuntimeError(2);
}

namespace {
// For mistakes found here rather than by the store, which has not logged anything about them.
// Throwing instead of calling exit lets CLI11 unwind and return the status from the parse.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "cubetiles settings: " << message << "\n";
  throw CLI::RuntimeError(2);
}

// The store has already said why in its one error line.
[[noreturn]] void Failed() {
  throw CLI::RuntimeError(2);
}

void OpenOrFail(const CommonOptions& common) {
  if (!OpenStore(common)) Failed();
}

// Callers run this before opening the store, so a bad key is refused without touching it.
void RequireValidKey(const std::string& key) {
  if (!SettingsStore::IsValidKey(key)) Fail("the key is not valid UTF-8");
}
}  // namespace

// The callback holds `common` by reference and reads it only when the command line is parsed, so
// the caller must keep it alive until then.
void AddSavedCommand(CLI::App& app, const CommonOptions& common) {
  app.add_subcommand("saved", "Print the level in play, as it is kept, as JSON")
      ->callback([&common] {
        OpenOrFail(common);
        std::string problem;
        const std::optional<KeptGame> kept = KeptGame::Load(&problem, /*setAside=*/false);
        // An empty `problem` means that nothing is kept, a filled one that the level could not be
        // read. Both end with status 1, apart from the 2 of a store that does not open.
        if (!kept) {
          std::cerr << "cubetiles saved: "
                    << (problem.empty() ? "no level in play"
                                        : "the kept level is damaged: " + problem)
                    << "\n";
          throw CLI::RuntimeError(1);
        }
        static constexpr const char* kFamilies[] = {"menu", "challenge", "random-tile"};
        // Family 0 is named by its flags, with modern tested before innovate. The other families
        // index the table, so 1 gives "challenge" and 2 "random-tile"; the "menu" entry only keeps
        // the positions aligned. A new family needs its own entry here.
        const char* family = kept->family == 0 ? (kept->modern     ? "modern"
                                                  : kept->innovate ? "innovate"
                                                                   : "classic")
                                               : kFamilies[kept->family];
        // The ordered type prints the keys as listed. Seconds keep two decimals: 83.456 becomes
        // 8345.6, rounds to 8346 and prints as 83.46. The hash goes out as text, so a reader that
        // holds numbers as doubles cannot round it.
        nlohmann::ordered_json j{
            {"family", family},
            {"group", kept->group},
            {"index", kept->index},
            {"theme", kept->theme},
            {"level", kept->levelName},
            {"tilesLeft", kept->TilesLeft()},
            {"seconds", std::round(static_cast<double>(kept->seconds) * 100.0) / 100.0},
            {"hintsLeft", kept->hintsLeft},
            {"reshufflesLeft", kept->reshufflesLeft},
            {"steps", kept->history.Steps()},
            {"undoable", kept->history.Cursor()},
            {"boardHash", std::to_string(kept->boardHash)}};
        std::cout << j.dump() << "\n";
      });
}

void AddSettingsCommands(CLI::App& app, const CommonOptions& common) {
  CLI::App* settings = app.add_subcommand("settings", "Read and change the settings store");
  settings->require_subcommand(1);

  settings->add_subcommand("list", "Print every key with its type and value as JSON")
      ->callback([&common] {
        OpenOrFail(common);
        std::cout << Settings::Store().ToJson() << "\n";
      });

  // Shared because this function returns before the parse fills them: the callbacks' copies keep
  // the strings alive. One key string can serve get, set and delete, since exactly one subcommand
  // is accepted.
  auto key = std::make_shared<std::string>();
  auto value = std::make_shared<std::string>();

  CLI::App* get = settings->add_subcommand("get", "Print one value (0 when the key is absent)");
  get->add_option("KEY", *key)->required();
  get->callback([&common, key] {
    RequireValidKey(*key);
    OpenOrFail(common);
    auto v = Settings::Store().Get(*key);
    // An absent key is no failure: it prints 0 and the exit status stays 0.
    if (!v)
      std::cout << "0\n";
    else if (v->isFloat)
      std::cout << FormatFloat(v->f) << "\n";
    else
      std::cout << v->i << "\n";
  });

  CLI::App* set = settings->add_subcommand("set", "Store a value");
  set->add_option("KEY", *key)->required();
  set->add_option("VALUE", *value)->required();
  auto intFlag = std::make_shared<bool>(false);
  auto floatFlag = std::make_shared<bool>(false);
  CLI::Option* asInt = set->add_flag("--int", *intFlag, "store as an int");
  CLI::Option* asFloat = set->add_flag("--float", *floatFlag, "store as a float");
  // CLI11 refuses the two flags together, so the callback only has to catch neither being given.
  asInt->excludes(asFloat);
  set->callback([&common, key, value, asInt, asFloat, intFlag, floatFlag] {
    if (asInt->count() == 0 && asFloat->count() == 0) Fail("say --int or --float");
    RequireValidKey(*key);
    SettingsStore::Value stored;
    const char* b = value->data();
    const char* e = b + value->size();
    if (asInt->count()) {
      int v = 0;
      auto r = std::from_chars(b, e, v);
      // The whole text must be used up: "12x" stops at the x and is refused, and a number too
      // large for an int sets ec.
      if (r.ec != std::errc() || r.ptr != e)
        Fail("\"" + *value + "\" is not a whole number in the int range");
      stored.i = v;
    } else {
      float v = 0;
#ifndef __cpp_lib_to_chars
      // A standard library with no float from_chars (the web build's).
      char* end = nullptr;
      v = std::strtof(b, &end);
      // strtof turns an overflow into infinity, which the finite test refuses.
      if (end != e || !std::isfinite(v)) Fail("\"" + *value + "\" is not a number");
#else
      auto r = std::from_chars(b, e, v);
      // from_chars reads "inf" and "nan" as valid floats, so they are refused separately.
      if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        Fail("\"" + *value + "\" is not a number");
#endif
      stored.isFloat = true;
      stored.f = v;
    }
    // Opened only once key and value have passed, so a mistyped command leaves the store alone.
    OpenOrFail(common);
    if (!Settings::Store().Set(*key, stored)) Failed();
  });

  CLI::App* del = settings->add_subcommand("delete", "Remove a key");
  del->add_option("KEY", *key)->required();
  del->callback([&common, key] {
    RequireValidKey(*key);
    OpenOrFail(common);
    if (!Settings::Store().Delete(*key)) Failed();
  });
}

}  // namespace ct::app
