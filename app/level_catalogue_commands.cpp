// `cubetiles level show` and `cubetiles level stats`: the compiled-in catalogue, for reviewers.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "game/levels/LevelLookup.h"
#include "game/levels/LevelStats.h"
#include "game/levels/LevelTables.h"

namespace ct::app {

namespace {

using Json = nlohmann::ordered_json;

// Looks levels up in the compiled-in tables and prints them as one line of JSON. The show callback
// picks one of three routes (challenge or random-tile index, table and slot, or group and index),
// and each ends in PrintLevel or in Fail. Fail prints its error as JSON on stdout too, then throws
// status 2, so code after a call to it can rely on the tested condition. The stats callback walks
// the same tables and prints one object keyed by table name.
[[noreturn]] void Fail(const std::string& message) {
  std::cout << Json{{"error", message}}.dump() << "\n";
  throw CLI::RuntimeError(2);
}

// A placeholder slot ("z") keeps a table's length and is no level: the board refuses to play it.
void PrintLevel(std::string_view table, int slot, std::string_view level) {
  Json out;
  out["table"] = table;
  out["slot"] = slot;
  out["string"] = level;
  out["placeholder"] = level == "z";
  std::cout << out.dump() << "\n";
}

// The zero defaults look the same as a typed 0, so the callback asks each option's count() whether
// it was given.
struct ShowOptions {
  std::string table;
  int slot = 0, group = 0, index = 0;
  bool modern = false, innovate = false, challenge = false, randomTile = false;
};

}  // namespace

void AddLevelCatalogueCommands(CLI::App& level) {
  auto opt = std::make_shared<ShowOptions>();
  CLI::App* show = level.add_subcommand(
      "show", "Print one level string, by table and slot or by the selection the lookup reads");
  // The tables say which numbers name a level; these only make sure of a number.
  const CLI::Validator anyInt = WholeNumber(INT_MIN, INT_MAX);
  CLI::Option* table = show->add_option("--table", opt->table, "table name, e.g. LevelTable0");
  CLI::Option* slot =
      show->add_option("--slot", opt->slot, "slot within the table, from 0")->check(anyInt);
  CLI::Option* group =
      show->add_option("--group", opt->group, "level group, from 0")->check(anyInt);
  CLI::Option* index =
      show->add_option("--index", opt->index, "level index within the group")->check(anyInt);
  CLI::Option* modern = show->add_flag("--modern", opt->modern, "the Modern family");
  CLI::Option* innovate = show->add_flag("--innovate", opt->innovate, "the Innovate family");
  CLI::Option* challenge =
      show->add_flag("--challenge", opt->challenge, "the challenge map: --index 0 to 99");
  CLI::Option* randomTile =
      show->add_flag("--random-tile", opt->randomTile, "the random-tile page: --index 0 to 49");
  // CLI11 makes an exclusion hold both ways, so stating it from one side is enough. --index stays
  // free to go with --challenge or --random-tile.
  table->excludes(group)->excludes(index)->excludes(modern)->excludes(innovate);
  slot->excludes(group)->excludes(index)->excludes(modern)->excludes(innovate);
  for (CLI::Option* other : {table, slot, group, modern, innovate, randomTile})
    challenge->excludes(other);
  for (CLI::Option* other : {table, slot, group, modern, innovate}) randomTile->excludes(other);
  // Captured by value: the copied shared_ptr keeps the bound fields alive after this function
  // returns, when parsing fills them.
  show->callback([=] {
    if (opt->challenge || opt->randomTile) {
      if (index->count() == 0) Fail("--challenge and --random-tile need --index");
      LevelRef ref =
          opt->challenge ? LookupChallengeLevel(opt->index) : LookupRandomTileLevel(opt->index);
      // A reference without a table means the index is out of range; the message gives the last
      // valid one, so a count of 100 reads "0 to 99".
      if (!ref.table)
        Fail(std::string(opt->challenge ? "challenge levels are 0 to "
                                        : "random-tile levels are 0 to ") +
             std::to_string((opt->challenge ? kChallengeLevelCount : kRandomTileLevelCount) - 1));
      PrintLevel(ref.table, ref.slot, ref.string);
      return;
    }
    if (table->count() > 0) {
      if (slot->count() == 0) Fail("--table needs --slot");
      for (const LevelTableEntry& t : kLevelTables) {
        if (t.name != opt->table) continue;
        // anyInt lets negative numbers through, so they must stop here: cast to size_t below, -1
        // would become a huge index. With 10 slots, 9 passes and 10 is refused.
        if (opt->slot < 0 || opt->slot >= static_cast<int>(t.slots.size()))
          Fail(opt->table + " has slots 0 to " + std::to_string(t.slots.size() - 1));
        PrintLevel(t.name, opt->slot, t.slots[static_cast<size_t>(opt->slot)]);
        return;
      }
      Fail("unknown table " + opt->table);
    }
    // A lone --slot also ends up here, since only --table leads to the branch above.
    if (group->count() == 0 || index->count() == 0)
      Fail("give --table NAME --slot K, or --group G --index N");
    LevelRef ref = LookupLevel(opt->modern ? 1 : 0, opt->group, opt->innovate ? 1 : 0, opt->index);
    if (!ref.table) Fail("no level for that group and index");
    PrintLevel(ref.table, ref.slot, ref.string);
  });

  CLI::App* stats = level.add_subcommand("stats", "Print the shape of every level table as JSON");
  stats->callback([] {
    // Starts as an object, so that with no tables it would print {} and not null.
    Json out = Json::object();
    for (const LevelTableEntry& t : kLevelTables) {
      TableStats s = StatsOf(t);
      Json widths = Json::object();
      // JSON keys must be strings, so a width of 7 becomes "7".
      for (const auto& [w, n] : s.rowWidths) widths[std::to_string(w)] = n;
      // nlohmann reads a braced list of string-led pairs as an object, while the two numbers under
      // "layers" and "tiles" become a [min, max] array.
      out[std::string(t.name)] = {
          {"slots", s.slots},
          {"levels", s.levels},
          {"placeholders", s.placeholders},
          {"layers", {s.layersMin, s.layersMax}},
          {"rowsPerLayer", s.rowsPerLayer},
          {"rowWidths", widths},
          {"tiles", {s.tilesMin, s.tilesMax}},
          {"chars", s.chars},
      };
    }
    std::cout << out.dump() << "\n";
  });
}

}  // namespace ct::app
