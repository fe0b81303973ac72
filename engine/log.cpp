/*
 * Appends each message to one kept list and, while echo is on, prints it to stderr; the counts
 * scan that same list, so they miss lines already dropped or cleared.
 */
#include "engine/log.h"

#include <cstdio>

namespace ct {

namespace {
std::vector<Log::Line>& Kept() {
  static std::vector<Log::Line> lines;
  return lines;
}
bool g_echo = true;

void Add(Log::Level level, std::string_view text) {
  auto& lines = Kept();
  // Dropping half at once keeps the costly front erase rare: at 4096 lines the oldest 2048 go, and
  // 2048 more fit before the next erase.
  if (lines.size() >= Log::kKeep) lines.erase(lines.begin(), lines.begin() + Log::kKeep / 2);
  lines.push_back({level, std::string(text)});
  if (g_echo) {
    std::fprintf(stderr, "%s%.*s\n", level == Log::Level::Error ? "error: " : "",
                 static_cast<int>(text.size()), text.data());
  }
}
}  // namespace

void Log::Info(std::string_view text) {
  Add(Level::Info, text);
}
void Log::Error(std::string_view text) {
  Add(Level::Error, text);
}
const std::vector<Log::Line>& Log::Lines() {
  return Kept();
}
void Log::Clear() {
  Kept().clear();
}
void Log::SetEcho(bool on) {
  g_echo = on;
}

int Log::Count(std::string_view part) {
  int n = 0;
  for (const auto& l : Kept()) n += l.text.find(part) != std::string::npos;
  return n;
}

// An empty part is found in every text, so the default argument counts all kept errors.
int Log::CountErrors(std::string_view part) {
  int n = 0;
  for (const auto& l : Kept())
    n += l.level == Level::Error && l.text.find(part) != std::string::npos;
  return n;
}

}  // namespace ct
