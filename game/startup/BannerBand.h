// The band at the bottom of the screen where a banner ad sits. The ads layer draws the banner in
// it and every scene keeps it free of buttons, so a banner never covers one.
#pragma once

#include <algorithm>

namespace ct {

// Height in pixels for a screen of width x height: a 320 x 50 banner scaled to the full width,
// capped at a tenth of the height (but not below 50) so a wide window keeps its picture.
inline int BannerBandHeight(int width, int height) {
  return std::min(width * 50 / 320, std::max(height / 10, 50));
}

}  // namespace ct
