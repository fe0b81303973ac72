// The house ads provider driven directly, headless: every callback on a later frame, the refusal
// before Initialize, no fill and the scripted failures, the full-screen cards' events and close
// buttons, the rewarded ad's five seconds, the banner in its band, app state from focus, the
// modal cards' hold on input, and the pause while one is on screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/settings.h"
#include "game/startup/BannerBand.h"
#include "game/startup/HouseAds.h"
#include "game/startup/HouseConfig.h"
#include "tests/startup/house_fixture.h"

namespace ct {
namespace {

using test::Active;
using test::Click;
using test::Frame;
using test::Frames;

enum class Format { Banner, Interstitial, Rewarded, AppOpen };
// The names are more than trace text: CardPath() builds the path of the card's game object from
// them, so they must match the objects the provider creates.
const char* Name(Format f) {
  switch (f) {
    case Format::Banner:
      return "Banner";
    case Format::Interstitial:
      return "Interstitial";
    case Format::Rewarded:
      return "Rewarded";
    case Format::AppOpen:
      return "AppOpen";
  }
  return "";
}
constexpr Format kFormats[] = {Format::Banner, Format::Interstitial, Format::Rewarded,
                               Format::AppOpen};

// What one load reported, and when.
struct Loaded {
  // Counted, not just flagged, so that a second answer to one load shows up. It also tells a
  // success from no answer yet, since error is empty in both.
  int calls = 0;
  int64_t frame = -1;
  std::optional<std::string> error;
  std::shared_ptr<FullScreenAd> fullScreen;
  // Set as soon as the banner is created, unlike fullScreen, which arrives with the answer; a
  // banner here does not mean that it loaded.
  std::shared_ptr<BannerView> banner;
};

// Drives one HouseAds through a whole test. Engine::Reset() starts a new session under that same
// object, so tests that loop over cases reset the engine and initialise again. Events from the ads
// and from Show() go into log_ in the order they arrive, which lets a test check the sequence and
// not just the fact of each event.
class HouseAdsTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // Overrides are set outside the fixture's own members, so they are emptied here, or a scripted
    // failure could reach the next test.
    SetHouseConfigOverrides({});
    test::EngineTest::TearDown();
  }
  // Starts a load of `f`; its answer lands in *out.
  void Load(Format f, Loaded* out) {
    // One lambda serves three callback types, because a pointer to each full-screen format
    // converts to FullScreenAd. It keeps the raw pointer out, so the Loaded must outlive the
    // answer.
    auto note = [out](std::shared_ptr<FullScreenAd> ad, const std::optional<std::string>& e) {
      ++out->calls;
      out->frame = Time::frameCount;
      out->error = e;
      out->fullScreen = std::move(ad);
    };
    switch (f) {
      case Format::Banner: {
        out->banner = ads.CreateBannerView(
            "house-banner", ads.CurrentOrientationAnchoredAdaptiveBannerAdSize(Screen::width),
            AdPosition::Bottom);
        // A banner answers through its events and not through a callback argument, so both
        // handlers are in place before LoadAd is called.
        out->banner->events.OnBannerAdLoaded = [out] {
          ++out->calls;
          out->frame = Time::frameCount;
        };
        out->banner->events.OnBannerAdLoadFailed = [out](const std::string& e) {
          ++out->calls;
          out->frame = Time::frameCount;
          out->error = e;
        };
        out->banner->LoadAd({});
        break;
      }
      case Format::Interstitial:
        ads.LoadInterstitial("house-interstitial", {}, note);
        break;
      case Format::Rewarded:
        ads.LoadRewarded("house-rewarded", {}, note);
        break;
      case Format::AppOpen:
        ads.LoadAppOpen("house-app-open", {}, note);
        break;
    }
  }
  // A loaded full-screen ad of that format, with its events written into `log`.
  std::shared_ptr<FullScreenAd> LoadedAd(Format f) {
    ads.Initialize();
    struct Loaded l;
    Load(f, &l);
    Frame();
    EXPECT_TRUE(l.fullScreen) << Name(f) << ": " << l.error.value_or("");
    if (!l.fullScreen) return nullptr;
    // The handlers write into the fixture's log, not a local one, so entries from an earlier ad
    // stay there until the test clears them.
    auto* log = &log_;
    FullScreenAdEvents& e = l.fullScreen->events;
    e.OnAdPaid = [log](const AdValue& v) { log->push_back("paid " + std::to_string(v.Value)); };
    e.OnAdImpressionRecorded = [log] { log->push_back("impression"); };
    e.OnAdClicked = [log] { log->push_back("clicked"); };
    e.OnAdFullScreenContentOpened = [log] { log->push_back("opened"); };
    e.OnAdFullScreenContentClosed = [log] { log->push_back("closed"); };
    e.OnAdFullScreenContentFailed = [log](const std::string& why) {
      log->push_back("failed: " + why);
    };
    return l.fullScreen;
  }
  // The casts are unchecked: f must be the format the ad was loaded with. Only a rewarded ad takes
  // a callback, whose amount is cut to a whole number for the log, as in "reward bonus 1".
  void Show(Format f, FullScreenAd& ad) {
    if (f == Format::Rewarded) {
      static_cast<RewardedAd&>(ad).Show([this](const AdReward& r) {
        log_.push_back("reward " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
      });
    } else if (f == Format::Interstitial) {
      static_cast<InterstitialAd&>(ad).Show();
    } else {
      static_cast<AppOpenAd&>(ad).Show();
    }
  }
  static std::string CardPath(Format f) { return std::string("HouseAds/Canvas/") + Name(f); }

  HouseAds ads;
  std::vector<std::string> log_;
};

TEST_F(HouseAdsTest, EveryLoadAnswersOnTheFrameAfterTheCallNeverInsideIt) {
  ads.Initialize();
  for (Format f : kFormats) {
    SCOPED_TRACE(Name(f));
    Loaded l;
    // The load is made inside a running frame so that three moments can be told apart: during the
    // call, at the end of that frame, and the frame after it. Only the last may bring the answer,
    // hence called + 1 below.
    const int64_t called = test::RunInNextFrame([&] {
      Load(f, &l);
      EXPECT_EQ(l.calls, 0) << "answered inside the call";
    });
    EXPECT_EQ(l.calls, 0) << "answered in the calling frame";
    Frame();
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.frame, called + 1);
    EXPECT_EQ(l.error, std::nullopt);
    if (l.fullScreen) {
      const char* unit = f == Format::AppOpen    ? "house:house-app-open"
                         : f == Format::Rewarded ? "house:house-rewarded"
                                                 : "house:house-interstitial";
      EXPECT_EQ(l.fullScreen->ResponseInfo(), unit);
    }
    if (l.banner) {
      EXPECT_EQ(l.banner->ResponseInfo(), "house:house-banner");
      // The banner's handlers point at l, which ends with this pass, so the banner is taken down
      // while l still exists.
      l.banner->Destroy();
    }
  }
}

