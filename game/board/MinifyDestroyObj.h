// MinifyDestroyObj: a matched tile's removal. Waits 0.2 s, flattens the tile for 0.5 s and then
// destroys it. The board adds one to each tile of a match; it runs by itself from then on.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace ct {

class MinifyDestroyObj : public Component {
 public:
  Vec3 ScaleStep{0.0f, 0.0f, 0.0015f};  // taken off the local scale every frame of the shrink
  float ObjMinifyTime = 0.0f;
  float ObjDelayTime = 0.2f;

  void Update() override;
};

}  // namespace ct
