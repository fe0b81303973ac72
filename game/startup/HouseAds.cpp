/*
 * Plays the ads SDK's part with cards the game draws itself. The HouseAds methods work on one
 * shared Core, which keeps a "HouseAds" object in the world: its cards component draws and reports
 * frames, focus and taps back, and its pump delivers the posted answers and events. A load is
 * refused until Initialize has run; otherwise it answers with a handle, whose Show goes to
 * Core::Present, and Core::Close ends the show. Handles hold the Core weakly and do nothing once
 * it is gone.
 */
#include "game/startup/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/startup/BannerBand.h"
#include "game/startup/HouseAdCards.h"
#include "game/startup/HouseConfig.h"
#include "game/startup/HousePump.h"

namespace ct {

namespace {

// House ads earn nothing; the paid events still come, as a real network's do.
const AdValue kPaid{0, "USD"};

std::string Response(const std::string& unitId) {
  return "house:" + unitId;
}

// A function-local static, made on first use and shared by every HouseAds; it stays empty until
// SetTrace.
HouseAds::Trace& TraceFn() {
  static HouseAds::Trace trace;
  return trace;
}

const char* TraceName(HouseCard card) {
  switch (card) {
    case HouseCard::Banner:
      return "banner";
    case HouseCard::Interstitial:
      return "interstitial";
    case HouseCard::Rewarded:
      return "rewarded";
    case HouseCard::AppOpen:
      break;
  }
  return "app-open";
}

// Runs the trace at once, inside the call, unlike the ad events, which wait in the pump.
void Note(HouseCard card, HouseAds::TraceEvent event) {
  if (const HouseAds::Trace& t = TraceFn()) t(TraceName(card), event);
}

// Calls an event handler if one is attached.
template <class F, class... A>
void Fire(const F& f, A&&... a) {
  // Calling an empty std::function throws, so unattached events must be skipped.
  if (f) f(std::forward<A>(a)...);
}

}  // namespace

// The session: the queue of callbacks, the ad on screen and the kept object that draws it.
struct HouseAds::Core : HouseAdCards::Owner, std::enable_shared_from_this<HouseAds::Core> {
  // One full-screen ad's state, shared by its handle and the core.
  struct FullScreen {
    HouseCard card;
    std::string unitId;
    FullScreenAdEvents* events = nullptr;  // the handle's, while it lives
    // Both flags are final: nothing sets them back, so one handle can be shown once at most.
    bool shown = false, destroyed = false;
  };

  ObjectHandle root;
  // Tells a kept object that was lost from one that was never made, since root is empty in both
  // cases.
  bool rootMade = false;
  bool initialized = false;
  bool pauseOnBackground = false;
  std::vector<std::function<void(AppState)>> listeners;

  // On screen: one full-screen ad (with its reward, for a rewarded one) and one banner.
  std::shared_ptr<FullScreen> showing;
  std::shared_ptr<void> showingHandle;  // keeps the handle's events alive while it shows
  std::function<void(const AdReward&)> onReward;
  float watched = 0.0f;
  bool rewardEarned = false;
  // True only while this session holds the time scale at 0.
  bool paused = false;
  float timeScaleBefore = 1.0f;
  const void* banner = nullptr;  // the banner view on screen, and its events
  BannerView::Events* bannerEvents = nullptr;

  // A cleared world (Engine::Reset) took the kept object: the session starts afresh.
  void Refresh() {
    // Only an object that was made and is now gone means a cleared world. After that initialized
    // is false again, so loads are refused until the next Initialize.
    if (!rootMade || root) return;
    rootMade = false;
    initialized = pauseOnBackground = false;
    listeners.clear();
    showing.reset();
    showingHandle.reset();
    onReward = nullptr;
    rewardEarned = paused = false;
    banner = nullptr;
    bannerEvents = nullptr;
  }
  // The kept object, made on the first ad action.
  HouseAdCards& Cards() {
    // Must come before a new root is made, which would hide the loss of the old one and leave
    // stale state in place.
    Refresh();
    if (!root) {
      root = World::Get().Create("HouseAds");
      World::Get().DontDestroyOnLoad(root);
      root->AddComponent<HouseAdCards>().owner = weak_from_this();
      root->AddComponent<HousePump>();
      rootMade = true;
    }
    return *root->GetComponent<HouseAdCards>();
  }
  // The way in for the public methods and the handles. Going through Cards first matters for
  // writes: after a cleared world, a flag set without it would be wiped by the next Refresh.
  Core& Session() {
    Cards();
    return *this;
  }

  // Every callback goes through the kept object's pump: delivered on a later frame.
  void Post(std::function<void()> fn) {
    // Makes sure root exists before it is dereferenced.
    Cards();
    root->GetComponent<HousePump>()->Post(std::move(fn));
  }

