// Delivers callbacks on a later frame, from a kept object's Update: how the house consent
// provider answers "later", as a real SDK does (the house ads' cards do the same for ads).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace ct {

class HousePump : public Component {
 public:
  // Runs fn in the Update of a frame after this one.
  void Post(std::function<void()> fn);
  void Update() override;

 private:
  struct Pending {
    int64_t frame;
    std::function<void()> fn;
  };
  std::vector<Pending> queue_, due_;
};

// The pump on the kept object *keeper names (made, and kept across loads, when there is none).
HousePump& KeptPump(ObjectHandle* keeper, const char* name);

}  // namespace ct
