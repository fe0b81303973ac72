// Reading a text file by path: whole (ReadFileText), or line by line (the level file). Lines are
// returned without their line ending; UTF-8 is decoded and every character outside ASCII becomes
// one '?', so each character of the file stays one character of the line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ct {

// The file's lines, or nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// The file's bytes as they are. Nothing, with *error empty, when there is no such file; nothing,
// with the reason in *error, when it cannot be read, is no regular file or is larger than
// maxBytes.
std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string* error,
                                        long long maxBytes = 16LL << 20);

}  // namespace ct
