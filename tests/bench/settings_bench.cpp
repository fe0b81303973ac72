// The settings store at 100 000 keys (a player's records for every level of every group, many
// times over): opening it, printing it (`settings list`) and one write, which reads the file
// again under the lock, replaces it and flushes it to disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 100000;

// A store of kKeys keys, half ints and half floats, in a fresh folder.
struct BigStore {
  fs::path dir;
  BigStore() {
    Log::SetEcho(false);
    dir = fs::temp_directory_path() / ("cubetiles-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SettingsStore s;
    s.Open(dir);
    std::string text = "{";
    for (int i = 0; i < kKeys; ++i) {
      if (i) text += ',';
      text += "\"RecordTime" + std::to_string(i % 5) + "_" + std::to_string(i) + "\":";
      text +=
          i % 2 ? "{\"float\":" + std::to_string(i) + ".5}" : "{\"int\":" + std::to_string(i) + "}";
    }
    text += "}";
    std::map<std::string, SettingsStore::Value, std::less<>> check;
    if (!SettingsStore::FromJson(text, &check) || check.size() != kKeys) std::abort();
    FILE* f = std::fopen((dir / "settings.json").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  ~BigStore() { fs::remove_all(dir); }
};

void BM_SettingsOpen(benchmark::State& state) {
  BigStore big;
  for (auto _ : state) {
    SettingsStore s;
    if (!s.Open(big.dir) || s.values().size() != kKeys) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(s.values().size());
  }
}
BENCHMARK(BM_SettingsOpen)->Unit(benchmark::kMillisecond);

void BM_SettingsList(benchmark::State& state) {
  BigStore big;
  SettingsStore s;
  s.Open(big.dir);
  for (auto _ : state) benchmark::DoNotOptimize(s.ToJson().size());
}
BENCHMARK(BM_SettingsList)->Unit(benchmark::kMillisecond);

void BM_SettingsSave(benchmark::State& state) {
  BigStore big;
  SettingsStore s;
  s.Open(big.dir);
  int n = 0;
  for (auto _ : state) {
    if (!s.Set("SelSound", SettingsStore::Value{false, ++n, 0.0f}))
      state.SkipWithError("not written");
  }
  if (s.values().size() != kKeys + 1) state.SkipWithError("keys lost");
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct

BENCHMARK_MAIN();
