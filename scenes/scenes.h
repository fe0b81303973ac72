// The scene builders, registered by name, and the program's resources (pictures, sounds, the
// looks of the board's prefabs). main() calls RegisterScenes() once; "Demo" is the scene the
// program opens until the menus exist.
#pragma once

#include <string>

namespace ct {

// Registers every scene and resource. assetsRoot is where assets/ sits.
void RegisterScenes(const std::string& assetsRoot);

// The scene the program opens without --scene.
inline constexpr const char* kFirstScene = "Demo";

// A classic level string of full layers shrinking upwards, centred on the first: each entry is
// (columns, rows) of one layer. Used by the demo and the benchmarks.
std::string StackLevel(std::initializer_list<std::pair<int, int>> layers);

// The sun and the fill light (a child of "Pivot", so it turns with the camera) that the board
// scenes share, and the ambient light.
void AddBoardLights();

// The 260-tile stack the benchmarks draw (the largest level the game has).
std::string BenchLevel();

}  // namespace ct
