#include "engine/graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/time.h"

namespace ct {

namespace {
// One face of a box: its outward normal and the two in-plane axes of its picture (u to the
// right, v up, as someone looking at the face from outside sees them).
struct FaceAxes {
  Vec3 n, u, v;
};

// Appends a quad of half sizes (hu, hv) centred on c, spanning u and v, facing n (= v x u in
// this left-handed world), mapped 0..1.
void AddQuad(Mesh& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n, float hu, float hv) {
  auto base = static_cast<uint16_t>(m.vertices.size());
  const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (Vec2 k : corners) {
    Vec3 p = c + u * (hu * (k.x * 2.0f - 1.0f)) + v * (hv * (k.y * 2.0f - 1.0f));
    m.vertices.push_back({p, n, k});
  }
  // Left-handed world: front faces wind clockwise seen from outside; the renderer flips to GL.
  for (uint16_t i : {0, 2, 1, 0, 3, 2}) m.indices.push_back(static_cast<uint16_t>(base + i));
}

Mesh MakeBox(Mesh::Look look, float half, const FaceAxes (&faces)[6], Quat turn) {
  Mesh m;
  m.look = look;
  for (const auto& f : faces) {
    const Vec3 n = turn * f.n, u = turn * f.u, v = turn * f.v;
    AddQuad(m, n * half, u, v, n, half, half);
  }
  return m;
}

// The plain cube's faces in its own axes.
constexpr FaceAxes kCubeFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};

// The tile's faces as they stand once the board has turned it: front, back and sides upright;
// the top read from the front (its upper edge away from the viewer), the bottom read from the
// front and below (its upper edge towards the viewer).
constexpr FaceAxes kTileFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}   // bottom
};

// A frame on each face of a box of half size `half`: four strips in the face's plane along its
// edges, `width` wide, reaching `outside` beyond the edges (over the seam). Drawn without the depth
// test but with back faces culled, only the frames of the faces turned to the camera show: the
// outline of the tile as seen, even through the tiles in front of it.
Mesh MakeOutline(float half, float width, float outside) {
  Mesh m;
  const float mid = half + outside - width * 0.5f;  // strip centre line from the face's centre
  const float reach = half + outside;
  for (const FaceAxes& f : kCubeFaces) {
    const Vec3 c = f.n * (half + 0.002f);
    // Strips along u run the whole width; those along v fit between them.
    AddQuad(m, c + f.v * mid, f.u, f.v, f.n, reach, width * 0.5f);
    AddQuad(m, c - f.v * mid, f.u, f.v, f.n, reach, width * 0.5f);
    AddQuad(m, c + f.u * mid, f.u, f.v, f.n, width * 0.5f, reach - width);
    AddQuad(m, c - f.u * mid, f.u, f.v, f.n, width * 0.5f, reach - width);
  }
  return m;
}
// Brackets at the four corners of each face of a box of half size `half`: two strips `width`
// wide and `arm` long meeting at each corner, standing `outside` past the edges, so the frame
// reads as four corners and not a whole outline.
Mesh MakeCorners(float half, float width, float arm, float outside, float lift) {
  Mesh m;
  const float reach = half + outside;
  for (const FaceAxes& f : kCubeFaces) {
    const Vec3 c = f.n * (half + lift);
    for (float su : {-1.0f, 1.0f})
      for (float sv : {-1.0f, 1.0f}) {
        const Vec3 corner =
            c + f.u * (su * (reach - width * 0.5f)) + f.v * (sv * (reach - width * 0.5f));
        // Along u from the corner inwards, then along v.
        AddQuad(m, corner - f.u * (su * (arm * 0.5f - width * 0.5f)), f.u, f.v, f.n, arm * 0.5f,
                width * 0.5f);
        AddQuad(m, corner - f.v * (sv * arm * 0.5f), f.u, f.v, f.n, width * 0.5f,
                arm * 0.5f - width * 0.5f);
      }
  }
  return m;
}
}  // namespace

const Mesh* Mesh::Cube() {
  static const Mesh m = MakeBox(Look::Plain, 0.5f, kCubeFaces, QuatIdentity());
  return &m;
}

const Mesh* Mesh::TileCube() {
  // Laid out in the turned tile's frame, then brought back into the mesh's own axes.
  static const Mesh m =
      MakeBox(Look::Tile, kTileSide * 0.5f, kTileFaces, glm::inverse(QuatFromEuler(kTileTurn)));
  return &m;
}

const Mesh* Mesh::TileOutline() {
  static const Mesh m = MakeOutline(kTileSide * 0.5f, 0.1f, 0.02f);
  return &m;
}

