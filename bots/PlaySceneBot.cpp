#include "bots/PlaySceneBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/board/BoardMessages.h"
#include "game/board/KeptGame.h"
#include "game/board/MakeCube.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"

namespace ct {

namespace {

// The fewest significant digits that read back (strtof) as exactly v; nine always do. By hand,
// as the web build's library has no float to_chars.
std::string Shortest(float v) {
  char buf[32];
  for (int digits = 6;; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (digits >= 9 || std::strtof(buf, nullptr) == v) return buf;
  }
}

// Speed of a camera drag: 10 pixels a frame is one unit of "Mouse X" (well inside the
// controller's band of 0.5 to 7.5), about 1.9 degrees of turn per frame.
constexpr float kDragStep = 10.0f;
constexpr int kDragFrames = 40;

struct FreeTile {
  GameObject* tile;
  int type;
  bool selected;
};

// What a player sees of the play scene: the free tiles, and the screen points whose rays, as the
// controller casts them, meet a given tile first.
class Sight {
 public:
  Sight(const PlayScript& play, const MakeCube& cube) : play_(play), cube_(cube) {}

  std::vector<FreeTile> FreeTiles() const {
    std::vector<FreeTile> out;
    const CellGrid& g = *cube_.Cells;
    for (int z = 1; z < MakeCube::DefMaxZ; ++z)
      for (int y = 1; y < MakeCube::DefMaxY; ++y)
        for (int x = 1; x < MakeCube::DefMaxX; ++x) {
          const auto& c = g(x, y, z);
          if (c.Idx < 0 || c.Type <= 0 || cube_.CheckOneCanbeSelect(x, y, z, 0) != 0) continue;
          GameObject* t = cube_.childCubeObj[static_cast<size_t>(c.Idx)].get();
          if (!t) continue;
          const bool selected = MakeCube::SeledCount == 1 && x == cube_.TouchLocX0 &&
                                y == cube_.TouchLocY0 && z == cube_.TouchLocZ0;
          out.push_back({t, c.Type, selected});
        }
    return out;
  }

  Camera* Cam() const { return play_._camPlayer.get(); }

  // The screen point whose ray, as the controller casts it, meets `tile` first.
  bool Reaches(Vec2 p, const GameObject* tile) const {
    Camera* cam = Cam();
    if (!cam) return false;
    if (p.x < 2.0f || p.y < 2.0f || p.x > static_cast<float>(Screen::width) - 2.0f ||
        p.y > static_cast<float>(Screen::height) - 2.0f)
      return false;
    if (EventSystem::Raycast(p)) return false;  // a HUD element takes the press
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(p), &hit, play_._fDistance)) return tile == nullptr;
    return hit.object().get() == tile;
  }

  // Whether the ray from the camera to the centre of a face the tile turns to it meets the tile
  // first, that centre on the screen.
  bool FaceShows(const GameObject& tile) const {
    Camera* cam = Cam();
    const auto* box = tile.GetComponent<BoxCollider>();
    if (!cam || !box) return false;
    const BoxCollider::Box b = box->WorldBox();
    const Vec3 eye = cam->transform().position();
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {1.0f, -1.0f}) {
        const Vec3 n = b.axes[axis] * side;
        const Vec3 face = b.center + n * b.half[axis];
        if (glm::dot(n, eye - face) <= 0.0f) continue;
        const Vec3 s = cam->WorldToScreenPoint(face);
        if (s.z <= cam->nearClipPlane || s.x < 0.0f || s.y < 0.0f ||
            s.x >= static_cast<float>(Screen::width) || s.y >= static_cast<float>(Screen::height))
          continue;
        RaycastHit hit;
        if (Physics::Raycast({eye, glm::normalize(face - eye)}, &hit, play_._fDistance) &&
            hit.object().get() == &tile)
          return true;
      }
    return false;
  }

  // The tile's centre, then points on the faces turned towards the camera.
  std::optional<Vec2> PointOn(const GameObject& tile) const {
    Camera* cam = Cam();
    const auto* box = tile.GetComponent<BoxCollider>();
    if (!cam || !box) return std::nullopt;
    const BoxCollider::Box b = box->WorldBox();
    const Vec3 eye = cam->transform().position();
    auto screen = [&](Vec3 w) -> std::optional<Vec2> {
      Vec3 s = cam->WorldToScreenPoint(w);
      if (s.z <= cam->nearClipPlane) return std::nullopt;
      return Vec2(s.x, s.y);
    };
    if (auto p = screen(b.center); p && Reaches(*p, &tile)) return p;
    static constexpr float kOffsets[3] = {0.0f, -0.55f, 0.55f};
    for (int axis = 0; axis < 3; ++axis)
      for (float side : {1.0f, -1.0f}) {
        const Vec3 n = b.axes[axis] * side;
        const Vec3 face = b.center + n * b.half[axis];
        if (glm::dot(n, eye - face) <= 0.0f) continue;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float du : kOffsets)
          for (float dv : kOffsets) {
            const Vec3 w = face + b.axes[u] * (du * b.half[u]) + b.axes[v] * (dv * b.half[v]);
            if (auto p = screen(w); p && Reaches(*p, &tile)) return p;
          }
      }
    return std::nullopt;
  }

 private:
  const PlayScript& play_;
  const MakeCube& cube_;
};

