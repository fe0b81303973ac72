#include "render/font_file.h"

#include <algorithm>
#include <cmath>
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
    // The scale for a pixel height divides by the ascent less the descent.
    if (static_cast<int16_t>(U16(At(hhea_, 4))) <= static_cast<int16_t>(U16(At(hhea_, 6))))
      return Fail("its \"hhea\" table gives no height");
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
  // that exist, nest no deeper than stb_truetype's recursion can stand, and moved and scaled
  // still fit the 16-bit coordinates it keeps them in.
  bool Glyphs() {
    extents_.assign(glyphs_, -1.0);
    double extent = 0.0;
    for (uint64_t g = 0; g < glyphs_; ++g)
      if (!Glyph(g, 0, &extent)) return false;
    return true;
  }
  // *extent: the largest magnitude of a coordinate the glyph's outline gives stb_truetype.
  bool Glyph(uint64_t g, int depth, double* extent) {
    if (extents_[g] >= 0.0) {
      *extent = extents_[g];
      return true;
    }
    const std::string name = "glyph " + std::to_string(g);
    if (depth > 8) return Fail(name + " nests its components too deep");
    *extent = 0.0;
    const uint64_t begin = Location(g), end = Location(g + 1);
    if (begin == end) return Known(g, 0.0, extent);  // no outline (a space)
    const uint64_t size = end - begin;
    if (size < 10) return Fail(name + " is shorter than its header");
    const unsigned char* p = At(glyf_, begin);
    // The box the glyph's bitmap is sized by: an inverted one gives a negative size.
    if (static_cast<int16_t>(U16(p + 2)) > static_cast<int16_t>(U16(p + 6)) ||
        static_cast<int16_t>(U16(p + 4)) > static_cast<int16_t>(U16(p + 8)))
      return Fail(name + " has an inverted box");
    const int contours = static_cast<int16_t>(U16(p));
    if (contours >= 0) {
      double e = 0.0;
      return SimpleGlyph(name, p, size, static_cast<uint64_t>(contours), &e) && Known(g, e, extent);
    }
    // Components: flags, glyph index, arguments, then an optional scale, until the last.
    double most = 0.0;
    for (uint64_t at = 10;;) {
      if (at + 4 > size) return Fail(name + ": a component runs past the glyph");
      const uint32_t flags = U16(p + at), part = U16(p + at + 2);
      // Placed by matching points: stb_truetype stops at an assertion there.
      if (!(flags & 2)) return Fail(name + " places a component by points, which is not read");
      const uint64_t args = at + 4;
      at = args + ((flags & 1) ? 4 : 2);
      const uint64_t scale = at;
      at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
      if (at > size) return Fail(name + ": a component runs past the glyph");
      if (part >= glyphs_) return Fail(name + " names a glyph it does not have");
      double inner = 0.0;
      if (!Glyph(part, depth + 1, &inner)) return false;
      // As stb_truetype places it: (a c e / b d f), each row also scaled by its length.
      double m[6] = {1, 0, 0, 1, 0, 0};
      if (flags & 1) {
        m[4] = static_cast<int16_t>(U16(p + args));
        m[5] = static_cast<int16_t>(U16(p + args + 2));
      } else {
        m[4] = static_cast<int8_t>(p[args]);
        m[5] = static_cast<int8_t>(p[args + 1]);
      }
      auto f2dot14 = [&](uint64_t i) { return static_cast<int16_t>(U16(p + scale + i)) / 16384.0; };
      if (flags & 8) {
        m[0] = m[3] = f2dot14(0);
      } else if (flags & 0x40) {
        m[0] = f2dot14(0);
        m[3] = f2dot14(2);
      } else if (flags & 0x80) {
        m[0] = f2dot14(0);
        m[1] = f2dot14(2);
        m[2] = f2dot14(4);
        m[3] = f2dot14(6);
      }
      const double rowX = std::sqrt(m[0] * m[0] + m[1] * m[1]);
      const double rowY = std::sqrt(m[2] * m[2] + m[3] * m[3]);
      const double x = rowX * ((std::fabs(m[0]) + std::fabs(m[2])) * inner + std::fabs(m[4]));
      const double y = rowY * ((std::fabs(m[1]) + std::fabs(m[3])) * inner + std::fabs(m[5]));
      if (x > kMostCoordinate || y > kMostCoordinate)
        return Fail(name + " moves or scales a component past the coordinates' range");
      most = std::max({most, x, y});
      if (!(flags & 0x20)) return Known(g, most, extent);
    }
  }
  bool Known(uint64_t g, double e, double* extent) {
    extents_[g] = *extent = e;
    return true;
  }
  bool SimpleGlyph(const std::string& name, const unsigned char* p, uint64_t size,
                   uint64_t contours, double* extent) {
    uint64_t at = 10 + 2 * contours;
    if (at + 2 > size) return Fail(name + ": its contours run past the glyph");
    for (uint64_t c = 1; c < contours; ++c)
      if (U16(p + 10 + 2 * c) <= U16(p + 8 + 2 * c))
        return Fail(name + ": its contours end out of order");
    const uint64_t points = contours == 0 ? 0 : U16(p + at - 2) + 1;
    // A contour starting off the curve looks at its next point: the last contour needs two.
    if (contours > 0 && points - (contours > 1 ? U16(p + at - 4) + 1 : 0) < 2)
      return Fail(name + ": its last contour has a single point");
    at += 2 + U16(p + at);  // the instructions
    // The flags, with their repeats, as many as there are points.
    std::vector<uint8_t> flags;
    flags.reserve(points);
    while (flags.size() < points) {
      if (at >= size) return Fail(name + ": its points run past the glyph");
      const uint8_t flag = p[at++];
      uint64_t repeat = 1;
      if (flag & 8) {
        if (at >= size) return Fail(name + ": its points run past the glyph");
        repeat += p[at++];
      }
      for (; repeat > 0 && flags.size() < points; --repeat) flags.push_back(flag);
    }
    // Then the x, then the y coordinates, as deltas; stb_truetype keeps each sum in 16 bits.
    for (const uint8_t shortBit : {uint8_t{2}, uint8_t{4}}) {
      const uint8_t sameBit = static_cast<uint8_t>(shortBit << 3);
      int32_t v = 0;
      for (const uint8_t flag : flags) {
        if (flag & shortBit) {
          if (at + 1 > size) return Fail(name + ": its points run past the glyph");
          v += (flag & sameBit) ? p[at] : -static_cast<int32_t>(p[at]);
          at += 1;
        } else if (!(flag & sameBit)) {
          if (at + 2 > size) return Fail(name + ": its points run past the glyph");
          v += static_cast<int16_t>(U16(p + at));
          at += 2;
        }
        *extent = std::max(*extent, std::fabs(static_cast<double>(static_cast<int16_t>(v))));
      }
    }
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

  // What a 16-bit coordinate holds, with room for stb_truetype's float arithmetic.
  static constexpr double kMostCoordinate = 32766.0;

  const std::vector<unsigned char>& d_;
  std::string* why_;
  std::vector<double> extents_;  // per glyph, once known; -1 before
  Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_;
  uint64_t glyphs_ = 0;
  bool wide_ = false;
};

}  // namespace

bool CheckFontFile(const std::vector<unsigned char>& ttf, std::string* why) {
  return Checker(ttf, why).Run();
}

}  // namespace ct::render
