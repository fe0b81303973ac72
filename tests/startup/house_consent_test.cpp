// The house consent provider driven directly: the region decides whether the form is required,
// the answer is stored under its key, what ads may be requested and the privacy options follow
// from both, a reset forgets the answer, and the scripted failures. Also the configuration's
// settings, overrides and command-line words.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "game/startup/HouseConfig.h"
#include "game/startup/HouseConsent.h"
#include "tests/startup/house_fixture.h"

namespace ct {
namespace {

using test::Active;
using test::Click;
using test::Frame;
using Privacy = PrivacyOptionsRequirementStatus;

class HouseConsentTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // Overrides are set outside the fixture object, so they are emptied here to keep one test's
    // choices from reaching the next.
    SetHouseConfigOverrides({});
    test::EngineTest::TearDown();
  }
  // Update, then the form if required; returns the form's answer (after `answer` pressed a
  // button when the form showed).
  struct Run {
    // Counts rather than flags, so that a callback answered twice shows up as well as one never
    // answered.
    int updateCalls = 0, formCalls = 0;
    std::optional<std::string> updateError, formError;
    bool formShown = false;
  };
  // Runs one whole consent round, stepping frames between the calls. The callbacks write into the
  // local `r`, so they must have run before this returns: pass a null button only where no form is
  // expected to stay open.
  Run Flow(const char* button) {
    Run r;
    consent.Update({}, [&r](const std::optional<std::string>& e) {
      ++r.updateCalls;
      r.updateError = e;
    });
    EXPECT_EQ(r.updateCalls, 0) << "answered inside the call";
    Frame();
    EXPECT_EQ(r.updateCalls, 1);
    // A failed update ends the round here, leaving formCalls at 0 and formShown false.
    if (r.updateError) return r;
    consent.LoadAndShowConsentFormIfRequired([&r](const std::optional<std::string>& e) {
      ++r.formCalls;
      r.formError = e;
    });
    Frame();
    // Read before the button is pressed, because the form is gone once it has been answered.
    r.formShown = Active("ConsentForm/Canvas/Form") != nullptr;
    if (r.formShown && button) {
      EXPECT_EQ(r.formCalls, 0) << "answered while the form is on screen";
      // Click steps two frames of its own, one for the press and one for the release.
      EXPECT_TRUE(Click(button));
    }
    Frame();
    return r;
  }
  HouseConsent consent;
};

struct RegionCase {
  const char* name;
  int region;  // the setting "ConsentRegion"
  int stored;  // "ConsentStatus" before the run
  // Pressed only if the form shows. Rows that expect no form name a button that would change the
  // stored answer, so a form that appeared wrongly would also spoil storedAfter.
  const char* button;
  bool formShown;
  int storedAfter;
  bool canRequestAds;
  Privacy privacy;
};

TEST_F(HouseConsentTest, TheRegionAndTheStoredAnswerDecideTheFormAndTheAds) {
  constexpr const char* kAccept = "ConsentForm/Canvas/Form/PbAccept";
  constexpr const char* kDecline = "ConsentForm/Canvas/Form/PbDecline";
  // A stored refusal counts only where consent is required: with 2 stored, region 0 still allows
  // ads and leaves the 2 in place, while region 1 blocks them without asking again.
  const RegionCase cases[] = {
      {"not required", 0, 0, kAccept, false, 0, true, Privacy::NotRequired},
      {"not required, declined before", 0, 2, kAccept, false, 2, true, Privacy::NotRequired},
      {"required, accepted on the form", 1, 0, kAccept, true, 1, true, Privacy::Required},
      {"required, declined on the form", 1, 0, kDecline, true, 2, false, Privacy::Required},
      {"required, accepted before", 1, 1, kDecline, false, 1, true, Privacy::Required},
      {"required, declined before", 1, 2, kAccept, false, 2, false, Privacy::Required},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    Settings::SetInt(kConsentRegionKey, c.region);
    Settings::SetInt(kConsentStatusKey, c.stored);
    // One HouseConsent serves all the rows, so this expects what the previous row's update learned
    // to be gone after Engine::Reset.
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), Privacy::Unknown);
    const Run r = Flow(c.button);
    EXPECT_EQ(r.formShown, c.formShown);
    // Holds for the rows without a form too: the callback must be answered once even when there is
    // nothing to ask.
    EXPECT_EQ(r.formCalls, 1);
    EXPECT_EQ(r.formError, std::nullopt);
    EXPECT_EQ(Active("ConsentForm"), nullptr) << "the form goes with the answer";
    EXPECT_EQ(Settings::GetInt(kConsentStatusKey), c.storedAfter);
    EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
    EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), c.privacy);
  }
}

