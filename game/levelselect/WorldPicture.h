// The pieces the random-tile page and the challenge map place in the world: a picture resource
// ("Level/fr__blue", "NumW/num_3", ...) on an object of its own, unrotated, its size the
// picture's world size times `scale`, drawn on the pages' layer with the given alpha.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"

namespace ct {

// The layer the pages' world pieces are drawn on; their main camera sees only it.
inline constexpr int kPageLayer = 10;

// An object named after the last part of `path`, at `at`; an unknown picture leaves it empty.
ObjectHandle PutWorldPicture(std::string_view path, Vec3 at, float scale, float alpha);

// Where a world page's title and bar pieces stand, the title drawn at titleScale. A page starts
// with the arrangement of a phone held upright; its scene gives a wide screen another.
struct WorldBar {
  Vec3 title, left, right, home, random;
  float titleScale = 1.0f;
};

// A page's title and bar pieces, as its controller holds them; `random` may be null (the
// challenge map has none).
struct WorldBarPieces {
  ObjectHandle *title, *left, *right, *home, *random;
};

// Makes the pieces where `bar` says (the title from WorldTitlePicture(titleBase)), replacing
// any made before.
void PutWorldBar(const WorldBar& bar, std::string_view titleBase, const WorldBarPieces& pieces);

// Moves the pieces made by PutWorldBar to where `bar` now says.
void MoveWorldBar(const WorldBar& bar, const WorldBarPieces& pieces);

// The page's title picture in the player's language: base + "_zh" or "_en".
std::string WorldTitlePicture(std::string_view base);

}  // namespace ct