struct RefusalCase {
  const char* name;
  bool initialise;
  // Applied before Initialize and before the loads, so it is in force for the whole case.
  HouseConfigOverrides config;
  const char* error;
};

TEST_F(HouseAdsTest, LoadsAreRefusedBeforeInitializeWithNoFillAndWhenScriptedToFail) {
  // The second case sets two reasons to refuse at once and so fixes their order: a missing
  // Initialize is reported ahead of no fill.
  const RefusalCase cases[] = {
      {"not initialised", false, {}, HouseAds::kNotInitialised},
      {"not initialised beats no fill", false, test::Over().NoFill(true),
       HouseAds::kNotInitialised},
      {"no fill", true, test::Over().NoFill(true), HouseAds::kNoFill},
      {"load failure", true, test::Over().Ads(AdsFail::Load), HouseAds::kScriptedLoadFailure},
  };
  for (const RefusalCase& c : cases) {
    Engine::Reset();  // a fresh session each time: not initialised again
    SetHouseConfigOverrides(c.config);
    if (c.initialise) ads.Initialize();
    for (Format f : kFormats) {
      SCOPED_TRACE(std::string(c.name) + ", " + Name(f));
      Loaded l;
      Load(f, &l);
      // One frame would do for the answer; the second gives a repeated answer the chance to
      // appear, which the count of 1 would then catch.
      Frames(2);
      EXPECT_EQ(l.calls, 1);
      EXPECT_EQ(l.error, std::optional<std::string>(c.error));
      EXPECT_FALSE(l.fullScreen);
      EXPECT_EQ(Active(CardPath(f).c_str()), nullptr) << "a refused ad shows nothing";
    }
  }
}

