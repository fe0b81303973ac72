// MakeCube: tile motion. The shake of a blocked tile, the Modern section placement, the Innovate
// shift-down with its settle move, and the board's side of the start flights.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/mesh_renderer.h"
#include "engine/path.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/board/PlayRequests.h"

namespace ct {

namespace {
// Moves at most maxStep along the straight line and returns the target itself once it is within
// reach, so a moving tile never overshoots and ends on the exact value. The tiny-length test keeps
// the division below away from zero.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len < 1e-12f) return to;
  return from + d / len * maxStep;
}

// The turn every settled tile takes: the same each frame, so worked out once.
const Quat& SettleRotation() {
  static const Quat q = QuatFromEuler({270.0f, 0.0f, 0.0f});
  return q;
}

// The local rotation SetLocalRotation(SettleRotation()) leaves on a tile.
const Quat& SettledLocalRotation() {
  static const Quat q = glm::normalize(SettleRotation());
  return q;
}

// Bit for bit: a settled value is the very one the settle move wrote, signed zeros included.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether the tile already bears the name RenameTile gives it at (x, y, z), checked without
// building the name: a settled tile is passed again on every frame of the move.
bool NamedFor(const GameObject& tile, int idx, int x, int y, int z) {
  // The format has to stay in step with RenameTile and CreateCube, for example "MJ:12:3:1:4" for
  // tile 12 at (3, 1, 4). Three letters and colons, four ints of up to 11 characters and three
  // more colons make 50, so the buffer has room.
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "MJ:%d:%d:%d:%d", idx, x, y, z);
  return n > 0 && n < static_cast<int>(sizeof buf) &&
         tile.name() == std::string_view(buf, static_cast<size_t>(n));
}
}  // namespace

// Claims the first free slot for the tile; when every slot is taken the request is dropped. A tile
// that is already shaking is left alone, since a second slot would record its displaced position
// as the place to return to.
void MakeCube::CreateShakeCube(int idx, int arr) {
  for (int i = 0; i < kShakeSlots; ++i)
    if (ShakeCubeExist[static_cast<size_t>(i)] && ShakeCubeIdx[static_cast<size_t>(i)] == idx)
      return;
  GameObject* tile =
      idx >= 0 && idx < kMaxTiles ? childCubeObj[static_cast<size_t>(idx)].get() : nullptr;
  if (!tile) return;
  for (size_t i = 0; i < kShakeSlots; ++i) {
    if (ShakeCubeExist[i]) continue;
    ShakeCubeIdx[i] = idx;
    ShakeCubeOrgPos[i] = tile->transform().position();
    ShakeCubeStep[i] = 0;
    ShakeCubeCount[i] = 0;
    ShakeCubeExist[i] = true;
    // The value comes from the blocking rule: -2 shakes the tile along z, any other code along x.
    ShakeCubeShiftPos[i] = arr == -2 ? Vec3(0.0f, 0.0f, 0.02f) : Vec3(0.02f, 0.0f, 0.0f);
    return;
  }
}

// Runs each active shake as a small state machine: step 0 picks the first target, step 1 swings to
// it, and the last step swings to the opposite side. Three rounds of two 0.075 s swings take about
// 0.45 s, plus the frames spent in step 0.
void MakeCube::CheckShakeCube(float dtime) {
  for (size_t i = 0; i < kShakeSlots; ++i) {
    if (!ShakeCubeExist[i]) continue;
    // The index was range-checked by CreateShakeCube. A tile destroyed in mid-shake just gives its
    // slot back.
    GameObject* tile = childCubeObj[static_cast<size_t>(ShakeCubeIdx[i])].get();
    if (!tile) {
      ShakeCubeExist[i] = false;
      continue;
    }
    Transform& t = tile->transform();
    switch (ShakeCubeStep[i]) {
      case 0:
        ShakeCubePos[i] = ShakeCubeOrgPos[i] + ShakeCubeShiftPos[i];
        ShakeCubeStep[i] = 1;
        ShakeCubeOneTime[i] = 0.075f;
        break;
      case 1:
        // At 60 frames a second the limit is about 1.67 units, far more than the swing, so the
        // tile normally reaches its target in one frame.
        t.SetPosition(MoveTowards(t.position(), ShakeCubePos[i], dtime * 100.0f));
        ShakeCubeOneTime[i] -= dtime;
        if (ShakeCubeOneTime[i] < 0.0f) {
          // The return swing goes twice as far past the origin: with a shift of 0.02 the tile goes
          // from +0.02 to -0.04.
          ShakeCubePos[i] = ShakeCubeOrgPos[i] - 2.0f * ShakeCubeShiftPos[i];
          ShakeCubeStep[i] = 2;
          ShakeCubeOneTime[i] = 0.075f;
        }
        break;
      default:
        t.SetPosition(MoveTowards(t.position(), ShakeCubePos[i], dtime * 100.0f));
        ShakeCubeOneTime[i] -= dtime;
        if (ShakeCubeOneTime[i] < 0.0f) {
          ShakeCubeCount[i] += 1;
          if (ShakeCubeCount[i] >= 3) {
            // The last swing ends off-centre, so the recorded position is put back before the slot
            // is freed.
            t.SetPosition(ShakeCubeOrgPos[i]);
            ShakeCubeExist[i] = false;
          } else {
            ShakeCubeStep[i] = 0;
          }
        }
        break;
    }
  }
}

