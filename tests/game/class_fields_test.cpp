// Every subsystem's class-wide fields go back to their start values with the engine's reset, so
// no test and no bot level sees what the one before it left behind.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/class_fields.h"
#include "engine/engine.h"
#include "game/board/KeptGame.h"
#include "game/board/MakeCube.h"
#include "game/levelselect/LevelChallengeScript.h"
#include "game/levelselect/LevelModernScript.h"
#include "game/levelselect/LevelRandScript.h"
#include "game/levelselect/LevelScript.h"
#include "game/menu/MenuScript.h"
#include "game/menu/MenuSubScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/startup/StartScript.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using ClassFieldsTest = test::EngineTest;

// One field of every class with class-wide fields: how to change it, and whether it is at its
// start value.
struct Case {
  // The part before "::" is compared with the registry's owner names, so it must match one
  // exactly. The part after it only labels failures: "KeptGame::request" is changed and read
  // through functions, not by that name.
  const char* field;  // "Owner::Field", the owner as it registers its reset
  // Must set something other than the start value, or the reset test stops at its own check that
  // the field changed.
  std::function<void()> dirty;
  // Compares with the start value itself, which is not always zero: DefMaxLevelB starts at 100,
  // closestDistance1 at 0.5 and LevelFilePath at "mjdef.txt". A reset that merely cleared those
  // would fail.
  std::function<bool()> atStart;
};

// Both tests share this one list, built on the first call. The lambdas capture nothing and work on
// class-wide state, so they can be run in any order and more than once. A class that newly
// registers a reset needs at least one entry here; a class may have several, one for each field
// worth checking. An array is sampled at a single index, as with SelLevel[4].
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"MakeCube::BusyTime", [] { MakeCube::BusyTime = 2.0f; },
       [] { return MakeCube::BusyTime == 0.0f; }},
      {"MakeCube::RepTime", [] { MakeCube::RepTime = 1.5f; },
       [] { return MakeCube::RepTime == 0.0f; }},
      {"MakeCube::FinalFlag", [] { MakeCube::FinalFlag = true; },
       [] { return !MakeCube::FinalFlag; }},
      {"MakeCube::FileTabDef0", [] { MakeCube::FileTabDef0 = "##/z"; },
       [] { return MakeCube::FileTabDef0.empty(); }},
      {"MakeCube::LevelFilePath", [] { MakeCube::LevelFilePath = "/tmp/x.txt"; },
       [] { return MakeCube::LevelFilePath == "mjdef.txt"; }},
      {"PlayScript::PlayAudioIndex", [] { PlayScript::PlayAudioIndex = PlayScript::AudioIdHint; },
       [] { return PlayScript::PlayAudioIndex == 0; }},
      {"PlayScript::HintCount", [] { PlayScript::HintCount = 3; },
       [] { return PlayScript::HintCount == 0; }},
      {"PlayScript::ShowFreeTiles", [] { PlayScript::ShowFreeTiles = true; },
       [] { return !PlayScript::ShowFreeTiles; }},
      {"PlayScript::SolvableDeals", [] { PlayScript::SolvableDeals = true; },
       [] { return !PlayScript::SolvableDeals; }},
      {"MenuScript::SelLevel", [] { MenuScript::SelLevel[4] = 17; },
       [] { return MenuScript::SelLevel[4] == 0; }},
      {"MenuScript::DefMaxLevelB", [] { MenuScript::DefMaxLevelB = 3; },
       [] { return MenuScript::DefMaxLevelB == 100; }},
      {"MenuScript::SelSoundFlag", [] { MenuScript::SelSoundFlag = true; },
       [] { return !MenuScript::SelSoundFlag; }},
      {"StartScript::RewardStatus", [] { StartScript::RewardStatus = StartScript::ST_FAIL; },
       [] { return StartScript::RewardStatus == StartScript::ST_NONE; }},
      {"StartScript::RewardType", [] { StartScript::RewardType = "coins"; },
       [] { return StartScript::RewardType.empty(); }},
      {"StartScript::InterstitialShowFlag", [] { StartScript::InterstitialShowFlag = true; },
       [] { return !StartScript::InterstitialShowFlag; }},
      {"FreeLookCam::RotXVal", [] { FreeLookCam::RotXVal = 4.0f; },
       [] { return FreeLookCam::RotXVal == 0.0f; }},
      {"ProtectCameraFromWallClip::closestDistance1",
       [] { ProtectCameraFromWallClip::closestDistance1 = 19.0f; },
       [] { return ProtectCameraFromWallClip::closestDistance1 == 0.5f; }},
      {"LevelScript::RunStep", [] { LevelScript::RunStep = 5000; },
       [] { return LevelScript::RunStep == 0; }},
      {"LevelScript::RecordTime", [] { LevelScript::RecordTime[299] = 12.5f; },
       [] { return LevelScript::RecordTime[299] == 0.0f; }},
      {"LevelModernScript::RecordCount", [] { LevelModernScript::RecordCount[209] = 3; },
       [] { return LevelModernScript::RecordCount[209] == 0; }},
      {"LevelModernScript::RunStep", [] { LevelModernScript::RunStep = 1002; },
       [] { return LevelModernScript::RunStep == 0; }},
      {"LevelRandScript::RecordTime", [] { LevelRandScript::RecordTime[99] = 40.0f; },
       [] { return LevelRandScript::RecordTime[99] == 0.0f; }},
      {"LevelRandScript::RunStep", [] { LevelRandScript::RunStep = 4001; },
       [] { return LevelRandScript::RunStep == 0; }},
      {"LevelChallengeScript::RecordTime", [] { LevelChallengeScript::RecordTime[499] = 7.0f; },
       [] { return LevelChallengeScript::RecordTime[499] == 0.0f; }},
      {"LevelChallengeScript::RunStep", [] { LevelChallengeScript::RunStep = 1002; },
       [] { return LevelChallengeScript::RunStep == 0; }},
      {"MenuSubScript::SelModernMode", [] { MenuSubScript::SelModernMode = 1; },
       [] { return MenuSubScript::SelModernMode == 0; }},
      {"KeptGame::request", [] { KeptGame::RequestResume(KeptGame{}); },
       [] { return !KeptGame::ResumeRequested(); }},
      {"PlayScript::BoardSteps", [] { PlayScript::BoardSteps = 9; },
       [] { return PlayScript::BoardSteps == 0; }},
  };
  return cases;
}

