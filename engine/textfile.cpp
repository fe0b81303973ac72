/*
 * Reads a whole file into lines of plain ASCII, giving nothing if it cannot be opened or a read
 * fails part way.
 */
#include "engine/textfile.h"

#include <fstream>

namespace ct {

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string raw;
  while (std::getline(in, raw)) {
    std::string line;
    line.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      auto c = static_cast<unsigned char>(raw[i]);
      if (c < 0x80) {
        line.push_back(static_cast<char>(c));
        continue;
      }
      // Skip the continuation bytes of this character.
      size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
      // Bytes C3 A9 give extra = 1 and become one '?'; a cut-off sequence stops at the first byte
      // that continues nothing, which the outer loop then handles.
      while (extra-- > 0 && i + 1 < raw.size() &&
             (static_cast<unsigned char>(raw[i + 1]) & 0xC0) == 0x80)
        ++i;
      line.push_back('?');
    }
    lines.push_back(std::move(line));
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

}  // namespace ct
