// `cubetiles bench render`: frame times of a scene in a window (under Xvfb: Mesa's llvmpipe) and
// its draw calls, on any level of the play scene, and with --floor the same frames in one colour
// (the cost of the geometry alone), or with --against-floor both in one run, block by block, so
// that a busy machine slows both alike; `cubetiles bench frame`: the same scene's engine frame
// without drawing, for the play scene on any level too, idle or while the tiles settle. Both print
// one JSON object with medians over the measured frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "app/paths.h"
#include "bots/PlaySceneBot.h"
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
#include "game/SceneNames.h"
#include "game/board/Board.h"
#include "game/board/BoardMessages.h"
#include "game/board/KeptGame.h"
#include "game/board/MakeCube.h"
#include "game/board/RandomTiles.h"
#include "game/board/SolvableDeal.h"
#include "game/bots/BoardBot.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/Selection.h"
#include "game/play/PlayScript.h"
#include "platform/shared/window.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"

namespace ct::app {

namespace {

// --against-floor: frames per block of one look, and the first frames of a block not timed.
constexpr int kFloorBlock = 30;
constexpr int kFloorBlockSettle = 2;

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

// The process's resident memory (VmRSS) in KiB, -1 where the system does not say.
long ResidentKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kb;
}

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

// ---- bench deal ----

// What the board deals for one line of `bot --all`: the level string as the board looks it up,
// and the rules it plays under.
struct DealtLine {
  const char* family;
  std::string_view level;
  DealRules rules;
};

DealtLine DealtLineOf(const BotLine& line) {
  const BotLevel& l = line.level;
  const bool page = l.family != Selection::kFamilyMenu;
  return {BotFamilyName(l),
          page ? MakeCube::TableFamilyLevel(l.family, l.index)
               : LookupLevel(l.modern, l.group, l.innovate, l.index).string,
          DealRules{!page && l.modern != 0, page, !page && l.modern == 0 && l.innovate != 0}};
}

struct DealTime {
  double ms = 0.0;
  int tiles = 0;
  bool found = false;
};

// The solvable deal as a level start pays for it: the dealer made (its own board), the level
// dealt.
DealTime TimeSolvableDeal(const DealtLine& d) {
  const auto t0 = std::chrono::steady_clock::now();
  auto dealer = std::make_unique<SolvableDealer>(Random::Shared());
  const SolvableDeal& deal = dealer->Deal(d.level, d.rules);
  DealTime t{FrameMs(t0), deal.tiles, deal.found};
  return t;
}

// The ordinary deal of the same level, for scale: its board's share of a level start (the random
// tiles, the parse, the faces, the tiles laid and the reshuffle the level starts with).
DealTime TimeOrdinaryDeal(const DealtLine& d) {
  const auto t0 = std::chrono::steady_clock::now();
  auto board = std::make_unique<Board>(Random::Shared());
  const std::string level =
      d.rules.randomTiles ? DealRandomTiles(d.level, Random::Shared()) : std::string(d.level);
  if (d.rules.modern)
    board->ParseModern(level);
  else
    board->ParseClassic(level);
  std::array<int, Board::kMaxTiles> faces{};
  board->Deal(board->TileCount(), faces);
  board->PlaceTiles(faces, board->TileCount());
  board->AutoReshuffle();
  return {FrameMs(t0), board->TileCount(), true};
}

nlohmann::ordered_json DealSummary(const std::vector<DealTime>& solvable,
                                   const std::vector<DealTime>& ordinary) {
  std::vector<double> ms, ord;
  int fallbacks = 0, tiles = 0;
  for (const DealTime& t : solvable) {
    ms.push_back(t.ms);
    fallbacks += t.found ? 0 : 1;
    tiles = std::max(tiles, t.tiles);
  }
  for (const DealTime& t : ordinary) ord.push_back(t.ms);
  const double median = Percentile(ms, 0.5), ordMedian = Percentile(ord, 0.5);
  return {{"plays", ms.size()},
          {"most_tiles", tiles},
          {"median_ms", median},
          {"p90_ms", Percentile(ms, 0.9)},
          {"worst_ms", Percentile(ms, 1.0)},
          {"fallbacks", fallbacks},
          {"ordinary_median_ms", ordMedian},
          {"ratio_to_ordinary", ordMedian > 0.0 ? median / ordMedian : 0.0}};
}

// The kept game's cost on the largest level (Classic 1-72, 260 tiles) after `matches` matches:
// what a step costs the frame (the game as it stands, its text, the hand-over to the writer) and
// what the writer's atomic write then takes, each over `repeat` runs.
void RunKeepBench(int matches, int repeat) {
  RegisterScenes(AssetsRoot());
  char dirTemplate[] = "/tmp/cubetiles-keep-XXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  if (!dir || !Settings::Store().Open(dir)) {
    std::cerr << "cubetiles bench keep: no scratch folder for the kept game\n";
    throw CLI::RuntimeError(2);
  }
  const PlaySelection largest{false, false, 0, 71, 0};
  Engine::Reset();
  Random::InitState(1);
  Screen::width = 540;
  Screen::height = 960;
  SelectPlayLevel(largest, nullptr);
  PlayScript* play = nullptr;
  MakeCube* cube = nullptr;
  if (!OpenPlayScene(&play, &cube)) {
    std::cerr << "cubetiles bench keep: the play scene has no controller or board\n";
    throw CLI::RuntimeError(2);
  }
  auto frames = [](int n) {
    for (int i = 0; i < n; ++i) StepFrame(1.0f / 60.0f);
  };
  for (int i = 0; i < 1200 && !play->StartRunFlag; ++i) frames(1);
  frames(120);
  int taken = 0;
  for (; taken < matches && MakeCube::CardAmount > 2; ++taken) {
    cube->gameObject().SendMessage(BoardMessages::SeledObject, cube->enPairObjIdx1);
    cube->gameObject().SendMessage(BoardMessages::SeledObject, cube->enPairObjIdx2);
    for (int i = 0; i < 600 && !cube->CanUndo(); ++i) frames(1);
  }
  std::vector<double> step, write;
  for (int k = 0; k < repeat; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    play->KeepGame();
    const auto t1 = std::chrono::steady_clock::now();
    KeptGame::Flush();
    const auto t2 = std::chrono::steady_clock::now();
    step.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    write.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::string error;
  const auto text = Settings::Store().ReadBeside(KeptGame::kFileName, &error);
  nlohmann::ordered_json j{{"tiles", MakeCube::CardDefAmount},
                           {"matches", taken},
                           {"runs", repeat},
                           {"bytes", text ? text->size() : 0},
                           {"step_median_ms", Percentile(step, 0.5)},
                           {"step_worst_ms", Percentile(step, 1.0)},
                           {"write_median_ms", Percentile(write, 0.5)},
                           {"write_worst_ms", Percentile(write, 1.0)}};
  std::cout << j.dump() << std::endl;
  Engine::Reset();
  Settings::Store().OpenInMemory();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void RunDealBench(uint64_t seed, int repeat) {
  // Every line of `bot --all`, line k from seed + k as the bot deals it.
  const std::vector<BotLine> lines = BotAllLines(0);
  std::vector<std::string> families;
  std::vector<std::vector<DealTime>> solvable, ordinary;
  std::vector<DealTime> all;
  size_t largest = 0;
  int largestTiles = -1;
  double totalMs = 0.0;
  for (size_t k = 0; k < lines.size(); ++k) {
    const DealtLine d = DealtLineOf(lines[k]);
    size_t f = std::find(families.begin(), families.end(), d.family) - families.begin();
    if (f == families.size()) {
      families.emplace_back(d.family);
      solvable.emplace_back();
      ordinary.emplace_back();
    }
    Random::InitState(seed + k);
    const DealTime t = TimeSolvableDeal(d);
    Random::InitState(seed + k);
    ordinary[f].push_back(TimeOrdinaryDeal(d));
    solvable[f].push_back(t);
    all.push_back(t);
    totalMs += t.ms;
    if (t.tiles > largestTiles) largestTiles = t.tiles, largest = k;
  }
  nlohmann::ordered_json j{{"mode", "deal"}, {"seed", seed}};
  j["all"] = DealSummary(all, {});
  j["all"].erase("ordinary_median_ms");
  j["all"].erase("ratio_to_ordinary");
  j["all"]["total_s"] = totalMs / 1000.0;
  nlohmann::ordered_json fam;
  for (size_t f = 0; f < families.size(); ++f)
    fam[families[f]] = DealSummary(solvable[f], ordinary[f]);
  j["families"] = fam;
  // The largest level, dealt `repeat` times under its own rules and under the Innovate drops.
  DealtLine big = DealtLineOf(lines[largest]);
  nlohmann::ordered_json most;
  for (bool drops : {false, true}) {
    big.rules.dropAbove = drops;
    std::vector<DealTime> s, o;
    for (int r = 0; r < repeat; ++r) {
      Random::InitState(seed + static_cast<uint64_t>(r));
      s.push_back(TimeSolvableDeal(big));
      Random::InitState(seed + static_cast<uint64_t>(r));
      o.push_back(TimeOrdinaryDeal(big));
    }
    most[drops ? "innovate" : "classic"] = DealSummary(s, o);
  }
  const BotLevel& l = lines[largest].level;
  j["largest"] = {
      {"group", l.group}, {"index", l.index}, {"tiles", largestTiles}, {"runs", repeat}};
  j["largest"].update(most);
  std::cout << j.dump() << "\n";
  for (const auto& list : solvable)
    for (const DealTime& t : list)
      if (!t.found) {
        std::cerr << "cubetiles bench deal: some plays found no solvable deal\n";
        throw CLI::RuntimeError(1);
      }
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
  auto against = std::make_shared<bool>(false);
  render
      ->add_flag("--against-floor", *against,
                 "in one run, switch between the game's look and the one colour every " +
                     std::to_string(kFloorBlock) +
                     " frames, and give both medians and their ratio (--frames of each)")
      ->excludes("--floor");
  auto sceneScale = std::make_shared<float>(1.0f);
  render
      ->add_option("--scene-scale", *sceneScale,
                   "draw the world at this fraction of the window's width and height (0.25 to 1), "
                   "stretched over it; canvases and labels at full size")
      ->check(CLI::Range(0.25f, 1.0f));
  auto turns = std::make_shared<bool>(false);
  render->add_flag("--turn-pages", *turns,
                   "with --scene Level or LevelModern: press the right and left arrows in turn and "
                   "time the frames that build the next page");
  render->callback([o, rl, floor, against, sceneScale, turns, render] {
    Prepare(*o);
    ChooseLevel(*o, *rl, render->get_option("--scene")->count() > 0);
    if (*turns && *against) {
      std::cerr << "cubetiles bench: --turn-pages and --against-floor time different frames; "
                   "give one of them\n";
      throw CLI::RuntimeError(2);
    }
    if (*turns && o->scene != "Level" && o->scene != "LevelModern") {
      std::cerr << "cubetiles bench: --turn-pages turns the pages of --scene Level or "
                   "LevelModern\n";
      throw CLI::RuntimeError(2);
    }
    PageTurns pageTurns(o->warmup);
    std::vector<double> ms, floorMs;
    FrameCounts last;
    int tiles = 0, drawables = 0;
    long resident = -1;
    WindowRun run;
    run.floorShader = *floor || *against;
    run.sceneScale = *sceneScale;
    run.width = o->width;
    run.height = o->height;
    run.frames = o->warmup + o->frames + 1;
    const bool switching = *against;
    if (switching) {
      // Whole blocks of each look after the warm-up, enough for --frames of each.
      run.floorBlock = kFloorBlock;
      const int kept = kFloorBlock - kFloorBlockSettle;
      const int pairs = (o->frames + kept - 1) / kept;
      const int start = (o->warmup + 2 * kFloorBlock - 1) / (2 * kFloorBlock) * (2 * kFloorBlock);
      run.frames = start + 2 * pairs * kFloorBlock + 1;
    }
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
      if (switching) {
        // The period reported now is the last frame's, drawn in its block's look; the first
        // frames of a block (the switch, a backdrop drawn again) are left out.
        const int drawn = frame - 1;
        if (drawn > o->warmup && drawn % kFloorBlock >= kFloorBlockSettle) {
          auto& into = drawn / kFloorBlock % 2 == 1 ? floorMs : ms;
          if (static_cast<int>(into.size()) < o->frames) into.push_back(seconds * 1000.0);
        }
      } else if (frame > o->warmup) {
        if (turning && pageTurns.Built(frame - 1))
          pageTurns.ms.push_back(seconds * 1000.0);
        else
          ms.push_back(seconds * 1000.0);
      }
      last = s;
      // With the window and its context still there: the memory a player's run holds.
      if (frame + 1 == run.frames) resident = ResidentKb();
      tiles = CountTiles();
      drawables = CountDrawables();
      return true;
    };
    if (RunWindow(run) != 0) throw CLI::RuntimeError(1);
    nlohmann::json j = Summary(*o, ms);
    j["mode"] = *floor ? "render-floor" : switching ? "render-against-floor" : "render";
    if (switching) {
      j["floor_frames"] = floorMs.size();
      j["floor_median_ms"] = Percentile(floorMs, 0.5);
      j["floor_p10_ms"] = Percentile(floorMs, 0.1);
      j["floor_p90_ms"] = Percentile(floorMs, 0.9);
      j["ratio_to_floor"] = Percentile(ms, 0.5) / std::max(Percentile(floorMs, 0.5), 1e-9);
    }
    j["scene_scale"] = *sceneScale;
    AddLevel(j, *o, *rl);
    j["tiles"] = tiles;
    j["drawables"] = drawables;
    j["draw_calls"] = last.drawCalls;
    j["instances"] = last.meshInstances;
    j["cameras"] = last.cameras;
    j["textures"] = last.textures;
    j["texture_bytes"] = last.textureBytes;
    j["programs"] = last.programs;
    if (resident >= 0) j["resident_kb"] = resident;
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

  CLI::App* deal = bench->add_subcommand(
      "deal", "solvable dealing time of every play of bot --all, and of the largest level");
  auto dealSeed = std::make_shared<uint64_t>(1);
  auto repeat = std::make_shared<int>(101);
  deal->add_option("--seed", *dealSeed, "seed of play 0 (play k: seed + k)")->check(SeedNumber());
  deal->add_option("--repeat", *repeat, "deals of the largest level")
      ->check(WholeNumber(1, 100000));
  deal->callback([dealSeed, repeat] { RunDealBench(*dealSeed, *repeat); });

  CLI::App* keep = bench->add_subcommand(
      "keep", "the kept game's cost per step on the largest level: the frame's part and the write");
  auto keepMatches = std::make_shared<int>(60);
  auto keepRuns = std::make_shared<int>(51);
  keep->add_option("--matches", *keepMatches, "matches played before measuring")
      ->check(WholeNumber(0, 129));
  keep->add_option("--repeat", *keepRuns, "steps kept")->check(WholeNumber(1, 100000));
  keep->callback([keepMatches, keepRuns] { RunKeepBench(*keepMatches, *keepRuns); });
}

}  // namespace ct::app
