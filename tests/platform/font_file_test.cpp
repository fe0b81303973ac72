// The font check before stb_truetype reads a file: the bundled font passes and bakes, and each
// damage that would send the reader past the file, or into one of its assertions, is refused with
// the reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "render/font_file.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file in binary mode. A file that cannot be opened gives an empty vector, so the
// tests assert a size above 1000 before they index into the bytes.
Bytes BundledFont() {
  std::ifstream in(test::SourceDir() / "assets/fonts/DejaVuSans-Bold.ttf", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a big-endian number of up to four bytes, the byte order of a TrueType file: 01 02 gives 1
// << 8 | 2 = 258. There is no bounds check, so at + size must lie within d.
uint32_t Get(const Bytes& d, size_t at, int size) {
  uint32_t v = 0;
  for (int i = 0; i < size; ++i) v = v << 8 | d[at + static_cast<size_t>(i)];
  return v;
}
// The inverse of Get: fills from the last byte backwards, taking the low eight bits each time.
// Bits of v that do not fit in size bytes are dropped.
void Put(Bytes& d, size_t at, int size, uint32_t v) {
  for (int i = size - 1; i >= 0; --i, v >>= 8) d[at + static_cast<size_t>(i)] = v & 0xff;
}
// The directory record of a table: tag, checksum, offset, length.
size_t Record(const Bytes& d, const char* tag) {
  // The table count is the two bytes at 4. The records start at byte 12 and take 16 bytes each,
  // the first four being the tag.
  for (size_t i = 0; i < Get(d, 4, 2); ++i)
    if (std::string(d.begin() + 12 + 16 * i, d.begin() + 16 + 16 * i) == tag) return 12 + 16 * i;
  // ADD_FAILURE fails the test but does not leave the function, so a value must still be returned.
  ADD_FAILURE() << "the bundled font has no " << tag;
  return 0;
}
// The offset sits 8 bytes into the record, after tag and checksum, and counts from the start of
// the file.
size_t TableAt(const Bytes& d, const char* tag) {
  return Get(d, Record(d, tag) + 8, 4);
}

// Where the offset of the character map stb_truetype reads is kept: the last Unicode record's.
size_t UnicodeMap(const Bytes& d) {
  const size_t cmap = TableAt(d, "cmap");
  size_t at = 0;
  for (size_t i = 0; i < Get(d, cmap + 2, 2); ++i) {
    const size_t r = cmap + 4 + 8 * i;
    const uint32_t platform = Get(d, r, 2), encoding = Get(d, r + 2, 2);
    // A later match overwrites an earlier one, so the last wins. r + 4 skips platform and encoding
    // to reach the subtable's offset, which counts from the start of cmap.
    if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) at = r + 4;
  }
  // An ASSERT macro cannot be used here because it returns no value; after this failure the caller
  // gets 0.
  EXPECT_NE(at, 0u) << "the bundled font has no Unicode map";
  return at;
}

TEST(FontFile, TheBundledFontPassesAndBakes) {
  const Bytes font = BundledFont();
  ASSERT_GT(font.size(), 1000u);
  std::string why;
  EXPECT_TRUE(render::CheckFontFile(font, &why)) << why;
  std::vector<unsigned char> atlas(512 * 512);
  stbtt_bakedchar chars[96];
  // The bake returns a positive row number only if all 96 characters, codes 32 to 127, fit the
  // atlas.
  EXPECT_GT(stbtt_BakeFontBitmap(font.data(), 0, 32, atlas.data(), 512, 512, 32, 96, chars), 0);
}

TEST(FontFile, DamageIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"cut before the end", [](Bytes& d) { d.pop_back(); }, "runs past the end"},
      {"a header only", [](Bytes& d) { d.erase(d.begin() + 12, d.end()); }, "table directory of"},
      {"more tables than the file holds", [](Bytes& d) { Put(d, 4, 2, 0xffff); },
       "table directory of 65535 tables"},
      {"no tables", [](Bytes& d) { Put(d, 4, 2, 0); }, "table directory is empty"},
      // Offset plus length wraps round in 32 bits.
      {"a length that wraps", [](Bytes& d) { Put(d, Record(d, "name") + 12, 4, 0xfffffff0u); },
       "\"name\""},
      {"a collection", [](Bytes& d) { Put(d, 0, 4, 0x74746366u); }, "a font collection"},
      {"CFF outlines", [](Bytes& d) { Put(d, 0, 4, 0x4f54544fu); }, "CFF"},
      {"no hmtx", [](Bytes& d) { d[Record(d, "hmtx")] = 'x'; }, "no \"hmtx\" table"},
      {"a short head", [](Bytes& d) { Put(d, Record(d, "head") + 12, 4, 50); },
       "\"head\" table is too short"},
      {"no height",
       [](Bytes& d) {
         // Ascender and descender are both cleared, since either one alone would still give a
         // height.
         Put(d, TableAt(d, "hhea") + 4, 2, 0);
         Put(d, TableAt(d, "hhea") + 6, 2, 0);
       },
       "gives no height"},
      {"no metrics", [](Bytes& d) { Put(d, TableAt(d, "hhea") + 34, 2, 0); }, "gives no metrics"},
      {"more glyphs than metrics", [](Bytes& d) { Put(d, TableAt(d, "maxp") + 4, 2, 0xfff0); },
       "too short for its glyphs"},
      {"an unknown location format", [](Bytes& d) { Put(d, TableAt(d, "head") + 50, 2, 7); },
       "unknown format"},
      {"glyphs out of order",
       [](Bytes& d) { Put(d, TableAt(d, "loca") + 4, 2, Get(d, TableAt(d, "loca") + 8, 2) + 1); },
       "before the one ahead"},
      {"no Unicode map", [](Bytes& d) { Put(d, TableAt(d, "cmap") + 2, 2, 0); }, "no Unicode map"},
      {"a map past its table", [](Bytes& d) { Put(d, UnicodeMap(d), 4, 0xffff); },
       "past its \"cmap\""},
      {"a map format the reader stops at",
       [](Bytes& d) { Put(d, TableAt(d, "cmap") + Get(d, UnicodeMap(d), 4), 2, 2); }, "format 2"},
  };
  const Bytes intact = BundledFont();
  ASSERT_GT(intact.size(), 1000u);
  for (const Case& c : cases) {
    // A fresh copy for each case, so damage does not add up.
    Bytes d = intact;
    c.damage(d);
    std::string why;
    EXPECT_FALSE(render::CheckFontFile(d, &why)) << c.name;
    // Matching the reason catches a file refused by a different check than the one the case aims
    // at.
    EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
  }
}

}  // namespace
}  // namespace ct
