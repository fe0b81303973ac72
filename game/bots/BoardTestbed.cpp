/*
 * Creates the named objects the board works with in the current world, nesting the main camera
 * under its pivot and rig, and adds the board component last, when the others already exist.
 */
#include "game/bots/BoardTestbed.h"

#include "engine/world.h"
#include "game/board/BoardPrefabs.h"
#include "game/board/MakeCube.h"

namespace ct {

MakeCube& BuildBoardObjects() {
  RegisterBoardPrefabs();
  World& w = World::Get();
  ObjectHandle rig = w.Create("CameraRig");
  ObjectHandle pivot = w.Create("Pivot", rig);
  ObjectHandle cam = w.Create("Main Camera", pivot);
  cam->transform().SetLocalPosition({0.0f, 0.0f, -16.0f});
  w.Create("View Camera")->transform().SetPosition({0.0f, 6.0f, -12.0f});
  w.Create("MjMastObj");
  w.Create("MjPathObj");
  w.Create("MyBubleEffect");
  return w.Create("Scripts")->AddComponent<MakeCube>();
}

}  // namespace ct