// Applies the section offsets that PublishParse worked out, so a level must have been parsed
// first. Classic leaves the sections where they are.
void MakeCube::ResetMastPosition() {
  if (SelModernMode == 0) return;
  for (size_t i = 0; i < kSections; ++i)
    if (GameObject* s = MjMastObjSec[i].get()) s->transform().SetLocalPosition(MjMastObjSecPos[i]);
}

// Works out the pivot ResetMastRotate turns each section about. It averages world positions, so it
// has to run after the sections are placed and before they are turned. An absent or empty section
// gives the origin.
void MakeCube::GetCenterOnChildred() {
  for (size_t i = 0; i < kSections; ++i) {
    GameObject* s = MjMastObjSec[i].get();
    Vec3 sum(0.0f);
    int n = 0;
    if (s)
      for (const ObjectHandle& c : s->transform().children())
        if (GameObject* child = c.get()) {
          sum += child->transform().position();
          ++n;
        }
    // One more than the child count: the pivot lies between the tiles' centre and the origin.
    MjMastObjSecCenPos[i] = sum / static_cast<float>(n + 1);
  }
}

// Turns each section about its pivot by x, then y, then z; the order matters, because rotations do
// not commute. The turns add to the present pose, so a second call would turn the sections again.
void MakeCube::ResetMastRotate() {
  if (SelModernMode == 0) return;
  for (size_t i = 0; i < kSections; ++i) {
    const Vec3 r = MjMastObjSecRot[i];
    if (GameObject* s = MjMastObjSec[i].get()) {
      Transform& t = s->transform();
      t.RotateAround(MjMastObjSecCenPos[i], {1, 0, 0}, r.x);
      t.RotateAround(MjMastObjSecCenPos[i], {0, 1, 0}, r.y);
      t.RotateAround(MjMastObjSecCenPos[i], {0, 0, 1}, r.z);
    }
    if (GameObject* p = MjPathObjSec[i].get()) p->transform().SetEulerAngles(r);
    // After the loop quatAng holds the rotation of the last section, and later users of that
    // shared field see it.
    quatAng = QuatFromEuler(r);
  }
}

// The whole column settles: the core moved every tile over the gap.
void MakeCube::ShiftDownStartup(int x0, int /*y0*/, int z0) {
  const CellGrid& g = *Cells;
  for (int y = 0; y < DefMaxY; ++y) {
    const CCells& c = g(x0, y, z0);
    if (c.Idx < 0) continue;
    if (GameObject* t = childCubeObj[static_cast<size_t>(c.Idx)].get()) {
      SettleMove& m = moves_[static_cast<size_t>(c.Idx)];
      m.from = t->transform().localPosition();
      m.dist = glm::distance(m.from, CellPosition(x0, y, z0));
      RenameTile(c.Idx, x0, y, z0);
    }
  }
  BusyTime = 0.1f;
  MoveSpeed = 3.5f;
  MoveTime = 0.75f;
  DelayMoveTime = 0.3f;
}

// True when passing the tile again would change nothing: it was settled on this cell, is named
// for it, and its parent, place and turn are the ones the settle move left, and its flight is
// set up (or there is none to set up).
bool MakeCube::StillSettled(const GameObject& tile, const CCells& c, int cell, Vec3 target,
                            ObjectHandle section) const {
  const SettledTile& s = settled_[static_cast<size_t>(c.Idx)];
  if (s.cell != cell || !(s.tile == tile.handle())) return false;
  const Transform& t = tile.transform();
  if (!(t.parent() == section) || !Same(t.localPosition(), target) ||
      !Same(t.localRotation(), SettledLocalRotation()) ||
      !Same(moves_[static_cast<size_t>(c.Idx)].from, target))
    return false;
  const bool flightDone =
      SelModernMode != 0 || c.Idx >= kFlightSlots || PathRunFlag[static_cast<size_t>(c.Idx)];
  return flightDone;
}

