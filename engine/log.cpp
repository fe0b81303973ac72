/*
 * Takes log lines at three levels through one shared function, which stores each line and may echo
 * it to stderr. Storing, counting and clearing take the same mutex. The text is copied into the
 * list, so a caller's buffer may go once the call returns.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace ct {

namespace {
std::vector<Log::Line>& Kept() {
  static std::vector<Log::Line> lines;
  return lines;
}
// Lines may come from a writer thread as well as the main one.
std::mutex g_mutex;
bool g_echo = true;
bool g_verbose = false;

void Add(Log::Level level, std::string_view text, bool diagnostic) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto& lines = Kept();
  // At 4096 lines the oldest 2048 go in one erase, so the push leaves 2049 and the cost of
  // shifting the rest is not paid on every line.
  if (lines.size() >= Log::kKeep) lines.erase(lines.begin(), lines.begin() + Log::kKeep / 2);
  lines.push_back({level, std::string(text)});
  if (g_echo && (g_verbose || !diagnostic)) {
    const char* prefix = level == Log::Level::Error     ? "error: "
                         : level == Log::Level::Warning ? "warning: "
                                                        : "";
    // A string_view need not end in a null, so the length goes along as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}
}  // namespace

void Log::Info(std::string_view text) {
  Add(Level::Info, text, true);
}
void Log::Warning(std::string_view text) {
  Add(Level::Warning, text, false);
}
void Log::Error(std::string_view text) {
  Add(Level::Error, text, false);
}
void Log::DiagnosticError(std::string_view text) {
  Add(Level::Error, text, true);
}
const std::vector<Log::Line>& Log::Lines() {
  return Kept();
}
void Log::Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Kept().clear();
}
void Log::SetEcho(bool on) {
  g_echo = on;
}
void Log::SetVerbose(bool on) {
  g_verbose = on;
}
bool Log::verbose() {
  return g_verbose;
}

int Log::Count(std::string_view part) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int n = 0;
  // The comparison adds 0 or 1, so a line holding `part` twice counts once.
  for (const auto& l : Kept()) n += l.text.find(part) != std::string::npos;
  return n;
}

int Log::CountErrors(std::string_view part) {
  std::lock_guard<std::mutex> lock(g_mutex);
  int n = 0;
  for (const auto& l : Kept())
    n += l.level == Level::Error && l.text.find(part) != std::string::npos;
  return n;
}

}  // namespace ct
