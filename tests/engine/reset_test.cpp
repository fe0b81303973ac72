// Engine::Reset brings back a fresh program: the engine's own singletons and every class-wide
// field that a class registered.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/class_fields.h"
#include "engine/cursor.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// These tests dirty some state, call Engine::Reset and read the state back. g_counter plays the
// part of a class-wide field: ResetCounter restores it, and registration happens during static
// initialization, before a test body runs. The tests share g_counter, so each one sets what it
// needs before the reset and does not depend on test order.
struct CounterFields {
  int taps = 0;
  float countdown = 1.5f;
};
CounterFields g_counter;
void ResetCounter() {
  // Assigning a fresh value reapplies the member initializers, so countdown returns to 1.5 rather
  // than 0.
  g_counter = CounterFields{};
}
const bool kRegistered = ClassFields::Register("Counter", &ResetCounter);

using ResetTest = test::EngineTest;

TEST_F(ResetTest, RunsEveryRegisteredResetOnceEvenWhenRegisteredTwice) {
  ASSERT_TRUE(kRegistered);
  const int before = ClassFields::Count();
  ClassFields::Register("Counter", &ResetCounter);
  EXPECT_EQ(ClassFields::Count(), before);
  g_counter.taps = 7;
  g_counter.countdown = -2.0f;
  Engine::Reset();
  EXPECT_EQ(g_counter.taps, 0);
  EXPECT_FLOAT_EQ(g_counter.countdown, 1.5f);
}

TEST_F(ResetTest, PutsTheEnginesOwnSingletonsBack) {
  AudioClip clip;
  clip.file = "sounds/paired.wav";
  Audio::PlayOneShot(&clip);
  Audio::masterVolume = 0.25f;
  Cursor::lockState = CursorLockMode::Locked;
  Cursor::visible = false;
  RenderSettings::ambientLight = Vec3(1.0f);
  Device::today = [] { return Device::Date{2030, 1, 1}; };
  Time::timeScale = 0.0f;
  World::Get().Create("Left over");
  // Proves the play was counted, so the zero after the reset means something.
  ASSERT_EQ(Audio::playCount(), 1);

  Engine::Reset();
  EXPECT_EQ(Audio::playCount(), 0);
  EXPECT_FLOAT_EQ(Audio::masterVolume, 1.0f);
  EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
  EXPECT_TRUE(Cursor::visible);
  EXPECT_EQ(RenderSettings::ambientLight, RenderSettings::kDefaultAmbient);
  EXPECT_FALSE(Device::today);
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

// A component whose OnDestroy writes a class-wide field: the reset must still win.
class WritesOnDestroy : public Component {
 public:
  // 99 differs from the default 0: if fields were reset before the objects were destroyed, this
  // write would survive and the test would fail.
  void OnDestroy() override { g_counter.taps = 99; }
};

TEST_F(ResetTest, ClassFieldsAreResetAfterTheObjectsAreGone) {
  World::Get().Create("Writer")->AddComponent<WritesOnDestroy>();
  Engine::Reset();
  EXPECT_EQ(g_counter.taps, 0);
}

}  // namespace
}  // namespace ct