TEST_F(HouseConsentTest, ResetForgetsTheAnswerSoTheFormIsRequiredAgain) {
  SetHouseConfigOverrides(test::Over().Region(true));
  EXPECT_TRUE(Flow("ConsentForm/Canvas/Form/PbAccept").formShown);
  EXPECT_EQ(HouseConsent::StoredStatus(), HouseConsent::kAccepted);
  EXPECT_FALSE(Flow(nullptr).formShown) << "answered: no form";
  consent.Reset();
  // The key itself must go, not just fall back to a zero value.
  EXPECT_FALSE(Settings::HasKey(kConsentStatusKey));
  // The region override is still in force, yet without a new update the provider allows no ads and
  // can't tell whether privacy options are needed.
  EXPECT_FALSE(consent.CanRequestAds());
  EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), Privacy::Unknown);
  EXPECT_TRUE(Flow("ConsentForm/Canvas/Form/PbDecline").formShown);
  EXPECT_EQ(HouseConsent::StoredStatus(), HouseConsent::kDeclined);
}

TEST_F(HouseConsentTest, TheFormIsModalAndStaysAcrossASceneLoad) {
  // The scene builds nothing, so a form found after the load must be the one opened before it.
  SceneManager::Register("Other", [] {});
  SetHouseConfigOverrides(test::Over().Region(true));
  // Null callbacks are accepted by both consent calls; this test looks only at the form.
  consent.Update({}, nullptr);
  Frame();
  consent.LoadAndShowConsentFormIfRequired(nullptr);
  Frame();
  SceneManager::LoadScene("Other");
  Frame();
  ASSERT_NE(Active("ConsentForm/Canvas/Form/PbAccept"), nullptr);
  EXPECT_TRUE(EventSystem::IsModalShown());
  EXPECT_TRUE(Click("ConsentForm/Canvas/Form/PbAccept"));
  EXPECT_FALSE(EventSystem::IsModalShown());
}

