/*
 * Builds the challenge map's world: a backdrop, a camera that clears only depth over it, and the
 * page script.
 */
#include "scenes/LevelChallengeScene.h"

#include "engine/world.h"
#include "game/levelselect/LevelChallengeScript.h"

namespace ct {

void BuildLevelChallenge() {
  AddWorldPageBackdrop("Menu/mainmenu1");
  AddWorldPageCamera(kChallengePageBox);
  World::Get().Create("PageController")->AddComponent<LevelChallengeScript>();
}

}  // namespace ct
