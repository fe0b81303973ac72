/*
 * Builds the page from one frame function, which the camera, bar and page number share so that
 * they agree on the arrangement, and refits the bar through a Relayout callback.
 */
#include "scenes/LevelChallengeScene.h"

#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/world.h"
#include "game/levelselect/LevelChallengeScript.h"

namespace ct {

void BuildLevelChallenge() {
  AddWorldPageBackdrop("Menu/mainmenu1");
  AddWorldPageCamera(ChallengePageFrame);
  ObjectHandle controller = World::Get().Create("PageController");
  auto& map = controller->AddComponent<LevelChallengeScript>();
  const WorldPageFrame f = ChallengePageFrame(Screen::width, Screen::height);
  map.bar = f.bar;
  map.ColumnSpread = f.stretch;
  // Needs the camera made above: the number's rectangle is projected through "Main Camera", and is
  // empty when none is found.
  AddWorldPageNumber(controller, ChallengePageFrame);
  controller->AddComponent<Relayout>().apply = [controller] {
    // Looked up through the handle on each call, so a controller that is gone is skipped.
    if (GameObject* c = controller.get())
      if (auto* m = c->GetComponent<LevelChallengeScript>()) {
        const WorldPageFrame now = ChallengePageFrame(Screen::width, Screen::height);
        m->bar = now.bar;
        m->ColumnSpread = now.stretch;
        m->PlaceBar();
      }
  };
}

}  // namespace ct
