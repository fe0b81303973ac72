/*
 * Reads files in two ways: split into lines with characters outside ASCII folded to '?', or whole
 * as raw bytes once type and size have been checked. Both open in binary mode and return nullopt
 * on failure; ReadFileText also uses *error to tell a missing file from an unusable one.
 */
#include "engine/textfile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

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
      // Only bytes of the form 10xxxxxx are skipped, so a cut-off sequence does not swallow its
      // neighbour: E4 B8 AD gives one '?', while C3 41 gives "?A".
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

std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string* error,
                                        long long maxBytes) {
  namespace fs = std::filesystem;
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  };
  if (error) error->clear();
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // Tested before ec, since status() can set ec for a missing path too; the other order would
  // report an absent file as an error.
  if (st.type() == fs::file_type::not_found) return std::nullopt;
  if (ec) return fail(ec.message());
  if (st.type() != fs::file_type::regular) return fail("not a regular file");
  const auto size = fs::file_size(path, ec);
  if (ec) return fail(ec.message());
  if (static_cast<long long>(size) > maxBytes) return fail("larger than expected");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::strerror(errno));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail("a read failed");
  return text;
}

}  // namespace ct
