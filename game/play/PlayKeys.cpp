// PlayScript's keys on the board: the key cursor, the camera by keys and the pad's right stick,
// the focus ring's visits to the HUD, and what the scene says of the cursor and the board.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/access.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/play/Speech.h"

namespace ct {

namespace {
using Zoom = ProtectCameraFromWallClip;

MakeCube* BoardOf(const ObjectHandle& h) {
  GameObject* o = h.get();
  return o ? o->GetComponent<MakeCube>() : nullptr;
}

int KindOf(int face) {
  for (int i = 0; i < Board::kFaceKinds; ++i)
    if (Board::kFaceCodes[static_cast<size_t>(i)] == face) return i;
  return -1;
}

// Degrees of yaw or tilt input a frame while a turn key is held (the rig turns 1.5 degrees a
// unit), and while the rig turns to bring the cursor's tile into sight.
constexpr float kTurnKeyRate = 1.6f;
constexpr float kSightRate = 2.4f;
constexpr int kSightYawFrames = 160;  // a whole turn and some
constexpr int kSightTiltFrames = 40;
}  // namespace

bool PlayScript::BoardTakesKeys() const {
  return StartRunFlag && GameOverType == 0 && !HudFocus && !Paused;
}

bool PlayScript::TileSeen(const GameObject& tile) const {
  const Camera* cam = _camPlayer.get();
  const auto* box = tile.GetComponent<BoxCollider>();
  if (!cam || !box) return false;
  const BoxCollider::Box b = box->WorldBox();
  const Vec3 eye = cam->transform().position();
  auto reaches = [&](Vec3 w) {
    const Vec3 s = cam->WorldToScreenPoint(w);
    if (s.z <= cam->nearClipPlane || s.x < 0.0f || s.y < 0.0f ||
        s.x >= static_cast<float>(Screen::width) || s.y >= static_cast<float>(Screen::height))
      return false;
    RaycastHit hit;
    return Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), &hit, _fDistance) &&
           hit.object().get() == &tile;
  };
  if (reaches(b.center)) return true;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      const Vec3 n = b.axes[axis] * side;
      const Vec3 face = b.center + n * (b.half[axis] * 0.98f);
      if (glm::dot(n, eye - face) > 0.0f && reaches(face)) return true;
    }
  return false;
}

bool PlayScript::FaceSeenFrom(const GameObject& tile, Vec3 eye, float least) {
  const auto* box = tile.GetComponent<BoxCollider>();
  if (!box) return false;
  const BoxCollider::Box b = box->WorldBox();
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      const Vec3 n = b.axes[axis] * side;
      const Vec3 face = b.center + n * b.half[axis];
      const Vec3 to = face - eye;
      const float d = glm::length(to);
      if (d < 1e-4f || glm::dot(n, -to) < least * d) continue;
      RaycastHit hit;
      if (Physics::Raycast({eye, to / d}, &hit, d + 1.0f) && hit.object().get() == &tile)
        return true;
    }
  return false;
}

