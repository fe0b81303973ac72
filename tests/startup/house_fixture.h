// Shared pieces of the house ads and consent tests: frames, clicks on UI objects by path, and a
// component that runs a function in its Update (a caller inside a frame, as StartScript is).
#pragma once

#include <functional>
#include <string>

#include "engine/frame.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/startup/HouseConfig.h"
#include "tests/support/engine_fixture.h"

namespace ct::test {

// One run's overrides, written one field at a time.
struct Over : HouseConfigOverrides {
  Over& Region(bool required) {
    consentRequired = required;
    return *this;
  }
  Over& NoFill(bool on) {
    adsNoFill = on;
    return *this;
  }
  Over& Ads(AdsFail f) {
    adsFail = f;
    return *this;
  }
  Over& Consent(ConsentFail f) {
    consentFail = f;
    return *this;
  }
};

inline void Frame(float dt = 1.0f / 60.0f) {
  StepFrame(dt);
}
inline void Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

inline GameObject* Active(const char* path) {
  GameObject* o = World::Get().Find(path).get();
  return o && o->activeInHierarchy() ? o : nullptr;
}

inline Vec2 Middle(const Rect& r) {
  return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
}

// A press and release at p, in two frames.
inline void TapAt(Vec2 p) {
  StepFrame(1.0f / 60.0f, [&] {
    Input::PointerMove(p);
    Input::PointerButton(0, true);
  });
  StepFrame(1.0f / 60.0f, [] { Input::PointerButton(0, false); });
}

// A click on the UI object at `path`: the middle of its rectangle, which must be what a press
// there meets first.
inline ::testing::AssertionResult Click(const char* path) {
  GameObject* o = Active(path);
  if (!o) return ::testing::AssertionFailure() << path << " is not on screen";
  const Vec2 p = Middle(o->GetComponent<RectTransform>()->ScreenRect());
  GameObject* hit = EventSystem::Raycast(p).get();
  bool inside = false;
  for (GameObject* h = hit; h; h = h->transform().parent().get()) inside = inside || h == o;
  if (!inside) return ::testing::AssertionFailure() << path << " is covered";
  TapAt(p);
  return ::testing::AssertionSuccess();
}

// Runs `call` in its Update once, in the frame it is armed for.
class CallInFrame : public Component {
 public:
  std::function<void()> call;
  void Update() override {
    if (!call) return;
    auto c = std::move(call);
    call = nullptr;
    c();
  }
};

// Runs f inside the next frame's Update; returns that frame's number.
inline int64_t RunInNextFrame(std::function<void()> f) {
  ObjectHandle o = World::Get().Create("Caller");
  o->AddComponent<CallInFrame>().call = std::move(f);
  Frame();
  return Time::frameCount;
}

}  // namespace ct::test
