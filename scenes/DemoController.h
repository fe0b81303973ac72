// DemoController, on "Demo" scene's "Controller": starts the board on level group 0 index 0
// (or the built-in stack while the level tables are empty), turns drags into the orbit rig's
// inputs and the wheel or a pinch into its zoom, and sends each tap's ray hit to the board.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace ct {

class Text;

class DemoController : public Component {
 public:
  static inline float DragScale = 0.6f;  // rig input per unit of "Mouse X"/"Mouse Y"
  static inline float ZoomStep = 10.0f;  // distance per unit of "Mouse ScrollWheel"
  static inline float ZoomNear = 10.0f;
  static inline float ZoomFar = 45.0f;
  // The opening view (the rig's default turn speed of 1.5 degrees per unit of input).
  static inline float StartTilt = 40.0f;
  static inline float StartYaw = 20.0f;
  static inline float StartZoom = 27.0f;
  static inline float TapSlop = 12.0f;  // pixels a tap may wander and still be a tap

  // Level shown while the level tables are not compiled in, or always when `level` is set.
  std::string fallbackLevel;
  bool useFallback = false;

  void Start() override;
  void Update() override;

  // The name of the object the last tap hit, or empty.
  const std::string& lastHit() const { return lastHit_; }

 private:
  void Tap(Vec2 screen);
  void ServeSound();

  ObjectHandle board_;
  Text* status_ = nullptr;
  Vec2 pressAt_{0.0f};
  bool pressed_ = false;
  bool dragging_ = false;
  float pinch_ = 0.0f;
  std::string lastHit_;
};

}  // namespace ct
