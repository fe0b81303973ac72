#include "game/play/PlayViewStart.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/BoardPrefabs.h"
#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/ProtectCameraFromWallClip.h"

namespace ct {

namespace {
// The view never narrows below this, so a level of a few tiles does not fill the screen with
// them; nor widens beyond the other bound.
constexpr float kMinHalfTan = 0.08f;
constexpr float kMaxHalfTan = 1.2f;
// The box is at least this many world units across in each direction for the fit.
constexpr float kMinHalfExtent = 1.2f;
constexpr int kYawSamples = 36;

// The camera's rotation under the pivot that puts the pivot's direction at normalised device
// point (nx, ny) of a view with half-height tangent t and the given aspect.
Quat AimAt(float nx, float ny, float t, float aspect) {
  const float b = ny * t, a = nx * t * aspect;
  const float pitch = std::atan(b) * kRad2Deg;
  const float yaw = -std::atan(a / std::sqrt(1.0f + b * b)) * kRad2Deg;
  return AngleAxis(yaw, {0.0f, 1.0f, 0.0f}) * AngleAxis(pitch, {1.0f, 0.0f, 0.0f});
}
}  // namespace

bool TilesInPlayBox(const MakeCube& cube, StackBox* out, bool outline) {
  if (!cube.Cells) return false;
  const CellGrid& g = *cube.Cells;
  const GameObject* mast = cube.MjMastObj.get();
  // The stack's root grows from nothing at the start: its scale is left out, so the box is the
  // one the tiles end in.
  const Vec3 mastPos = mast ? mast->transform().position() : Vec3(0.0f);
  const Quat mastRot = mast ? mast->transform().rotation() : QuatIdentity();
  Vec3 lo(1e30f), hi(-1e30f);
  bool any = false;
  if (outline) out->outline.clear();
  auto inPlay = [&](int x, int y, int z) {
    if (y < 0 || y >= std::min(MakeCube::DefMaxY, CellGrid::kSize)) return false;
    const CCells& c = g(x, y, z);
    return c.Idx >= 0 && c.Idx < MakeCube::kMaxTiles && c.Loc != 0 &&
           cube.childCubeObj[static_cast<size_t>(c.Idx)];
  };
  const int nx = std::min(MakeCube::DefMaxX, CellGrid::kSize),
            ny = std::min(MakeCube::DefMaxY, CellGrid::kSize),
            nz = std::min(MakeCube::DefMaxZ, CellGrid::kSize);
  for (int y = 0; y < ny; ++y)
    for (int z = 0; z < nz; ++z)
      for (int x = 0; x < nx; ++x) {
        const CCells& c = g(x, y, z);
        if (c.Idx < 0 || c.Idx >= MakeCube::kMaxTiles || c.Loc == 0) continue;
        const auto i = static_cast<size_t>(c.Idx);
        if (!cube.childCubeObj[i]) continue;  // not built yet
        Vec3 p = cube.CellPosition(x, y, z);
        Quat rot = mastRot;
        const int s = cube.childCubeSid[i];
        if (s >= 0 && s < MakeCube::kSections)
          if (const GameObject* sec = cube.MjMastObjSec[static_cast<size_t>(s)].get()) {
            const Transform& t = sec->transform();
            p = t.localPosition() + t.localRotation() * (t.localScale() * p);
            rot = mastRot * t.localRotation();
          }
        p = mastPos + mastRot * p;
        // A turned tile reaches further along the world's axes than half its size.
        const glm::mat3 r = glm::mat3_cast(rot);
        const Vec3 reach = (glm::abs(r[0]) + glm::abs(r[1]) + glm::abs(r[2])) * (0.5f * kTileSize);
        lo = glm::min(lo, p - reach);
        hi = glm::max(hi, p + reach);
        any = true;
        if (outline && (!inPlay(x, y + 1, z) || !inPlay(x, y - 1, z)))
          for (int k = 0; k < 8; ++k) {
            const Vec3 s((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f);
            out->outline.push_back(p + r * (s * kTileSize));
          }
      }
  if (!any) return false;
  out->lo = lo;
  out->hi = hi;
  if (outline)
    for (Vec3& p : out->outline) p -= out->centre();
  return true;
}

StackFit FitStack(const StackBox& box, float tiltDegrees, float distance, Rect band, int width,
                  int height, float fill) {
  const float W = static_cast<float>(std::max(width, 1)),
              H = static_cast<float>(std::max(height, 1));
  if (band.width <= 0.0f || band.height <= 0.0f) band = {0.0f, 0.0f, W, H};
  const float aspect = W / H;
  const float cx = band.x + band.width * 0.5f, cy = band.y + band.height * 0.5f;
  const float hw = band.width * 0.5f * fill, hh = band.height * 0.5f * fill;
  const float nx = 2.0f * cx / W - 1.0f;
  const Vec3 e = glm::max((box.hi - box.lo) * 0.5f, Vec3(kMinHalfExtent));
  const Quat tilt = AngleAxis(tiltDegrees, {1.0f, 0.0f, 0.0f});
  // The box's corners, or the stack's outline within a box no smaller than the least one.
  Vec3 least[8];
  for (int c = 0; c < 8; ++c) {
    const Vec3 m = box.outline.empty() ? e : Vec3(kMinHalfExtent);
    least[c] = Vec3((c & 1) ? m.x : -m.x, (c & 2) ? m.y : -m.y, (c & 4) ? m.z : -m.z);
  }

  // The stack's extent on screen over every yaw, the rig's point aimed at (ax, ay): its nearer
  // edge shows larger than its farther one, so the extent need not sit evenly about that point.
  struct Extent {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    bool behind = false;  // a point at or behind the camera
  };
  auto extent = [&](float t, float ax, float ay) {
    Extent x;
    const Quat toCam = glm::inverse(AimAt(2.0f * ax / W - 1.0f, 2.0f * ay / H - 1.0f, t, aspect));
    const Vec3 back = toCam * Vec3(0.0f, 0.0f, distance);
    for (int k = 0; k < kYawSamples && !x.behind; ++k) {
      const float yaw = 360.0f * static_cast<float>(k) / static_cast<float>(kYawSamples);
      const Quat turn = toCam * glm::inverse(AngleAxis(yaw, {0.0f, 1.0f, 0.0f}) * tilt);
      auto take = [&](const Vec3& corner) {
        // Camera space: the camera sits `distance` behind the pivot and looks along +z.
        const Vec3 q = turn * corner + back;
        if (q.z <= 0.01f) {
          x.behind = true;
          return;
        }
        const float px = (q.x / (q.z * t * aspect) + 1.0f) * 0.5f * W;
        const float py = (q.y / (q.z * t) + 1.0f) * 0.5f * H;
        x.x0 = std::min(x.x0, px), x.x1 = std::max(x.x1, px);
        x.y0 = std::min(x.y0, py), x.y1 = std::max(x.y1, py);
      };
      for (const Vec3& c : least) take(c);
      for (const Vec3& c : box.outline) take(c);
    }
    return x;
  };
  // The rig's point goes up or down from the band's middle by what centres the stack in it.
  auto fits = [&](float t) {
    const Extent x = extent(t, cx, cy);
    return !x.behind && x.x1 - x.x0 <= 2.0f * hw && x.y1 - x.y0 <= 2.0f * hh &&
           std::max(x.x1 - cx, cx - x.x0) <= hw;
  };
  float lo = kMinHalfTan, hi = kMaxHalfTan;
  if (!fits(lo)) {
    for (int i = 0; i < 24; ++i) {
      const float mid = 0.5f * (lo + hi);
      (fits(mid) ? hi : lo) = mid;
    }
    lo = hi;
  }
  // A turn of the aim moves the stack on screen by about as much: twice is close enough.
  float ay = cy;
  for (int i = 0; i < 2; ++i) {
    const Extent x = extent(lo, cx, ay);
    if (x.behind) break;
    ay = std::clamp(ay - ((x.y0 + x.y1) * 0.5f - cy), cy - hh, cy + hh);
  }
  StackFit f;
  f.fieldOfView = 2.0f * std::atan(lo) * kRad2Deg;
  f.aim = AimAt(nx, 2.0f * ay / H - 1.0f, lo, aspect);
  f.pivotAt = {cx, ay};
  return f;
}

void PlayViewStart::Start() {
  const auto* look = gameObject().GetComponent<FreeLookCam>();
  const float speed = look && look->turnSpeed > 0.0f ? look->turnSpeed : 1.5f;
  // A negative tilt input lifts the camera (the rig subtracts it from its tilt angle).
  FreeLookCam::RotYVal = -tiltDegrees / speed;
  cube_ = ComponentRef<MakeCube>(World::Get().Find("Scripts"));
}

bool PlayViewStart::Fit(const StackBox& box) {
  Camera* cam = gameObject().GetComponentInChildren<Camera>(true);
  const auto* clip = gameObject().GetComponent<ProtectCameraFromWallClip>();
  if (!cam) return false;
  const float rest = clip ? clip->restDistance() : 0.0f;
  const float distance = std::max(ProtectCameraFromWallClip::closestDistance1, rest);
  const StackFit fit =
      FitStack(box, tiltDegrees, distance, band, Screen::width, Screen::height, fill);
  cam->fieldOfView = fit.fieldOfView;
  cam->transform().SetLocalRotation(fit.aim);
  pivotAt_ = fit.pivotAt;
  return true;
}

void PlayViewStart::Reframe(Rect newBand, float openingFieldOfView) {
  band = newBand;
  if (framed_) {
    Fit(startBox_);
  } else if (Camera* cam = gameObject().GetComponentInChildren<Camera>(true)) {
    cam->fieldOfView = openingFieldOfView;
  }
}

void PlayViewStart::LateUpdate() {
  if (!tiltSent_) {
    FreeLookCam::RotYVal = 0.0f;  // one frame of tilt input: the opening tilt is set
    tiltSent_ = true;
  }
  const MakeCube* cube = cube_.get();
  if (!cube) return;
  boxAge_ += Time::deltaTime;
  if (!framed_ || boxAge_ >= refresh) {
    // The outline only for the framing: the glide needs the box alone.
    if (!TilesInPlayBox(*cube, &box_, !framed_)) return;
    boxAge_ = 0.0f;
  }
  const StackBox& box = box_;
  if (!framed_) {
    // The first frame with built tiles: the level is known.
    if (!Fit(box)) return;
    startBox_ = box_;
    box_.outline.clear();
    transform().SetPosition(box.centre());
    framed_ = true;
    return;
  }
  // The orbit turns about the middle of what is left.
  const float k = 1.0f - std::exp(-glide * Time::deltaTime);
  transform().SetPosition(Lerp(transform().position(), box.centre(), k));
}

}  // namespace ct
