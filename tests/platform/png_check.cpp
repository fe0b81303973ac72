// Checks a screenshot of the play scene: the right size, not blank, the green backdrop in the
// top corner (above the HUD) and a share of ivory tile pixels, but not most of the picture; with
// --tiles, of any scene with tiles on screen (the menu's stack, a level page's previews), without
// the corner; or, with
// --differ, that two screenshots differ.
//   png_check [--tiles] FILE WIDTH HEIGHT
//   png_check --differ A B MIN_FRACTION
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <stb/stb_image.h>

namespace {

struct Image {
  int w = 0, h = 0;
  unsigned char* px = nullptr;
  explicit Image(const char* path) {
    int n;
    px = stbi_load(path, &w, &h, &n, 4);
  }
  ~Image() { stbi_image_free(px); }
  const unsigned char* at(int x, int y) const { return px + (static_cast<size_t>(y) * w + x) * 4; }
};

bool Ivory(const unsigned char* p) {
  return p[0] > 185 && p[1] > 175 && p[2] > 140 && p[0] - p[2] < 80;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "png_check: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--differ") {
    Image a(argv[2]), b(argv[3]);
    if (!a.px || !b.px) return Fail("cannot read the pictures");
    if (a.w != b.w || a.h != b.h) return Fail("the pictures differ in size");
    long differ = 0;
    for (int y = 0; y < a.h; ++y)
      for (int x = 0; x < a.w; ++x) {
        const unsigned char *p = a.at(x, y), *q = b.at(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++differ;
      }
    double f = static_cast<double>(differ) / (static_cast<double>(a.w) * a.h);
    std::printf("differing pixels: %.3f\n", f);
    return f >= std::atof(argv[4]) ? 0 : Fail("the pictures are too alike");
  }
  const bool anyScene = argc == 5 && std::string(argv[1]) == "--tiles";
  if (anyScene) ++argv, --argc;
  if (argc != 4)
    return Fail("usage: png_check [--tiles] FILE WIDTH HEIGHT | --differ A B MIN_FRACTION");
  Image img(argv[1]);
  if (!img.px) return Fail(std::string("cannot read ") + argv[1]);
  if (img.w != std::atoi(argv[2]) || img.h != std::atoi(argv[3]))
    return Fail("size " + std::to_string(img.w) + "x" + std::to_string(img.h));
  std::set<int> colours;
  long ivory = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const unsigned char* p = img.at(x, y);
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      if (Ivory(p)) ++ivory;
    }
  double share = static_cast<double>(ivory) / (static_cast<double>(img.w) * img.h);
  const unsigned char* corner = img.at(img.w - 2, 1);
  std::printf("colours: %zu, ivory share: %.3f, corner: %d %d %d\n", colours.size(), share,
              corner[0], corner[1], corner[2]);
  if (colours.size() < 100) return Fail("the picture is nearly blank");
  // The first level's 66 tiles cover from about 1.4 percent of a phone screen (the stack turned
  // edge-on) to 4 percent; without them the HUD's white text gives about half a percent.
  if (share < 0.01) return Fail("too few tile pixels: no stack on screen");
  if (anyScene) return 0;
  // A stack that fills a third of the screen is a backdrop drawn blank (white) behind it.
  if (share > 0.3) return Fail("most of the picture is tile-coloured: the backdrop is blank");
  // The backdrop picture's green.
  if (!(corner[1] > corner[0] + 20 && corner[1] > corner[2]))
    return Fail("the corner is not the background");
  return 0;
}
