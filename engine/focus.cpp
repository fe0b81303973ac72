/*
 * Moves a keyboard selection over the controls on screen. Offers made during a frame wait in one
 * buffer until Process takes them over, joins them with the buttons a press would reach and sorts
 * the list for reading. Process then spends at most one action per frame: Tab, else an arrow, else
 * activation. All of it works on one shared State, whose list Items and RingRect read between
 * calls.
 */
#include "engine/focus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/access.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace ct {

namespace {

struct Offered {
  FocusItem item;
  std::array<char, 96> name{};
  size_t length = 0;
};

struct State {
  // Offers made during this frame, and those the ring uses (the last frame's).
  std::array<Offered, Focus::kMaxItems> next{}, now{};
  int nextCount = 0, nowCount = 0;
  std::vector<FocusItem> items;  // kept: rebuilt every frame the ring is in use
  std::vector<Graphic*> graphics;
  std::optional<FocusItem> current;
  bool shown = false;
  bool suspended = false;
  std::string announced;
};
State& S() {
  static State s = [] {
    State st;
    st.items.reserve(Focus::kMaxItems);
    st.graphics.reserve(256);
    st.announced.reserve(128);
    return st;
  }();
  return s;
}

Vec2 Centre(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Climbs from the hit object, such as a label, to the nearest button above it. A disabled button
// ends the climb with null instead of passing the press to one further out.
Button* ButtonOf(GameObject* o) {
  for (; o; o = o->transform().parent().get())
    if (auto* b = o->GetComponent<Button>()) return b->isActiveAndEnabled() ? b : nullptr;
  return nullptr;
}

bool OnScreen(Vec2 c) {
  return c.x >= 0.0f && c.y >= 0.0f && c.x < static_cast<float>(Screen::width) &&
         c.y < static_cast<float>(Screen::height);
}

// The first text with something to say in the object's subtree.
const Text* TextIn(const GameObject& o) {
  if (!o.activeSelf()) return nullptr;
  if (const auto* t = o.GetComponent<Text>(); t && t->enabled() && !t->text.empty()) return t;
  for (const auto& h : o.transform().children())
    if (const GameObject* c = h.get())
      if (const Text* t = TextIn(*c)) return t;
  return nullptr;
}

// The buttons a press would reach at their centres, then the offers nothing of the UI covers.
void Collect(State& s) {
  s.items.clear();
  CanvasDrawList(&s.graphics);
  for (Graphic* g : s.graphics) {
    GameObject& o = g->gameObject();
    auto* b = o.GetComponent<Button>();
    if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
    const Rect r = g->ScreenRect();
    const Vec2 c = Centre(r);
    if (r.width <= 0.0f || r.height <= 0.0f || !OnScreen(c)) continue;
    // A cast at the centre must lead back to this same button; one lying under a panel or another
    // control is left out.
    if (ButtonOf(EventSystem::Raycast(c).get()) != b) continue;
    const FocusItem item{o.handle(), -1, r};
    if (std::find(s.items.begin(), s.items.end(), item) == s.items.end() &&
        s.items.size() < Focus::kMaxItems)
      s.items.push_back(item);
  }
  for (int i = 0; i < s.nowCount; ++i) {
    const FocusItem& it = s.now[static_cast<size_t>(i)].item;
    // Anything found at the centre means that the UI covers the offer, whereas a button expects to
    // find itself.
    if (!it.object || !OnScreen(Centre(it.rect)) || EventSystem::Raycast(Centre(it.rect))) continue;
    if (s.items.size() < Focus::kMaxItems) s.items.push_back(it);
  }
  InsertionSort(s.items, [](const FocusItem& a, const FocusItem& b) {
    return Focus::ReadsBefore(a.rect, b.rect);
  });
}

int IndexOf(const State& s) {
  if (!s.current) return -1;
  for (size_t i = 0; i < s.items.size(); ++i)
    if (s.items[i] == *s.current) return static_cast<int>(i);
  return -1;
}

void MoveTo(State& s, const FocusItem& item, std::string_view name = {}) {
  const bool changed = !s.current || !(*s.current == item);
  s.current = item;
  s.shown = true;
  // Showing the ring again on the same control stays silent unless the caller gives a name.
  if (changed || !name.empty()) Access::Announce(name.empty() ? Focus::NameOf(item) : name);
}

}  // namespace

bool Focus::ReadsBefore(const Rect& a, const Rect& b) {
  const Vec2 ca = Centre(a), cb = Centre(b);
  // Rows are judged pair by pair, so the order is not transitive: with heights of 20, centres at y
  // 100, 92 and 84 make neighbours share a row while the first and last do not. That breaks what
  // std::sort requires of a comparison.
  const float tolerance = 0.5f * std::min(a.height, b.height);
  if (std::abs(ca.y - cb.y) > tolerance) return ca.y > cb.y;
  return ca.x < cb.x;
}

int Focus::Nearest(std::span<const FocusItem> items, const Rect& from, Vec2 dir) {
  const Vec2 c = Centre(from);
  int best = -1;
  float bestScore = 0.0f;
  for (size_t i = 0; i < items.size(); ++i) {
    const Vec2 d = Centre(items[i].rect) - c;
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    // Ahead, and within 60 degrees of the direction (tan 60 is about 1.73).
    if (along <= 0.5f || across > along * 1.73f) continue;
    // Sideways distance counts double: going right, a control at offset (100, 0) scores 100 and
    // beats one at (60, 30), which scores 60 + 60 = 120. On a tie the earlier item stays.
    const float score = along + 2.0f * across;
    if (best < 0 || score < bestScore) best = static_cast<int>(i), bestScore = score;
  }
  return best;
}

// The id must be 0 or more, because a negative one is treated as a button. Offers past kMaxItems
// are dropped, and a name longer than the buffer is cut.
void Focus::Offer(ObjectHandle owner, int id, Rect rect, std::string_view name) {
  State& s = S();
  if (s.nextCount >= kMaxItems) return;
  Offered& o = s.next[static_cast<size_t>(s.nextCount++)];
  o.item = {owner, id, rect};
  o.length = std::min(name.size(), o.name.size());
  std::copy_n(name.data(), o.length, o.name.data());
}

void Focus::SetSuspended(bool suspended) {
  S().suspended = suspended;
}
bool Focus::suspended() {
  return S().suspended;
}

void Focus::Process() {
  State& s = S();
  // Offers last one frame: a scene that stops repeating one loses it at the next call.
  s.now = s.next;
  s.nowCount = s.nextCount;
  s.nextCount = 0;
  // A pointer or a finger takes over: the ring hides until a key moves it again.
  if (Input::GetMouseButtonDown(0) || (Input::touchCount() > 0 && !Input::captured())) {
    s.shown = false;
  }
  if (s.suspended && !EventSystem::IsModalShown()) {
    // The current control and the shown flag stay, so the ring can return to its place after the
    // suspension.
    s.items.clear();
    return;
  }
  auto down = [](KeyCode k) { return Input::GetKeyDownForUi(k); };
  const bool tab = down(KeyCode::Tab);
  const bool left = down(KeyCode::LeftArrow), right = down(KeyCode::RightArrow);
  const bool up = down(KeyCode::UpArrow), downArrow = down(KeyCode::DownArrow);
  const bool activate = down(KeyCode::Return) || down(KeyCode::Space);
  // A hidden ring skips the collecting, and Return or Space is left for the game.
  if (!s.shown && !tab && !left && !right && !up && !downArrow) {
    s.items.clear();
    return;
  }
  Collect(s);
  const int at = IndexOf(s);
  if (at < 0 && s.current && !tab && !left && !right && !up && !downArrow) {
    s.shown = false;  // the control went away with its screen or layer
    return;
  }
  const int n = static_cast<int>(s.items.size());
  if (n == 0) return;
  if (tab) {
    Input::UseKeyDown(KeyCode::Tab);
    const bool back = Input::GetKeyForUi(KeyCode::LeftShift);
    // Adding n - 1 steps back without going negative: with 5 controls, Shift+Tab from 0 gives (0 +
    // 4) % 5 = 4, and Tab from 4 gives 0.
    const int to = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
    MoveTo(s, s.items[static_cast<size_t>(to)]);
    return;
  }
  struct Arrow {
    bool pressed;
    KeyCode key;
    Vec2 dir;
  };
  const Arrow arrows[] = {{left, KeyCode::LeftArrow, {-1.0f, 0.0f}},
                          {right, KeyCode::RightArrow, {1.0f, 0.0f}},
                          {up, KeyCode::UpArrow, {0.0f, 1.0f}},
                          {downArrow, KeyCode::DownArrow, {0.0f, -1.0f}}};
  for (const Arrow& a : arrows) {
    if (!a.pressed) continue;
    if (at < 0 || !s.shown) {
      // The first key shows the ring where it stands, or on the first control.
      Input::UseKeyDown(a.key);
      MoveTo(s, at < 0 ? s.items[0] : s.items[static_cast<size_t>(at)]);
      return;
    }
    const int to = Nearest(s.items, s.items[static_cast<size_t>(at)].rect, a.dir);
    // Nothing that way: the key is the scene's (a page turns at the row's edge).
    if (to < 0) continue;
    Input::UseKeyDown(a.key);
    MoveTo(s, s.items[static_cast<size_t>(to)]);
    return;
  }
  if (activate && at >= 0 && s.shown) {
    Input::UseKeyDown(KeyCode::Return);
    Input::UseKeyDown(KeyCode::Space);
    const FocusItem item = s.items[static_cast<size_t>(at)];
    GameObject* o = item.object.get();
    if (!o) return;
    if (item.id < 0) {
      if (auto* b = o->GetComponent<Button>(); b && b->interactable) b->onClick.Invoke();
    } else {
      o->SendMessage(kActivate, item.id);
    }
  }
}

void Focus::Reset() {
  State& s = S();
  s.nextCount = s.nowCount = 0;
  s.items.clear();
  s.current.reset();
  s.shown = false;
  s.suspended = false;
}

// Runs before the new scene's starts, so offers and a suspension made there survive. The current
// control stays; if it is not in the next list, IndexOf yields -1 and no ring is drawn.
void Focus::SceneChanged() {
  State& s = S();
  s.nextCount = s.nowCount = 0;
  s.suspended = false;
}

std::span<const FocusItem> Focus::Items() {
  return S().items;
}

std::optional<FocusItem> Focus::Current() {
  return S().current;
}

std::optional<Rect> Focus::RingRect() {
  const State& s = S();
  // The suspension is tested again because the game can suspend after Process has filled the list.
  if (!s.shown || !s.current || (s.suspended && !EventSystem::IsModalShown())) return std::nullopt;
  const int at = IndexOf(s);
  if (at < 0) return std::nullopt;
  return s.items[static_cast<size_t>(at)].rect;
}

namespace {
Focus::Namer g_namer = nullptr;  // the game's, kept across resets
}  // namespace

void Focus::SetNamer(Namer namer) {
  g_namer = namer;
}

std::string Focus::NameOf(const FocusItem& item) {
  const GameObject* o = item.object.get();
  if (!o) return {};
  if (item.id >= 0) {
    // An offer's name is found only among those Process last took over; for others the result is
    // empty.
    const State& s = S();
    for (int i = 0; i < s.nowCount; ++i)
      if (s.now[static_cast<size_t>(i)].item == item)
        return {s.now[static_cast<size_t>(i)].name.data(), s.now[static_cast<size_t>(i)].length};
    return {};
  }
  const Text* t = TextIn(*o);
  const std::string_view text = t ? std::string_view(t->text) : std::string_view();
  if (g_namer) return g_namer(o->name(), text);
  return t ? t->text : o->name();
}

void Focus::Set(const FocusItem& item, std::string_view name) {
  // Nothing checks that the item is listed: if the next collecting misses it and no move key is
  // down, the ring hides again.
  MoveTo(S(), item, name);
}

}  // namespace ct
