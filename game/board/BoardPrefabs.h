// The resources the board instantiates, as engine prefabs: the tile, the selection and hint
// markers, the match effect and the start path. Their look (meshes, textures) is the renderer's.
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/resources.h"

namespace ct {

// Registers "MjCube/MjCubeBoxBase", "MjCube/MjCubeBox__hint", "MjCube/MjCubeBox__mask",
// "Particles/MyShockwave" and "Paths/PathStart" (again: re-registering is harmless).
void RegisterBoardPrefabs();

// A tile prefab: body look from "<path>/Look" when that is registered (else plain ivory), an
// empty face slot, a box collider.
std::shared_ptr<Prefab> TilePrefab(const std::string& path);

// The hint outline's colour (its alpha pulses, MakeCube::UpdateHintMarkers).
inline constexpr Vec4 kHintColour{1.0f, 0.1f, 0.62f, 1.0f};

// The selection's frame (dark, thick) and the key cursor's brackets (bright): with the hint's
// thin frame and the dimmed blocked tiles, four marks that differ in shape and in lightness, so
// they read apart without their hues (tests/board/marks_test.cpp).
inline constexpr Vec4 kSelectionFrameColour{0.08f, 0.12f, 0.35f, 1.0f};
inline constexpr Vec4 kCursorColour{0.2f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 kCursorEdgeColour{0.02f, 0.05f, 0.1f, 1.0f};

// The tile's pitch in the board's grid and the size of its box collider.
inline constexpr float kTileSize = 0.8f;

}  // namespace ct
