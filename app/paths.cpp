#include "app/paths.h"

#include <cstdlib>

namespace ct::app {

std::string AssetsRoot() {
  if (const char* d = std::getenv("CT_ASSETS_DIR"); d && *d) return d;
#ifdef __EMSCRIPTEN__
  return "/assets";
#else
  return CT_SOURCE_ASSETS;
#endif
}

}  // namespace ct::app
