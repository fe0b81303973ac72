// Reading a text file by path, line by line (the level file). Lines are returned without their
// line ending; UTF-8 is decoded and every character outside ASCII becomes one '?', so each
// character of the file stays one character of the line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ct {

// The file's lines, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

}  // namespace ct
