// Cameras draw their own: what the renderer collects for each camera (render::ForEachDrawn, the
// same walk the GL renderer makes) follows the cameras' layer masks, so the play scene draws every
// object once, and cameras side by side (the level pages' previews) each draw only their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/menu/MenuScript.h"
#include "render/drawn.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// Which cameras draw each component (a particle system counts once per camera).
std::map<const Component*, std::vector<const Camera*>> DrawnBy() {
  std::map<const Component*, std::vector<const Camera*>> seen;
  for (const Camera* cam : Camera::allCameras())
    render::ForEachDrawn(
        *cam, [&](MeshRenderer& r) { seen[&r].push_back(cam); },
        [&](SpriteRenderer& s) { seen[&s].push_back(cam); },
        [&](ParticleSystem& ps) { seen[&ps].push_back(cam); });
  return seen;
}

TEST(CameraMask, SeesTheLayersItsMaskHolds) {
  struct Case {
    uint32_t mask;
    int layer;
    bool seen;
  };
  const Case cases[] = {
      {Camera::kEverything, 0, true},
      {Camera::kEverything, 31, true},
      {Camera::LayerBit(3), 3, true},
      {Camera::LayerBit(3), 0, false},
      {Camera::LayerBit(3), 2, false},
      {Camera::LayerBit(3) | Camera::LayerBit(31), 31, true},
      {Camera::kEverything & ~Camera::LayerBit(1), 1, false},
      {Camera::kEverything & ~Camera::LayerBit(1), 2, true},
      // No bit stands for a layer outside 0..31, so no camera draws it.
      {Camera::kEverything, -1, false},
      {Camera::kEverything, 32, false},
      {0u, 0, false},
  };
  for (const Case& c : cases) {
    Camera cam;
    cam.cullingMask = c.mask;
    EXPECT_EQ(cam.Sees(c.layer), c.seen) << "mask " << c.mask << " layer " << c.layer;
  }
  EXPECT_EQ(Camera().cullingMask, Camera::kEverything);
}

class CameraLayers : public test::EngineTest {};

// Four preview slots as the level pages lay them out: each slot's camera and its preview share
// a layer of their own, and a plain object on the default layer belongs to none of them.
TEST_F(CameraLayers, SideBySideCamerasDrawOnlyTheirOwnPreview) {
  World& w = World::Get();
  Material body;
  std::vector<const Camera*> cams;
  std::vector<const MeshRenderer*> previews;
  for (int slot = 0; slot < 4; ++slot) {
    const int layer = 2 + slot;
    ObjectHandle c = w.Create("Slot Camera " + std::to_string(slot));
    auto& cam = c->AddComponent<Camera>();
    cam.rect = {0.25f * static_cast<float>(slot), 0.0f, 0.25f, 1.0f};
    cam.cullingMask = Camera::LayerBit(layer);
    cams.push_back(&cam);
    ObjectHandle p = w.Create("Preview " + std::to_string(slot));
    p->SetLayer(layer);
    auto& r = p->AddComponent<MeshRenderer>();
    r.SetMaterial(0, &body);
    previews.push_back(&r);
  }
  ObjectHandle stray = w.Create("Default layer");
  stray->AddComponent<MeshRenderer>().SetMaterial(0, &body);

  auto seen = DrawnBy();
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(render::CountDrawn(*cams[static_cast<size_t>(slot)]), 1) << "slot " << slot;
    ASSERT_EQ(seen[previews[static_cast<size_t>(slot)]].size(), 1u) << "slot " << slot;
    EXPECT_EQ(seen[previews[static_cast<size_t>(slot)]][0], cams[static_cast<size_t>(slot)]);
  }
  EXPECT_TRUE(seen[stray->GetComponent<MeshRenderer>()].empty());
  // Moved to another slot's layer, the preview is that slot's alone.
  previews[0]->gameObject().SetLayer(3);
  EXPECT_EQ(render::CountDrawn(*cams[0]), 0);
  EXPECT_EQ(render::CountDrawn(*cams[1]), 2);
}

// The play scene's two cameras, the backdrop's and the board's, on levels of each theme (the
// aquarium's bubbles are particles): every drawable is drawn by exactly one camera, the board
// camera draws all the tiles and the backdrop camera only the backdrop picture.
class PlaySceneLayers : public test::EngineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
    MenuScript::ResetSelection();
  }
};

TEST_P(PlaySceneLayers, EachObjectIsDrawnByOneCamera) {
  PlaySelection level;
  level.group = 0;
  level.index = 71;  // the largest level, 260 tiles
  level.style = GetParam();
  std::string error;
  ASSERT_TRUE(SelectPlayLevel(level, &error)) << error;
  SceneManager::LoadScene("MainGame");
  ASSERT_TRUE(SceneManager::ApplyPendingLoad());
  for (int i = 0; i < 240; ++i) StepFrame(1.0f / 60.0f);  // the fly-in is over; bubbles rise

  const std::vector<Camera*> cams = Camera::allCameras();
  ASSERT_EQ(cams.size(), 2u);
  const Camera* backdrop = cams[0];  // the lower depth draws first
  const Camera* board = Camera::main();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board, backdrop);

  int drawables = 0, tiles = 0;
  MeshRenderer::ForEach([&](MeshRenderer& r) {
    if (!r.isActiveAndEnabled() || (!r.material(0) && !r.material(1))) return;
    ++drawables;
    if (r.mesh == BuiltinMesh::Tile) ++tiles;
  });
  int sprites = 0, particles = 0;
  SpriteRenderer::ForEach([&](SpriteRenderer& s) {
    if (s.isActiveAndEnabled() && s.sprite) ++drawables, ++sprites;
  });
  ParticleSystem::ForEach([&](ParticleSystem& ps) {
    if (ps.isActiveAndEnabled()) particles += static_cast<int>(ps.particles().size());
  });
  EXPECT_EQ(tiles, 260);
  ASSERT_GE(sprites, 1);
  if (GetParam() == 2) {
    EXPECT_GT(particles, 0) << "the aquarium's bubbles are not rising";
  }

  auto seen = DrawnBy();
  EXPECT_EQ(static_cast<int>(seen.size()), drawables + (particles > 0 ? 1 : 0));
  int boardTiles = 0;
  for (const auto& [what, by] : seen) {
    ASSERT_EQ(by.size(), 1u) << what->gameObject().name() << " is drawn by " << by.size()
                             << " cameras";
    if (by[0] == backdrop) {
      EXPECT_NE(dynamic_cast<const SpriteRenderer*>(what), nullptr)
          << what->gameObject().name() << " is on the backdrop";
    }
    if (auto* r = dynamic_cast<const MeshRenderer*>(what); r && r->mesh == BuiltinMesh::Tile)
      boardTiles += by[0] == board ? 1 : 0;
  }
  EXPECT_EQ(boardTiles, tiles);
  // The instances the renderer draws over both cameras: each once.
  EXPECT_EQ(render::CountDrawn(*backdrop) + render::CountDrawn(*board), drawables + particles);
  EXPECT_EQ(render::CountDrawn(*backdrop), 1);
}

INSTANTIATE_TEST_SUITE_P(Themes, PlaySceneLayers, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace ct
