// `cubetiles bench render`: frame times of a scene in a window (under Xvfb: Mesa's llvmpipe) and
// its draw calls, on any level of the play scene, and with --floor the same frames in one colour
// (the cost of the geometry alone); `cubetiles bench frame`: the same scene's engine frame without
// drawing. Both print one JSON object with medians over the measured frames.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/graphics.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "platform/shared/window.h"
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

// What `bench render` adds: the level of the play scene and the floor shader.
struct RenderBenchOptions {
  PlaySelection level;
  bool levelGiven = false;
  bool floor = false;
};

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

int CountTiles() {
  int n = 0;
  MeshRenderer::ForEach([&](MeshRenderer& r) {
    if (r.isActiveAndEnabled() && r.mesh == BuiltinMesh::Tile) ++n;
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

}  // namespace

void AddBenchCommand(CLI::App& app) {
  CLI::App* bench = app.add_subcommand("bench", "Measure frame times");
  bench->require_subcommand(1);
  auto o = std::make_shared<BenchOptions>();
  auto common = [o](CLI::App* c) {
    c->add_option("--scene", o->scene, "scene to measure");
    c->add_option("--frames", o->frames, "frames measured")->check(CLI::PositiveNumber);
    c->add_option("--warmup", o->warmup, "frames run before measuring")
        ->check(CLI::NonNegativeNumber);
    c->add_option("--width", o->width, "width in pixels")->check(CLI::PositiveNumber);
    c->add_option("--height", o->height, "height in pixels")->check(CLI::PositiveNumber);
  };

  CLI::App* render = bench->add_subcommand("render", "frame period in a window, with draw calls");
  common(render);
  auto ro = std::make_shared<RenderBenchOptions>();
  auto pick = [ro](auto&&...) { ro->levelGiven = true; };
  render->add_flag("--modern", ro->level.modern, "with --scene MainGame: a Modern level")
      ->each(pick);
  render->add_flag("--innovate", ro->level.innovate, "with --scene MainGame: an Innovate level")
      ->each(pick);
  render->add_option("--group", ro->level.group, "with --scene MainGame: level group")->each(pick);
  render->add_option("--index", ro->level.index, "with --scene MainGame: level index in the group")
      ->each(pick);
  render->add_option("--style", ro->level.style, "with --scene MainGame: tile theme 0..3")
      ->each(pick);
  render->add_flag("--floor", ro->floor,
                   "draw the same frames with a one-colour fragment shader (the geometry's cost)");
  render->callback([o, ro] {
    Prepare(*o);
    if (ro->levelGiven && o->scene != "MainGame") {
      std::cerr << "cubetiles bench: --group, --index, --style, --modern and --innovate choose a "
                   "level of --scene MainGame\n";
      throw CLI::RuntimeError(2);
    }
    if (o->scene == "MainGame") {
      std::string error;
      if (!SelectPlayLevel(ro->level, &error)) {
        std::cerr << "cubetiles bench: " << error << "\n";
        throw CLI::RuntimeError(2);
      }
    }
    std::vector<double> ms;
    FrameCounts last;
    int tiles = 0, drawables = 0;
    WindowRun run;
    run.floorShader = ro->floor;
    run.width = o->width;
    run.height = o->height;
    run.frames = o->warmup + o->frames + 1;
    run.fixedStep = true;
    run.assetsRoot = AssetsRoot();
    std::string scene = o->scene;
    run.onReady = [scene] {
      SceneManager::LoadScene(scene);
      SceneManager::ApplyPendingLoad();
    };
    run.afterFrame = [&](int frame, double seconds, const FrameCounts& s) {
      // Frame warmup + 1 is the first whose period starts after the warm-up.
      if (frame > o->warmup) ms.push_back(seconds * 1000.0);
      last = s;
      tiles = CountTiles();
      drawables = CountDrawables();
      return true;
    };
    if (RunWindow(run) != 0) throw CLI::RuntimeError(1);
    nlohmann::json j = Summary(*o, ms);
    j["mode"] = ro->floor ? "render-floor" : "render";
    if (o->scene == "MainGame") {
      const PlaySelection& l = ro->level;
      j["level"] = {{"kind", l.modern     ? "modern"
                             : l.innovate ? "innovate"
                                          : "classic"},
                    {"group", l.group},
                    {"index", l.index},
                    {"style", l.style}};
    }
    j["tiles"] = tiles;
    j["drawables"] = drawables;
    j["draw_calls"] = last.drawCalls;
    j["instances"] = last.meshInstances;
    j["cameras"] = last.cameras;
    std::cout << j.dump() << "\n";
    Engine::Reset();
  });

  CLI::App* frame = bench->add_subcommand("frame", "engine frame without drawing (headless)");
  common(frame);
  frame->callback([o] {
    Prepare(*o);
    Screen::width = o->width;
    Screen::height = o->height;
    SceneManager::LoadScene(o->scene);
    SceneManager::ApplyPendingLoad();
    std::vector<double> ms;
    for (int i = 0; i < o->warmup + o->frames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      StepFrame(1.0f / 60.0f);
      double d =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (i >= o->warmup) ms.push_back(d);
    }
    nlohmann::json j = Summary(*o, ms);
    j["mode"] = "frame";
    j["tiles"] = CountTiles();
    std::cout << j.dump() << "\n";
    Engine::Reset();
  });
}

}  // namespace ct::app
