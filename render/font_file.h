// The check a font file passes before stb_truetype reads it. stb_truetype trusts every offset it
// finds, so a damaged or cut-off file would be read past its end: the table directory, the
// tables it needs and the offsets within them are checked against the file's size first.
#pragma once

#include <string>
#include <vector>

namespace ct::render {

// Whether `ttf` is one TrueType or OpenType (CFF) font stb_truetype can read within its bytes:
// a known sfnt version, a table directory that fits, every table within the file, the tables it
// reads (cmap, head, hhea, hmtx, maxp, and loca with glyf or CFF) present and long enough, the
// character map's subtables within it, and every glyph's place in glyf within glyf. False with
// the reason in *why.
bool CheckFontFile(const std::vector<unsigned char>& ttf, std::string* why);

}  // namespace ct::render