// Whether Enter now would take the key cursor's tile.
bool TakesKeys(const PlayScript& play) {
  return play.BoardTakesKeys() && play.BusyTime <= 0.0f && play.KeySelectTime <= 0.0f &&
         MakeCube::BusyTime <= 0.0f && MakeCube::RepTime <= 0.0f;
}

// Whether a press now would be examined and reach the board.
bool TakesPresses(const PlayScript& play) {
  return play.StartRunFlag && play.BusyTime <= 0.0f && play.CheckRayTime < 0.0f &&
         MakeCube::BusyTime <= 0.0f && MakeCube::RepTime <= 0.0f;
}

class Player {
 public:
  Player(PlayScript& play, MakeCube& cube, const PlaySceneBotOptions& o)
      : play_(play), cube_(cube), sight_(play, cube), o_(o) {}

  void Idle() {
    Step([] {});
  }

  bool Ready() const { return o_.keysOnly ? TakesKeys(play_) : TakesPresses(play_); }

  // One decision by keys: Tab until the key cursor stands on the tile wanted (the twin of the
  // selected tile, else a tile of a free pair), then Enter. Every free tile shows a face, so the
  // cursor reaches it without a turn of the camera.
  bool ActByKeys(PlaySceneBotResult& r) {
    const std::vector<FreeTile> free = sight_.FreeTiles();
    const GameObject* want = nullptr;
    for (const FreeTile& s : free)
      if (s.selected)
        for (const FreeTile& t : free)
          if (&t != &s && t.type == s.type && !want) want = t.tile;
    for (size_t i = 0; i < free.size() && !want; ++i)
      for (size_t j = i + 1; j < free.size() && !want; ++j)
        if (free[i].type == free[j].type) want = free[i].selected ? free[j].tile : free[i].tile;
    if (!want) return false;
    MakeCube& cube = cube_;
    for (size_t k = 0; k <= free.size() + 1; ++k) {
      if (cube.cursorShown() && cube.CursorObject() == want) break;
      Press(KeyCode::Tab, r);
    }
    if (cube.CursorObject() != want) return false;
    const int before = MakeCube::SeledCount, tiles = MakeCube::CardAmount;
    Press(KeyCode::Return, r);
    (MakeCube::SeledCount != before || MakeCube::CardAmount != tiles ? r.presses : r.refused)++;
    return true;
  }

