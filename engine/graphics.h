// What the renderer draws besides MeshRenderer (engine/mesh_renderer.h): the built-in meshes,
// lights, sprites in the scene and particle effects. The game writes these fields; the backend
// (render/) reads them each frame, the headless one never.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/mesh_renderer.h"
#include "engine/registry.h"
#include "engine/resources.h"

namespace ct {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

class Mesh : public Resource {
 public:
  enum class Look { Plain, Tile };  // Tile: rounded edges and an inset face picture
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
  // Per vertex, when not empty: the rect of the face picture in slot 1's texture, instead of the
  // material's uvRect, so that tiles with different faces from one atlas make one mesh.
  std::vector<Vec4> faceRects;
  Look look = Look::Plain;
  // Tells this mesh's geometry from an earlier mesh's that lived at the same address.
  uint32_t serial = NextSerial();

  // The tile cube's side: a little under the board's 0.8 grid pitch, so that neighbouring tiles
  // never share a face plane (no z-fighting) and a thin seam shows between them.
  static constexpr float kTileSide = 0.76f;
  // The board turns every tile by these Euler angles (degrees). The tile cube's faces are laid
  // out for that turn: seen from the front and above, every picture stands upright, the top's
  // and the bottom's with their upper edge away from the front.
  static constexpr Vec3 kTileTurn{270.0f, 0.0f, 0.0f};

  // Shared built-in meshes: a unit cube centred on the origin (each face mapped 0..1), the tile
  // cube (side kTileSide, the tile look), the tile's outline (a frame along the edges of each
  // of its faces, a little beyond them) and a unit quad in the xy plane facing -z.
  static const Mesh* Cube();
  static const Mesh* TileCube();
  static const Mesh* TileOutline();
  static const Mesh* TileBoldOutline();
  // The tile's outline with strips `width` world units wide (at least TileOutline's), growing
  // outwards as much as inwards; kept per hundredth of a unit, so asking again costs nothing.
  static std::shared_ptr<const Mesh> TileOutlineOfWidth(float width);
  static constexpr float kOutlineWidth = 0.1f;  // TileOutline's strips
  static constexpr float kOutlineWidest = 0.3f;
  static const Mesh* TileCorners();
  static const Mesh* TileCornersEdge();
  static const Mesh* Quad();
  // The geometry of a MeshRenderer's mesh: the tile cube, the outline, the quad, or the cube
  // (cube, marker).
  static const Mesh* Builtin(BuiltinMesh mesh);
  // What a renderer draws: its own mesh, or else its built-in one.
  static const Mesh* Of(const MeshRenderer& r);

 private:
  static uint32_t NextSerial();
};

// A picture for sprites and UI images: a texture file (or a region of one) and its size.
class Sprite : public Resource {
 public:
  TextureRef texture;
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  Vec2 pixelSize{100.0f, 100.0f};
  float pixelsPerUnit = 100.0f;
};

class Light : public Component, public Registered<Light> {
 public:
  // A directional light shining along the object's forward axis.
  Vec3 color{1.0f};
  float intensity = 1.0f;
};

struct RenderSettings {
  static constexpr Vec3 kDefaultAmbient{0.35f, 0.35f, 0.38f};
  static inline Vec3 ambientLight = kDefaultAmbient;
};

// A sprite standing in the scene, facing the object's -z side, sized from its pixels.
class SpriteRenderer : public Component, public Registered<SpriteRenderer> {
 public:
  const Sprite* sprite = nullptr;
  Vec4 color{1.0f};
  int sortingOrder = 0;  // lower draws first (behind)
};

// A small CPU particle effect: bursts of camera-facing discs that fly, fade and shrink.
// Deterministic (its own random source), so headless runs reproduce.
class ParticleSystem : public Component, public Registered<ParticleSystem> {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float life;
    float size;
  };
  int burstCount = 24;        // particles at start
  float emissionRate = 0.0f;  // more per second while playing
  float duration = 1.0f;      // seconds of emission; the system stops emitting after it
  bool loop = false;
  float lifetime = 0.8f;
  float speed = 2.0f;
  float startSize = 0.25f;
  float endSize = 0.05f;
  Vec4 startColor{1.0f, 0.9f, 0.5f, 1.0f};
  Vec4 endColor{1.0f, 0.5f, 0.2f, 0.0f};
  Vec3 gravity{0.0f};
  // Directions: a ring in the local xz plane (a shockwave), a cone about local up (sparks rising),
  // or else a full sphere.
  bool ring = false;
  bool up = false;
  // Particles are born anywhere in a box of this size about the object (local axes), not all on
  // its point, where an additive burst would pile up into one white blot.
  Vec3 area{0.0f};
  bool additive = true;
  uint32_t seed = 1;

  void Start() override;
  void Update() override;
  const std::vector<Particle>& particles() const { return particles_; }
  bool emitting() const { return emitting_; }

 private:
  void Emit(int n);
  float Next();
  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float owed_ = 0.0f;
  bool emitting_ = true;
  uint32_t state_ = 1;
};

}  // namespace ct
