// The window opened without a size: as asked where it fits, else as large as 90 % of the work
// area allows at the same aspect.
#include <gtest/gtest.h>

#include "platform/shared/window_frames.h"

namespace ct {
namespace {

TEST(WindowFit, TheDefaultWindowKeepsItsAspectWithinTheWorkArea) {
  struct Case {
    int w, h, workW, workH, wantW, wantH;
  };
  const Case cases[] = {
      {540, 960, 2560, 1400, 540, 960},  // fits: as asked
      {540, 960, 1280, 800, 405, 720},   // a laptop: 90 % of the height
      {540, 960, 1280, 770, 389, 693},   // the same with a panel along the bottom
      {960, 540, 800, 1280, 720, 405},   // a portrait screen: 90 % of the width
      {540, 960, 0, 0, 540, 960},        // no work area known: as asked
      {540, 960, 20, 20, 16, 18},        // never below the smallest screen
  };
  for (const Case& c : cases) {
    const WindowSize s = FitToWorkArea(c.w, c.h, c.workW, c.workH);
    EXPECT_EQ(s.width, c.wantW) << c.workW << "x" << c.workH;
    EXPECT_EQ(s.height, c.wantH) << c.workW << "x" << c.workH;
  }
}

}  // namespace
}  // namespace ct
