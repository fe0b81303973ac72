/*
 * Plays scripted ads and consent SDKs for tests, logging the requests it gets and answering them
 * through a queue of callbacks. A load puts a lambda in PendingAnswers; when Deliver later runs
 * it, the lambda builds the ad, stores it as the last one of its kind and passes it to the caller.
 * Showing that ad makes it the one on screen, and CloseShown then pays the reward and reports the
 * close. Ad outcomes are fixed when the call is made, while consent errors are read when the
 * answer is delivered.
 */
#include "tests/startup/fake_sdks.h"

#include <algorithm>
#include <utility>

#include "engine/time.h"

namespace ct::test {

// Stamps the answer with the current frame as well as its due time. Queued at time 2.0 in frame
// 120 with a delay of 0.5, it is due at 2.5 and can't run before frame 121.
void PendingAnswers::After(float seconds, std::function<void()> answer) {
  if (seconds < 0.0f) return;  // never answers
  items_.push_back({Time::time + seconds, Time::frameCount, std::move(answer)});
}

void PendingAnswers::Deliver() {
  // Taken out first: an answer may queue another, which waits for a later call.
  std::vector<Item> due;
  for (auto it = items_.begin(); it != items_.end();) {
    // The strict comparison holds back an answer queued in this very frame, even one with no
    // delay, so callers have to cope with answers that come later.
    if (it->frame < Time::frameCount && it->due <= Time::time) {
      due.push_back(std::move(*it));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  // Answers run in the order they were queued, not by due time: one due at 3.0 runs before a
  // later-queued one due at 2.5 if the same call finds both ready.
  for (Item& i : due) i.answer();
}

namespace {

const char* const kNotInitialised = "the ads SDK was never initialised";

// Skips an event that has no handler, so a caller may subscribe to just the events it needs.
template <class F, class... Args>
void Fire(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

// An ad can be shown once: CanShowAd turns false after Open or Destroy and nothing turns it back.
// The kind is the prefix of its log lines.
template <class Base>
class FakeFullScreen : public Base {
 public:
  FakeFullScreen(FakeAds& sdk, std::string kind) : sdk_(sdk), kind_(std::move(kind)) {}
  bool CanShowAd() const override { return !destroyed_ && !shown_; }
  void Destroy() override {
    destroyed_ = true;
    sdk_.Record(kind_ + ".Destroy");
  }
  std::string ResponseInfo() const override { return "fake " + kind_; }

 protected:
  // Opens on a later frame; the player closes it (FakeAds::CloseShown).
  void Open() {
    sdk_.Record(kind_ + ".Show");
    shown_ = true;
    sdk_.shown = this;
    // The raw pointer stays valid because FakeAds::made_ keeps the ad alive even if the caller
    // drops it before the answer runs.
    sdk_.pending().After(sdk_.answerAfter, [this] {
      Fire(this->events.OnAdFullScreenContentOpened);
      Fire(this->events.OnAdImpressionRecorded);
    });
  }
  FakeAds& sdk_;
  std::string kind_;
  bool destroyed_ = false, shown_ = false;
};

class FakeInterstitial : public FakeFullScreen<InterstitialAd> {
 public:
  using FakeFullScreen::FakeFullScreen;
  void Show() override { Open(); }
};

class FakeAppOpen : public FakeFullScreen<AppOpenAd> {
 public:
  using FakeFullScreen::FakeFullScreen;
  void Show() override { Open(); }
};

class FakeRewarded : public FakeFullScreen<RewardedAd> {
 public:
  using FakeFullScreen::FakeFullScreen;
  std::function<void(const AdReward&)> onReward;
  void Show(std::function<void(const AdReward&)> reward) override {
    // A failed show is logged like a good one but never reaches Open, so CanShowAd still answers
    // true and CloseShown has nothing of this ad's to close.
    if (sdk_.rewardedShowFails) {
      sdk_.Record("Rewarded.Show");
      sdk_.pending().After(sdk_.answerAfter, [this] {
        Fire(events.OnAdFullScreenContentFailed, std::string("the ad could not be shown"));
      });
      return;
    }
    // Kept rather than called: the reward is paid in CloseShown.
    onReward = std::move(reward);
    Open();
  }
};

class FakeBanner : public BannerView {
 public:
  FakeBanner(FakeAds& sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&) override {
    sdk_.Record("Banner.LoadAd");
    // Captured by value below, so changing the script after the call doesn't alter this answer.
    const bool fill = sdk_.initialized && sdk_.banner == LoadOutcome::Fill;
    const std::string error = sdk_.initialized ? "no fill" : kNotInitialised;
    sdk_.pending().After(sdk_.answerAfter, [this, fill, error] {
      if (fill)
        Fire(events.OnBannerAdLoaded);
      else
        Fire(events.OnBannerAdLoadFailed, error);
    });
  }
  void Destroy() override { sdk_.Record("Banner.Destroy"); }
  std::string ResponseInfo() const override { return "fake banner"; }

 private:
  FakeAds& sdk_;
};

}  // namespace

int FakeAds::Count(const std::string& call) const {
  // Matches the whole line, so a load is counted only when its unit id is given too.
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

float FakeAds::TimeOf(const std::string& prefix) const {
  // Searching backwards from position 0 can match only at the start of the line. The index is good
  // for both lists because Record appends to the two together.
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return callTimes[i];
  return -1.0f;
}

void FakeAds::Record(std::string call) {
  calls.push_back(std::move(call));
  callTimes.push_back(Time::time);
}

void FakeAds::SendAppState(AppState state) {
  for (const auto& l : listeners_) l(state);
}

void FakeAds::CloseShown() {
  FullScreenAd* ad = shown;
  // Cleared before the handlers run, so an ad that a handler shows in response stays recorded as
  // the one on screen.
  shown = nullptr;
  if (!ad) return;
  // The reward comes before the close event, so a close handler can already see that it was
  // earned.
  if (auto* r = dynamic_cast<FakeRewarded*>(ad); r && r->onReward) r->onReward(reward);
  Fire(ad->events.OnAdFullScreenContentClosed);
}

void FakeAds::SetiOSAppPauseOnBackground(bool pause) {
  Record(std::string("SetiOSAppPauseOnBackground ") + (pause ? "true" : "false"));
}

void FakeAds::Shutdown() {
  Record("Shutdown");
  initialized = false;
}

void FakeAds::Initialize() {
  Record("Initialize");
  initialized = true;
}

void FakeAds::SubscribeAppStateChanged(std::function<void(AppState)> listener) {
  Record("SubscribeAppStateChanged");
  listeners_.push_back(std::move(listener));
}

AdSize FakeAds::CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) {
  // Multiplying first keeps the ratio in whole numbers: a width of 400 gives 20000 / 320, cut down
  // to 62.
  return {width, width * 50 / 320};
}

std::shared_ptr<BannerView> FakeAds::CreateBannerView(const std::string& unitId, AdSize,
                                                      AdPosition) {
  Record("CreateBannerView " + unitId);
  auto b = std::make_shared<FakeBanner>(*this);
  made_.push_back(b);
  lastBanner = b;
  return b;
}

// The lambda keeps the pointers `what` and `last` until delivery, so both must outlive the call;
// the callers pass string literals and members of this object.
template <class Ad, class Fake>
void FakeAds::Load(const char* what, const std::string& unitId, LoadOutcome outcome,
                   AdLoadCallback<Ad> done, std::shared_ptr<Ad>* last) {
  Record(std::string("Load") + what + " " + unitId);
  if (!initialized) outcome = LoadOutcome::NoFill;
  const std::string error = initialized ? "no fill" : kNotInitialised;
  pending_->After(answerAfter, [this, what, outcome, error, done, last] {
    switch (outcome) {
      case LoadOutcome::Fill: {
        auto ad = std::make_shared<Fake>(*this, what);
        made_.push_back(ad);
        *last = ad;
        done(ad, std::nullopt);
        break;
      }
      case LoadOutcome::NoFill:
        done(nullptr, error);
        break;
      // Neither an ad nor an error, so a caller can't take a missing error for success.
      case LoadOutcome::Neither:
        done(nullptr, std::nullopt);
        break;
    }
  });
}

void FakeAds::LoadInterstitial(const std::string& unitId, const AdRequest&,
                               AdLoadCallback<InterstitialAd> done) {
  Load<InterstitialAd, FakeInterstitial>("Interstitial", unitId, interstitial, std::move(done),
                                         &lastInterstitial);
}

void FakeAds::LoadRewarded(const std::string& unitId, const AdRequest&,
                           AdLoadCallback<RewardedAd> done) {
  Load<RewardedAd, FakeRewarded>("Rewarded", unitId, rewarded, std::move(done), &lastRewarded);
}

void FakeAds::LoadAppOpen(const std::string& unitId, const AdRequest&,
                          AdLoadCallback<AppOpenAd> done) {
  Load<AppOpenAd, FakeAppOpen>("AppOpen", unitId, appOpen, std::move(done), &lastAppOpen);
}

void FakeAds::OpenAdInspector(std::function<void(const std::optional<std::string>&)> done) {
  Record("OpenAdInspector");
  pending_->After(answerAfter, [done] { done(std::nullopt); });
}

int FakeConsent::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FakeConsent::Update(const ConsentRequestParameters& parameters, ConsentCallback done) {
  calls.push_back(std::string("Update under-age=") +
                  (parameters.TagForUnderAgeOfConsent ? "1" : "0"));
  // The error is read when the answer runs, so a test may still change it while the answer is
  // pending.
  pending_->After(updateAfter, [this, done] { done(updateError); });
}

void FakeConsent::LoadAndShowConsentFormIfRequired(ConsentCallback done) {
  calls.push_back("LoadAndShowConsentFormIfRequired");
  pending_->After(formAfter, [this, done] { done(formError); });
}

}  // namespace ct::test
