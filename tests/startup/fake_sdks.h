// Scripted stand-ins for the ads and consent SDKs: they record every call as a line of text and
// answer on a later frame, after a delay the test chooses, as a real SDK would. The ads fake
// refuses every load until it has been initialised, as the house provider does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/startup/AdsSdk.h"
#include "game/startup/ConsentSdk.h"

namespace ct::test {

// The answers the fakes owe. Deliver() runs, in order, those queued in an earlier frame whose
// time has come; an answer queued by an answer waits for a later call.
class PendingAnswers {
 public:
  void After(float seconds, std::function<void()> answer);
  void Deliver();
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    float due;
    long long frame;
    std::function<void()> answer;
  };
  std::vector<Item> items_;
};

// What a load answers with.
enum class LoadOutcome { Fill, NoFill, Neither };

class FakeAds : public AdsSdk {
 public:
  explicit FakeAds(PendingAnswers& pending) : pending_(&pending) {}

  // Every call, in order: "Initialize", "SubscribeAppStateChanged", "LoadInterstitial <id>",
  // "LoadRewarded <id>", "LoadAppOpen <id>", "CreateBannerView <id>", "Banner.LoadAd",
  // "Banner.Destroy", "Interstitial.Show", "Interstitial.Destroy", "Rewarded.Show",
  // "AppOpen.Show", ...
  std::vector<std::string> calls;
  std::vector<float> callTimes;  // Time::time of each call
  int Count(const std::string& call) const;
  // When the first call that starts with `prefix` was made, or -1.
  float TimeOf(const std::string& prefix) const;
  // Drops the calls so far (a test that starts looking later).
  void ForgetCalls() {
    calls.clear();
    callTimes.clear();
  }

  // The script.
  float answerAfter = 0.0f;  // seconds from a call to its answer
  LoadOutcome interstitial = LoadOutcome::Fill, rewarded = LoadOutcome::Fill,
              appOpen = LoadOutcome::Fill, banner = LoadOutcome::Fill;
  bool rewardedShowFails = false;
  AdReward reward{"coins", 10.0};

  bool initialized = false;
  // The app comes back to the foreground (or goes away): every listener hears it.
  void SendAppState(AppState state);

  // The ads handed out last, to close or inspect.
  std::shared_ptr<InterstitialAd> lastInterstitial;
  std::shared_ptr<RewardedAd> lastRewarded;
  std::shared_ptr<AppOpenAd> lastAppOpen;
  std::shared_ptr<BannerView> lastBanner;
  // Closes the full-screen ad on screen (the player's close button), as the SDK reports it.
  void CloseShown();

  void SetiOSAppPauseOnBackground(bool pause) override;
  void Initialize() override;
  void Shutdown() override;
  void SubscribeAppStateChanged(std::function<void(AppState)> listener) override;
  AdSize CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                               AdPosition position) override;
  void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                        AdLoadCallback<InterstitialAd> done) override;
  void LoadRewarded(const std::string& unitId, const AdRequest& request,
                    AdLoadCallback<RewardedAd> done) override;
  void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                   AdLoadCallback<AppOpenAd> done) override;
  void OpenAdInspector(std::function<void(const std::optional<std::string>&)> done) override;

  PendingAnswers& pending() { return *pending_; }
  void Record(std::string call);
  FullScreenAd* shown = nullptr;

 private:
  template <class Ad, class Fake>
  void Load(const char* what, const std::string& unitId, LoadOutcome outcome,
            AdLoadCallback<Ad> done, std::shared_ptr<Ad>* last);

  PendingAnswers* pending_;
  std::vector<std::function<void(AppState)>> listeners_;
  // Every ad handed out stays alive as long as the answers that point at it.
  std::vector<std::shared_ptr<void>> made_;
};

class FakeConsent : public ConsentSdk {
 public:
  explicit FakeConsent(PendingAnswers& pending) : pending_(&pending) {}

  // "Update under-age=0", "LoadAndShowConsentFormIfRequired", "Reset".
  std::vector<std::string> calls;
  int Count(const std::string& call) const;

  // The script; a delay below 0 never answers.
  std::optional<std::string> updateError;
  float updateAfter = 0.0f;
  std::optional<std::string> formError;
  float formAfter = 0.0f;
  bool canRequestAds = true;
  PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::NotRequired;

  void Update(const ConsentRequestParameters& parameters, ConsentCallback done) override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback done) override;
  bool CanRequestAds() const override { return canRequestAds; }
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override {
    return privacy;
  }
  void Reset() override { calls.push_back("Reset"); }

 private:
  PendingAnswers* pending_;
};

}  // namespace ct::test