  // One decision: press a tile of a free pair that shows a point, or turn the camera. False when
  // there is nothing to do (no free pair: the board reshuffles by itself).
  bool Act(PlaySceneBotResult& r) {
    std::vector<FreeTile> free = sight_.FreeTiles();
    std::vector<std::optional<std::optional<Vec2>>> seen(free.size());
    auto visible = [&](size_t i) {
      if (!seen[i]) seen[i] = sight_.PointOn(*free[i].tile);
      return *seen[i];
    };
    std::optional<size_t> sel;
    for (size_t i = 0; i < free.size(); ++i)
      if (free[i].selected) sel = i;
    // The partner of the selected tile, when it shows.
    bool hiddenPartner = false;
    if (sel)
      for (size_t i = 0; i < free.size(); ++i)
        if (i != *sel && free[i].type == free[*sel].type) {
          if (auto p = visible(i)) return Press(*p, r);
          hiddenPartner = true;
        }
    // A pair that shows both tiles; else remember a tile of a pair that shows itself.
    bool anyPair = false;
    std::optional<Vec2> single;
    for (size_t i = 0; i < free.size(); ++i)
      for (size_t j = i + 1; j < free.size(); ++j) {
        if (free[i].type != free[j].type) continue;
        anyPair = true;
        auto a = visible(i), b = visible(j);
        if (a && b) return Press(free[i].selected ? *b : *a, r);
        if (!single && a && !free[i].selected) single = a;
        if (!single && b && !free[j].selected) single = b;
      }
    if (!anyPair) return false;
    // Selecting another tile while the partner of this one hides would only trade one hidden
    // partner for another: turn instead.
    if (single && !hiddenPartner) return Press(*single, r);
    Drag(r);
    return true;
  }

  // Presses H as a player does and, when a hint comes up, waits for the camera to settle and
  // checks what it shows. False when the press brought up no hint.
  bool CheckHint(PlaySceneBotResult& r) {
    const int before = PlayScript::HintCount;
    Key(KeyCode::H, "H");
    if (PlayScript::HintCount == before) return false;
    ++r.hintsShown;
    const Text* badge = play_.HintObjText.get();
    if (r.hintError.empty() && PlayScript::HintCount != before - 1)
      r.hintError = "a hint took " + std::to_string(before - PlayScript::HintCount) + " hints";
    // Settled: the camera has not moved for half a second (ten seconds at most).
    Camera* cam = sight_.Cam();
    for (int still = 0, i = 0; cam && still < 30 && i < 600; ++i) {
      const Vec3 p = cam->transform().position();
      const Quat q = cam->transform().rotation();
      Idle();
      const bool moved = glm::distance(p, cam->transform().position()) > 1e-4f ||
                         std::abs(glm::dot(q, cam->transform().rotation())) < 1.0f - 1e-7f;
      still = moved ? 0 : still + 1;
    }
    if (r.hintError.empty() && badge && badge->text != std::to_string(PlayScript::HintCount))
      r.hintError = "the hint button says " + badge->text + " with " +
                    std::to_string(PlayScript::HintCount) + " hints left";
    bool both = true;
    for (int k = 0; k < 2; ++k) {
      const GameObject* t = cube_.HintTile(k);
      both = both && t && sight_.FaceShows(*t);
    }
    if (both) ++r.hintsVisible;
    return true;
  }

  // Whether a hint could come up now: some left, none showing, the board and the buttons free.
  bool HintReady() const {
    return PlayScript::HintCount > 0 && cube_.ShowHintTime <= 0.0f && cube_.enPairHitX1 >= 0 &&
           play_.KeyBusyTime <= 0.0f && TakesPresses(play_);
  }

  // A key pressed and released in consecutive frames, also written down as scripted input.
  void Key(KeyCode key, const char* name) {
    if (o_.recordInput) *o_.recordInput += std::to_string(frames) + " press " + name + "\n";
    Step([&] { Input::Key(key, true); });
    Step([&] { Input::Key(key, false); });
  }

  int64_t frames = 0;

 private:
  template <class Feed>
  void Step(Feed feed) {
    StepFrame(o_.frameTime, feed);
    ++frames;
  }

  // A key pressed in one frame and released in the next, written down when asked for.
  void Press(KeyCode k, PlaySceneBotResult& r) {
    Key(k, KeyName(k));
    ++r.keys;
  }

  // Pointer events, also written down as scripted input when asked for.
  void Move(Vec2 p) {
    Input::PointerMove(p);
    Note("move", p);
  }
  void Button(bool down) {
    Input::PointerButton(0, down);
    Note(down ? "down" : "up", Input::mousePosition());
  }
  // Positions in a form that reads back as the same float: a tile's edge can lie within a
  // hundredth of a pixel of the point the bot chose.
  void Note(const char* verb, Vec2 p) {
    if (!o_.recordInput) return;
    std::string& out = *o_.recordInput;
    out += std::to_string(frames);
    out += ' ';
    out += verb;
    for (float v : {p.x, p.y}) {
      out += ' ';
      out += Shortest(v);
    }
    out += '\n';
  }

