// Where the program finds its assets: $CT_ASSETS_DIR, else the packed /assets of the web build,
// else the assets/ folder of the source tree it was built from.
#pragma once

#include <string>

namespace ct::app {

std::string AssetsRoot();

}  // namespace ct::app
