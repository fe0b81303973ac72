// The board's costs that could drop a frame: its frame step on the largest level in play, and
// the worst automatic reshuffle (all 130 attempts of reshuffle, scan and pair count).
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/bots/BoardTestbed.h"
#include "game/bots/LevelProbe.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"

namespace ct {
namespace {

struct Largest {
  int modern = 0, group = 0, index = 0, tiles = 0;
};

Largest FindLargest() {
  Largest best;
  for (int modern = 0; modern <= 1; ++modern)
    for (int g = 0; g < LevelGroupCount(modern); ++g)
      for (int i = 0; i < LevelCount(modern, g); ++i) {
        int n = InspectLevel(LookupLevel(modern, g, 0, i).string, modern != 0).cardDefAmount;
        if (n > best.tiles) best = {modern, g, i, n};
      }
  return best;
}

void Frame() {
  StepFrame(1.0f / 60.0f);
}

// The largest level, started and played into its idle state.
MakeCube& BoardInPlay(benchmark::State& state) {
  static Largest largest = FindLargest();
  Engine::Reset();
  Log::SetEcho(false);
  Random::InitState(7);
  MenuScript::SelModernMode = largest.modern;
  MenuScript::SelThemes = largest.group;
  MakeCube& cube = BuildBoardObjects();
  Frame();
  cube.gameObject().SendMessage(BoardMessages::Start0, largest.index);
  for (int i = 0; i < 60 * 5; ++i) Frame();
  state.counters["tiles"] = MakeCube::CardAmount;
  return cube;
}

void BM_BoardFrameStep(benchmark::State& state) {
  MakeCube& cube = BoardInPlay(state);
  Time::deltaTime = 1.0f / 60.0f;
  for (auto _ : state) cube.Update();
}
BENCHMARK(BM_BoardFrameStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_WorstAutomaticReshuffle(benchmark::State& state) {
  MakeCube& cube = BoardInPlay(state);
  // What an automatic reshuffle does when every attempt misses.
  for (auto _ : state) {
    benchmark::DoNotOptimize(cube.ReshuffleAttempts(MakeCube::kReshuffleAttempts, false));
    cube.ShowAllFaces();
  }
}
BENCHMARK(BM_WorstAutomaticReshuffle)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The whole engine frame of the same scene: the board and every tile's components.
void BM_WholeFrameLargestLevel(benchmark::State& state) {
  BoardInPlay(state);
  for (auto _ : state) Frame();
}
BENCHMARK(BM_WholeFrameLargestLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ct

BENCHMARK_MAIN();