// Both ways: a class whose reset is registered has a case below (so a new class cannot go
// untested), and every class the cases name has registered its reset.
TEST_F(ClassFieldsTest, TheRegistryAndTheCasesNameTheSameClasses) {
  // Sets, because a class with several cases must count once: MakeCube::BusyTime and
  // MakeCube::RepTime both add "MakeCube". They also make the order of registration irrelevant.
  std::set<std::string> registered, tested;
  for (int i = 0; i < ClassFields::Count(); ++i) registered.insert(ClassFields::Owner(i));
  for (const Case& c : Cases()) {
    const std::string field = c.field;
    // Keeps the owner alone: in "PlayScript::HintCount" the "::" is found at 10, which leaves
    // "PlayScript".
    tested.insert(field.substr(0, field.find("::")));
  }
  // Equality checks both directions at once, and a failure prints both sets, so the class found on
  // one side only can be read off.
  EXPECT_EQ(registered, tested);
}

// Works in three passes: change every field, reset once, then check every field. Changing them all
// before the single reset shows that one call restores all the classes together, and that no
// class's reset disturbs a field another has already put back.
TEST_F(ClassFieldsTest, EngineResetPutsEverySubsystemsFieldsBack) {
  const std::vector<Case>& cases = Cases();
  for (const Case& c : cases) {
    c.dirty();
    // Without this, a case whose change had no effect would pass below even if its class were
    // never reset. It asserts rather than expects, since the rest of the test means nothing after
    // such a case.
    ASSERT_FALSE(c.atStart()) << c.field << " did not change";
  }
  Engine::Reset();
  // Expects rather than asserts, so one run names every field that was left changed.
  for (const Case& c : cases) EXPECT_TRUE(c.atStart()) << c.field;
}

}  // namespace
}  // namespace ct
