// The program's resources by path, from the art's manifest (format: tools/art/README.md): face
// materials for the four tile themes, sounds, sprites, effects, and the looks of the board's
// prefabs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ct {

// Registers the board's prefabs and every resource of assets/manifest.json below assetsRoot:
// face materials, sounds, sprites, effect prefabs, the tiles' looks and the font. False (with
// one error line) when there is no usable manifest.
bool RegisterAssets(const std::string& assetsRoot);

// What a scene shows, from assets/scenes.json (written with the manifest by tools/art): the one
// list by which a scene's pictures are loaded and the web build's first package is made.
// Whether the scene, with tile theme `theme` (0..3), shows the resource at `path`.
bool SceneShows(std::string_view scene, int theme, std::string_view path);
// The files under assets/ that the scene needs with that theme, sorted, each once.
std::vector<std::string> SceneFiles(std::string_view scene, int theme);
// Makes the scene's files the ones in use (Resources::UseFiles): the renderer loads each on first
// draw and frees those of the scene and theme before.
void UseSceneFiles(std::string_view scene, int theme);
// The files under assets/ that the resource at `path` reads (an effect: its textures too).
std::vector<std::string> ResourceFiles(std::string_view path);

}  // namespace ct