void PlayScript::AimAtHint() {
  HintSightFrames = 0;
  MakeCube* cube = BoardOf(CubeManager);
  GameObject* rig = World::Get().Find("CameraRig").get();
  const FreeLookCam* look = rig ? rig->GetComponent<FreeLookCam>() : nullptr;
  const Camera* cam = _camPlayer.get();
  const GameObject* tiles[2] = {cube ? cube->HintTile(0) : nullptr,
                                cube ? cube->HintTile(1) : nullptr};
  const GameObject* pivot = look ? look->pivot().get() : nullptr;
  if (!tiles[0] || !tiles[1] || !cam || !pivot) return;
  // Where the camera stands once the rig has turned to (yaw, tilt): the rig turns about its
  // point, the pivot tilts, the camera sits behind it.
  const Vec3 at = rig->transform().position(), arm = pivot->transform().localPosition();
  const Vec3 back = cam->transform().localPosition();
  auto eye = [&](float yaw, float tilt) {
    return at + QuatFromEuler({0.0f, yaw, 0.0f}) * (arm + QuatFromEuler({tilt, 0.0f, 0.0f}) * back);
  };
  // A face seen at a slant of more than about 78 degrees is a sliver: not shown.
  auto shows = [&](float yaw, float tilt) {
    const Vec3 e = eye(yaw, tilt);
    return FaceSeenFrom(*tiles[0], e, 0.2f) && FaceSeenFrom(*tiles[1], e, 0.2f);
  };
  // The least turn from here, at the present tilt first; a yaw whose neighbours show the pair
  // too, so the rig's glide past it still leaves both faces in sight.
  const float yaw0 = look->lookAngle(), tilt0 = look->tiltAngle();
  constexpr float kStep = 6.0f;  // 61 yaws: the whole way round, nearest first
  std::optional<std::pair<float, float>> wide, narrow;
  for (float tilt : {tilt0, 32.0f, 50.0f, 15.0f, 65.0f, 0.0f, -20.0f}) {
    tilt = std::clamp(tilt, -look->tiltMin, look->tiltMax);
    for (int k = 0; k <= 60 && !wide; ++k) {
      const float yaw = yaw0 + kStep * static_cast<float>((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
      if (!shows(yaw, tilt)) continue;
      if (shows(yaw - kStep * 0.5f, tilt) && shows(yaw + kStep * 0.5f, tilt))
        wide = std::pair{yaw, tilt};
      else if (!narrow)
        narrow = std::pair{yaw, tilt};
    }
    if (wide) break;
  }
  // No side shows both: the outlines, drawn through the stack, still say where they are.
  const auto& to = wide ? wide : narrow;
  if (!to) return;
  HintYaw = to->first;
  HintTilt = to->second;
  HintSightFrames = kSightYawFrames + kSightTiltFrames;
  SightFrames = 0;  // the hint's turn, not the cursor's
}

void PlayScript::MoveCursorOnScreen(Vec2 dir) {
  MakeCube* cube = BoardOf(CubeManager);
  const Camera* cam = _camPlayer.get();
  if (!cube || !cam) return;
  const GameObject* at = cube->CursorObject();
  if (!at || !cube->cursorShown()) {
    // The first key puts the cursor on a tile; the next ones move it.
    CubeManager->SendMessage(BoardMessages::CursorNextFree);
    CursorMoved();
    return;
  }
  const Board& board = cube->board();
  const Vec3 from = cam->WorldToScreenPoint(at->transform().position());
  int n = 0;
  for (int y = 1; y < MakeCube::DefMaxY; ++y)
    for (int z = 1; z < MakeCube::DefMaxZ; ++z)
      for (int x = 1; x < MakeCube::DefMaxX; ++x) {
        if (!board.Exposed(x, y, z)) continue;
        const int idx = board.Cells()(x, y, z).Idx;
        const GameObject* t = cube->childCubeObj[static_cast<size_t>(idx)].get();
        if (!t || t == at || !TileSeen(*t)) continue;
        const Vec3 s = cam->WorldToScreenPoint(t->transform().position());
        cursorCandidates_[static_cast<size_t>(n++)] = {{x, y, z}, {s.x, s.y}, s.z};
      }
  const int pick = Board::NearestToward({cursorCandidates_.data(), static_cast<size_t>(n)},
                                        {from.x, from.y}, dir);
  if (pick < 0) return;
  const Board::CellPos c = cursorCandidates_[static_cast<size_t>(pick)].cell;
  CubeManager->SendMessage(BoardMessages::CursorTo, MakeCube::PackCell(c.x, c.y, c.z));
  CursorMoved();
}

void PlayScript::CursorMoved() {
  MakeCube* cube = BoardOf(CubeManager);
  if (!cube) return;
  const GameObject* t = cube->CursorObject();
  // A tile that shows the camera no face: the rig turns until it does.
  SightFrames = t && !TileSeen(*t) ? kSightYawFrames + kSightTiltFrames : 0;
  AnnounceCursor(true);
}

void PlayScript::CheckBoardKeys() {
  if (Input::GetKeyDown(KeyCode::F6) && StartRunFlag && GameOverType == 0) {
    HudFocus = !HudFocus;
    Focus::SetSuspended(!HudFocus);
    if (HudFocus && !Focus::Items().empty()) Focus::Set(Focus::Items()[0]);
  }
  if (!BoardTakesKeys()) return;
  const bool shift = Input::GetKey(KeyCode::LeftShift);
  if (!shift) {
    if (Input::GetKeyDown(KeyCode::LeftArrow)) MoveCursorOnScreen({-1.0f, 0.0f});
    if (Input::GetKeyDown(KeyCode::RightArrow)) MoveCursorOnScreen({1.0f, 0.0f});
    if (Input::GetKeyDown(KeyCode::UpArrow)) MoveCursorOnScreen({0.0f, 1.0f});
    if (Input::GetKeyDown(KeyCode::DownArrow)) MoveCursorOnScreen({0.0f, -1.0f});
  }
  const int layer =
      (Input::GetKeyDown(KeyCode::PageUp) || Input::GetKeyDown(KeyCode::RightBracket) ? 1 : 0) -
      (Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::LeftBracket) ? 1 : 0);
  if (layer != 0 && CubeManager) {
    CubeManager->SendMessage(BoardMessages::CursorLayer, layer);
    CursorMoved();
  }
  if (Input::GetKeyDown(KeyCode::Tab) && CubeManager) {
    CubeManager->SendMessage(BoardMessages::CursorNextFree);
    CursorMoved();
  }
  // Enter or Space takes the cursor's tile as a tap on it would, under the taps' lock-outs.
  if ((Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) &&
      KeySelectTime <= 0.0f && BusyTime <= 0.0f && MakeCube::BusyTime <= 0.0f &&
      MakeCube::RepTime <= 0.0f)
    if (MakeCube* cube = BoardOf(CubeManager); cube && cube->cursorShown()) {
      if (const int tile = cube->CursorTile(); tile >= 0) {
        KeySelectTime = 0.25f;
        const int tiles = MakeCube::CardAmount;
        CubeManager->SendMessage(BoardMessages::SeledObject, tile);
        // A match is said with what it leaves (AnnounceProgress); a selection by its face; a
        // blocked tile by what blocks it.
        if (MakeCube::CardAmount == tiles) {
          const Board::CellPos c = cube->board().Cursor();
          if (MakeCube::SeledCount == 1 && cube->TouchLocX0 == c.x && cube->TouchLocY0 == c.y &&
              cube->TouchLocZ0 == c.z)
            Access::Announce(Speech::Selected(Speech::FaceName(
                cube->SelStyle, KindOf(cube->board().Cells()(c.x, c.y, c.z).Type))));
          else
            AnnounceCursor(true);
        }
      }
    }
  // + and - zoom, waiting as the taps do for the tap lock-out.
  if (BusyTime > 0.0f) return;
  if (Input::GetKeyDown(KeyCode::Plus) && Zoom::closestDistance1 > 8.0f)
    Zoom::closestDistance1 -= 0.35f;
  if (Input::GetKeyDown(KeyCode::Minus) && Zoom::closestDistance1 < 30.0f)
    Zoom::closestDistance1 += 0.35f;
}

void PlayScript::CheckCameraKeys() {
  if (!StartRunFlag || GameOverType != 0) return;
  // Shift+arrows and the pad's right stick turn the camera while held.
  float yaw = Input::GetAxis("Turn X") * 2.0f, tilt = Input::GetAxis("Turn Y") * 2.0f;
  if (Input::GetKey(KeyCode::LeftShift) && !HudFocus) {
    if (Input::GetKey(KeyCode::LeftArrow)) yaw -= kTurnKeyRate;
    if (Input::GetKey(KeyCode::RightArrow)) yaw += kTurnKeyRate;
    if (Input::GetKey(KeyCode::UpArrow)) tilt += kTurnKeyRate;
    if (Input::GetKey(KeyCode::DownArrow)) tilt -= kTurnKeyRate;
  }
  if (yaw != 0.0f || tilt != 0.0f) {
    FreeLookCam::RotXVal = yaw;
    FreeLookCam::RotYVal = tilt;
    SightFrames = HintSightFrames = HintLooks = 0;  // the player turns: the rig leaves it to them
    return;
  }
  if (MouseDownFlag && MouseDownTime > 0.05f) HintSightFrames = 0, HintLooks = 0;  // a drag too
  // Tiles still landing, or a match, may hide the pair again while the hint shows: the rig
  // looks again, a few times.
  if (HintSightFrames <= 0 && HintLooks > 0 && Time::frameCount % 10 == 0)
    if (MakeCube* cube = BoardOf(CubeManager); cube && cube->HintTile(0) && cube->HintTile(1)) {
      const Camera* cam = _camPlayer.get();
      const Vec3 eye = cam ? cam->transform().position() : Vec3(0.0f);
      if (cam && (!FaceSeenFrom(*cube->HintTile(0), eye, 0.2f) ||
                  !FaceSeenFrom(*cube->HintTile(1), eye, 0.2f))) {
        --HintLooks;
        AimAtHint();
      }
    }
  if (HintSightFrames > 0) {
    GameObject* rig = World::Get().Find("CameraRig").get();
    const FreeLookCam* look = rig ? rig->GetComponent<FreeLookCam>() : nullptr;
    const float speed = look && look->turnSpeed > 0.0f ? look->turnSpeed : 1.5f;
    const float x = look ? (HintYaw - look->lookAngle()) / speed : 0.0f;
    const float y = look ? (look->tiltAngle() - HintTilt) / speed : 0.0f;
    FreeLookCam::RotXVal = std::clamp(x, -kSightRate, kSightRate);
    FreeLookCam::RotYVal = std::clamp(y, -kSightRate, kSightRate);
    if (std::abs(x) < 1e-3f && std::abs(y) < 1e-3f) HintSightFrames = 0;
    --HintSightFrames;
    return;
  }
  if (SightFrames <= 0) return;
  MakeCube* cube = BoardOf(CubeManager);
  const GameObject* t = cube ? cube->CursorObject() : nullptr;
  if (!t || TileSeen(*t)) {
    SightFrames = 0;
    return;
  }
  // Round about first; a tile that shows only its top or bottom then needs a tilt.
  if (SightFrames > kSightTiltFrames)
    FreeLookCam::RotXVal = kSightRate;
  else
    FreeLookCam::RotYVal = kSightRate;
  --SightFrames;
}

void PlayScript::AnnounceCursor(bool always) {
  MakeCube* cube = BoardOf(CubeManager);
  if (!cube || !cube->board().CursorSet()) return;
  const Board& b = cube->board();
  const Board::CellPos c = b.Cursor();
  const int packed = MakeCube::PackCell(c.x, c.y, c.z);
  if (!always && packed == AnnouncedCursor) return;
  AnnouncedCursor = packed;
  Speech::TileFacts f;
  f.theme = cube->SelStyle;
  f.kind = KindOf(b.Cells()(c.x, c.y, c.z).Type);
  f.blocked = b.Blocking(c.x, c.y, c.z);
  f.layer = c.y - b.BottomLayer() + 1;
  f.layers = b.Layers();
  f.selected = MakeCube::SeledCount == 1 && cube->TouchLocX0 == c.x && cube->TouchLocY0 == c.y &&
               cube->TouchLocZ0 == c.z;
  Access::Announce(Speech::Tile(f));
}

void PlayScript::AnnounceProgress() {
  if (!StartRunFlag) {
    AnnouncedTiles = MakeCube::CardAmount;
    return;
  }
  if (MakeCube::CardAmount >= AnnouncedTiles || MakeCube::CardAmount <= 0) {
    AnnouncedTiles = std::max(AnnouncedTiles, MakeCube::CardAmount);
    return;
  }
  AnnouncedTiles = MakeCube::CardAmount;
  const MakeCube* cube = BoardOf(CubeManager);
  Access::Announce(Speech::Matched(MakeCube::CardAmount, cube ? cube->board().FreePairsNow() : 0));
}

}  // namespace ct
