// The keyboard focus: a ring on one control at a time, moved by the arrow keys (to the nearest
// control that way) and Tab / Shift+Tab (reading order: rows top to bottom, each left to right),
// Enter or Space activating it. Controls are the buttons a pointer press would reach now, and
// what a scene offers each frame (a page's level previews, which are no buttons). Used by the
// engine's frame step (before the game's updates, so a key the ring takes reaches no game code),
// the renderer (the ring), the bots and the play scene (which suspends it while the board takes
// the keys). The ring shows once a key moved it and hides at the next pointer press or touch.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/message.h"
#include "engine/object.h"

namespace ct {

// One control the ring can stand on: a button (id -1) or an offered item `id` of `object`.
struct FocusItem {
  ObjectHandle object;
  int id = -1;
  Rect rect{};  // screen pixels, bottom-left origin
  bool operator==(const FocusItem& o) const { return object == o.object && id == o.id; }
};

class Focus {
 public:
  // The message an offered item's owner receives when the ring activates it (int: the id).
  static constexpr Message kActivate{"FocusActivate"};
  static constexpr int kMaxItems = 96;

  // Game side, during a frame: a control that is no button, for the next frame's ring. `name` is
  // what the announcement says when the ring lands on it.
  static void Offer(ObjectHandle owner, int id, Rect rect, std::string_view name);
  // While suspended (and no modal panel shows) the ring takes no keys and does not show.
  static void SetSuspended(bool suspended);
  static bool suspended();

  // Engine side, once per frame after the pointer's UI presses.
  static void Process();
  static void Reset();
  // A new scene: its controls are new, and it is not suspended until it says so.
  static void SceneChanged();

  // The controls in reading order, as the last Process saw them.
  static std::span<const FocusItem> Items();
  // The control under the ring, when there is one.
  static std::optional<FocusItem> Current();
  // Where the renderer draws the ring: the current control while the ring shows.
  static std::optional<Rect> RingRect();
  // The name announced for a control: what the namer makes of the button's object name and its
  // text (without a namer, the text, else the object's name); an offer's own.
  static std::string NameOf(const FocusItem& item);
  // The game's words for its buttons, by object name and the button's first text
  // ("PbHint", "5" -> "Hint, 5 left").
  using Namer = std::string (*)(std::string_view objectName, std::string_view text);
  static void SetNamer(Namer namer);
  // Puts the ring on `item` (shown), as a key would; says `name` when given, else NameOf.
  static void Set(const FocusItem& item, std::string_view name = {});

  // Reading order of two rectangles: the higher row first; within a row (vertical centres
  // closer than half the lower one's height), left first.
  static bool ReadsBefore(const Rect& a, const Rect& b);
  // The nearest of `items` from `from` in direction `dir` (a unit step on screen, y up): ahead of
  // it, within 60 degrees of the direction, nearest by distance along plus twice across. -1 when
  // none lies that way.
  static int Nearest(std::span<const FocusItem> items, const Rect& from, Vec2 dir);
};

}  // namespace ct
