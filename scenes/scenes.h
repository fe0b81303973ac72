// The scene builders, registered by name, and the program's resources (pictures, sounds, the
// looks of the board's prefabs). main() calls RegisterScenes() once and opens kFirstScene, as a
// player's launch does.
#pragma once

#include <string>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/SceneNames.h"

namespace ct {

// Registers every scene and resource. assetsRoot is where assets/ sits. "Demo260" is the play
// scene on the largest level (260 tiles), for the benchmarks.
void RegisterScenes(const std::string& assetsRoot);

// The scene the program opens without --scene: the start screen, which goes on to the menu.
inline constexpr const char* kFirstScene = Scenes::First;

// The sun and the fill light (a child of "Pivot", so it turns with the camera) that the board
// scenes share, and the ambient light.
void AddBoardLights();

// The backdrop the scenes share: pictures far from the scene, at `at`, drawn by their own
// orthographic camera (half height `halfHeight` world units) behind every other camera and seeing
// only `layer`. AddBackdropPicture scales its picture to cover the screen, cropping the rest, as
// the backgrounds are drawn for; an unknown picture leaves the object empty.
ObjectHandle AddBackdropCamera(Vec3 at, float halfHeight, int layer, Vec4 background);
ObjectHandle AddBackdropPicture(const std::string& name, const char* sprite, Vec3 at,
                                float halfHeight, int layer);

// The level pages' previews: a rig that FreeLookCam turns ("CameraRig" with its "Pivot"), and on
// it one camera per slot, named `name`, at `eye` looking at `lookAt`, drawing only `layer` into the
// screen's normalised rectangle `rect` on the card colour. The slot cameras hang on the rig, not
// its pivot: they turn round their anchors with the rig's yaw and keep their own downward look.
ObjectHandle AddPreviewRig(float turnSpeed);
// The pale card behind each preview, per tile theme (one for the Modern page), on which the
// previews' black labels read, and the skin those labels are drawn with.
Vec4 PreviewCardColour(bool modern, int style);
const GUISkin& PreviewLabelSkin();
GameObject& AddSlotCamera(ObjectHandle rig, const std::string& name, Vec3 eye, Vec3 lookAt,
                          Rect rect, int layer, Vec4 card, float depth);

// On a level page's text: shows "page / pages" of the page machine on `controller`, writing the
// text only when either changes.
class PageCaption : public Component {
 public:
  ObjectHandle controller;
  void Update() override;

 private:
  int shown_ = -1, pages_ = -1;
};

}  // namespace ct
