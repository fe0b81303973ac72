// The program's resources by path: face materials for the four tile themes, sounds, and the looks
// the board's prefabs get in a window (the match effect). Until the art exists the faces are
// generated pip pictures, so every face still reads differently.
#pragma once

#include <string>

namespace ct {

// Registers the face materials and sound clips found below assetsRoot, or stand-ins.
void RegisterAssets(const std::string& assetsRoot);
// Registers the particle looks over the board's plain effect prefabs; call after the board's
// prefabs are registered.
void RegisterLooks();

}  // namespace ct
