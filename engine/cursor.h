// The desktop cursor as the game asks for it (the camera rig can lock and hide it); the window
// backend applies it every frame. Phones and the headless runner ignore it.
#pragma once

namespace ct {

enum class CursorLockMode { None, Locked };

struct Cursor {
  static inline CursorLockMode lockState = CursorLockMode::None;
  static inline bool visible = true;
};

}  // namespace ct
