// What the game tells players who do not watch the screen, and how much it may move: the
// announcements a screen reader speaks (the browser's aria-live region; natively the log with
// --verbose) and the reduced-motion preference. The focus ring and the play scene announce;
// the web runner listens; the board, the rig and the intro read reducedMotion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ct {

class Access {
 public:
  // Says `text` now (an empty text says nothing). Logged as "say: TEXT".
  static void Announce(std::string_view text);
  // The last text said, and how many were said since the reset.
  static const std::string& LastAnnouncement();
  static uint64_t announcements();
  // The backend's listener (the web page's live region), called with each text.
  using Listener = void (*)(const char* text);
  static void SetListener(Listener listener);

  // What the game is, for the canvas's label, in the language of the moment (the game gives the
  // describer when its scenes are registered).
  using Describer = std::string (*)();
  static void SetDescriber(Describer describer);
  static std::string Description();

  // The system asks for less motion (the browser's prefers-reduced-motion): kept across resets.
  static inline bool systemPrefersReducedMotion = false;
  static void Reset();
};

}  // namespace ct
