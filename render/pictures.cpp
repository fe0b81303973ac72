/*
 * Works on pictures as tightly packed rows of RGBA bytes, four to a pixel. One group of functions
 * only does arithmetic on sizes: how small a picture may be kept for the size it is shown at, and
 * whether a kept copy still serves. Another makes or changes pixels: halving a level, storing a
 * tile's rim shade in alpha, and drawing the pictures named "generated:". The PNG writer stands
 * apart and reports failure through its result and *why. The functions share no changing state, so
 * they need no order of calls.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <stb/stb_image_write.h>

#include "render/renderer.h"

namespace ct::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    *why = "the frame has no pixels";
    return false;
  }
  // Encoded in memory first, so the file is written, and every error seen, here: stb's own
  // writer checks neither its writes nor the close, and a full disk would pass for success.
  std::vector<unsigned char> png;
  auto append = [](void* to, void* data, int size) {
    auto* bytes = static_cast<unsigned char*>(data);
    static_cast<std::vector<unsigned char>*>(to)->insert(
        static_cast<std::vector<unsigned char>*>(to)->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    *why = "the picture could not be encoded";
    return false;
  }
  // Opening with "wb" empties a file already there, so this waits until the encoding has
  // succeeded.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *why = std::strerror(errno);
    return false;
  }
  // fwrite may leave bytes in the stream's buffer; the flush pushes them out, so a full disk shows
  // up here.
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
  // Saved now because fclose may overwrite errno.
  int err = ok ? 0 : errno;
  // fclose stands first in the condition, so the file is closed even after a failed write, and the
  // earlier error is the one kept.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) *why = err ? std::strerror(err) : "the file could not be written";
  return ok;
}

PictureSize FitPicture(int fullW, int fullH, float showW, float showH) {
  // The larger ratio wins, so both sides cover what is shown: 1000 x 500 shown at 100 x 200 gives
  // 0.4 and keeps 400 x 200. The cap at 1 prevents enlarging.
  const float s = std::fmin(1.0f, std::fmax(std::fabs(showW) / static_cast<float>(fullW),
                                            std::fabs(showH) / static_cast<float>(fullH)));
  if (!(s > 0.0f)) return {1, 1};
  // Rounded up, less a hair, so 540.0002 shown pixels keep 540.
  auto side = [s](int full) {
    return std::clamp(static_cast<int>(std::ceil(static_cast<float>(full) * s - 1e-3f)), 1, full);
  };
  return {side(fullW), side(fullH)};
}

// Allows 2% short of the shown size: 985 pixels serve 1000 shown, 970 do not. A full-size copy
// passes however large it is shown.
bool KeptSharp(PictureSize kept, PictureSize full, float showW, float showH) {
  if (kept.width >= full.width && kept.height >= full.height) return true;
  // A fitted picture keeps the file's aspect, so it is large enough when both sides are.
  return static_cast<float>(kept.width) >= 0.98f * std::fabs(showW) &&
         static_cast<float>(kept.height) >= 0.98f * std::fabs(showH);
}

// Counts the halvings that still cover the shown size on both sides: 1024 x 1024 shown at 200 x
// 200 passes 512 and 256, stops before 128, and returns 2.
int MipLevelsUnseen(PictureSize full, float showW, float showH) {
  int drop = 0, w = full.width, h = full.height;
  // Without the test for a side above 1 the loop would never end at 1 x 1, where halving changes
  // nothing.
  while ((w > 1 || h > 1) && static_cast<float>(std::max(1, w / 2)) >= showW &&
         static_cast<float>(std::max(1, h / 2)) >= showH) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    ++drop;
  }
  return drop;
}

// Looser than KeptSharp: a copy may fall 10% short of the shown size.
bool ShrunkServes(PictureSize kept, PictureSize full, float showW, float showH) {
  if (kept.width >= full.width && kept.height >= full.height) return true;
  return static_cast<float>(kept.width) >= 0.9f * showW &&
         static_cast<float>(kept.height) >= 0.9f * showH;
}

void HalvePicture(const std::vector<uint8_t>& rgba, int width, int height,
                  std::vector<uint8_t>* out) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  // This clears *out before the source is read, so it must not be the same vector as rgba.
  out->assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The clamp matters for a side of 1, where the same pixel is counted twice. An odd side
      // loses its last column or row: width 5 gives 2, read from columns 0 to 3.
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return static_cast<int>(rgba[(static_cast<size_t>(py) * width + px) * 4 + c]);
        };
        (*out)[(static_cast<size_t>(y) * w + x) * 4 + c] =
            static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
}

float TileRimShade(float u, float v) {
  const float cx = std::fabs(u - 0.5f) * 2.0f, cy = std::fabs(v - 0.5f) * 2.0f;
  const float qx = std::fmax(cx - 0.72f, 0.0f) / 0.28f, qy = std::fmax(cy - 0.72f, 0.0f) / 0.28f;
  const float rim = std::fmin(std::hypot(qx, qy), 1.0f);
  const float t = std::clamp((std::fmax(cx, cy) - 0.55f) / 0.25f, 0.0f, 1.0f);
  const float band = t * t * (3.0f - 2.0f * t);
  return 1.0f - 0.45f * rim * rim + 0.10f * band * (1.0f - rim);
}

void PutTileRim(uint8_t* rgba, int width, int height) {
  // Each pixel takes the shade a quarter of a pixel out from its centre, towards the tile's edge:
  // a small level (a far tile, a side seen at a slant) keeps the dark edge that tells one tile
  // from the next, about as dark as working it out at every point on screen draws it.
  auto at = [](int i, int n) {
    // For n = 4, pixel 0 samples at 0.25 / 4 and pixel 3 at 3.75 / 4; the middle pixel of an odd
    // side stays at its centre.
    const float centre = static_cast<float>(i) + 0.5f, half = 0.5f * static_cast<float>(n);
    return (centre + (centre < half   ? -0.25f
                      : centre > half ? 0.25f
                                      : 0.0f)) /
           static_cast<float>(n);
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float shade = TileRimShade(at(x, width), at(y, height));
      // Only alpha is written. Dividing by kRimShadeMax fits shades above 1 into a byte, so a
      // reader must multiply by it again.
      rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] =
          static_cast<uint8_t>(std::lround(std::clamp(shade / kRimShadeMax, 0.0f, 1.0f) * 255.0f));
    }
}

namespace {
// Pip centres of 1..9 on a 3 x 3 grid, as on dice and the circles suit.
const char* kPips[10] = {"",          "....x....", "x.......x", "x...x...x", "x.x...x.x",
                         "x.x.x.x.x", "x.xx.xx.x", "x.xxxxx.x", "xxxx.xxxx", "xxxxxxxxx"};
const float kColours[4][3] = {
    {0.80f, 0.12f, 0.10f}, {0.08f, 0.52f, 0.22f}, {0.10f, 0.25f, 0.70f}, {0.75f, 0.55f, 0.05f}};

// Blends a disc over what px holds, with alpha running from 0 at radius r to full at r - soft, so
// soft must be above 0.
void Disc(std::vector<uint8_t>& px, int size, float cx, float cy, float r, const float* rgb,
          float soft) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      float a = std::fmin(1.0f, std::fmax(0.0f, (r - d) / soft));
      if (a <= 0.0f) continue;
      uint8_t* p = &px[static_cast<size_t>(y * size + x) * 4];
      float old = p[3] / 255.0f, na = a + old * (1.0f - a);
      // Colours are stored without alpha multiplied in, hence the division by the combined alpha.
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>((rgb[c] * 255.0f * a + p[c] * old * (1.0f - a)) /
                                    std::fmax(na, 1e-4f));
      p[3] = static_cast<uint8_t>(na * 255.0f);
    }
}
}  // namespace

// An unknown name or a number out of range returns false, with the outputs already set to a
// transparent 128 x 128 picture.
bool GeneratePicture(const std::string& name, int* width, int* height, std::vector<uint8_t>* rgba) {
  const int size = name == "generated:disc" || name == "generated:plain" ? 64 : 128;
  rgba->assign(static_cast<size_t>(size * size) * 4, 0);
  *width = *height = size;
  if (name == "generated:plain") {
    std::fill(rgba->begin(), rgba->end(), uint8_t{255});
    return true;
  }
  if (name == "generated:disc") {
    const float white[3] = {1, 1, 1};
    // With a radius of 30 and a softness of 32, the disc fades all the way from its centre and
    // never becomes fully opaque.
    Disc(*rgba, size, size / 2.0f, size / 2.0f, size / 2.0f - 2.0f, white, size / 2.0f);
    return true;
  }
  int family = 0, count = 0;
  if (std::sscanf(name.c_str(), "generated:pips/%d/%d", &family, &count) != 2) return false;
  // These bounds keep the indexing of kColours and kPips within their arrays.
  if (family < 0 || family > 3 || count < 1 || count > 9) return false;
  const float* rgb = kColours[family];
  const float dark[3] = {rgb[0] * 0.45f, rgb[1] * 0.45f, rgb[2] * 0.45f};
  for (int i = 0; i < 9; ++i) {
    if (kPips[count][i] != 'x') continue;
    // Centres fall at 0.22, 0.50 and 0.78 of the side.
    float cx = size * (0.22f + 0.28f * static_cast<float>(i % 3));
    float cy = size * (0.22f + 0.28f * static_cast<float>(i / 3));
    float r = count == 1 ? size * 0.3f : size * 0.12f;
    if (count == 1) cx = cy = size * 0.5f;
    // The dark disc goes first; the smaller coloured one over it leaves a dark ring.
    Disc(*rgba, size, cx, cy, r, dark, 1.5f);
    Disc(*rgba, size, cx, cy, r * 0.72f, rgb, 1.5f);
  }
  return true;
}

}  // namespace ct::render
