// `cubetiles bench render`: frame times of a scene in a window (under Xvfb: Mesa's llvmpipe) and
// its draw calls, on any level of the play scene, and with --floor the same frames in one colour
// (the cost of the geometry alone); `cubetiles bench frame`: the same scene's engine frame without
// drawing, for the play scene on any level too, idle or while the tiles settle. Both print one
// JSON object with medians over the measured frames.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/input_script.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/shared/window.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"

namespace ct::app {

namespace {

struct BenchOptions {
  std::string scene = "Demo260";
  int frames = 300;
  int warmup = 240;  // the board's fly-in is over by then
  int width = 540, height = 960;
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// The level of "MainGame" to measure, chosen by --group, --index, --style, --modern and
// --innovate (a level alone names the play scene), or the page of "Level" or "LevelModern" by
// --group, --page, --style and --innovate.
struct LevelChoice {
  PlaySelection level;
  int page = 0;
  bool given = false, pageGiven = false;
};

void AddLevelOptions(CLI::App* c, const std::shared_ptr<LevelChoice>& l) {
  auto pick = [l](auto&&...) { l->given = true; };
  // The scenes check the ranges; these only make sure of a number.
  const CLI::Validator anyInt = WholeNumber(INT_MIN, INT_MAX);
  c->add_flag("--modern", l->level.modern, "with --scene MainGame: a Modern level")->each(pick);
  c->add_flag("--innovate", l->level.innovate, "with --scene MainGame: an Innovate level")
      ->each(pick);
  c->add_option("--group", l->level.group, "with --scene MainGame: level group")
      ->check(anyInt)
      ->each(pick);
  c->add_option("--index", l->level.index, "with --scene MainGame: level index (from 0)")
      ->check(anyInt)
      ->each(pick);
  c->add_option("--style", l->level.style, "with --scene MainGame: tile theme 0..3")
      ->check(anyInt)
      ->each(pick);
  c->add_option("--page", l->page, "with --scene Level or LevelModern: page (from 0)")
      ->check(anyInt)
      ->each([l](auto&&...) { l->pageGiven = true; });
}

// Points the selection state at the chosen level; a level with another scene is an error.
void ChooseLevel(BenchOptions& o, const LevelChoice& l, bool sceneGiven) {
  if (l.given && !sceneGiven && !l.pageGiven) o.scene = "MainGame";
  std::string error;
  if (o.scene == "Level" || o.scene == "LevelModern") {
    const PageSelection page{o.scene == "LevelModern", l.level.innovate, l.level.group, l.page,
                             l.level.style};
    if (!SelectLevelPage(page, &error)) {
      std::cerr << "cubetiles bench: " << error << "\n";
      throw CLI::RuntimeError(2);
    }
    return;
  }
  if (l.pageGiven) {
    std::cerr << "cubetiles bench: --page chooses a page of --scene Level or LevelModern\n";
    throw CLI::RuntimeError(2);
  }
  if (l.given && o.scene != "MainGame") {
    std::cerr << "cubetiles bench: --group, --index, --style, --modern and --innovate choose a "
                 "level of --scene MainGame\n";
    throw CLI::RuntimeError(2);
  }
  if (o.scene != "MainGame") return;
  if (!SelectPlayLevel(l.level, &error)) {
    std::cerr << "cubetiles bench: " << error << "\n";
    throw CLI::RuntimeError(2);
  }
}

void AddLevel(nlohmann::json& j, const BenchOptions& o, const LevelChoice& l) {
  if (o.scene != "MainGame") return;
  j["level"] = {{"family", l.level.modern     ? "modern"
                           : l.level.innovate ? "innovate"
                                              : "classic"},
                {"group", l.level.group},
                {"index", l.level.index},
                {"style", l.level.style}};
}

// Every instance the frame has to draw once: enabled mesh renderers with a material, sprites
// with a picture, live particles. With each camera drawing only its own layers, the renderer's
// instance count equals this.
int CountDrawables() {
  int n = 0;
  MeshRenderer::ForEach([&](MeshRenderer& r) {
    if (r.isActiveAndEnabled() && (r.material(0) || r.material(1))) ++n;
  });
  SpriteRenderer::ForEach([&](SpriteRenderer& s) {
    if (s.isActiveAndEnabled() && s.sprite) ++n;
  });
  ParticleSystem::ForEach([&](ParticleSystem& ps) {
    if (ps.isActiveAndEnabled()) n += static_cast<int>(ps.particles().size());
  });
  return n;
}

// Page turns through the pointer, as a player presses the arrows: right, then left, so two pages
// take turns. The press goes down in one frame and up in the next, which clicks the button; that
// frame's update builds the next page and its drawing shows it, so its period is the time from the
// button to the next page drawn.
struct PageTurns {
  static constexpr int kEvery = 40;  // frames between turns: past the arrows' 0.3 s lock
  explicit PageTurns(int warmup) : first(warmup + 2) {}
  void Plan(int frames) {
    const Vec2 right = Centre("PbRight"), left = Centre("PbLeft");
    for (int f = first; f + 1 < first + frames; f += kEvery) {
      const Vec2 at = ((f - first) / kEvery) % 2 == 0 ? right : left;
      script.Add({.frame = f, .type = InputEvent::Type::Down, .position = at});
      script.Add({.frame = f + 1, .type = InputEvent::Type::Up, .position = at});
    }
  }
  // Whether the frame is one whose update built a page.
  bool Built(int frame) const { return frame > first && (frame - first - 1) % kEvery == 0; }
  static Vec2 Centre(const char* button) {
    GameObject* b = World::Get().Find(button).get();
    const RectTransform* r = b ? b->GetComponent<RectTransform>() : nullptr;
    if (!r) {
      std::cerr << "cubetiles bench: the page has no button " << button << "\n";
      std::exit(1);
    }
    const Rect s = r->ScreenRect();
    return {s.x + s.width / 2.0f, s.y + s.height / 2.0f};
  }
  int first;
  InputScript script;
  std::vector<double> ms;
};

// Tiles on show, drawn one by one or within a preview's baked stack (whose own renderers are off).
int CountTiles() {
  int n = 0;
  MeshRenderer::ForEach([&](MeshRenderer& r) {
    if (r.gameObject().activeInHierarchy() && r.mesh == BuiltinMesh::Tile) ++n;
  });
  return n;
}

nlohmann::json Summary(const BenchOptions& o, const std::vector<double>& ms) {
  return {{"scene", o.scene},
          {"width", o.width},
          {"height", o.height},
          {"frames", ms.size()},
          {"median_ms", Percentile(ms, 0.5)},
          {"p10_ms", Percentile(ms, 0.1)},
          {"p90_ms", Percentile(ms, 0.9)}};
}

void Prepare(const BenchOptions& o) {
  Random::InitState(1);
  Settings::Store().OpenInMemory();
  RegisterScenes(AssetsRoot());
  if (!SceneManager::Exists(o.scene)) {
    std::cerr << "cubetiles bench: no scene named \"" << o.scene << "\"\n";
    throw CLI::RuntimeError(2);
  }
}

// ---- bench frame ----

// Where every tile is in the world, to tell the frames that move one.
class TileSpots {
 public:
  // True when some tile stands elsewhere than at the last call (or appeared or went).
  bool Moved() {
    now_.clear();
    MeshRenderer::ForEach([&](MeshRenderer& r) {
      if (r.mesh == BuiltinMesh::Tile) now_.push_back(r.transform().localToWorldMatrix());
    });
    const bool moved = now_ != last_;
    last_.swap(now_);
    return moved;
  }

