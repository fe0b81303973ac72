// The random-tile page "LevelRand" (LevelRandScript) and what it shares with the challenge map
// "LevelChallenge": an orthographic main camera facing the page, which lies in the world on the
// pages' layer, so a screen point maps to the same world (x, y) at any depth.
#pragma once

#include "engine/camera.h"
#include "engine/object.h"

namespace ct {

// The world box a page must show whole: x from -halfWidth to halfWidth, y from bottom to top.
struct PageBox {
  float halfWidth, bottom, top;
};

// The page's main camera ("Main Camera", tagged MainCamera): orthographic, looking along +z at
// the page from in front of it, drawing only the pages' layer over the backdrop, its viewport
// the screen above the banner band, its size the least that shows `box` with a margin.
ObjectHandle AddWorldPageCamera(const PageBox& box);

// The backdrop behind a page: `picture` covering the screen, drawn by a camera of its own.
void AddWorldPageBackdrop(const char* picture);

// The random-tile page's box: title at the top, the arrows' bar at the bottom.
inline constexpr PageBox kRandPageBox{3.0f, -5.15f, 4.7f};

void BuildLevelRand();

}  // namespace ct
