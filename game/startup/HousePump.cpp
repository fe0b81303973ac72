/*
 * Holds callbacks until a later frame and runs them in the order they were posted. Post stamps
 * each with the current frame and Update runs those with an earlier stamp, so a callback posted by
 * another callback waits for a later frame.
 */
#include "game/startup/HousePump.h"

#include <algorithm>
#include <iterator>

#include "engine/time.h"
#include "engine/world.h"

namespace ct {

void HousePump::Post(std::function<void()> fn) {
  queue_.push_back({Time::frameCount, std::move(fn)});
}

void HousePump::Update() {
  const int64_t now = Time::frameCount;
  // Stamps do not decrease along the queue, so the first one from this frame ends the due part: 7,
  // 7, 8 in frame 8 gives two due.
  const auto firstNew = std::find_if(queue_.begin(), queue_.end(),
                                     [now](const Pending& p) { return p.frame >= now; });
  if (firstNew == queue_.begin()) return;
  due_.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(firstNew));
  // Erased before the calls, so a callback may Post without disturbing the loop over due_.
  queue_.erase(queue_.begin(), firstNew);
  for (Pending& p : due_) p.fn();
  due_.clear();
}

HousePump& KeptPump(ObjectHandle* keeper, const char* name) {
  if (!*keeper) {
    *keeper = World::Get().Create(name);
    World::Get().DontDestroyOnLoad(*keeper);
    (*keeper)->AddComponent<HousePump>();
  }
  return *(*keeper)->GetComponent<HousePump>();
}

}  // namespace ct