  // Why a load is refused, if it is.
  std::optional<std::string> LoadRefusal() const {
    // The order decides which error is told: with both no-fill and a scripted load failure
    // configured, no-fill wins.
    if (!initialized) return std::string(HouseAds::kNotInitialised);
    const HouseConfig c = CurrentHouseConfig();
    if (c.adsNoFill) return std::string(HouseAds::kNoFill);
    if (c.adsFail == AdsFail::Load) return std::string(HouseAds::kScriptedLoadFailure);
    return std::nullopt;
  }

  void OnFrame() override {
    // rewardEarned stops the count, so the reward is posted once per show.
    if (showing && showing->card == HouseCard::Rewarded && !rewardEarned) {
      // Watched time, not game time: a paused game still counts the seconds.
      watched += Time::unscaledDeltaTime;
      if (watched >= HouseAds::kRewardSeconds) {
        rewardEarned = true;
        Cards().SetRewardCountdown(0);
        if (onReward) {
          // Moved into the posted function, so that Close, which clears onReward, cannot take back
          // a reward already earned.
          auto reward = std::move(onReward);
          Post([reward] { reward(AdReward{"bonus", 1.0}); });
        }
      } else {
        // Rounded up, so that 0.2 seconds left still reads 1; 0 is kept for the earned state.
        Cards().SetRewardCountdown(static_cast<int>(std::ceil(HouseAds::kRewardSeconds - watched)));
      }
    }
  }

  void OnFocus(bool hasFocus) override {
    const AppState state = hasFocus ? AppState::Foreground : AppState::Background;
    // Each listener is copied into its post, so changes to the list before delivery do no harm.
    for (const auto& l : listeners) Post([l, state] { l(state); });
  }

  void OnBodyTapped(HouseCard card) override {
    if (card == HouseCard::Banner) {
      // The banner is looked up at delivery: if it has gone by then, FireBanner does nothing.
      Post([self = weak_from_this()] {
        if (auto c = self.lock()) c->FireBanner(&BannerView::Events::OnAdClicked);
      });
      return;
    }
    // A tap from a card that is not the one showing is dropped. The captured handle keeps the
    // events pointer valid until delivery.
    if (showing && showing->card == card)
      Post([s = showing, keep = showingHandle] {
        if (s->events) Fire(s->events->OnAdClicked);
      });
  }

  void OnCloseTapped(HouseCard card) override {
    if (showing && showing->card == card) Close();
  }

  // A full-screen ad goes: its card is taken away and the closed event follows (after the
  // reward, which was posted when it was earned).
  void Close() {
    // Needs an ad on screen, as s is dereferenced below. Moving it out frees the screen at once,
    // before the closed event arrives, and clearing onReward forfeits a reward not yet earned.
    auto s = std::move(showing);
    auto keep = std::move(showingHandle);
    onReward = nullptr;
    Cards().Hide(s->card);
    Unpause();
    Post([s, keep] {
      if (s->events) Fire(s->events->OnAdFullScreenContentClosed);
    });
  }

  void Present(const std::shared_ptr<FullScreen>& ad, std::shared_ptr<void> handle,
               std::function<void(const AdReward&)> reward) {
    // The reason is copied and the handle captured, so both last until the event is delivered.
    auto fail = [&](const char* why) {
      Post([ad, handle, why = std::string(why)] {
        if (ad->events) Fire(ad->events->OnAdFullScreenContentFailed, why);
      });
    };
    // These three refusals leave the shown flag alone, so an ad turned away because another is on
    // screen can be tried again later.
    if (ad->destroyed) return fail("the ad was destroyed");
    if (ad->shown) return fail("the ad was already shown");
    if (showing) return fail("another ad is on screen");
    // Set before the scripted failure is tested, so an ad that fails that way is used up as well.
    ad->shown = true;
    if (CurrentHouseConfig().adsFail == AdsFail::Show) return fail(HouseAds::kScriptedShowFailure);
    Note(ad->card, HouseAds::TraceEvent::Shown);
    showing = ad;
    showingHandle = handle;
    onReward = std::move(reward);
    watched = 0.0f;
    rewardEarned = false;
    Cards().SetRewardCountdown(static_cast<int>(HouseAds::kRewardSeconds));
    Cards().Show(ad->card);
    // The paused test keeps timeScaleBefore from being overwritten with the 0 set here.
    if (pauseOnBackground && !paused) {
      paused = true;
      timeScaleBefore = Time::timeScale;
      Time::timeScale = 0.0f;
    }
    Post([ad, handle] {
      if (!ad->events) return;
      Fire(ad->events->OnAdFullScreenContentOpened);
      Fire(ad->events->OnAdImpressionRecorded);
      Fire(ad->events->OnAdPaid, kPaid);
    });
  }

