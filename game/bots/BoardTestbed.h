// The scene objects the board looks up, built without the rest of the play scene, for the bot,
// the tests and the benchmarks: "Scripts" with the board, "MjMastObj", "MjPathObj", "Main Camera"
// with "Pivot", "View Camera", "MyBubleEffect".
#pragma once

#include "engine/object.h"

namespace ct {

class MakeCube;

// Builds the objects in the current world (registering the board's prefabs) and returns the
// board on "Scripts". Its Start runs in the next frame.
MakeCube& BuildBoardObjects();

}  // namespace ct
