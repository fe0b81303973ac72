/*
 * Moves an object along an authored path by distance covered and ends by placing it at a fixed
 * local position. Start subscribes to the path and puts the object at one end of it. Update does
 * nothing while StartFlag is 0, counts a remaining delay down while it is 1, and otherwise
 * advances by Speed. On arrival it destroys the path and switches the component off, and OnDestroy
 * ends the subscription.
 */
#include "game/board/PathFollower.h"

#include "engine/mesh_renderer.h"
#include "engine/time.h"
#include "engine/world.h"

namespace ct {

void PathFollower::SetRendererOn(GameObject& obj, bool on) {
  if (auto* r = obj.GetComponent<MeshRenderer>()) r->SetEnabled(on);
}

void PathFollower::Start() {
  AuthoredPath* path = flightPath.get();
  if (!path) return;
  subscribed_ = flightPath;
  // The callback captures this, so it must be removed before the component dies. subscribed_
  // remembers the path it was made on, even if flightPath is changed later.
  subscription_ = path->Subscribe([this] { OnPathChanged(); });
  endOfPathInstruction = EndOfPathInstruction::Stop;
  distanceTravelled = 0.0f;
  transform().SetPosition(
      path->GetPointAtDistance(Reverse ? path->length() : 0.0f, endOfPathInstruction));
  OrgScale = transform().localScale();
  if (HideFlag)
    if (GameObject* c = CObj.get()) SetRendererOn(*c, false);
  TotalTime = path->length();
  transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  runtime = 0.0f;
  roty = 0.0f;
}

void PathFollower::OnDestroy() {
  if (AuthoredPath* p = subscribed_.get()) p->Unsubscribe(subscription_);
}

void PathFollower::OnPathChanged() {
  if (AuthoredPath* p = flightPath.get())
    distanceTravelled = p->GetClosestDistanceAlongPath(transform().position());
}

void PathFollower::Update() {
  AuthoredPath* path = flightPath.get();
  // A path scheduled for destruction is as good as gone.
  if (!path || path->gameObject().destroyPending() || StartFlag == 0) return;
  const float dt = Time::deltaTime;
  runtime += dt;
  if (StartFlag == 1 && DelayTime > 0.0f) {
    DelayTime -= dt;
    if (DelayTime > 0.0f) return;
    runtime = 0.0f;
    transform().SetRotation(QuatFromEuler(FixedRotate));
    transform().SetPosition(path->GetPointAtDistance(0.0f, endOfPathInstruction));
    distanceTravelled = 0.0f;
    // The scale is read before it is shrunk to a hundredth; the first flying frame sets it back
    // from OrgScale. The launch frame itself does not advance along the path.
    OrgScale = transform().localScale();
    TotalTime = path->length();
    transform().SetLocalScale(OrgScale * 0.01f);
    OrgScaleo = OrgScale * dt * 0.7f;
    TotalTime2 = 1.25f;
    StartFlag = 2;
    return;
  }
  if (distanceTravelled > 0.0f && !HideFlag) {
    if (!ownRenderer_) ownRenderer_ = gameObject().GetComponent<MeshRenderer>();
    if (ownRenderer_) ownRenderer_->SetEnabled(true);
  }
  transform().SetLocalEulerAngles(FixedRotate);
  transform().SetLocalScale(OrgScale);
  distanceTravelled += Speed * dt;
  transform().SetPosition(path->GetPointAtDistance(distanceTravelled, endOfPathInstruction));
  // TotalTime is a length, so it is compared with distance: a path of 10 at Speed 5 takes 2
  // seconds.
  if (distanceTravelled >= TotalTime) {
    transform().SetLocalEulerAngles(FixedRotate);
    transform().SetLocalScale(OrgScale);
    transform().SetLocalPosition(OrgPos);
    if (PathObj) World::Get().Destroy(PathObj);
    World::Get().Destroy(path->handle());
    // Landed for good (a tile flies once): the frames from now on skip it.
    SetEnabled(false);
    return;
  }
  if (RotFreeFlag) {
    // Makes one full turn over the path, from -180 at the start through 0 halfway. It shows only
    // with FixedRotateFlag set, as the path's own rotation otherwise replaces it.
    roty = distanceTravelled / TotalTime * 360.0f;
    transform().SetLocalEulerAngles({FixedRotate.x, FixedRotate.y, roty - 180.0f});
    if (!FixedRotateFlag)
      transform().SetRotation(path->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
  }
}

}  // namespace ct
