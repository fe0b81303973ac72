// The pieces the random-tile page and the challenge map place in the world: a picture resource
// ("Level/fr__blue", "NumW/num_3", ...) on an object of its own, unrotated, its size the
// picture's world size times `scale`, drawn on the pages' layer with the given alpha.
#pragma once

#include <string_view>

#include "engine/math.h"
#include "engine/object.h"

namespace ct {

// The layer the pages' world pieces are drawn on; their main camera sees only it.
inline constexpr int kPageLayer = 10;

// An object named after the last part of `path`, at `at`; an unknown picture leaves it empty.
ObjectHandle PutWorldPicture(std::string_view path, Vec3 at, float scale, float alpha);

}  // namespace ct
