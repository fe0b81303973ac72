#include "engine/graphics.h"

#include "engine/time.h"

namespace ct {

namespace {
Mesh MakeCube(Mesh::Look look) {
  Mesh m;
  m.look = look;
  // Per face: normal, and the two in-plane axes (u right, v up when looking at the face).
  const Vec3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const auto& f : faces) {
    auto base = static_cast<uint16_t>(m.vertices.size());
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 c : corners) {
      Vec3 p = f[0] * 0.5f + f[1] * (c.x - 0.5f) + f[2] * (c.y - 0.5f);
      m.vertices.push_back({p, f[0], c});
    }
    // Left-handed world: front faces wind clockwise seen from outside; the renderer flips to GL.
    for (uint16_t i : {0, 2, 1, 0, 3, 2}) m.indices.push_back(static_cast<uint16_t>(base + i));
  }
  return m;
}
}  // namespace

const Mesh* Mesh::Cube() {
  static const Mesh m = MakeCube(Look::Plain);
  return &m;
}

const Mesh* Mesh::TileCube() {
  static const Mesh m = MakeCube(Look::Tile);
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
    case BuiltinMesh::Cube:
    case BuiltinMesh::Marker:
      break;
  }
  return Cube();
}

void ParticleSystem::Start() {
  state_ = seed ? seed : 1;
  particles_.reserve(static_cast<size_t>(burstCount) + 64);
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
    } else {
      float z = Next() * 2.0f - 1.0f, a = Next() * 2.0f * kPi, r = std::sqrt(1.0f - z * z);
      dir = Vec3(r * std::cos(a), z, r * std::sin(a));
    }
    float s = speed * (0.6f + 0.4f * Next());
    particles_.push_back(
        {origin, rot * dir * s, 0.0f, lifetime * (0.7f + 0.3f * Next()), startSize});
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
