// The random-tile page "LevelRand" (LevelRandScript) and what it shares with the challenge map
// "LevelChallenge": an orthographic main camera facing the page, which lies in the world on the
// pages' layer, so a screen point maps to the same world (x, y) at any depth.
#pragma once

#include "engine/camera.h"
#include "engine/object.h"
#include "game/levelselect/WorldPicture.h"

namespace ct {

// The world box a page must show whole: x from -halfWidth to halfWidth, y from bottom to top.
struct PageBox {
  float halfWidth, bottom, top;
};

// How a world page stands on a screen of width x height: the box its camera shows whole, where
// its title and bar go, the page number's rectangle on the plane (centre and half sizes) and, on
// the random-tile page, how far its slot columns spread (LevelRandScript::SpreadSlots). Upright
// the bar lies under the grid; on a wide screen the arrows stand at its sides, home and the
// random level by the title, and the page takes the screen's height.
struct WorldPageFrame {
  PageBox box;
  WorldBar bar;
  Vec2 pageAt, pageHalf;
  float stretch = 1.0f;
};
using WorldPageFrameFor = WorldPageFrame (*)(int width, int height);
WorldPageFrame RandPageFrame(int width, int height);
WorldPageFrame ChallengePageFrame(int width, int height);

// The page's main camera ("Main Camera", tagged MainCamera): orthographic, looking along +z at
// the page from in front of it, drawing only the pages' layer over the backdrop, its viewport
// the screen above the banner band, its size the least that shows the frame's box with a margin.
ObjectHandle AddWorldPageCamera(WorldPageFrameFor frame);

// "page / pages" of the page machine on `controller`, on a canvas of its own, where the frame
// puts it; laid out again with the page when the screen changes size.
void AddWorldPageNumber(ObjectHandle controller, WorldPageFrameFor frame);

// The backdrop behind a page: `picture` covering the screen, drawn by a camera of its own.
void AddWorldPageBackdrop(const char* picture);

void BuildLevelRand();

}  // namespace ct
