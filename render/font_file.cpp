#include "render/font_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <stb/stb_truetype.h>

namespace ct::render {

namespace {

// Big-endian reads; the caller has checked that the bytes are there.
uint32_t U16(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
uint32_t U32(const unsigned char* p) {
  return U16(p) << 16 | U16(p + 2);
}

struct Table {
  uint64_t offset = 0, length = 0;
  bool found = false;
};

class Checker {
 public:
  Checker(const std::vector<unsigned char>& ttf, std::string* why) : d_(ttf), why_(why) {}

  bool Run() {
    if (d_.size() < 12) return Fail("shorter than a font's header");
    const uint32_t version = U32(&d_[0]);
    if (version == Tag("ttcf")) return Fail("a font collection, not one font");
    if (version == Tag("OTTO"))
      return Fail("its outlines are CFF; only TrueType outlines are read");
    if (version != 0x00010000u && version != Tag("true"))
      return Fail("not a TrueType font (no sfnt version at its start)");
    const uint64_t tables = U16(&d_[4]);
    if (tables == 0) return Fail("its table directory is empty");
    if (12 + 16 * tables > d_.size())
      return Fail("its table directory of " + std::to_string(tables) +
                  " tables runs past the end of the file");
    for (uint64_t i = 0; i < tables; ++i) {
      const unsigned char* r = &d_[12 + 16 * i];
      const Table t{U32(r + 8), U32(r + 12), true};
      if (t.offset + t.length > d_.size())
        return Fail("its table \"" + TagName(r) + "\" (" + std::to_string(t.length) + " bytes at " +
                    std::to_string(t.offset) + ") runs past the end of the file (" +
                    std::to_string(d_.size()) + " bytes)");
      const uint32_t tag = U32(r);
      for (auto& [want, slot] : Wanted())
        if (tag == Tag(want) && !slot->found) *slot = t;
    }
    // What stb_truetype reads of each, so every read below is within the table.
    const struct {
      const char* name;
      const Table* table;
      uint64_t least;
    } needs[] = {{"cmap", &cmap_, 4}, {"head", &head_, 54}, {"hhea", &hhea_, 36},
                 {"hmtx", &hmtx_, 4}, {"maxp", &maxp_, 6},  {"loca", &loca_, 2},
                 {"glyf", &glyf_, 0}};
    for (const auto& n : needs) {
      if (!n.table->found) return Fail(std::string("it has no \"") + n.name + "\" table");
      if (n.table->length < n.least)
        return Fail(std::string("its \"") + n.name + "\" table is too short (" +
                    std::to_string(n.table->length) + " bytes)");
    }
    glyphs_ = U16(At(maxp_, 4));
    if (glyphs_ == 0) return Fail("it has no glyphs");
    return Metrics() && Locations() && Glyphs() && CharacterMap() && Lookups();
  }

 private:
  static constexpr uint32_t Tag(const char* t) {
    return static_cast<uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 8 |
           static_cast<unsigned char>(t[3]);
  }
  static std::string TagName(const unsigned char* r) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += r[i] >= 32 && r[i] < 127 ? static_cast<char>(r[i]) : '?';
    return s;
  }
  std::vector<std::pair<const char*, Table*>> Wanted() {
    return {{"cmap", &cmap_}, {"head", &head_}, {"hhea", &hhea_}, {"hmtx", &hmtx_},
            {"maxp", &maxp_}, {"loca", &loca_}, {"glyf", &glyf_}};
  }
  const unsigned char* At(const Table& t, uint64_t at) const { return &d_[t.offset + at]; }
  bool Fail(const std::string& why) {
    *why_ = why;
    return false;
  }

  // Advances: glyphs past the long metrics take the last advance and a side bearing each.
  bool Metrics() {
    const uint64_t longMetrics = U16(At(hhea_, 34));
    if (longMetrics == 0) return Fail("its \"hhea\" table gives no metrics");
    uint64_t need = 4 * longMetrics;
    if (glyphs_ > longMetrics) need += 2 * (glyphs_ - longMetrics);
    if (hmtx_.length < need) return Fail("its \"hmtx\" table is too short for its glyphs");
    return true;
  }

  bool Locations() {
    const uint32_t format = U16(At(head_, 50));
    if (format > 1) return Fail("its glyph locations have an unknown format");
    wide_ = format == 1;
    if (loca_.length < (glyphs_ + 1) * (wide_ ? 4 : 2))
      return Fail("its \"loca\" table is too short for its glyphs");
    for (uint64_t g = 0; g <= glyphs_; ++g) {
      const uint64_t at = Location(g);
      if (at > glyf_.length) return Fail("glyph " + std::to_string(g) + " lies past its \"glyf\"");
      if (g > 0 && at < Location(g - 1))
        return Fail("glyph " + std::to_string(g) + " starts before the one ahead of it");
    }
    return true;
  }
  uint64_t Location(uint64_t g) const {
    return wide_ ? U32(At(loca_, 4 * g)) : uint64_t{2} * U16(At(loca_, 2 * g));
  }

  // Each glyph's outline, or its components, lies within its own bytes; components name glyphs
  // that exist and nest no deeper than stb_truetype's recursion can stand.
  bool Glyphs() {
    for (uint64_t g = 0; g < glyphs_; ++g)
      if (!Glyph(g, 0)) return false;
    return true;
  }
  bool Glyph(uint64_t g, int depth) {
    const std::string name = "glyph " + std::to_string(g);
    if (depth > 8) return Fail(name + " nests its components too deep");
    const uint64_t begin = Location(g), end = Location(g + 1);
    if (begin == end) return true;  // no outline (a space)
    const uint64_t size = end - begin;
    if (size < 10) return Fail(name + " is shorter than its header");
    const unsigned char* p = At(glyf_, begin);
    const int contours = static_cast<int16_t>(U16(p));
    if (contours >= 0) return SimpleGlyph(name, p, size, static_cast<uint64_t>(contours));
    // Components: flags, glyph index, arguments, then an optional scale, until the last.
    for (uint64_t at = 10;;) {
      if (at + 4 > size) return Fail(name + ": a component runs past the glyph");
      const uint32_t flags = U16(p + at), part = U16(p + at + 2);
      // Placed by matching points: stb_truetype stops at an assertion there.
      if (!(flags & 2)) return Fail(name + " places a component by points, which is not read");
      at += 4 + ((flags & 1) ? 4 : 2);
      at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
      if (at > size) return Fail(name + ": a component runs past the glyph");
      if (part >= glyphs_) return Fail(name + " names a glyph it does not have");
      if (!Glyph(part, depth + 1)) return false;
      if (!(flags & 0x20)) return true;
    }
  }
  bool SimpleGlyph(const std::string& name, const unsigned char* p, uint64_t size,
                   uint64_t contours) {
    uint64_t at = 10 + 2 * contours;
    if (at + 2 > size) return Fail(name + ": its contours run past the glyph");
    for (uint64_t c = 1; c < contours; ++c)
      if (U16(p + 10 + 2 * c) <= U16(p + 8 + 2 * c))
        return Fail(name + ": its contours end out of order");
    const uint64_t points = contours == 0 ? 0 : U16(p + at - 2) + 1;
    at += 2 + U16(p + at);  // the instructions
    // The flags, with their repeats, then the x and y coordinates they say the sizes of.
    uint64_t xBytes = 0, yBytes = 0;
    for (uint64_t n = 0; n < points;) {
      if (at >= size) return Fail(name + ": its points run past the glyph");
      const uint32_t flag = p[at++];
      uint64_t repeat = 1;
      if (flag & 8) {
        if (at >= size) return Fail(name + ": its points run past the glyph");
        repeat += p[at++];
      }
      const uint64_t x = (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
      const uint64_t y = (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
      xBytes += x * repeat;
      yBytes += y * repeat;
      n += repeat;
    }
    if (at + xBytes + yBytes > size) return Fail(name + ": its points run past the glyph");
    return true;
  }

  // The subtable stb_truetype picks (Windows Unicode, else Unicode), of a format it reads, within
  // the table; format 4's segments and glyph arrays too.
  bool CharacterMap() {
    const uint64_t count = U16(At(cmap_, 2));
    if (4 + 8 * count > cmap_.length) return Fail("its \"cmap\" table is cut short");
    uint64_t chosen = 0;
    bool found = false;
    for (uint64_t i = 0; i < count; ++i) {
      const unsigned char* r = At(cmap_, 4 + 8 * i);
      const uint32_t platform = U16(r), encoding = U16(r + 2);
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        chosen = U32(r + 4);
        found = true;
      }
    }
    if (!found) return Fail("its \"cmap\" table has no Unicode map");
    if (chosen + 8 > cmap_.length) return Fail("its Unicode map lies past its \"cmap\" table");
    const unsigned char* m = At(cmap_, chosen);
    const uint64_t room = cmap_.length - chosen;
    const uint32_t format = U16(m);
    uint64_t need = 0;
    switch (format) {
      case 0:
        need = 6 + 256;
        break;
      case 6:
        need = 10 + 2 * uint64_t{U16(m + 8)};
        break;
      case 12:
      case 13:
        if (room < 16) return Fail("its Unicode map is cut short");
        need = 16 + 12 * uint64_t{U32(m + 12)};
        break;
      case 4:
        return Segments(m, room);
      default:
        return Fail("its Unicode map has format " + std::to_string(format) + ", which is not read");
    }
    if (need > room) return Fail("its Unicode map is cut short");
    return true;
  }
  bool Segments(const unsigned char* m, uint64_t room) {
    if (room < 14) return Fail("its Unicode map is cut short");
    const uint64_t segments = U16(m + 6) / 2;
    if (segments == 0) return Fail("its Unicode map has no segments");
    if (16 + 8 * segments > room) return Fail("its Unicode map is cut short");
    // The binary search steps by these: they must be what the segment count makes them.
    uint64_t range = 1, selector = 0;
    while (range * 2 <= segments) {
      range *= 2;
      ++selector;
    }
    if (U16(m + 8) != 2 * range || U16(m + 10) != selector ||
        U16(m + 12) != 2 * segments - 2 * range)
      return Fail("its Unicode map's search fields do not match its segments");
    const uint64_t ends = 14, starts = ends + 2 * segments + 2, offsets = starts + 4 * segments;
    for (uint64_t i = 0; i < segments; ++i) {
      const uint64_t last = U16(m + ends + 2 * i), first = U16(m + starts + 2 * i);
      const uint64_t offset = U16(m + offsets + 2 * i);
      if (first > last) continue;  // stb_truetype finds nothing in it
      if (offset != 0 && offsets + 2 * i + offset + 2 * (last - first) + 2 > room)
        return Fail("its Unicode map points past its end");
    }
    return true;
  }

  // Every character the renderer bakes that the map names has metrics: stb_truetype reads them
  // by the glyph the map gives, without looking at the count.
  bool Lookups() {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, d_.data(), 0)) return Fail("the font reader refuses it");
    for (int c = 32; c < 128; ++c)
      if (stbtt_FindGlyphIndex(&info, c) >= static_cast<int>(glyphs_))
        return Fail("its map gives character " + std::to_string(c) + " a glyph it does not have");
    return true;
  }

  const std::vector<unsigned char>& d_;
  std::string* why_;
  Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_;
  uint64_t glyphs_ = 0;
  bool wide_ = false;
};

}  // namespace

bool CheckFontFile(const std::vector<unsigned char>& ttf, std::string* why) {
  return Checker(ttf, why).Run();
}

}  // namespace ct::render
