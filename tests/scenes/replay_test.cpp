// A game the play-scene bot records replays as the same game: the recorded input, read back and
// fed to the headless runner in the order `cubetiles --input` uses, taps the same tiles in the
// same frames, clears the level in the same frame and stores the same record. Each case is a
// whole level: the Classic one has 260 tiles, so the cases run in shards of their own.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bots/PlaySceneBot.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/play/PlayScript.h"
#include "platform/headless/headless.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

struct ReplayCase {
  const char* name;
  PlaySelection level;
  uint64_t seed;
  int width, height;
  bool keysOnly = false;  // the bot plays by keys: the recording holds key lines alone
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.name;
}

// The first tap where two runs part, or empty when they tap alike.
std::string FirstDifference(const std::vector<std::string>& bot,
                            const std::vector<std::string>& replay) {
  for (size_t i = 0; i < std::max(bot.size(), replay.size()); ++i) {
    const std::string a = i < bot.size() ? bot[i] : "nothing";
    const std::string b = i < replay.size() ? replay[i] : "nothing";
    if (a != b)
      return "tap " + std::to_string(i) + ": the bot " + a + ", the replay " + b + " (of " +
             std::to_string(bot.size()) + " and " + std::to_string(replay.size()) + " taps)";
  }
  return {};
}

// What a run leaves behind, for comparing the recording with its replay.
struct Outcome {
  std::vector<std::string> taps;
  int64_t finishedFrames = -1;  // frames run when the final panel came up; -1 never
  bool cleared = false;
  float recordTime = 0.0f;
  int recordCount = 0;
};

std::pair<std::string, std::string> RecordKeysOf(const PlaySelection& level) {
  PlayScript keys;
  keys.SelModernMode = level.modern ? 1 : 0;
  keys.SelInnoVate = level.innovate ? 1 : 0;
  return keys.RecordKeys(level.group, level.index);
}

// As main() plays a script: a fresh program seeded, the level selected, the screen the script
// names, the scene loaded, then the frames with the script's events.
Outcome Replay(const ReplayCase& c, const InputScript& script, int frames) {
  Outcome out;
  Engine::Reset();
  Random::InitState(c.seed);
  std::string error;
  EXPECT_TRUE(SelectPlayLevel(c.level, &error)) << error;
  EXPECT_TRUE(script.screen().has_value()) << "the recording names no screen";
  HeadlessRun run;
  run.width = script.screen() ? script.screen()->width : 0;
  run.height = script.screen() ? script.screen()->height : 0;
  Screen::width = run.width;
  Screen::height = run.height;
  SceneManager::LoadScene("MainGame");
  EXPECT_TRUE(SceneManager::ApplyPendingLoad());
  GameObject* scripts = World::Get().Find("Scripts").get();
  GameObject* controller = World::Get().Find("PlayController").get();
  const PlayScript* play = controller ? controller->GetComponent<PlayScript>() : nullptr;
  if (!scripts || !play) {
    ADD_FAILURE() << "the MainGame scene has no board or controller";
    return out;
  }
  scripts->AddComponent<TapLog>(&out.taps);
  run.frames = frames;
  run.input = &script;
  run.afterFrame = [&](int frame) {
    if (out.finishedFrames < 0 && play->RunStep == PlayScript::RunStepFinished)
      out.finishedFrames = frame + 1;
    return true;
  };
  RunHeadless(run);
  out.cleared = MakeCube::FinalFlag;
  const auto [timeKey, countKey] = RecordKeysOf(c.level);
  out.recordTime = Settings::GetFloat(timeKey);
  out.recordCount = Settings::GetInt(countKey);
  Engine::Reset();
  return out;
}

class RecordAndReplay : public test::EngineTest, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    RegisterScenes(test::SourceDir().string() + "/assets");
  }
};

TEST_P(RecordAndReplay, TapsTheSameTilesAndStoresTheSameRecord) {
  const ReplayCase& c = GetParam();
  std::string recorded;
  Outcome bot;
  PlaySceneBotOptions options;
  options.width = c.width;
  options.height = c.height;
  options.recordInput = &recorded;
  options.taps = &bot.taps;
  options.keysOnly = c.keysOnly;
  // Each run stores its record in a store of its own, empty at the start as a first game's.
  test::TempDir botStore, replayStore;
  ASSERT_TRUE(Settings::Store().Open(botStore.path()));
  const PlaySceneBotResult r = PlayPlayScene(c.level, c.seed, options);
  ASSERT_TRUE(r.error.empty()) << r.error;
  ASSERT_TRUE(r.board.cleared && r.finished) << "the bot did not clear the level";
  bot.finishedFrames = r.board.frames;
  bot.cleared = r.board.cleared;
  bot.recordTime = r.recordTime;
  bot.recordCount = r.recordCount;
  ASSERT_EQ(static_cast<int>(bot.taps.size()), r.presses);

  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(recorded, &error)) << error;
  if (c.keysOnly) {
    // No pointer, touch or wheel: every event line is a key's (a press, or down and up).
    std::istringstream lines(recorded);
    int keyLines = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '#' || line.rfind("screen ", 0) == 0) continue;
      EXPECT_TRUE(line.find(" key ") != std::string::npos ||
                  line.find(" press ") != std::string::npos)
          << line;
      ++keyLines;
    }
    EXPECT_GE(keyLines, 2 * r.board.tiles) << "a Tab or two and an Enter for every tile";
    EXPECT_EQ(r.drags, 0);
  }
  ASSERT_TRUE(script.screen().has_value());
  EXPECT_EQ(script.screen()->width, c.width);
  EXPECT_EQ(script.screen()->height, c.height);
  ASSERT_TRUE(Settings::Store().Open(replayStore.path()));
  // A second past the bot's last frame: the replay must not clear later either.
  const Outcome replay = Replay(c, script, static_cast<int>(r.board.frames) + 60);

  EXPECT_EQ(FirstDifference(bot.taps, replay.taps), "");
  EXPECT_TRUE(replay.cleared);
  EXPECT_EQ(replay.finishedFrames, bot.finishedFrames);
  EXPECT_EQ(replay.recordTime, bot.recordTime);
  EXPECT_EQ(replay.recordCount, 1);
  EXPECT_EQ(bot.recordCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RecordAndReplay,
    ::testing::Values(
        // 260 tiles, whose taps land within a hundredth of a pixel of a tile's edge.
        ReplayCase{"Classic_0_71", {false, false, 0, 71, 2}, 11, 540, 960},
        ReplayCase{"Innovate_4_3_Landscape", {false, true, 4, 3, 0}, 5, 1280, 800},
        // Camera turns too: the drags replay as well as the taps.
        ReplayCase{"Modern_1_5", {true, false, 1, 5, 1}, 3, 540, 960},
        // By keys alone: the key cursor walks to each tile and Enter takes it.
        ReplayCase{"Keys_Classic_0_0", {false, false, 0, 0, 0}, 3, 540, 960, true},
        ReplayCase{"Keys_Classic_0_71", {false, false, 0, 71, 0}, 3, 540, 960, true},
        ReplayCase{"Keys_Innovate_1_20", {false, true, 1, 20, 0}, 3, 1280, 800, true},
        ReplayCase{"Keys_Modern_1_40", {true, false, 1, 40, 0}, 3, 540, 960, true}),
    [](const ::testing::TestParamInfo<ReplayCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ct