TEST_F(HouseConsentTest, AResizedWindowGetsTheFormLaidOutForItsNewSize) {
  SetHouseConfigOverrides(test::Over().Region(true));
  Screen::width = 540;
  Screen::height = 960;
  int answers = 0;
  consent.Update({}, nullptr);
  Frame();
  consent.LoadAndShowConsentFormIfRequired([&](const std::optional<std::string>&) { ++answers; });
  Frame();
  struct Size {
    int w, h;
  };
  // Each size differs from the one before it, starting from 540x960, so every pass is a real
  // resize: to landscape, back to the first size, then to a low, wide window.
  for (Size s : {Size{1280, 800}, Size{540, 960}, Size{800, 400}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::width = s.w;
    Screen::height = s.h;
    // A single frame is all the form gets to notice the new size and lay itself out again.
    Frame();
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    GameObject* veil = Active("ConsentForm/Canvas/Veil");
    ASSERT_NE(veil, nullptr);
    const Rect v = veil->GetComponent<RectTransform>()->ScreenRect();
    // Exact, unlike the bounds below: the veil must cover the whole window, while the form and
    // buttons need only fit inside it.
    EXPECT_EQ(v.width, W);
    EXPECT_EQ(v.height, H);
    for (const char* b : {"ConsentForm/Canvas/Form/PbAccept", "ConsentForm/Canvas/Form/PbDecline",
                          "ConsentForm/Canvas/Form"}) {
      GameObject* o = Active(b);
      ASSERT_NE(o, nullptr) << b;
      const Rect r = o->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_GE(r.x, 0.0f) << b;
      EXPECT_GE(r.y, 0.0f) << b;
      EXPECT_LE(r.x + r.width, W) << b;
      EXPECT_LE(r.y + r.height, H) << b;
    }
    const Rect a =
        Active("ConsentForm/Canvas/Form/PbAccept")->GetComponent<RectTransform>()->ScreenRect();
    const Rect d =
        Active("ConsentForm/Canvas/Form/PbDecline")->GetComponent<RectTransform>()->ScreenRect();
    // The midpoint between the left edge of Decline and the right edge of Accept, which relies on
    // Decline standing on the left. Edges at 400 and 880 in a 1280 window give 640, the centre.
    EXPECT_NEAR((d.x + a.x + a.width) / 2.0f, W / 2.0f, 1.0f) << "the buttons stay centred";
    EXPECT_EQ(World::Get().Find("ConsentForm")->transform().childCount(), 1)
        << "the old layout is gone";
  }
  EXPECT_TRUE(Click("ConsentForm/Canvas/Form/PbAccept"));
  Frame();
  // The callback was handed over before the resizes, so laying the form out again must neither
  // lose it nor answer it early or twice.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(HouseConsent::StoredStatus(), HouseConsent::kAccepted);
  // Looks the object up without Active, which would also give null for a form that was merely
  // hidden.
  EXPECT_EQ(World::Get().Find("ConsentForm").get(), nullptr);
}

TEST_F(HouseConsentTest, ScriptedFailuresReportTheirErrorAndShowNoForm) {
  SetHouseConfigOverrides(test::Over().Region(true).Consent(ConsentFail::Update));
  Run r = Flow(nullptr);
  EXPECT_EQ(r.updateError, std::optional<std::string>(HouseConsent::kScriptedUpdateFailure));
  EXPECT_EQ(consent.GetPrivacyOptionsRequirementStatus(), Privacy::Unknown);
  // Replaces the earlier overrides as a whole, so the update now succeeds and the failure moves on
  // to the form step.
  SetHouseConfigOverrides(test::Over().Region(true).Consent(ConsentFail::Form));
  r = Flow(nullptr);
  EXPECT_EQ(r.updateError, std::nullopt);
  EXPECT_FALSE(r.formShown);
  EXPECT_EQ(r.formError, std::optional<std::string>(HouseConsent::kScriptedFormFailure));
  // Neither failure may be stored as an answer from the player.
  EXPECT_EQ(HouseConsent::StoredStatus(), HouseConsent::kNone);
}

// ---- The configuration ----

struct ConfigCase {
  const char* name;
  int region, noFill, adsFail, consentFail;  // the settings
  HouseConfigOverrides overrides;
  HouseConfig expected;
};

// Bad values fall back instead of being clamped: 7, 3, 9 and -1 give the plain defaults. An
// override set to false or None still beats its setting, so it differs from one left unset. In the
// last row region comes from the override and no-fill from the setting, giving true for both.
TEST(HouseConfigTest, SettingsWithTheRunsOverridesOnTop) {
  const ConfigCase cases[] = {
      {"defaults", 0, 0, 0, 0, {}, {}},
      {"settings", 1, 1, 2, 1, {}, {true, true, AdsFail::Show, ConsentFail::Update}},
      {"out of range reads as the default", 7, 3, 9, -1, {}, {}},
      {"overrides win",
       1,
       1,
       1,
       2,
       test::Over().Region(false).NoFill(false).Ads(AdsFail::None).Consent(ConsentFail::None),
       {}},
      {"an override of one leaves the others",
       0,
       1,
       0,
       0,
       test::Over().Region(true),
       {true, true, AdsFail::None, ConsentFail::None}},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store for each row, so no setting carries over from the one before.
    Settings::Store().OpenInMemory();
    Settings::SetInt(kConsentRegionKey, c.region);
    Settings::SetInt(kAdsNoFillKey, c.noFill);
    Settings::SetInt(kAdsFailKey, c.adsFail);
    Settings::SetInt(kConsentFailKey, c.consentFail);
    const HouseConfig got = ReadHouseConfig(c.overrides);
    EXPECT_EQ(got.consentRequired, c.expected.consentRequired);
    EXPECT_EQ(got.adsNoFill, c.expected.adsNoFill);
    EXPECT_EQ(got.adsFail, c.expected.adsFail);
    EXPECT_EQ(got.consentFail, c.expected.consentFail);
  }
}

TEST(HouseConfigTest, TheCommandLineWordsAndNothingElse) {
  bool required = false;
  AdsFail ads{};
  ConsentFail form{};
  std::string error;
  // The right side of && runs after the parse, so it sees the value just written. Parsing
  // \"required\" first and \"not-required\" second makes the flag change both ways.
  EXPECT_TRUE(ParseConsentRegion("required", &required, &error) && required);
  EXPECT_TRUE(ParseConsentRegion("not-required", &required, &error) && !required);
  EXPECT_TRUE(ParseAdsFail("show", &ads, &error) && ads == AdsFail::Show);
  EXPECT_TRUE(ParseAdsFail("load", &ads, &error) && ads == AdsFail::Load);
  EXPECT_TRUE(ParseConsentFail("form", &form, &error) && form == ConsentFail::Form);
  EXPECT_TRUE(ParseConsentFail("update", &form, &error) && form == ConsentFail::Update);
  // An empty word, a wrong capital and an unlisted word: matching is exact and case-sensitive.
  for (const char* bad : {"", "Required", "yes"}) {
    EXPECT_FALSE(ParseConsentRegion(bad, &required, &error)) << bad;
    // The message must list the accepted words, so the user can see what to type.
    EXPECT_NE(error.find("required, not-required"), std::string::npos) << error;
    EXPECT_FALSE(ParseAdsFail(bad, &ads, &error)) << bad;
    EXPECT_FALSE(ParseConsentFail(bad, &form, &error)) << bad;
  }
}

}  // namespace
}  // namespace ct