  // Press and release in consecutive frames, as a quick tap.
  bool Press(Vec2 p, PlaySceneBotResult& r) {
    Step([&] {
      Move(p);
      Button(true);
    });
    const bool taken = play_.MouseDownFlag;
    Step([&] { Button(false); });
    (taken ? r.presses : r.refused)++;
    return true;
  }

  // A press on empty space near one side, dragged across: the camera turns about the board.
  // The turns go on round the same way, so that every side comes into view; every third one
  // tilts instead, twice one way and then twice the other, for tiles that only show from above
  // or below.
  void Drag(PlaySceneBotResult& r) {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const bool tilt = r.drags % 3 == 2;
    const bool forward = !tilt || (r.drags / 6) % 2 == 0;
    const float span = kDragStep * static_cast<float>(kDragFrames);
    std::optional<Vec2> start;
    for (int k = 0; k < 24 && !start; ++k) {
      const float f = 0.5f + ((k % 2 ? 1.0f : -1.0f) * static_cast<float>((k + 1) / 2)) * 0.04f;
      Vec2 p = tilt ? Vec2(W * 0.08f + W * 0.84f * static_cast<float>(k) / 23.0f,
                           forward ? (H - span) / 2.0f : (H + span) / 2.0f)
                    : Vec2(forward ? (W - span) / 2.0f : (W + span) / 2.0f, H * f);
      if (sight_.Reaches(p, nullptr)) start = p;
    }
    ++r.drags;
    if (!start) {
      Idle();
      return;
    }
    Vec2 p = *start;
    const Vec2 d =
        (tilt ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f)) * (forward ? kDragStep : -kDragStep);
    Step([&] {
      Move(p);
      Button(true);
    });
    for (int i = 0; i < kDragFrames; ++i) {
      p += d;
      Step([&] { Move(p); });
    }
    Step([&] { Button(false); });
    // Let the rig's smoothing settle before looking again.
    for (int i = 0; i < 20; ++i) Idle();
  }

  PlayScript& play_;
  MakeCube& cube_;
  Sight sight_;
  const PlaySceneBotOptions& o_;
};

}  // namespace

TapLog::TapLog(std::vector<std::string>* out) : out_(out) {
  Receive(BoardMessages::SeledObject, &TapLog::Tapped);
}

void TapLog::Tapped(int tile) {
  if (out_) out_->push_back(std::to_string(Time::frameCount) + " " + std::to_string(tile));
}

PlaySceneView LookAtPlayScene() {
  PlaySceneView v;
  GameObject* controller = World::Get().Find("PlayController").get();
  GameObject* scripts = World::Get().Find("Scripts").get();
  const PlayScript* play = controller ? controller->GetComponent<PlayScript>() : nullptr;
  const MakeCube* cube = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
  if (!play || !cube) return v;
  v.scene = true;
  v.takesPresses = TakesPresses(*play);
  v.takesKeys = TakesKeys(*play);
  v.tilesLeft = MakeCube::CardAmount;
  v.selected = MakeCube::SeledCount;
  v.seconds = play->CurrentRunTime;
  v.paused = play->Paused;
  if (GameObject* rig = World::Get().Find("CameraRig").get())
    if (const auto* look = rig->GetComponent<FreeLookCam>()) v.lookAngle = look->lookAngle();
  const Sight sight(*play, *cube);
  const std::vector<FreeTile> free = sight.FreeTiles();
  v.cursorShown = cube->cursorShown();
  if (const GameObject* at = v.cursorShown ? cube->CursorObject() : nullptr)
    for (const FreeTile& f : free)
      if (f.tile == at)
        for (const FreeTile& g : free)
          if (g.tile != at && g.type == f.type) {
            v.cursorOnPair = v.cursorOnPair || !f.selected;
            v.cursorOnTwin = v.cursorOnTwin || g.selected;
          }
  std::vector<std::optional<std::optional<Vec2>>> seen(free.size());
  auto visible = [&](size_t i) {
    if (!seen[i]) seen[i] = sight.PointOn(*free[i].tile);
    return *seen[i];
  };
  for (size_t i = 0; i < free.size() && !v.twin; ++i)
    if (free[i].selected)
      for (size_t j = 0; j < free.size() && !v.twin; ++j)
        if (j != i && free[i].type == free[j].type) v.twin = visible(j);
  // With a tile selected, its twins first and the selected tile first in the pair, so that a
  // press on the second point clears the pair.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < free.size(); ++i) {
      if (pass == 0 && !free[i].selected) continue;
      for (size_t j = pass == 0 ? 0 : i + 1; j < free.size(); ++j) {
        if (j == i || free[i].type != free[j].type) continue;
        const auto a = visible(i), b = visible(j);
        if (a && b) {
          v.pair = std::array<Vec2, 2>{*a, *b};
          return v;
        }
      }
    }
  return v;
}

