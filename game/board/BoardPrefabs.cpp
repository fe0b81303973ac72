#include "game/board/BoardPrefabs.h"

#include <memory>

#include "engine/graphics.h"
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

std::shared_ptr<Prefab> TilePrefab(const std::string& path) {
  auto ivory = Colour({0.96f, 0.93f, 0.84f, 1.0f});
  const std::string name = path.substr(path.rfind('/') + 1);
  return std::make_shared<Prefab>([path, name, ivory] {
    ObjectHandle o = World::Get().Create(name);
    auto& r = o->AddComponent<MeshRenderer>();
    r.mesh = BuiltinMesh::Tile;
    const Material* look = Resources::Load<Material>(path + "/Look");
    r.materials = {look ? look : ivory.get(), nullptr};
    o->AddComponent<BoxCollider>().SetSize(Vec3(kTileSize));
    return o;
  });
}

void RegisterBoardPrefabs() {
  Resources::Register("MjCube/MjCubeBoxBase", TilePrefab("MjCube/MjCubeBoxBase"));
  // Markers have no collider: a tap must reach the tile under them.
  auto marker = [](const char* name, BuiltinMesh mesh, Vec4 colour, float scale, bool overlay) {
    auto plain = Colour(colour);
    return std::make_shared<Prefab>([name, mesh, plain, scale, overlay] {
      ObjectHandle o = World::Get().Create(name);
      auto& r = o->AddComponent<MeshRenderer>();
      r.mesh = mesh;
      r.translucent = !overlay;
      r.overlay = overlay;
      const Material* look = Resources::Load<Material>(std::string("MjCube/") + name + "/Look");
      r.materials = {look && !overlay ? look : plain.get()};
      o->transform().SetLocalScale(Vec3(scale));
      return o;
    });
  };
  // The selection: a glowing box a little larger than the tile.
  Resources::Register("MjCube/MjCubeBox__hint",
                      marker("MjCubeBox__hint", BuiltinMesh::Marker, {1.0f, 0.85f, 0.25f, 0.45f},
                             Mesh::kTileSide * 1.08f, false));
  // The hint: the tile's outline, drawn over the stack so that it shows even where other tiles
  // hide the tile, in its own plain colour (the board pulses it).
  Resources::Register("MjCube/MjCubeBox__mask",
                      marker("MjCubeBox__mask", BuiltinMesh::Outline, kHintColour, 1.0f, true));
  // The selection's own outline: a thick dark frame round the selected tile, so the selection
  // reads by its shape (and in greyscale), not by the glow's colour alone.
  Resources::Register(
      "MjCube/MjCubeBox__selframe",
      marker("MjCubeBox__selframe", BuiltinMesh::BoldOutline, kSelectionFrameColour, 1.0f, false));
  // The key cursor: bright corner brackets on a dark rim, standing out past the tile and drawn
  // over the stack, so they read on the ivory tiles and on the felt alike (in grey too).
  // The marker prefabs own their materials: they live on in the cursor's own prefab.
  auto rimPrefab =
      marker("MjCubeBox__cursoredge", BuiltinMesh::CornersEdge, kCursorEdgeColour, 1.0f, true);
  auto bracketPrefab = marker("MjCubeBox__cursor", BuiltinMesh::Corners, kCursorColour, 1.0f, true);
  Resources::Register("MjCube/MjCubeBox__cursor",
                      std::make_shared<Prefab>([rimPrefab, bracketPrefab] {
                        ObjectHandle rim = rimPrefab->Build();
                        ObjectHandle brackets = bracketPrefab->Build();
                        brackets->transform().SetParent(rim, false);
                        return rim;
                      }));
  // The art's effect, when the assets registered one, stays.
  if (!Resources::Find("Particles/MyShockwave"))
    Resources::Register("Particles/MyShockwave", std::make_shared<Prefab>([] {
                          return World::Get().Create("MyShockwave");
                        }));
  // A swooping arc from high behind the board down to the board's centre; the board raises each
  // copy by the tile's height + 2, so the end lands on the tile's own layer.
  Resources::Register("Paths/PathStart", std::make_shared<Prefab>([] {
                        ObjectHandle o = World::Get().Create("PathStart");
                        o->AddComponent<AuthoredPath>().SetPoints({{0.0f, 12.0f, 20.0f},
                                                                   {-7.0f, 8.0f, 12.0f},
                                                                   {-5.0f, 3.0f, 5.0f},
                                                                   {-1.5f, 0.0f, 1.0f},
                                                                   {0.0f, -2.0f, 0.0f}});
                        return o;
                      }));
}

}  // namespace ct
