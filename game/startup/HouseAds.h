// The game's own ads provider (the default AdsSdk): "house" ads that promote the game itself,
// drawn as cards over the game by the kept object "HouseAds" (HouseAdCards). Nothing is fetched
// and nothing is earned (every paid event is 0). Every callback is queued and delivered from that
// object's Update on a later frame. HouseConfig scripts no-fill and load or show failures.
//
// The session (initialised or not, the app-state listeners, queued callbacks, the ad on screen)
// lives as long as the kept object: when the world is cleared (Engine::Reset) it starts afresh.
#pragma once

#include <functional>
#include <memory>

#include "game/startup/AdsSdk.h"

namespace ct {

class HouseAds : public AdsSdk {
 public:
  HouseAds();
  ~HouseAds() override;

  // While set, a full-screen ad on screen pauses the game (Time::timeScale 0; put back when it
  // closes).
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

  bool initialized() const;
  bool pauseOnBackground() const;

  // Seconds a rewarded ad must be watched to earn its reward.
  static constexpr float kRewardSeconds = 5.0f;
  // Error texts.
  static constexpr const char* kNotInitialised =
      "ads may not be requested: the ads SDK is not initialised";
  static constexpr const char* kNoFill = "no fill: no house ad to show (AdsNoFill)";
  static constexpr const char* kScriptedLoadFailure = "scripted load failure (AdsFail load)";
  static constexpr const char* kScriptedShowFailure = "scripted show failure (AdsFail show)";

  struct Core;  // shared with the ads it hands out and with the kept object

  // Every ad request that reaches the house ads (refused or not) and every ad they put on screen,
  // for the launch bot's report. `ad` is "banner", "interstitial", "rewarded" or "app-open".
  enum class TraceEvent { Request, Shown };
  using Trace = std::function<void(const char* ad, TraceEvent event)>;
  static void SetTrace(Trace trace);

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace ct
