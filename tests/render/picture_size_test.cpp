// The sizes the renderer keeps pictures at (render/renderer.h): a canvas picture at the size the
// screen shows it, a mesh's picture from the mipmap level its nearest instance shows, and the
// level halving that makes those levels as the driver makes mipmaps; and the tile's rim that each
// level of a tile's body picture carries in its alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/renderer.h"

namespace ct::render {
namespace {

TEST(PictureSize, ACanvasPictureIsKeptAtTheSizeShownNeverLargerThanItsFile) {
  struct Case {
    int fullW, fullH;
    float showW, showH;
    int w, h;
  } cases[] = {
      {720, 1560, 540.0f, 1170.0f, 540, 1170},     // a backdrop covering a 540-wide window
      {720, 1560, 540.0002f, 1170.0f, 540, 1170},  // a hair over a whole pixel keeps it
      {1000, 340, 464.4f, 157.9f, 465, 158},       // rounded up, the aspect kept
      {900, 22, 389.0f, 17.0f, 696, 17},           // drawn squashed: the taller need decides
      {640, 170, 1280.0f, 340.0f, 640, 170},       // shown larger than the file: the whole file
      {160, 160, -76.0f, 76.0f, 76, 76},           // a mirrored image is as large as shown
      {160, 160, 0.0f, 0.0f, 1, 1},                // nothing on screen keeps a pixel
  };
  for (const Case& c : cases) {
    const PictureSize s = FitPicture(c.fullW, c.fullH, c.showW, c.showH);
    EXPECT_EQ(s.width, c.w) << c.fullW << "x" << c.fullH << " shown " << c.showW;
    EXPECT_EQ(s.height, c.h) << c.fullW << "x" << c.fullH << " shown " << c.showH;
  }
}

TEST(PictureSize, AKeptPictureIsStoredAgainOnlyWhenShownClearlyLarger) {
  struct Case {
    PictureSize kept, full;
    float showW, showH;
    bool sharp;
  } cases[] = {
      {{465, 158}, {1000, 340}, 464.4f, 157.9f, true},
      {{465, 158}, {1000, 340}, 472.0f, 160.0f, true},     // a pressed button's swell
      {{465, 158}, {1000, 340}, 500.0f, 170.0f, false},    // a larger window
      {{1000, 340}, {1000, 340}, 3000.0f, 1020.0f, true},  // the whole file is all there is
      {{465, 158}, {1000, 340}, 100.0f, 34.0f, true},      // smaller: no new upload
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeptSharp(c.kept, c.full, c.showW, c.showH), c.sharp)
        << c.kept.width << " kept, shown " << c.showW;
}

TEST(PictureSize, AMeshPictureLeavesOutTheMipLevelsFinerThanItsNearestInstanceShows) {
  struct Case {
    PictureSize full;
    float showW, showH;
    int drop;
  } cases[] = {
      {{768, 768}, 254.0f, 254.0f, 1},  // 384 is the smallest level still as large
      {{768, 768}, 385.0f, 385.0f, 0},
      {{768, 768}, 96.0f, 96.0f, 3},
      {{768, 896}, 100.0f, 300.0f, 1},  // both sides must stay as large as shown
      {{256, 256}, 53.0f, 53.0f, 2},
      {{256, 256}, 0.5f, 0.5f, 8},  // down to one pixel, no further
      {{1, 1}, 0.1f, 0.1f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MipLevelsUnseen(c.full, c.showW, c.showH), c.drop)
        << c.full.width << "x" << c.full.height << " shown " << c.showW << "x" << c.showH;

  EXPECT_TRUE(ShrunkServes({384, 384}, {768, 768}, 254.0f, 254.0f));
  EXPECT_TRUE(ShrunkServes({384, 384}, {768, 768}, 420.0f, 420.0f)) << "within 10% of the level";
  EXPECT_FALSE(ShrunkServes({384, 384}, {768, 768}, 500.0f, 500.0f)) << "zoomed in: a finer level";
  EXPECT_TRUE(ShrunkServes({768, 768}, {768, 768}, 2000.0f, 2000.0f));
}

TEST(PictureSize, HalvingAveragesEachTwoByTwoAndDropsAnOddEnd) {
  // 3 x 2 RGBA: columns 0-1 make the one pixel out, column 2 is left out.
  const std::vector<uint8_t> px = {
      0,   0,  0,  0,   255, 255, 255, 255, 9, 9, 9, 9,  //
      100, 50, 10, 255, 101, 51,  11,  255, 9, 9, 9, 9,
  };
  std::vector<uint8_t> out;
  HalvePicture(px, 3, 2, &out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], (0 + 255 + 100 + 101 + 2) / 4);
  EXPECT_EQ(out[1], (0 + 255 + 50 + 51 + 2) / 4);
  EXPECT_EQ(out[2], (0 + 255 + 10 + 11 + 2) / 4);
  EXPECT_EQ(out[3], (0 + 255 + 255 + 255 + 2) / 4);
  // A single row stays one row high.
  const std::vector<uint8_t> row = {10, 10, 10, 10, 30, 30, 30, 30};
  HalvePicture(row, 2, 1, &out);
  EXPECT_EQ(out, (std::vector<uint8_t>{20, 20, 20, 20}));
}

TEST(TileRim, EveryLevelCarriesTheRimInItsAlphaAndKeepsItsColour) {
  // Square and not, even and odd, a tile body's full size and the small levels of a far tile.
  const struct { int w, h; } sizes[] = {{256, 256}, {16, 16}, {16, 8}, {5, 5}, {2, 2}};
  for (const auto& size : sizes) {
    const int w = size.w, h = size.h;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 % 251);
    const std::vector<uint8_t> before = px;
    PutTileRim(px.data(), w, h);
    auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
    for (size_t i = 0; i < px.size(); ++i)
      if (i % 4 != 3) {
        ASSERT_EQ(px[i], before[i]) << w << "x" << h << ": colour changed at " << i;
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The same on every side: mirrored either way, and turned on a square.
        EXPECT_EQ(alpha(x, y), alpha(w - 1 - x, y)) << w << "x" << h << " at " << x << "," << y;
        EXPECT_EQ(alpha(x, y), alpha(x, h - 1 - y)) << w << "x" << h << " at " << x << "," << y;
        if (w == h) {
          EXPECT_EQ(alpha(x, y), alpha(y, x)) << w << "x" << h;
        }
      }
    // The middle is lit as it is (alpha * kRimShadeMax = 1); the edge is darker, a corner darkest.
    const int mx = (w - 1) / 2, my = (h - 1) / 2;
    if (w < 5 || h < 5) continue;  // no middle apart from the edges
    EXPECT_NEAR(alpha(mx, my) * kRimShadeMax / 255.0f, 1.0f, 0.01f) << w << "x" << h;
    EXPECT_LT(alpha(0, my), alpha(mx, my)) << w << "x" << h;
    EXPECT_LE(alpha(0, 0), alpha(0, my)) << w << "x" << h;
  }
  // The edge of a 16-pixel level (a tile some 16 pixels across) stays about as dark as the rim
  // drawn at every point on screen: 0.75 of the way to the edge-most shade of 0.55 at least.
  std::vector<uint8_t> level(16 * 16 * 4, 255);
  PutTileRim(level.data(), 16, 16);
  const float edge = level[(8 * 16 + 0) * 4 + 3] * kRimShadeMax / 255.0f;
  EXPECT_LT(edge, TileRimShade(0.5f / 16.0f, 0.5f) + 0.01f);
  EXPECT_GT(TileRimShade(0.5f, 0.5f) - edge, 0.75f * (1.0f - TileRimShade(0.0f, 0.5f)));
}

}  // namespace
}  // namespace ct::render
