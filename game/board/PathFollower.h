// PathFollower: flies one tile along its own copy of the start path, then puts it exactly on its
// board position and removes the path. The board adds one to each tile at the start of a
// non-Modern level and leaves it alone.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/path.h"

namespace ct {

class MeshRenderer;

class PathFollower : public Component {
 public:
  ComponentRef<AuthoredPath> flightPath;
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
  float Speed = 5.0f;
  bool Reverse = false;
  bool FixedRotateFlag = false;
  Vec3 FixedRotate{0.0f};
  Vec3 OrgPos{0.0f};
  int StartFlag = 0;  // 0 idle, 1 waiting for the delay, 2 flying
  float DelayTime = 0.0f;
  bool RotFreeFlag = false;
  bool HideFlag = false;
  ObjectHandle PathObj;
  ObjectHandle CObj;
  float distanceTravelled = 0.0f;
  float TotalTime = 0.0f;  // the path's length
  float roty = 0.0f;
  Vec3 OrgScale{0.0f};
  Vec3 OrgScaleo{0.0f};
  float TotalTime2 = 1.25f;
  float runtime = 0.0f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The path changed under the tile: carry on from the closest point.
  void OnPathChanged();

 private:
  void SetRendererOn(GameObject& obj, bool on);
  // The tile's own renderer, found once: it lives as long as the tile.
  MeshRenderer* ownRenderer_ = nullptr;
  int subscription_ = 0;
  ComponentRef<AuthoredPath> subscribed_;
};

}  // namespace ct