 private:
  std::vector<Mat4> last_, now_;
};

double FrameMs(const std::chrono::steady_clock::time_point& t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// This thread's processor time in milliseconds: on a shared machine, a frame's own work without
// the time other programs held the processor.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

struct FrameTimes {
  std::vector<double> ms, cpuMs;
};

// Idle: the frames after the warm-up. Settling: from the scene's first frame, of the warm-up and
// measured frames together, those in which some tile moved (the fly-in at the start, the Innovate
// shift-downs, the settle after a reshuffle).
FrameTimes MeasureFrames(const BenchOptions& o, bool settle) {
  FrameTimes times;
  TileSpots spots;
  if (settle) spots.Moved();
  for (int i = 0; i < o.warmup + o.frames; ++i) {
    const double c0 = CpuMs();
    auto t0 = std::chrono::steady_clock::now();
    StepFrame(1.0f / 60.0f);
    const double d = FrameMs(t0);
    const double c = CpuMs() - c0;
    if (settle ? spots.Moved() : i >= o.warmup) {
      times.ms.push_back(d);
      times.cpuMs.push_back(c);
    }
  }
  return times;
}

void RunFrameBench(BenchOptions o, const LevelChoice& l, bool settle, bool sceneGiven) {
  Prepare(o);
  ChooseLevel(o, l, sceneGiven);
  Screen::width = o.width;
  Screen::height = o.height;
  SceneManager::LoadScene(o.scene);
  SceneManager::ApplyPendingLoad();
  const FrameTimes times = MeasureFrames(o, settle);
  const std::vector<double>& ms = times.ms;
  if (ms.empty()) {
    std::cerr << "cubetiles bench frame: no frame " << (settle ? "moved a tile" : "was measured")
              << "\n";
    throw CLI::RuntimeError(1);
  }
  nlohmann::json j = Summary(o, ms);
  j["mode"] = settle ? "frame-settle" : "frame";
  j["median_us"] = Percentile(ms, 0.5) * 1000.0;
  j["p10_us"] = Percentile(ms, 0.1) * 1000.0;
  j["p90_us"] = Percentile(ms, 0.9) * 1000.0;
  j["median_cpu_us"] = Percentile(times.cpuMs, 0.5) * 1000.0;
  AddLevel(j, o, l);
  j["tiles"] = CountTiles();
  j["objects"] = World::Get().ObjectCount();
  std::cout << j.dump() << "\n";
  Engine::Reset();
}

}  // namespace

void AddBenchCommand(CLI::App& app) {
  CLI::App* bench = app.add_subcommand("bench", "Measure frame times");
  bench->require_subcommand(1);
  auto o = std::make_shared<BenchOptions>();
  auto common = [o](CLI::App* c) {
    c->add_option("--scene", o->scene, "scene to measure");
    c->add_option("--frames", o->frames, "frames measured")->check(WholeNumber(1, INT_MAX));
    c->add_option("--warmup", o->warmup, "frames run before measuring")
        ->check(WholeNumber(0, INT_MAX));
    c->add_option("--width", o->width, "width in pixels")->check(ScreenSize());
    c->add_option("--height", o->height, "height in pixels")->check(ScreenSize());
  };

  CLI::App* render = bench->add_subcommand("render", "frame period in a window, with draw calls");
  common(render);
  auto rl = std::make_shared<LevelChoice>();
  AddLevelOptions(render, rl);
  auto floor = std::make_shared<bool>(false);
  render->add_flag("--floor", *floor,
                   "draw the same frames with a one-colour fragment shader (the geometry's cost)");
  auto turns = std::make_shared<bool>(false);
  render->add_flag("--turn-pages", *turns,
                   "with --scene Level or LevelModern: press the right and left arrows in turn and "
                   "time the frames that build the next page");
  render->callback([o, rl, floor, turns, render] {
    Prepare(*o);
    ChooseLevel(*o, *rl, render->get_option("--scene")->count() > 0);
    if (*turns && o->scene != "Level" && o->scene != "LevelModern") {
      std::cerr << "cubetiles bench: --turn-pages turns the pages of --scene Level or "
                   "LevelModern\n";
      throw CLI::RuntimeError(2);
    }
    PageTurns pageTurns(o->warmup);
    std::vector<double> ms;
    FrameCounts last;
    int tiles = 0, drawables = 0;
    WindowRun run;
    run.floorShader = *floor;
    run.width = o->width;
    run.height = o->height;
    run.frames = o->warmup + o->frames + 1;
    run.fixedStep = true;
    run.assetsRoot = AssetsRoot();
    std::string scene = o->scene;
    if (*turns) run.input = &pageTurns.script;
    const bool turning = *turns;
    run.onReady = [scene, turning, &pageTurns, o] {
      SceneManager::LoadScene(scene);
      SceneManager::ApplyPendingLoad();
      if (turning) pageTurns.Plan(o->frames);
    };
    run.afterFrame = [&](int frame, double seconds, const FrameCounts& s) {
      // Frame warmup + 1 is the first whose period starts after the warm-up. A page turn's
      // period is reported one frame later, with the period of the frame that built the page.
      if (frame > o->warmup) {
        if (turning && pageTurns.Built(frame - 1))
          pageTurns.ms.push_back(seconds * 1000.0);
        else
          ms.push_back(seconds * 1000.0);
      }
      last = s;
      tiles = CountTiles();
      drawables = CountDrawables();
      return true;
    };
    if (RunWindow(run) != 0) throw CLI::RuntimeError(1);
    nlohmann::json j = Summary(*o, ms);
    j["mode"] = *floor ? "render-floor" : "render";
    AddLevel(j, *o, *rl);
    j["tiles"] = tiles;
    j["drawables"] = drawables;
    j["draw_calls"] = last.drawCalls;
    j["instances"] = last.meshInstances;
    j["cameras"] = last.cameras;
    if (turning) {
      if (pageTurns.ms.empty()) {
        std::cerr << "cubetiles bench: no page turn was measured (--frames too small?)\n";
        throw CLI::RuntimeError(1);
      }
      j["page_turns"] = pageTurns.ms.size();
      j["page_turn_median_ms"] = Percentile(pageTurns.ms, 0.5);
      j["page_turn_p90_ms"] = Percentile(pageTurns.ms, 0.9);
    }
    std::cout << j.dump() << "\n";
    Engine::Reset();
  });

  CLI::App* frame = bench->add_subcommand("frame", "engine frame without drawing (headless)");
  common(frame);
  auto fl = std::make_shared<LevelChoice>();
  AddLevelOptions(frame, fl);
  auto settle = std::make_shared<bool>(false);
  frame->add_flag("--settle", *settle,
                  "measure, from the scene's start, the frames in which a tile moves");
  frame->callback([o, fl, settle, frame] {
    RunFrameBench(*o, *fl, *settle, frame->get_option("--scene")->count() > 0);
  });
}

}  // namespace ct::app
