#include "app/paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace ct::app {

namespace fs = std::filesystem;

namespace {

#ifndef CT_PACKED_ASSETS
// Next to the program, then in the installed tree's share folder. An assets folder is known by
// its manifest, so a stray assets/ folder is passed over.
std::string BesideProgram() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "cubetiles: cannot find the program's own folder; set CT_ASSETS_DIR to the game's "
                 "assets folder\n";
    std::exit(2);
  }
  const fs::path dir = exe.parent_path();
  const fs::path tried[] = {dir / "assets",
                            (dir / ".." / "share" / "cubetiles" / "assets").lexically_normal()};
  // The first match wins. With the error_code overload a missing folder counts as no match instead
  // of throwing.
  for (const fs::path& p : tried)
    if (fs::is_regular_file(p / "manifest.json", ec)) return p.string();
  std::cerr << "cubetiles: no assets folder (no manifest.json in " << tried[0].string() << " or "
            << tried[1].string() << "); set CT_ASSETS_DIR to the game's assets folder\n";
  std::exit(2);
}
#endif

}  // namespace

std::string AssetsRoot() {
  // An empty variable counts as unset. One that names no folder ends the program instead of
  // falling through to other assets.
  if (const char* d = std::getenv("CT_ASSETS_DIR"); d && *d) {
    std::error_code ec;
    if (fs::is_directory(d, ec)) return d;
    std::cerr << "cubetiles: CT_ASSETS_DIR=" << d << " is not a folder\n";
    std::exit(2);
  }
#ifdef CT_PACKED_ASSETS
  return CT_PACKED_ASSETS;
#else
  return BesideProgram();
#endif
}

bool CanWriteFile(const std::string& path, std::string* why) {
  std::error_code ec;
  const fs::path p(path);
  if (p.empty() || !p.has_filename()) {
    *why = "the name gives no file";
    return false;
  }
  if (fs::is_directory(p, ec)) {
    *why = "it is a folder";
    return false;
  }
  const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  const fs::file_status st = fs::status(dir, ec);
  // A folder that cannot be looked at (a loop of links, a name too long): the system says why.
  if (ec && ec != std::errc::no_such_file_or_directory) {
    *why = dir.string() + ": " + ec.message();
    return false;
  }
  if (!fs::exists(st)) {
    *why = "no folder " + dir.string();
    return false;
  }
  if (!fs::is_directory(st)) {
    *why = dir.string() + " is not a folder";
    return false;
  }
  if (::access(dir.c_str(), W_OK) != 0) {
    *why = dir.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace ct::app
