// `cubetiles assets`: every resource path the game registers, as one JSON array.
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/resources.h"
#include "scenes/assets.h"

namespace ct::app {

void AddAssetsCommand(CLI::App& app) {
  app.add_subcommand("assets", "Print every resource path the game registers as a JSON array")
      ->callback([] {
        if (!RegisterAssets(AssetsRoot())) throw CLI::RuntimeError(2);
        std::cout << nlohmann::json(Resources::Paths()).dump() << "\n";
      });
}

}  // namespace ct::app
