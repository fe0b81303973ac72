// The advertising SDK as the start-up controller sees it: banner, interstitial, rewarded and
// app-open ads with load, can-show, show and destroy, their events, and app-state notifications.
// StartScript is its only caller. Every callback runs on the main thread inside a frame, never
// inside the call that caused it (as a real SDK answers later). Install() swaps the provider
// (tests); the game's own is the house-ads provider.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ct {

struct AdRequest {};

// A paid event: value in the SDK's units (micros) and a currency code.
struct AdValue {
  long long Value = 0;
  std::string CurrencyCode;
};

struct AdReward {
  std::string Type;
  double Amount = 0.0;
};

enum class AppState { Foreground, Background };
// "Foreground" or "Background", as the log lines show them.
const char* AppStateName(AppState state);

struct AdSize {
  int Width = 0;   // pixels
  int Height = 0;  // pixels
};

enum class AdPosition { Bottom };

// Events of the three full-screen formats.
struct FullScreenAdEvents {
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAdEvents events;
  // False once destroyed or shown.
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // onReward runs when the ad was watched to its end, before it closes.
  virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  struct Events {
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
  } events;
  // Loads and, once loaded, shows the banner at its position.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;
};

// A load answers with an ad, or an error, or (a faulty SDK) neither.
template <class Ad>
using AdLoadCallback =
    std::function<void(std::shared_ptr<Ad> ad, const std::optional<std::string>& error)>;

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Whether a full-screen ad pauses the game while it is on screen.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize() = 0;
  // Consent was taken back: whatever is on screen goes, and every load is refused until
  // Initialize() is called again.
  virtual void Shutdown() = 0;
  // Adds one listener for app-state changes (each call adds one more).
  virtual void SubscribeAppStateChanged(std::function<void(AppState)> listener) = 0;
  // The banner size for the screen's current orientation at a given width.
  virtual AdSize CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                AdLoadCallback<InterstitialAd> done) = 0;
  virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                            AdLoadCallback<RewardedAd> done) = 0;
  virtual void LoadAppOpen(const std::string& unitId, const AdRequest& request,
                           AdLoadCallback<AppOpenAd> done) = 0;
  // done gets an error text, or nothing when the inspector opened.
  virtual void OpenAdInspector(std::function<void(const std::optional<std::string>&)> done) = 0;

  // The provider in use.
  static AdsSdk& Get();
  // Replaces it (tests); nullptr goes back to the game's own.
  static void Install(AdsSdk* sdk);
};

}  // namespace ct
