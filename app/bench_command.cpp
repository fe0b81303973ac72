// `cubetiles bench render`: frame times of a scene in a window (under Xvfb: Mesa's llvmpipe) and
// its draw calls; `cubetiles bench frame`: the same scene's engine frame without drawing. Both
// print one JSON object with medians over the measured frames.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "platform/shared/window.h"
#include "scenes/LevelScene.h"
#include "scenes/scenes.h"

namespace ct::app {

namespace {

struct BenchOptions {
  std::string scene = "Demo260";
  int frames = 300;
  int warmup = 240;  // the board's fly-in is over by then
  int width = 540, height = 960;
  // --scene Level or LevelModern: the page shown.
  int group = 0, page = 0;
  bool innovate = false;
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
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

// The level page to measure, for --scene Level and LevelModern.
void SelectBenchPage(const BenchOptions& o) {
  if (o.scene != "Level" && o.scene != "LevelModern") return;
  std::string error;
  if (!SelectLevelPage({o.scene == "LevelModern", o.innovate, o.group, o.page, 0}, &error)) {
    std::cerr << "cubetiles bench: " << error << "\n";
    throw CLI::RuntimeError(2);
  }
}

void Prepare(const BenchOptions& o) {
  Random::InitState(1);
  Settings::Store().OpenInMemory();
  RegisterScenes(AssetsRoot());
  if (!SceneManager::Exists(o.scene)) {
    std::cerr << "cubetiles bench: no scene named \"" << o.scene << "\"\n";
    throw CLI::RuntimeError(2);
  }
  SelectBenchPage(o);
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
    c->add_option("--group", o->group, "with --scene Level or LevelModern: level group");
    c->add_option("--page", o->page, "with --scene Level or LevelModern: page (from 0)");
    c->add_flag("--innovate", o->innovate, "with --scene Level: the Innovate page");
  };

  CLI::App* render = bench->add_subcommand("render", "frame period in a window, with draw calls");
  common(render);
  render->callback([o] {
    Prepare(*o);
    std::vector<double> ms;
    FrameCounts last;
    int tiles = 0;
    WindowRun run;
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
      return true;
    };
    if (RunWindow(run) != 0) throw CLI::RuntimeError(1);
    nlohmann::json j = Summary(*o, ms);
    j["mode"] = "render";
    j["tiles"] = tiles;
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
