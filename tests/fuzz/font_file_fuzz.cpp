// libFuzzer target: arbitrary bytes as a font file. The check must refuse with a reason or pass
// a font the reader then uses within its bytes: a passed font is baked into an atlas as the
// renderer bakes it, and its metrics read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "render/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Its own allocation of exactly the input, so a read past the end meets the red zone.
  const std::vector<unsigned char> ttf(data, data + size);
  std::string why;
  if (!ct::render::CheckFontFile(ttf, &why)) {
    if (why.empty()) {
      std::fprintf(stderr, "font file: refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  std::vector<unsigned char> atlas(256 * 256);
  stbtt_bakedchar chars[96];
  stbtt_BakeFontBitmap(ttf.data(), 0, 24.0f, atlas.data(), 256, 256, 32, 96, chars);
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, ttf.data(), 0)) {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
  }
  return 0;
}
