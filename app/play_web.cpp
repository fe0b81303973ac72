#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/play.h"
#include "bots/LaunchBot.h"
#include "bots/PlaySceneBot.h"
#include "engine/scene.h"
#include "platform/shared/window.h"

namespace ct::app {

namespace {
bool g_playing = false;  // the browser runs the game's frames
}  // namespace

int Play(const PlayRun& p) {
  // Returns at once: the browser runs the frames, and the engine lives as long as the page (the
  // web runner drops scripted input, which does not outlive this call).
  const int status = RunWindow(WindowRunOf(p));
  g_playing = status == 0;
  return status;
}

void Ended(int status) {
  if (g_playing) return;
  EM_ASM(
      {
        if (Module.cubetilesStopped) Module.cubetilesStopped($0);
      },
      status);
}

}  // namespace ct::app

// The browser test's window on the running play scene, called from the page through ccall:
// {"scene":true,"takesPresses":true,"takesKeys":true,"tilesLeft":66,"selected":0,"lookAngle":12.5,"seconds":4.2,
// "paused":false,"cursorShown":true,"cursorOnPair":false,"cursorOnTwin":false,
// "pair":[[x,y],[x,y]],"twin":[x,y]}, canvas pixels from the bottom left, "pair" null when no free
// pair shows both tiles, "twin" null unless a tile is selected and a twin of it shows.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubetiles_look_at_play_scene() {
  static std::string out;
  const ct::PlaySceneView v = ct::LookAtPlayScene();
  nlohmann::ordered_json j{{"scene", v.scene},
                           {"takesPresses", v.takesPresses},
                           {"takesKeys", v.takesKeys},
                           {"tilesLeft", v.tilesLeft},
                           {"selected", v.selected},
                           {"lookAngle", v.lookAngle},
                           {"seconds", v.seconds},
                           {"paused", v.paused},
                           {"cursorShown", v.cursorShown},
                           {"cursorOnPair", v.cursorOnPair},
                           {"cursorOnTwin", v.cursorOnTwin}};
  j["pair"] = nullptr;
  if (v.pair) j["pair"] = {{(*v.pair)[0].x, (*v.pair)[0].y}, {(*v.pair)[1].x, (*v.pair)[1].y}};
  j["twin"] = nullptr;
  if (v.twin) j["twin"] = {v.twin->x, v.twin->y};
  out = j.dump();
  return out.c_str();
}

// The browser test's window on the menus, called through ccall with an object path:
// {"scene":"Menu","at":[x,y]}, where the launch bot would tap that button (canvas pixels from the
// bottom left), "at" null while no press there would click it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubetiles_button(const char* path) {
  static std::string out;
  nlohmann::ordered_json j{{"scene", ct::SceneManager::ActiveSceneName()}};
  j["at"] = nullptr;
  if (const auto at = ct::ButtonTapPoint(path)) j["at"] = {at->x, at->y};
  out = j.dump();
  return out.c_str();
}
