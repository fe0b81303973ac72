// The sizes the renderer keeps pictures at (render/renderer.h): a canvas picture at the size the
// screen shows it, a mesh's picture from the mipmap level its nearest instance shows, and the
// level halving that makes those levels as the driver makes mipmaps.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ct::render
