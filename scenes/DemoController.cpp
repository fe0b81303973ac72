/*
 * Runs the board scene through static fields shared with the menu, the cube builder and the camera
 * rig. Start puts the level choice and opening view into them before it messages the board. Update
 * then rewrites the rig's inputs and zoom from the pointer, hands a release without a drag to Tap,
 * and serves the pending sound request.
 */
#include "scenes/DemoController.h"

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/ProtectCameraFromWallClip.h"

namespace ct {

void DemoController::Start() {
  World& w = World::Get();
  board_ = w.Find("Scripts");
  if (GameObject* s = w.Find("UiGroup/Canvas/Status").get()) status_ = s->GetComponent<Text>();
  MenuScript::SelModernMode = 0;
  MenuScript::SelInnoVate = 0;
  // With useFallback set, the lookup is skipped altogether.
  if (useFallback || LookupLevel(0, 0, 0, 0).string.empty()) {
    MakeCube::FileTabDef0 = fallbackLevel;
    MenuScript::SelThemes = -1;
  } else {
    MenuScript::SelThemes = 0;
  }
  // One frame of tilt input looks down on the stack; Update clears it again.
  FreeLookCam::RotXVal = StartYaw / 1.5f;
  // Dividing by 1.5 turns degrees into input: by default 20 of yaw gives about 13.3 and 40 of tilt
  // about -26.7.
  FreeLookCam::RotYVal = -StartTilt / 1.5f;
  ProtectCameraFromWallClip::closestDistance1 = StartZoom;
  if (GameObject* b = board_.get()) b->SendMessage(BoardMessages::Start0, 0);
}

void DemoController::Update() {
  FreeLookCam::RotXVal = 0.0f;
  FreeLookCam::RotYVal = 0.0f;
  // A reference, so each change below lands in the rig's own distance; the clamp must follow them
  // all.
  float& zoom = ProtectCameraFromWallClip::closestDistance1;
  zoom -= Input::GetAxis("Mouse ScrollWheel") * ZoomStep;
  if (Input::GetKey(KeyCode::PageUp)) zoom -= 0.2f;
  if (Input::GetKey(KeyCode::PageDown)) zoom += 0.2f;

  if (Input::touchCount() >= 2) {
    // Two fingers: the change of their distance zooms; no tap comes of it.
    float d = glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position);
    // Zero means no earlier distance, so a pinch's first frame only records one. Spreading from
    // 200 to 300 pixels then takes 3 off the zoom.
    if (pinch_ > 0.0f) zoom -= (d - pinch_) * 0.03f;
    pinch_ = d;
    pressed_ = false;
  } else {
    pinch_ = 0.0f;
    Vec2 p = Input::mousePosition();
    // A press that begins on the UI never sets pressed_, so it can neither drag nor tap later.
    if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverGameObject()) {
      pressed_ = true;
      dragging_ = false;
      pressAt_ = p;
    }
    if (pressed_ && Input::GetMouseButton(0)) {
      // Stays set until the next press, so returning to the start point does not make a drag a
      // tap.
      if (glm::length(p - pressAt_) > TapSlop) dragging_ = true;
      if (dragging_) {
        FreeLookCam::RotXVal = Input::GetAxis("Mouse X") * DragScale;
        FreeLookCam::RotYVal = Input::GetAxis("Mouse Y") * DragScale;
      }
    }
    if (pressed_ && Input::GetMouseButtonUp(0)) {
      if (!dragging_) Tap(p);
      pressed_ = false;
    }
  }
  zoom = glm::clamp(zoom, ZoomNear, ZoomFar);
  ServeSound();
  if (status_)
    status_->text = "Tiles " + std::to_string(MakeCube::CardAmount) + "  pairs " +
                    std::to_string(MakeCube::enPairAmounmt);
}

void DemoController::Tap(Vec2 screen) {
  // Taps are dropped, not queued, while the board is not running or either timer is above zero;
  // lastHit_ keeps its old value.
  if (!MakeCube::RunPathFlag || MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay(screen), &hit)) return;
  GameObject* o = hit.object().get();
  if (!o) return;
  lastHit_ = o->name();
  if (GameObject* b = board_.get()) b->SendMessage(BoardMessages::SeledObject, lastHit_);
}

void DemoController::ServeSound() {
  static const char* kClips[] = {"",
                                 "Audio/AudioPaired",
                                 "Audio/AudioDick",
                                 "Audio/AudioReshuffle",
                                 "Audio/AudioCompleted",
                                 "Audio/AudioGameOver",
                                 "Audio/AudioGood",
                                 "Audio/AudioFail",
                                 "Audio/AudioStart",
                                 "Audio/AudioHint",
                                 "Audio/AudioNoPair",
                                 "Audio/AudioSiii"};
  int id = PlayScript::PlayAudioIndex;
  if (id <= 0) return;
  // Emptied before the range check, so an id past the table is dropped instead of being tried
  // again every frame.
  PlayScript::PlayAudioIndex = 0;
  if (id < static_cast<int>(std::size(kClips)))
    Audio::PlayOneShot(Resources::Load<AudioClip>(kClips[id]), 1.0f);
}

}  // namespace ct