void StartPlaySceneRun(const PlaySelection& level, uint64_t seed,
                       const PlaySceneBotOptions& options, PlaySceneBotResult& r) {
  BotResult& b = r.board;
  b.family = BotFamilyName({level.modern ? 1 : 0, level.innovate ? 1 : 0, level.group, level.index,
                            level.style, level.family});
  b.group = level.group;
  b.index = level.index;
  Engine::Reset();
  Random::InitState(seed);
  Screen::width = options.width;
  Screen::height = options.height;
}

void ReadPlaySceneOutcome(const PlaySelection& level, const PlayScript& play, const MakeCube& cube,
                          PlaySceneBotResult& r) {
  BotResult& b = r.board;
  b.matches = (b.tiles - MakeCube::CardAmount) / 2;
  b.autoReshuffles = cube.AutoReshuffleRuns;
  b.targetedSwaps = cube.TargetedSwaps;
  if (const Text* t = play.FinalMessagetext.get()) r.panelText = t->text;
  if (const Text* t = play.TimeObjText.get()) r.hudTime = t->text;
  const auto [timeKey, countKey] = play.RecordKeys(level.group, level.index);
  r.recordTime = Settings::GetFloat(timeKey);
  r.recordCount = Settings::GetInt(countKey);
  r.stored = play.RecordStored;
}

PlaySceneBotResult PlayPlayScene(const PlaySelection& level, uint64_t seed,
                                 const PlaySceneBotOptions& options) {
  PlaySceneBotResult r;
  BotResult& b = r.board;
  StartPlaySceneRun(level, seed, options, r);
  PlaySelection played = level;
  if (options.resume) {
    std::string problem;
    std::optional<KeptGame> kept = KeptGame::Load(&problem);
    if (!kept) {
      r.error = problem.empty() ? "no level in play" : "the kept level was set aside: " + problem;
      return r;
    }
    played = {kept->modern != 0, kept->innovate != 0, kept->group,
              kept->index,       kept->theme,         kept->family};
    kept->Select();
    KeptGame::RequestResume(std::move(*kept));
  } else if (!SelectPlayLevel(level, &r.error)) {
    return r;
  }
  PlayScript::PlayAudioIndex = 0;
  PlayScript* play = nullptr;
  MakeCube* cube = nullptr;
  if (!OpenPlayScene(&play, &cube)) {
    r.error = "the MainGame scene has no controller or board";
    Engine::Reset();
    return r;
  }

  if (options.taps) cube->gameObject().AddComponent<TapLog>(options.taps);
  if (options.recordInput)
    *options.recordInput +=
        "screen " + std::to_string(options.width) + " " + std::to_string(options.height) + "\n";
  b.frames = ClearPlayScene(*play, *cube, options, r);
  ReadPlaySceneOutcome(played, *play, *cube, r);
  KeptGame::Flush();
  Engine::Reset();
  return r;
}

bool OpenPlayScene(PlayScript** play, MakeCube** cube) {
  SceneManager::LoadScene(Scenes::MainGame);
  SceneManager::ApplyPendingLoad();
  GameObject* controller = World::Get().Find("PlayController").get();
  GameObject* scripts = World::Get().Find("Scripts").get();
  *play = controller ? controller->GetComponent<PlayScript>() : nullptr;
  *cube = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
  return *play && *cube;
}

