// The diagnostic log: plain, warning and error lines, kept (the most recent ones) so that tests can
// read what the game reported, and echoed to stderr. A player sees only what they can act on:
// warnings and errors. Plain lines and the game's own diagnostic errors (an ad that did not load)
// are echoed only when verbose (--verbose). Used by every layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ct {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Line {
    Level level;
    std::string text;
  };

  // A diagnostic line: echoed only when verbose.
  static void Info(std::string_view text);
  // Something the player can act on (no sound device, a missing picture): always echoed.
  static void Warning(std::string_view text);
  // A failure: always echoed.
  static void Error(std::string_view text);
  // An error line of the game's own diagnostics that nobody at the screen can act on: kept as an
  // error, echoed only when verbose.
  static void DiagnosticError(std::string_view text);

  // Lines kept so far, oldest first (at most kKeep).
  static const std::vector<Line>& Lines();
  static void Clear();
  // How many kept lines contain `part` (of the given level, or of any level).
  static int Count(std::string_view part);
  static int CountErrors(std::string_view part = {});
  // Echo to stderr (on by default).
  static void SetEcho(bool on);
  // Echo the diagnostic lines as well (off by default).
  static void SetVerbose(bool on);
  static bool verbose();

  static constexpr size_t kKeep = 4096;
};

}  // namespace ct
