// PlayViewStart, on the play scene's camera rig: gives the orbit its opening tilt, so the player
// looks down on the stack from the first frame, and frames the level once its tiles are built:
// the rig moves to the middle of the tiles, the camera's view narrows or widens until the stack
// fills the band between the HUD bar and the buttons, and the camera is aimed a little off its
// axis so that the stack sits in the middle of that band. Since the camera turns and zooms
// about the rig, turning and zooming then keep the stack's middle where it is on screen. During
// play the rig glides to the middle of the tiles still in play.
#pragma once

#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"

namespace ct {

class MakeCube;

// The box of a stack and its view: the world box, and the camera's view and aim that fit it.
// `outline`, when filled, holds the corners of the tiles that bound the stack (from the box's
// centre): the fit then frames the stack itself, not the box, whose empty corners (a pyramid's
// top, a cross's arms) would leave the stack small on screen.
struct StackBox {
  Vec3 lo{0.0f}, hi{0.0f};
  std::vector<Vec3> outline;
  Vec3 centre() const { return (lo + hi) * 0.5f; }
};
struct StackFit {
  float fieldOfView = 60.0f;  // vertical, degrees
  Quat aim = QuatIdentity();  // the camera's rotation under the pivot
  Vec2 pivotAt{0.0f};         // screen pixels where the rig's point shows
};

// The world box of the tiles in play at their resting places (a tile still flying in counts
// where it lands), with each tile's size; false when no tile is in play. With `outline` it also
// fills out->outline with the corners of the top and bottom tile of every column: every other
// tile lies between those, so they bound the stack seen from any side.
bool TilesInPlayBox(const MakeCube& cube, StackBox* out, bool outline = false);

// The narrowest view (and its aim) in which the box (its outline when it has one), seen from
// `distance` behind its centre at `tiltDegrees` above the horizon, lies inside `band` (pixels of a
// width x height screen, shrunk by `fill` about its middle) at every yaw.
StackFit FitStack(const StackBox& box, float tiltDegrees, float distance, Rect band, int width,
                  int height, float fill);

class PlayViewStart : public Component {
 public:
  float tiltDegrees = 32.0f;          // above the horizon
  Rect band{0.0f, 0.0f, 0.0f, 0.0f};  // screen pixels where the stack opens; empty: the screen
  float fill = 0.94f;                 // share of the band the stack may take
  float glide = 3.0f;                 // per second: how quickly the rig follows the tiles left
  // Seconds between two looks at where the tiles left are: walking the grid every frame would
  // cost more than the rest of the frame, and the glide hides the steps.
  float refresh = 0.25f;

  void Start() override;
  void LateUpdate() override;

  bool framed() const { return framed_; }
  // Screen pixels where the framing put the rig's point: the band's middle across, and up or down
  // from it by what centres the stack (whose nearer edge shows larger than its farther one).
  Vec2 pivotAt() const { return pivotAt_; }
  // The screen changed size: the stack is framed in the new band as it was at the start, and a
  // view not yet framed gets the scene's opening field of view for the new screen.
  void Reframe(Rect newBand, float openingFieldOfView);

 private:
  // Sets the camera's view and aim that fit the box in the band; false without a camera.
  bool Fit(const StackBox& box);
  ComponentRef<MakeCube> cube_;
  bool tiltSent_ = false;
  bool framed_ = false;
  StackBox box_;
  StackBox startBox_;  // what the first framing fitted
  Vec2 pivotAt_{0.0f};
  float boxAge_ = 0.0f;  // seconds since box_ was taken
};

}  // namespace ct