  void Unpause() {
    if (!paused) return;
    paused = false;
    // Restored only if the scale is still 0: a game that set 0.5 while the ad was up keeps 0.5,
    // and one that was already at 0 stays there.
    if (Time::timeScale == 0.0f) Time::timeScale = timeScaleBefore;
  }

  template <class M, class... A>
  void FireBanner(M member, A&&... a) {
    if (bannerEvents) Fire(bannerEvents->*member, std::forward<A>(a)...);
  }
};

namespace {

using Core = HouseAds::Core;

// Common part of the three full-screen handles; the subclasses add only their Show. The state is
// shared with the Core's queued functions and may outlive the handle, so the destructor clears the
// events pointer, which would otherwise dangle.
template <class Base>
class HouseFullScreenAd : public Base {
 public:
  HouseFullScreenAd(std::weak_ptr<Core> core, HouseCard card, std::string unitId)
      : core_(std::move(core)), state_(std::make_shared<Core::FullScreen>()) {
    state_->card = card;
    state_->unitId = std::move(unitId);
    state_->events = &this->events;
  }
  ~HouseFullScreenAd() override { state_->events = nullptr; }
  bool CanShowAd() const override { return !state_->shown && !state_->destroyed; }
  // An ad on screen stays there until the player closes it, as a full-screen ad owns the screen:
  // the game asks for a new interstitial (and so destroys the held one) right as it shows one on
  // leaving a level.
  void Destroy() override { state_->destroyed = true; }
  std::string ResponseInfo() const override { return Response(state_->unitId); }
  void Present(std::shared_ptr<void> self, std::function<void(const AdReward&)> reward) {
    // With the Core gone the show is dropped without a failed event.
    if (auto c = core_.lock()) c->Session().Present(state_, std::move(self), std::move(reward));
  }

 private:
  std::weak_ptr<Core> core_;
  std::shared_ptr<Core::FullScreen> state_;
};

class HouseInterstitial final : public HouseFullScreenAd<InterstitialAd>,
                                public std::enable_shared_from_this<HouseInterstitial> {
 public:
  using HouseFullScreenAd::HouseFullScreenAd;
  // Passes itself on so the ad lives until it closes even if the caller lets go. shared_from_this
  // needs a handle owned by a shared_ptr, as Load makes it.
  void Show() override { Present(shared_from_this(), nullptr); }
};

class HouseRewarded final : public HouseFullScreenAd<RewardedAd>,
                            public std::enable_shared_from_this<HouseRewarded> {
 public:
  using HouseFullScreenAd::HouseFullScreenAd;
  void Show(std::function<void(const AdReward&)> onReward) override {
    Present(shared_from_this(), std::move(onReward));
  }
};

class HouseAppOpen final : public HouseFullScreenAd<AppOpenAd>,
                           public std::enable_shared_from_this<HouseAppOpen> {
 public:
  using HouseFullScreenAd::HouseFullScreenAd;
  void Show() override { Present(shared_from_this(), nullptr); }
};

// A banner whose LoadAd also puts it on screen. The Core records one banner at a time: a later
// load takes the place over, and destroying the earlier view then leaves the card alone.
class HouseBanner final : public BannerView, public std::enable_shared_from_this<HouseBanner> {
 public:
  HouseBanner(std::weak_ptr<Core> core, std::string unitId)
      : core_(std::move(core)), unitId_(std::move(unitId)) {}
  // The Core holds raw pointers to this view and its events, so they must be cleared before it
  // goes.
  ~HouseBanner() override { Destroy(); }
  void LoadAd(const AdRequest&) override {
    auto c = core_.lock();
    if (!c || destroyed_) return;
    Note(HouseCard::Banner, HouseAds::TraceEvent::Request);
    // Held weakly, so a queued answer does not keep a dropped banner alive.
    std::weak_ptr<HouseBanner> self = weak_from_this();
    if (auto refusal = c->Session().LoadRefusal()) {
      c->Post([self, why = *refusal] {
        if (auto b = self.lock()) Fire(b->events.OnBannerAdLoadFailed, why);
      });
      return;
    }
    // Loaded on the next frame, and shown at once; its impression and paid events follow.
    c->Post([self, weakCore = core_] {
      auto b = self.lock();
      auto core = weakCore.lock();
      // Checked again on delivery, since the banner may have been destroyed or the ads shut down
      // meanwhile; then no event fires at all.
      if (!b || !core || b->destroyed_ || !core->initialized) return;
      core->banner = b.get();
      core->bannerEvents = &b->events;
      core->Cards().Show(HouseCard::Banner);
      Note(HouseCard::Banner, HouseAds::TraceEvent::Shown);
      Fire(b->events.OnBannerAdLoaded);
      core->Post([self] {
        if (auto b2 = self.lock(); b2 && !b2->destroyed_) {
          Fire(b2->events.OnAdImpressionRecorded);
          Fire(b2->events.OnAdPaid, kPaid);
        }
      });
    });
  }
  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    auto c = core_.lock();
    if (c && c->banner == this) {
      c->banner = nullptr;
      c->bannerEvents = nullptr;
      // Without this test, Cards would make a new kept object just to hide a card on it.
      if (c->root) c->Cards().Hide(HouseCard::Banner);
    }
  }
  std::string ResponseInfo() const override { return Response(unitId_); }

