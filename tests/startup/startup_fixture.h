// A fresh program with the scripted SDKs installed and the start-up controller on a bare "Start"
// scene ("Menu" and "Level" are empty scenes that count their loads), driven frame by frame at
// 60 frames a second; the SDKs answer between frames.
#pragma once

#include <functional>
#include <vector>

#include "engine/frame.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/startup/StartScript.h"
#include "tests/startup/fake_sdks.h"
#include "tests/support/engine_fixture.h"

namespace ct::test {

class StartupTest : public EngineTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  PendingAnswers pending;
  FakeAds ads{pending};
  FakeConsent consent{pending};
  std::vector<float> menuLoads;  // Time::time of each load of "Menu"

  void SetUp() override {
    EngineTest::SetUp();
    AdsSdk::Install(&ads);
    ConsentSdk::Install(&consent);
    RegisterScenes();
  }
  void TearDown() override {
    EngineTest::TearDown();
    AdsSdk::Install(nullptr);
    ConsentSdk::Install(nullptr);
  }

  // A fresh program and fresh SDKs, for each case of a table.
  void Fresh() {
    TearDown();
    pending = PendingAnswers();
    ads = FakeAds(pending);
    consent = FakeConsent(pending);
    menuLoads.clear();
    SetUp();
  }

  // Registered again for every test: the builders point at this fixture.
  virtual void RegisterScenes() {
    SceneManager::Register("Start",
                           [] { World::Get().Create("StartScript")->AddComponent<StartScript>(); });
    RegisterCountedScenes();
  }
  void RegisterCountedScenes() {
    SceneManager::Register("Menu", [this] { menuLoads.push_back(Time::time); });
    SceneManager::Register("Level", [] {});
  }

  // Opens "Start" as the program does before its first frame.
  StartScript& Begin() {
    SceneManager::LoadScene("Start");
    SceneManager::ApplyPendingLoad();
    return *Script();
  }
  StartScript* Script() const {
    ObjectHandle o = World::Get().Find("StartScript");
    return o ? o->GetComponent<StartScript>() : nullptr;
  }
  // Begin, with a consent that allows ads at once; returns once the first rewarded ad is in,
  // with the calls and the log so far forgotten.
  StartScript& BeginWithGateOpen() {
    StartScript& s = Begin();
    EXPECT_GE(RunUntil([] { return StartScript::RewardStatus == StartScript::ST_LOADED; }, 1.0f),
              0.0f);
    ads.ForgetCalls();
    Log::Clear();
    return s;
  }

  void Frame() {
    StepFrame(kDt);
    pending.Deliver();
  }
  void RunFor(float seconds) {
    const float end = Time::time + seconds;
    while (Time::time < end - 1e-4f) Frame();
  }
  // Frames until `done` holds after one; its time, or -1 when it did not within `seconds`.
  float RunUntil(const std::function<bool()>& done, float seconds) {
    const float end = Time::time + seconds;
    while (Time::time < end) {
      Frame();
      if (done()) return Time::time;
    }
    return -1.0f;
  }
  void LoadScene(const char* name) {
    SceneManager::LoadScene(name);
    Frame();
  }
};

}  // namespace ct::test
