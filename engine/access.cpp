/*
 * Holds the last announcement and a running count in one shared state, and passes each non-empty
 * text on to the installed listener.
 */
#include "engine/access.h"

#include "engine/log.h"

namespace ct {

namespace {
struct State {
  std::string last;
  uint64_t count = 0;
};
// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
  static State s;
  return s;
}
Access::Listener g_listener = nullptr;    // the backend's, kept across resets
Access::Describer g_describer = nullptr;  // likewise
}  // namespace

void Access::Announce(std::string_view text) {
  if (text.empty()) return;
  State& s = S();
  s.last.assign(text);
  ++s.count;
  if (Log::verbose()) Log::Info("say: " + s.last);
  // The pointer is into s.last, valid only until the next Announce or Reset changes it.
  if (g_listener) g_listener(s.last.c_str());
}

const std::string& Access::LastAnnouncement() {
  return S().last;
}

uint64_t Access::announcements() {
  return S().count;
}

void Access::SetListener(Listener listener) {
  g_listener = listener;
}

void Access::SetDescriber(Describer describer) {
  g_describer = describer;
}

std::string Access::Description() {
  return g_describer ? g_describer() : std::string();
}

void Access::Reset() {
  S().last.clear();
  S().count = 0;
}

}  // namespace ct
