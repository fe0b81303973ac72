// The diagnostic log: plain and error lines, echoed to stderr and kept (the most recent ones) so
// that tests can read what the game reported. Used by every layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ct {

class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Lines kept so far, oldest first (at most kKeep).
  static const std::vector<Line>& Lines();
  static void Clear();
  // How many kept lines contain `part` (of the given level, or of any level).
  static int Count(std::string_view part);
  static int CountErrors(std::string_view part = {});
  // Echo to stderr (on by default).
  static void SetEcho(bool on);

  static constexpr size_t kKeep = 4096;
};

}  // namespace ct