void MakeCube::MoveRandom() {
  const float dt = Time::deltaTime;
  if (DelayMoveTime > 0.0f) {
    DelayMoveTime -= dt;
    return;
  }
  if (MoveTime <= 0.0f || !Cells || !tilesBuilt_) return;
  MoveTime -= dt;
  const CellGrid& g = *Cells;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x) {
        const CCells& c = g(x, y, z);
        if (c.Idx < 0) continue;
        GameObject* tile = childCubeObj[static_cast<size_t>(c.Idx)].get();
        if (!tile) continue;
        Transform& t = tile->transform();
        const Vec3 target = CellPosition(x, y, z);
        const ObjectHandle section =
            MjMastObjSec[static_cast<size_t>(childCubeSid[static_cast<size_t>(c.Idx)])];
        quatAng = SettleRotation();
        const int cell = (x * CellGrid::kSize + y) * CellGrid::kSize + z;
        if (StillSettled(*tile, c, cell, target, section)) continue;
        SettleMove& move = moves_[static_cast<size_t>(c.Idx)];
        const float step = move.dist * MoveSpeed * dt;
        if (t.parent() != section) t.SetParent(section, true);
        t.SetLocalPosition(MoveTowards(t.localPosition(), target, step));
        t.SetLocalRotation(quatAng);
        Vec3 d = t.localPosition() - target;
        if (MoveTime <= 0.0f || glm::dot(d, d) < 1e-10f) {
          InitPathObject(tile->handle(), c.Idx, childCubeSid[static_cast<size_t>(c.Idx)]);
          t.SetLocalPosition(target);
          move.from = target;
          if (!NamedFor(*tile, c.Idx, x, y, z)) RenameTile(c.Idx, x, y, z);
          settled_[static_cast<size_t>(c.Idx)] = {tile->handle(), cell};
        }
      }
}

void MakeCube::InitPathVal() {
  PathRunFlag.fill(false);
  // A level with no tiles has no flights to spread out.
  PathDivStepTime = CardDefAmount > 0 ? 1.5f / static_cast<float>(CardDefAmount) : 0.0f;
  RunPathTime =
      SelModernMode == 1 ? 0.5f : PathDivStepTime * static_cast<float>(CardDefAmount) + 0.5f;
  // With less motion the tiles do not fly: they stand in place and the stack fades up.
  if (PlayRequests::ReducedMotion) RunPathTime = 0.5f;
}

void MakeCube::StartRunPath() {
  for (int i = 0; i < CardDefAmount && i < kMaxTiles; ++i)
    if (ObjectHandle tile = childCubeObj[static_cast<size_t>(i)])
      InitPathObject(tile, i, childCubeSid[static_cast<size_t>(i)]);
}

void MakeCube::InitPathObject(ObjectHandle tileHandle, int rei, int reb) {
  if (SelModernMode != 0 || rei < 0 || rei >= kFlightSlots) return;
  auto slot = static_cast<size_t>(rei);
  if (PathRunFlag[slot]) return;
  PathRunFlag[slot] = true;
  GameObject* tile = tileHandle.get();
  if (!tile) return;
  if (auto* r = tile->GetComponent<MeshRenderer>()) r->SetEnabled(true);
  if (PlayRequests::ReducedMotion) return;
  PathFollower& f = tile->AddComponent<PathFollower>();
  PathScripts[slot] = ComponentRef<PathFollower>(tileHandle);
  const Prefab* prefab = Resources::Load<Prefab>("Paths/PathStart");
  if (!prefab) return;
  ObjectHandle path = Instantiate(prefab, Vec3(0.0f), quatAng);
  path->SetName("Path0" + std::to_string(rei));
  f.flightPath = ComponentRef<AuthoredPath>(path);
  path->transform().SetParent(MjPathObj, true);
  path->transform().SetLocalPosition({0.0f, tile->transform().position().y + 2.0f, 0.0f});
  f.OrgPos = tile->transform().localPosition();
  World::Get().Destroy(path, 35.0f);
  f.Speed = 25.0f;
  f.DelayTime = PathDivStepTime * static_cast<float>(rei) + 0.01f;
  f.FixedRotate = tile->transform().localEulerAngles() + MjMastObjSecRot[static_cast<size_t>(reb)];
  f.RotFreeFlag = false;
  f.Reverse = false;
  f.StartFlag = 1;
}

}  // namespace ct