TEST_F(HouseAdsTest, TheSettingsScriptTheSameFailuresAsTheCommandLine) {
  ads.Initialize();
  Settings::SetInt(kAdsNoFillKey, 1);
  Loaded l;
  Load(Format::Interstitial, &l);
  Frame();
  EXPECT_EQ(l.error, std::optional<std::string>(HouseAds::kNoFill));
  // An override that says false is not the same as no override: it beats the stored 1, so the next
  // load fills.
  SetHouseConfigOverrides(test::Over().NoFill(false));  // the command line wins for the run
  Loaded again;
  Load(Format::Interstitial, &again);
  Frame();
  EXPECT_EQ(again.error, std::nullopt);
  EXPECT_EQ(Settings::GetInt(kAdsNoFillKey), 1) << "an override writes no setting";
}

TEST_F(HouseAdsTest, AScriptedShowFailureReportsFailedAndShowsNoCard) {
  for (Format f : {Format::Interstitial, Format::Rewarded, Format::AppOpen}) {
    SCOPED_TRACE(Name(f));
    log_.clear();
    // The previous pass left show failures on. Each ad is loaded without overrides and the failure
    // is set only afterwards, so it is the show that fails and not the load.
    SetHouseConfigOverrides({});
    auto ad = LoadedAd(f);
    ASSERT_TRUE(ad);
    SetHouseConfigOverrides(test::Over().Ads(AdsFail::Show));
    Show(f, *ad);
    EXPECT_TRUE(log_.empty()) << "answered inside the call";
    EXPECT_EQ(Active(CardPath(f).c_str()), nullptr);
    Frame();
    EXPECT_EQ(log_,
              std::vector<std::string>{std::string("failed: ") + HouseAds::kScriptedShowFailure});
    // A failed show uses the ad up, just as a successful one does.
    EXPECT_FALSE(ad->CanShowAd());
  }
}

TEST_F(HouseAdsTest, AFullScreenAdOpensIsClickedAndClosesAtOnceWithItsButton) {
  for (Format f : {Format::Interstitial, Format::AppOpen}) {
    SCOPED_TRACE(Name(f));
    log_.clear();
    auto ad = LoadedAd(f);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    Show(f, *ad);
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    ASSERT_NE(Active(CardPath(f).c_str()), nullptr);
    Frame();
    // All three events come within one frame of the show and in this order. The impression is paid
    // at a value of 0.
    EXPECT_EQ(log_, (std::vector<std::string>{"opened", "impression", "paid 0"}));
    ASSERT_TRUE(Click((CardPath(f) + "/Body").c_str()));
    Frame();
    EXPECT_EQ(log_.back(), "clicked");
    ASSERT_TRUE(Click((CardPath(f) + "/PbClose").c_str()));
    // Checked before the next frame: the card goes within the click itself, while the closed event
    // is read only after a further frame.
    EXPECT_EQ(Active(CardPath(f).c_str()), nullptr) << "closes at once";
    Frame();
    EXPECT_EQ(log_.back(), "closed");
    // The test still holds the closed ad, and a second show is answered with a failure event, not
    // ignored.
    Show(f, *ad);
    Frame();
    EXPECT_EQ(log_.back(), "failed: the ad was already shown");
  }
}

