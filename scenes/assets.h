// The program's resources by path, from the art's manifest (format: tools/art/README.md): face
// materials for the four tile themes, sounds, sprites, effects, and the looks of the board's
// prefabs.
#pragma once

#include <string>

namespace ct {

// Registers the board's prefabs and every resource of assets/manifest.json below assetsRoot:
// face materials, sounds, sprites, effect prefabs, the tiles' looks and the font. False (with
// one error line) when there is no usable manifest.
bool RegisterAssets(const std::string& assetsRoot);

}  // namespace ct