std::shared_ptr<const Mesh> Mesh::TileOutlineOfWidth(float width) {
  constexpr int kSteps = static_cast<int>((kOutlineWidest - kOutlineWidth) * 100.0f + 0.5f);
  static std::array<std::shared_ptr<const Mesh>, kSteps + 1> kept;
  const int step =
      std::clamp(static_cast<int>(std::ceil((width - kOutlineWidth) * 100.0f - 1e-3f)), 0, kSteps);
  auto& m = kept[static_cast<size_t>(step)];
  if (!m) {
    const float w = kOutlineWidth + 0.01f * static_cast<float>(step);
    m = std::make_shared<const Mesh>(
        MakeOutline(kTileSide * 0.5f, w, 0.02f + 0.5f * (w - kOutlineWidth)));
  }
  return m;
}

const Mesh* Mesh::TileBoldOutline() {
  static const Mesh m = MakeOutline(kTileSide * 0.5f, 0.1f, 0.1f);  // all of it outside the tile
  return &m;
}

const Mesh* Mesh::TileCorners() {
  static const Mesh m = MakeCorners(kTileSide * 0.5f, 0.07f, kTileSide * 0.3f, 0.06f, 0.006f);
  return &m;
}

const Mesh* Mesh::TileCornersEdge() {
  // The same brackets a little wider and longer all round, under them.
  static const Mesh m =
      MakeCorners(kTileSide * 0.5f, 0.13f, kTileSide * 0.3f + 0.06f, 0.09f, 0.004f);
  return &m;
}

const Mesh* Mesh::Quad() {
  static const Mesh m = [] {
    Mesh q;
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 c : corners)
      q.vertices.push_back({Vec3(c.x - 0.5f, c.y - 0.5f, 0.0f), Vec3(0, 0, -1), c});
    q.indices = {0, 2, 1, 0, 3, 2};
    return q;
  }();
  return &m;
}

const Mesh* Mesh::Of(const MeshRenderer& r) {
  return r.ownMesh ? r.ownMesh.get() : Builtin(r.mesh);
}

uint32_t Mesh::NextSerial() {
  // Meshes are made on the main thread only.
  static uint32_t last = 0;
  return ++last;
}

float ParticleSystem::Next() {
  // xorshift32: private, so effects never draw from the game's random source.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

const Mesh* Mesh::Builtin(BuiltinMesh mesh) {
  switch (mesh) {
    case BuiltinMesh::Tile:
      return TileCube();
    case BuiltinMesh::Quad:
      return Quad();
    case BuiltinMesh::Outline:
      return TileOutline();
    case BuiltinMesh::BoldOutline:
      return TileBoldOutline();
    case BuiltinMesh::Corners:
      return TileCorners();
    case BuiltinMesh::CornersEdge:
      return TileCornersEdge();
    case BuiltinMesh::Cube:
    case BuiltinMesh::Marker:
      break;
  }
  return Cube();
}

void ParticleSystem::Start() {
  state_ = seed ? seed : 1;
  particles_.reserve(static_cast<size_t>(burstCount) +
                     static_cast<size_t>(std::max(emissionRate * lifetime, 0.0f)) + 64);
  Emit(burstCount);
}

void ParticleSystem::Emit(int n) {
  const Transform& t = transform();
  Vec3 origin = t.position();
  Quat rot = t.rotation();
  for (int i = 0; i < n; ++i) {
    Vec3 dir;
    if (ring) {
      float a = Next() * 2.0f * kPi;
      dir = Vec3(std::cos(a), 0.0f, std::sin(a));
    } else if (up) {
      const float a = Next() * 2.0f * kPi, r = 0.35f * Next();
      dir = glm::normalize(Vec3(r * std::cos(a), 1.0f, r * std::sin(a)));
    } else {
      float z = Next() * 2.0f - 1.0f, a = Next() * 2.0f * kPi, r = std::sqrt(1.0f - z * z);
      dir = Vec3(r * std::cos(a), z, r * std::sin(a));
    }
    float s = speed * (0.6f + 0.4f * Next());
    Vec3 at = origin;
    if (area != Vec3(0.0f)) {
      const Vec3 f(Next() - 0.5f, Next() - 0.5f, Next() - 0.5f);
      at += rot * (f * area);
    }
    particles_.push_back({at, rot * dir * s, 0.0f, lifetime * (0.7f + 0.3f * Next()), startSize});
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime;
  time_ += dt;
  if (emitting_ && emissionRate > 0.0f) {
    owed_ += emissionRate * dt;
    int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    Emit(n);
  }
  if (!loop && time_ >= duration) emitting_ = false;
  if (loop && time_ >= duration) {
    time_ = 0.0f;
    Emit(burstCount);
  }
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    float k = p.life > 0.0f ? glm::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    p.size = startSize + (endSize - startSize) * k;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace ct
