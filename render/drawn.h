// What one camera draws: the enabled mesh renderers that have a material, the sprites that have a
// picture and the particles of enabled particle systems, each only where its object's layer is in
// the camera's mask. The renderer collects its frame through this, and it needs no GL, so tests
// can count what each camera would draw.
#pragma once

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/mesh_renderer.h"
#include "engine/object.h"

namespace ct::render {

// Calls mesh(MeshRenderer&), sprite(SpriteRenderer&) and particles(ParticleSystem&) for what
// `cam` draws, in the renderer's order. A template, so a frame's collection allocates nothing.
template <class MeshFn, class SpriteFn, class ParticlesFn>
void ForEachDrawn(const Camera& cam, MeshFn&& mesh, SpriteFn&& sprite, ParticlesFn&& particles) {
  MeshRenderer::ForEach([&](MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || !cam.Sees(r.gameObject().layer())) return;
    if (!r.material(0) && !r.material(1)) return;
    mesh(r);
  });
  SpriteRenderer::ForEach([&](SpriteRenderer& s) {
    if (!s.isActiveAndEnabled() || !s.sprite || !cam.Sees(s.gameObject().layer())) return;
    sprite(s);
  });
  ParticleSystem::ForEach([&](ParticleSystem& ps) {
    if (!ps.isActiveAndEnabled() || !cam.Sees(ps.gameObject().layer())) return;
    particles(ps);
  });
}

// How many instances `cam` draws this frame (a particle system counts its live particles).
inline int CountDrawn(const Camera& cam) {
  int n = 0;
  ForEachDrawn(
      cam, [&](MeshRenderer&) { ++n; }, [&](SpriteRenderer&) { ++n; },
      [&](ParticleSystem& ps) { n += static_cast<int>(ps.particles().size()); });
  return n;
}

}  // namespace ct::render