 private:
  std::weak_ptr<Core> core_;
  std::string unitId_;
  bool destroyed_ = false;
};

// Shared by the three full-screen formats: Ad is the class made, Handle the interface handed out.
// The answer is a null ad with an error, or an ad with no error.
template <class Ad, class Handle>
void Load(const std::shared_ptr<Core>& core, HouseCard card, const std::string& unitId,
          AdLoadCallback<Handle> done) {
  Core& c = core->Session();
  Note(card, HouseAds::TraceEvent::Request);
  if (auto refusal = c.LoadRefusal()) {
    c.Post([done = std::move(done), why = *refusal] {
      if (done) done(nullptr, why);
    });
    return;
  }
  // Made now but handed over later; until then the queued function owns it.
  std::shared_ptr<Handle> ad = std::make_shared<Ad>(core, card, unitId);
  // A shutdown while the answer is on its way refuses the load after all.
  c.Post([done = std::move(done), ad, weak = std::weak_ptr<Core>(core)] {
    auto live = weak.lock();
    if (!done) return;
    if (!live || !live->initialized) return done(nullptr, std::string(HouseAds::kNotInitialised));
    done(ad, std::nullopt);
  });
}

}  // namespace

// The Core must live in a shared_ptr, because weak_from_this supplies the owner that the cards
// report to.
HouseAds::HouseAds() : core_(std::make_shared<Core>()) {}

void HouseAds::SetTrace(Trace trace) {
  TraceFn() = std::move(trace);
}

HouseAds::~HouseAds() = default;

void HouseAds::SetiOSAppPauseOnBackground(bool pause) {
  core_->Session().pauseOnBackground = pause;
}

void HouseAds::Initialize() {
  core_->Session().initialized = true;
}

void HouseAds::Shutdown() {
  Core& c = core_->Session();
  // Cleared first, so loads still in the queue are answered with a refusal. A full-screen ad gets
  // its closed event, while the banner goes without one; the listeners stay.
  c.initialized = false;
  if (c.showing) c.Close();
  if (c.banner) {
    c.banner = nullptr;
    c.bannerEvents = nullptr;
    c.Cards().Hide(HouseCard::Banner);
  }
}

void HouseAds::SubscribeAppStateChanged(std::function<void(AppState)> listener) {
  core_->Session().listeners.push_back(std::move(listener));
}

AdSize HouseAds::CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) {
  // At width 1920 on a screen 1080 high, the scaled banner would be 300 high and the cap makes it
  // 108.
  return {width, BannerBandHeight(width, Screen::height)};
}

std::shared_ptr<BannerView> HouseAds::CreateBannerView(const std::string& unitId, AdSize,
                                                       AdPosition) {
  // The requested size and position are not used.
  core_->Session();
  return std::make_shared<HouseBanner>(core_, unitId);
}

void HouseAds::LoadInterstitial(const std::string& unitId, const AdRequest&,
                                AdLoadCallback<InterstitialAd> done) {
  Load<HouseInterstitial>(core_, HouseCard::Interstitial, unitId, std::move(done));
}

void HouseAds::LoadRewarded(const std::string& unitId, const AdRequest&,
                            AdLoadCallback<RewardedAd> done) {
  Load<HouseRewarded>(core_, HouseCard::Rewarded, unitId, std::move(done));
}

void HouseAds::LoadAppOpen(const std::string& unitId, const AdRequest&,
                           AdLoadCallback<AppOpenAd> done) {
  Load<HouseAppOpen>(core_, HouseCard::AppOpen, unitId, std::move(done));
}

void HouseAds::OpenAdInspector(std::function<void(const std::optional<std::string>&)> done) {
  core_->Session().Post([done = std::move(done)] {
    if (done) done(std::string("the house ads have no ad inspector"));
  });
}

bool HouseAds::initialized() const {
  // Refresh rather than Session, so that merely asking does not create the kept object.
  core_->Refresh();
  return core_->initialized;
}

bool HouseAds::pauseOnBackground() const {
  core_->Refresh();
  return core_->pauseOnBackground;
}

}  // namespace ct
