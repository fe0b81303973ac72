// `cubetiles level parse`: the board's own parser on a level string, as JSON.
#include <iostream>

#include "app/commands.h"
#include "game/bots/LevelProbe.h"

namespace ct::app {

// Feeds one level string to InspectLevel and prints what it found, then adds the catalogue's
// commands under the same `level` parent, which insists on exactly one subcommand. The strings are
// shared pointers because the callback runs after this function has returned.
void AddLevelCommands(CLI::App& app) {
  CLI::App* level = app.add_subcommand("level", "Inspect level strings and the level catalogue");
  level->require_subcommand(1);

  CLI::App* parse = level->add_subcommand(
      "parse", "Parse a level string with the board's parser and print it as JSON");
  auto classic = std::make_shared<std::string>();
  auto modern = std::make_shared<std::string>();
  CLI::Option* c =
      parse->add_option("--classic", *classic, "a level string in the classic grammar");
  CLI::Option* m = parse->add_option("--modern", *modern, "a level string in the modern grammar");
  c->excludes(m);
  parse->callback([c, m, classic, modern] {
    if (c->count() == 0 && m->count() == 0) {
      std::cerr << "cubetiles level parse: give --classic STRING or --modern STRING\n";
      throw CLI::RuntimeError(2);
    }
    bool isModern = m->count() > 0;
    LevelInspection result = InspectLevel(isModern ? *modern : *classic, isModern);
    // Printed before the error is tested, so a string that does not parse still yields its JSON,
    // along with status 2.
    std::cout << InspectionJson(result) << "\n";
    if (!result.error.empty()) throw CLI::RuntimeError(2);
  });

  AddLevelCatalogueCommands(*level);
}

}  // namespace ct::app
