// Where the program finds its assets: $CT_ASSETS_DIR, else the packed /assets of the web build,
// else assets/ next to the executable (the build folder links it there), else
// ../share/cubetiles/assets from the executable (an installed tree).
#pragma once

#include <string>

namespace ct::app {

// The assets folder. With none of the above, prints where it looked and ends the program with
// status 2: nothing the game shows can load without it.
std::string AssetsRoot();

// Whether a file can be written at `path` (its folder exists and takes files, and no folder
// stands in its place), without creating it; false with the reason in *why.
bool CanWriteFile(const std::string& path, std::string* why);

}  // namespace ct::app
