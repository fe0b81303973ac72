#include "game/board/BoardPrefabs.h"

#include <memory>

#include "engine/mesh_renderer.h"
#include "engine/path.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace ct {

namespace {
std::shared_ptr<Material> Colour(Vec4 c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}
}  // namespace

void RegisterBoardPrefabs() {
  // Body of every tile; the face goes into slot 1 per tile.
  auto body = Colour({0.96f, 0.93f, 0.84f, 1.0f});
  body->texture = "MjCube/TileBody";
  Resources::Register("MjCube/TileBodyMaterial", body);
  auto selection = Colour({1.0f, 0.85f, 0.25f, 0.45f});
  Resources::Register("MjCube/SelectionMaterial", selection);
  auto hint = Colour({0.25f, 0.8f, 1.0f, 0.5f});
  Resources::Register("MjCube/HintMaterial", hint);

  Resources::Register("MjCube/MjCubeBoxBase", std::make_shared<Prefab>([body] {
    ObjectHandle o = World::Get().Create("MjCubeBoxBase");
    auto& r = o->AddComponent<MeshRenderer>();
    r.mesh = "tile";
    r.materials = {body.get(), nullptr};
    o->AddComponent<BoxCollider>().size = Vec3(kTileSize);
    return o;
  }));
  // Markers have no collider: a tap must reach the tile under them.
  auto marker = [](const char* name, std::shared_ptr<Material> look, float scale) {
    return std::make_shared<Prefab>([name, look, scale] {
      ObjectHandle o = World::Get().Create(name);
      auto& r = o->AddComponent<MeshRenderer>();
      r.mesh = "marker";
      r.translucent = true;
      r.materials = {look.get()};
      o->transform().SetLocalScale(Vec3(scale));
      return o;
    });
  };
  Resources::Register("MjCube/MjCubeBox__hint", marker("MjCubeBox__hint", selection, 1.08f));
  Resources::Register("MjCube/MjCubeBox__mask", marker("MjCubeBox__mask", hint, 1.04f));
  Resources::Register("Particles/MyShockwave", std::make_shared<Prefab>([] { return World::Get().Create("MyShockwave"); }));
  // A swooping arc from high behind the board down to the board's centre; the board raises each
  // copy by the tile's height + 2, so the end lands on the tile's own layer.
  Resources::Register("Paths/PathStart", std::make_shared<Prefab>([] {
    ObjectHandle o = World::Get().Create("PathStart");
    o->AddComponent<AuthoredPath>().SetPoints(
        {{0.0f, 12.0f, 20.0f}, {-7.0f, 8.0f, 12.0f}, {-5.0f, 3.0f, 5.0f}, {-1.5f, 0.0f, 1.0f}, {0.0f, -2.0f, 0.0f}});
    return o;
  }));
}

}  // namespace ct