int64_t ClearPlayScene(PlayScript& play, MakeCube& cube, const PlaySceneBotOptions& options,
                       PlaySceneBotResult& r) {
  BotResult& b = r.board;
  if (options.hintCheck) r.hintsShown = 0;
  Player player(play, cube, options);
  player.Idle();  // the controller sends "Start0" in its first frame
  b.tiles = MakeCube::CardDefAmount;
  const float start = Time::time;
  const float limit =
      options.timeLimit > 0.0f ? options.timeLimit : 90.0f + 4.0f * static_cast<float>(b.tiles);
  float clearedAt = -1.0f;
  int matches = 0;
  // Waits (up to 10 s) until the board can walk its history again.
  auto still = [&](bool redo) {
    for (int i = 0; i < 600 && !(redo ? cube.CanRedo() : cube.CanUndo()); ++i) player.Idle();
  };
  while (Time::time - start < limit && play.RunStep != PlayScript::RunStepFinished) {
    if (MakeCube::FinalFlag && clearedAt < 0.0f) clearedAt = Time::time;
    if (options.resume && r.resumedTiles < 0 && player.Ready()) {
      r.resumedTiles = MakeCube::CardAmount;
      r.resumedHash = cube.board().Hash();
    }
    if (options.hintCheck && play.GameOverType == 0 && player.HintReady() && player.CheckHint(r))
      continue;
    const int before = MakeCube::CardAmount;
    const uint64_t beforeHash = cube.board().Hash();
    if (play.GameOverType != 0 || !player.Ready() ||
        !(options.keysOnly ? player.ActByKeys(r) : player.Act(r)))
      player.Idle();
    if (MakeCube::CardAmount >= before) continue;
    ++matches;
    if (options.undoCheck && MakeCube::CardAmount > 0 && r.undoError.empty()) {
      still(false);
      const uint64_t afterHash = cube.board().Hash();
      player.Key(KeyCode::Z, "Z");
      still(true);
      if (cube.board().Hash() != beforeHash)
        r.undoError = "undo of match " + std::to_string(matches) + " gave another board";
      player.Key(KeyCode::Y, "Y");
      still(false);
      if (r.undoError.empty() && cube.board().Hash() != afterHash)
        r.undoError = "redo of match " + std::to_string(matches) + " gave another board";
      if (r.undoError.empty()) ++r.undoChecked;
    }
    if (options.quitAfterMatches > 0 && matches >= options.quitAfterMatches) {
      // Closed as a window closes: the game hears it at the end of the frame.
      for (int i = 0; i < 600 && !cube.CanUndo(); ++i) player.Idle();
      Application::Quit();
      player.Idle();
      r.quit = true;
      break;
    }
  }
  r.boardHash = cube.board().Hash();
  r.finished = play.RunStep == PlayScript::RunStepFinished;
  b.cleared = MakeCube::FinalFlag || clearedAt >= 0.0f;
  b.seconds = (clearedAt >= 0.0f ? clearedAt : Time::time) - start;
  return player.frames;
}

std::string PlaySceneBotJson(const PlaySceneBotResult& r) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(BotResultJson(r.board));
  j["recordTime"] = std::round(static_cast<double>(r.recordTime) * 1000.0) / 1000.0;
  j["recordCount"] = r.recordCount;
  j["stored"] = r.stored;
  if (r.quit) j["boardHash"] = std::to_string(r.boardHash);
  if (r.resumedTiles >= 0) {
    j["resumedTiles"] = r.resumedTiles;
    j["resumedHash"] = std::to_string(r.resumedHash);
  }
  if (r.undoChecked > 0 || !r.undoError.empty()) j["undoChecked"] = r.undoChecked;
  if (!r.undoError.empty()) j["undoError"] = r.undoError;
  if (r.hintsShown >= 0) {
    j["hintsShown"] = r.hintsShown;
    j["hintsVisible"] = r.hintsVisible;
  }
  if (!r.hintError.empty()) j["hintError"] = r.hintError;
  return j.dump();
}

}  // namespace ct