struct RewardCase {
  const char* name;
  // Game seconds stepped after the card has opened; the frames for opening and for the click come
  // on top, so the cases keep some distance from the limit of 5 s.
  float watch;  // seconds before the close button is pressed
  std::vector<std::string> after;
};

TEST_F(HouseAdsTest, ARewardedAdRewardsOnlyWhenWatchedFiveSeconds) {
  const RewardCase cases[] = {
      {"closed at once", 0.0f, {"closed"}},
      {"closed after 4.5 s", 4.5f, {"closed"}},
      {"watched 5 s", 5.1f, {"reward bonus 1", "closed"}},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    log_.clear();
    auto ad = LoadedAd(Format::Rewarded);
    ASSERT_TRUE(ad);
    Show(Format::Rewarded, *ad);
    Frame();
    log_.clear();  // opened, impression, paid
    GameObject* count = Active("HouseAds/Canvas/Rewarded/PbClose/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<Text>()->text, "5");
    // Steps of 0.1 s. Float rounding can add one step at most, so 4.5 comes to about 4.6 s, still
    // short of the reward, and 5.1 is always reached in full.
    for (float t = 0.0f; t < c.watch; t += 0.1f) Frame(0.1f);
    if (c.watch < HouseAds::kRewardSeconds) {
      EXPECT_NE(count->GetComponent<Text>()->text, "") << "the countdown runs until the reward";
    }
    ASSERT_TRUE(Click("HouseAds/Canvas/Rewarded/PbClose"));
    Frames(2);
    // The whole log is compared, so this also fixes that the reward comes before the close and
    // that an early close brings no reward entry.
    EXPECT_EQ(log_, c.after);
  }
}

TEST_F(HouseAdsTest, TheBannerLiesInTheBandAtTheBottomAndGoesWhenDestroyed) {
  // A portrait and a landscape screen, since the band's height is worked out from both width and
  // height.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 800}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Engine::Reset();
    Screen::width = w;
    Screen::height = h;
    ads.Initialize();
    // The size the provider hands out has to agree with the band height the game uses, or the
    // banner would not fill its band exactly.
    EXPECT_EQ(ads.CurrentOrientationAnchoredAdaptiveBannerAdSize(w).Height, BannerBandHeight(w, h));
    Loaded l;
    Load(Format::Banner, &l);
    std::vector<std::string> events;
    // These can be added after the load has started because nothing is reported inside the call.
    // Load() has set only the loaded and failed handlers, so none is overwritten.
    l.banner->events.OnAdImpressionRecorded = [&] { events.push_back("impression"); };
    l.banner->events.OnAdPaid = [&](const AdValue& v) {
      events.push_back("paid " + std::to_string(v.Value));
    };
    l.banner->events.OnAdClicked = [&] { events.push_back("clicked"); };
    EXPECT_EQ(Active("HouseAds/Canvas/Banner"), nullptr) << "shown before it loaded";
    Frames(2);
    GameObject* banner = Active("HouseAds/Canvas/Banner");
    ASSERT_NE(banner, nullptr);
    const Rect r = banner->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    // Screen y counts up from the bottom, so an origin of 0, 0 puts the banner against the lower
    // edge.
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.width, static_cast<float>(w));
    EXPECT_FLOAT_EQ(r.height, static_cast<float>(BannerBandHeight(w, h)));
    ASSERT_TRUE(Click("HouseAds/Canvas/Banner"));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"impression", "paid 0", "clicked"}));
    l.banner->Destroy();
    // No frame is stepped in between: Destroy takes the banner off the screen at once.
    EXPECT_EQ(Active("HouseAds/Canvas/Banner"), nullptr);
  }
}

