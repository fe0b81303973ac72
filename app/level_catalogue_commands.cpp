// `cubetiles level show` and `cubetiles level stats`: the compiled-in catalogue, for reviewers.
#include "app/commands.h"

namespace ct::app {

void AddLevelCatalogueCommands(CLI::App&) {}

}  // namespace ct::app
