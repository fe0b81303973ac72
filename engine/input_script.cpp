#include "engine/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace ct {

namespace {
bool ParsePhase(const std::string& s, TouchPhase* p) {
  if (s == "began")
    *p = TouchPhase::Began;
  else if (s == "moved")
    *p = TouchPhase::Moved;
  else if (s == "stationary")
    *p = TouchPhase::Stationary;
  else if (s == "ended")
    *p = TouchPhase::Ended;
  else if (s == "canceled")
    *p = TouchPhase::Canceled;
  else
    return false;
  return true;
}
}  // namespace

void InputScript::Add(const InputEvent& e) {
  auto at = std::upper_bound(events_.begin(), events_.end(), e.frame,
                             [](int f, const InputEvent& x) { return f < x.frame; });
  events_.insert(at, e);
}

bool InputScript::Parse(std::string_view text, std::string* error) {
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream ws(line);
    std::vector<std::string> w;
    for (std::string t; ws >> t;) w.push_back(t);
    if (w.empty()) continue;
    InputEvent e;
    try {
      auto [end, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.frame);
      if (ec != std::errc() || end != w[0].data() + w[0].size() || e.frame < 0)
        return fail("frame must be a whole number >= 0");
      auto num = [&](size_t i) {
        if (i >= w.size()) throw std::invalid_argument("missing value");
        size_t u = 0;
        float v = std::stof(w[i], &u);
        if (u != w[i].size()) throw std::invalid_argument("bad number");
        return v;
      };
      const std::string& verb = w.size() > 1 ? w[1] : std::string();
      if (verb == "move" || verb == "down" || verb == "up") {
        e.type = verb == "move"   ? InputEvent::Type::Move
                 : verb == "down" ? InputEvent::Type::Down
                                  : InputEvent::Type::Up;
        e.position = {num(2), num(3)};
        if (w.size() > 4) e.button = static_cast<int>(num(4));
        if (e.button < 0 || e.button > 2) return fail("button must be 0, 1 or 2");
        Add(e);
      } else if (verb == "wheel") {
        e.type = InputEvent::Type::Wheel;
        e.amount = num(2);
        Add(e);
      } else if (verb == "key" || verb == "press") {
        if (w.size() < 3) return fail("key needs a name");
        e.key = KeyFromName(w[2]);
        if (e.key == KeyCode::None) return fail("unknown key \"" + w[2] + "\"");
        if (verb == "press") {
          e.type = InputEvent::Type::KeyDown;
          Add(e);
          e.type = InputEvent::Type::KeyUp;
          e.frame += 1;
          Add(e);
        } else {
          if (w.size() < 4 || (w[3] != "down" && w[3] != "up")) return fail("key needs down or up");
          e.type = w[3] == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
          Add(e);
        }
      } else if (verb == "touch") {
        e.type = InputEvent::Type::Touch;
        e.button = static_cast<int>(num(2));
        if (w.size() < 4 || !ParsePhase(w[3], &e.phase))
          return fail("touch phase must be began, moved, stationary, ended or canceled");
        e.position = {num(4), num(5)};
        Add(e);
      } else if (verb == "focus") {
        if (w.size() < 3 || (w[2] != "on" && w[2] != "off")) return fail("focus needs on or off");
        e.type = InputEvent::Type::Focus;
        e.on = w[2] == "on";
        Add(e);
      } else {
        return fail("unknown event \"" + verb + "\"");
      }
    } catch (const std::exception&) {
      return fail("expected numbers: \"" + line + "\"");
    }
  }
  return true;
}

bool InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string why;
  if (!Parse(ss.str(), &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

int ApplyInputEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Move:
      Input::PointerMove(e.position);
      break;
    case InputEvent::Type::Down:
      Input::PointerMove(e.position);
      Input::PointerButton(e.button, true);
      break;
    case InputEvent::Type::Up:
      Input::PointerMove(e.position);
      Input::PointerButton(e.button, false);
      break;
    case InputEvent::Type::Wheel:
      Input::Scroll(e.amount);
      break;
    case InputEvent::Type::KeyDown:
      Input::Key(e.key, true);
      break;
    case InputEvent::Type::KeyUp:
      Input::Key(e.key, false);
      break;
    case InputEvent::Type::Touch:
      Input::TouchEvent(e.button, e.phase, e.position);
      break;
    case InputEvent::Type::Focus:
      return e.on ? 1 : 0;
  }
  return -1;
}

void InputScript::Apply(int frame, int* focus) const {
  if (focus) *focus = -1;
  auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const InputEvent& x, int f) { return x.frame < f; });
  for (auto it = lo; it != events_.end() && it->frame == frame; ++it) {
    const int f = ApplyInputEvent(*it);
    if (f >= 0 && focus) *focus = f;
  }
}

int InputScript::LastFrame() const {
  return events_.empty() ? -1 : events_.back().frame;
}

}  // namespace ct