TEST_F(HouseAdsTest, AppStateFollowsTheFocusOnALaterFrameToEveryListener) {
  std::vector<std::string> seen;
  ads.Initialize();
  for (int i = 0; i < 2; ++i)
    ads.SubscribeAppStateChanged(
        [&seen, i](AppState s) { seen.push_back(std::to_string(i) + AppStateName(s)); });
  Frame();
  Application::SetFocus(false);
  // The focus change itself must not call the listeners; they hear of it in the next frame.
  EXPECT_TRUE(seen.empty());
  Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"0Background", "1Background"}));
  Application::SetFocus(true);
  Frame();
  // Two listeners times two changes make 4 entries, so none is called twice for one change.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back(), "1Foreground");
}

// What the game under the cards reads in a frame.
struct Reads : Component {
  int presses = 0, keys = 0;
  void Update() override {
    // Counts frames, not taps: the press and the release fall in different frames, so one tap adds
    // 2. A game that saw only half of a tap would show 1.
    presses += Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0) ? 1 : 0;
    // Only the key going down is counted, so an Escape that gets through adds 1.
    keys += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0;
  }
};

TEST_F(HouseAdsTest, AFullScreenCardTakesEveryPressAndKeyFromTheGame) {
  auto& game = World::Get().Create("Game")->AddComponent<Reads>();
  auto ad = LoadedAd(Format::Interstitial);
  ASSERT_TRUE(ad);
  test::TapAt({30.0f, 30.0f});
  // Shows first that the probe does read taps; without this the zeros further down would prove
  // nothing.
  EXPECT_EQ(game.presses, 2) << "without an ad the game reads the tap";
  Show(Format::Interstitial, *ad);
  Frame();
  // Cleared once the card is up, so that only input made under the card is counted.
  game.presses = 0;
  test::TapAt({30.0f, 30.0f});
  // Down and up get a frame each, so the game has a full frame in which it could see the key go
  // down.
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, true); });
  StepFrame(1.0f / 60.0f, [] { Input::Key(KeyCode::Escape, false); });
  EXPECT_EQ(game.presses, 0);
  EXPECT_EQ(game.keys, 0);
  ASSERT_TRUE(Click("HouseAds/Canvas/Interstitial/PbClose"));
  // Closing happens within the click, so the game is uncovered while that tap is still being
  // handled. Neither its press nor its release may leak through.
  EXPECT_EQ(game.presses, 0) << "the tap that closed the card was the card's";
  test::TapAt({30.0f, 30.0f});
  EXPECT_EQ(game.presses, 2) << "closed, the game reads taps again";
}

TEST_F(HouseAdsTest, WithPauseSetAFullScreenAdStopsGameTimeUntilItCloses) {
  for (bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "pause" : "no pause");
    Engine::Reset();
    auto ad = LoadedAd(Format::AppOpen);
    ASSERT_TRUE(ad);
    // Set on each pass, false included, because the same HouseAds object serves both, and before
    // the show, which is when the pause takes effect.
    ads.SetiOSAppPauseOnBackground(pause);
    EXPECT_EQ(ads.pauseOnBackground(), pause);
    Show(Format::AppOpen, *ad);
    // Read straight after the call: time stops inside Show and not on the frame that reports the
    // ad opened.
    EXPECT_EQ(Time::timeScale, pause ? 0.0f : 1.0f);
    ASSERT_TRUE(Click("HouseAds/Canvas/AppOpen/PbClose"));
    // Closing restores the scale within the click. That the button works at all shows that the
    // card does not depend on running game time.
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
}

TEST_F(HouseAdsTest, AClearedWorldStartsANewSessionThatIsNotInitialised) {
  ads.Initialize();
  Frame();
  EXPECT_TRUE(ads.initialized());
  // The HouseAds object is the same before and after; only the engine is reset, so being
  // initialised belongs to the session and not to the object.
  Engine::Reset();
  EXPECT_FALSE(ads.initialized());
}

}  // namespace
}  // namespace ct
