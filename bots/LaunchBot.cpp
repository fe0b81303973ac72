#include "bots/LaunchBot.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/levelselect/LevelPage.h"
#include "game/menu/MenuScript.h"
#include "game/startup/HouseAds.h"
#include "scenes/LevelScene.h"
#include "scenes/scenes.h"

namespace ct {

namespace {

// The theme buttons' names, by tile theme.
constexpr const char* kStyleNames[4] = {"mahjong", "fruit", "aquarium", "flower"};
// The main menu takes no press for half a second after it loads and after each press; a player
// waits that out (and a frame more) rather than tapping into it.
constexpr float kMenuInputLock = 0.5f + 1.0f / 60.0f;
// How long a player looks at any other button before pressing it.
constexpr float kGlance = 0.2f;
// The first scene shows the start screen, and the menu follows once consent and the ads are
// settled (7 s at most with the form open); 15 s is well past any of that.
constexpr float kMenuTimeout = 15.0f;
constexpr float kFormTimeout = 10.0f;
// A press opens or closes something within this.
constexpr float kEffectTimeout = 2.0f;
// The interstitial the game asks for on leaving a level shows within this, when ads may show.
constexpr float kInterstitialWait = 5.0f;
// The start-up's countdown after a consent answer that lets ads show is 1.01 s.
constexpr float kLateMenuWait = 2.0f;

const std::string kAccept = "ConsentForm/Canvas/Form/PbAccept";
const std::string kDecline = "ConsentForm/Canvas/Form/PbDecline";
const std::string kInterstitial = "HouseAds/Canvas/Interstitial";
const std::string kInterstitialClose = "HouseAds/Canvas/Interstitial/PbClose";
const std::string kPrivacy = "MenuGroup/Canvas/MainMenu/PbPrivacy";

std::string Seconds(float s) {
  const float whole = std::round(s);
  return (std::abs(s - whole) < 1e-3f ? std::to_string(static_cast<int>(whole))
                                      : std::to_string(s).substr(0, 4)) +
         " s";
}

// The object's path of names from its root, for messages.
std::string PathOf(const GameObject* o) {
  std::string path;
  for (; o; o = o->transform().parent().get()) path = o->name() + (path.empty() ? "" : "/") + path;
  return path;
}

bool Shown(const std::string& path) {
  const GameObject* o = World::Get().Find(path).get();
  return o && o->activeInHierarchy();
}

// Why the button at `path` cannot be pressed, for the failure message.
std::string WhyNotReachable(const std::string& path) {
  GameObject* o = World::Get().Find(path).get();
  if (!o) return "there is no " + path;
  if (!o->activeInHierarchy()) return path + " is not shown";
  const auto* button = o->GetComponent<Button>();
  const auto* rt = o->GetComponent<RectTransform>();
  if (!button || !rt) return path + " is no button with a RectTransform";
  if (!button->interactable) return path + " is not interactable";
  const Rect r = rt->ScreenRect();
  const Vec2 c{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
  GameObject* hit = EventSystem::Raycast(c).get();
  if (!hit)
    return path + " takes no presses at its centre (" + std::to_string(c.x) + ", " +
           std::to_string(c.y) + ")";
  return path + " is covered by " + PathOf(hit);
}

void NoteLoad(const std::string& scene, void* context) {
  static_cast<LaunchBotResult*>(context)->loads.push_back({scene, Time::frameCount});
}

double Rounded(int64_t frame, float frameTime) {
  const double t = static_cast<double>(frame) * static_cast<double>(frameTime);
  return std::round(t * 100.0) / 100.0;
}

class Launch {
 public:
  Launch(const LaunchBotOptions& o, LaunchBotResult& out)
      : o_(o), out_(out), hand_(o.play.frameTime, o.play.keysOnly) {}

  bool Run() { return Consent() && Menu() && Page() && Level(); }
  BotHand& hand() { return hand_; }

 private:
  bool Fail(std::string why) {
    if (out_.error.empty()) out_.error = std::move(why);
    return false;
  }

  int Frames(float seconds) const {
    return static_cast<int>(std::ceil(seconds / o_.play.frameTime));
  }

  // Runs frames until done() holds, for at most `seconds`; whether it held.
  template <class Done>
  bool Await(float seconds, Done done) {
    const int limit = Frames(seconds);
    for (int i = 0;; ++i) {
      if (done()) return true;
      if (i >= limit) return false;
      hand_.Idle();
    }
  }

  static bool OnScene(const char* name) { return SceneManager::ActiveSceneName() == name; }

  // The frame of the last thing that may have locked input: the last tap or scene load.
  int64_t LastChange() const {
    int64_t f = lastTap_;
    if (!out_.loads.empty() && out_.loads.back().frame > f) f = out_.loads.back().frame;
    return f;
  }

  // Taps the first of `paths` that a press reaches, once it has been reachable for `settle`
  // seconds and as long has passed since the last tap or scene load. *tapped names it.
  bool TapButton(std::initializer_list<std::string> paths, float settle, float timeout,
                 std::string* tapped = nullptr) {
    const int64_t wait = Frames(settle);
    const std::string* seen = nullptr;
    int64_t since = 0;
    std::optional<Vec2> at;
    const bool ready = Await(timeout, [&] {
      const std::string* now = nullptr;
      at.reset();
      for (const std::string& p : paths)
        if ((at = ButtonTapPoint(p))) {
          now = &p;
          break;
        }
      if (now != seen) since = Time::frameCount;
      seen = now;
      return now && Time::frameCount - since >= wait && Time::frameCount - LastChange() >= wait;
    });
    if (!ready) {
      std::string why;
      for (const std::string& p : paths) why += (why.empty() ? "" : "; ") + WhyNotReachable(p);
      return Fail("no press reached " + *paths.begin() + " within " + Seconds(timeout) + ": " +
                  why);
    }
    GameObject* button = World::Get().Find(*seen).get();
    if (!button || !hand_.Activate({button->handle(), -1}, *at))
      return Fail("the focus ring did not reach " + *seen);
    lastTap_ = Time::frameCount;
    if (tapped) *tapped = *seen;
    return true;
  }

  bool Consent() {
    // A failing update or form shows no form: the menu comes after the full countdown.
    if (!o_.consentRequired || o_.consentFail != ConsentFail::None) {
      bool form = false;
      if (!Await(kMenuTimeout, [&] {
            form = Shown(kAccept) || Shown(kDecline);
            return form || OnScene(Scenes::Menu);
          }))
        return Fail("the menu did not load within " + Seconds(kMenuTimeout));
      if (form)
        return Fail(o_.consentRequired ? "a consent form appeared though the consent update or "
                                         "form fails"
                                       : "a consent form appeared though consent is not required");
      return true;
    }
    if (!Await(kFormTimeout, [] { return ButtonTapPoint(kAccept) || ButtonTapPoint(kDecline); }))
      return Fail("no consent form appeared within " + Seconds(kFormTimeout) +
                  " (an answer stored under --data-dir by an earlier run?)");
    out_.consentFormSeen = true;
    if (o_.answer == ConsentAnswer::Late) {
      bool closed = false;
      if (!Await(kMenuTimeout, [&] {
            closed = !Shown(kAccept);
            return closed || OnScene(Scenes::Menu);
          }))
        return Fail("the menu did not load within " + Seconds(kMenuTimeout) +
                    " with the consent form open");
      if (closed) return Fail("the consent form closed before the menu loaded, unanswered");
    }
    const std::string& answer = o_.answer == ConsentAnswer::Decline ? kDecline : kAccept;
    const size_t menus = MenuLoads();
    if (!TapButton({answer}, kGlance, kFormTimeout)) return false;
    if (!Await(kEffectTimeout, [] { return !Shown(kAccept) && !Shown(kDecline); }))
      return Fail("the consent form stayed open after the tap on " + answer);
    // A late yes lets ads show: the start-up counts down once more and opens the menu again,
    // which would undo a choice made on the menu before it.
    if (o_.answer == ConsentAnswer::Late &&
        !Await(kLateMenuWait, [&] { return MenuLoads() > menus; }))
      return Fail("the menu was not opened again within " + Seconds(kLateMenuWait) +
                  " of the late answer");
    return true;
  }

  size_t MenuLoads() const {
    size_t n = 0;
    for (const SceneLoad& l : out_.loads) n += l.scene == Scenes::Menu;
    return n;
  }

  // The menu's privacy button, and a decline on the form it brings back.
  bool Withdraw() {
    if (!TapButton({kPrivacy}, kMenuInputLock, kMenuTimeout)) return false;
    if (!Await(kFormTimeout, [] { return ButtonTapPoint(kDecline).has_value(); }))
      return Fail("no consent form appeared within " + Seconds(kFormTimeout) + " of the tap on " +
                  kPrivacy);
    if (!TapButton({kDecline}, kGlance, kFormTimeout)) return false;
    if (!Await(kEffectTimeout, [] { return !Shown(kAccept) && !Shown(kDecline); }))
      return Fail("the consent form stayed open after the tap on " + kDecline);
    return true;
  }

  bool Menu() {
    if (!Await(kMenuTimeout, [] { return OnScene(Scenes::Menu); }))
      return Fail("the menu did not load within " + Seconds(kMenuTimeout));
    if (o_.answer == ConsentAnswer::Withdraw && o_.consentRequired && !Withdraw()) return false;
    const std::string menu = "MenuGroup/Canvas/";
    std::string tapped;
    if (o_.theme >= 0) {
      const std::string name = kStyleNames[o_.theme];
      if (!TapButton({menu + "StyleMenu/pb_style_" + name, menu + "StyleMenu/pb_stylesel_" + name},
                     kMenuInputLock, kMenuTimeout, &tapped))
        return false;
      if (!Await(kEffectTimeout, [&] { return MenuScript::SelStyle == o_.theme; }))
        return Fail("the tap on " + tapped + " did not choose tile theme " +
                    std::to_string(o_.theme));
    }
    const PlaySelection& l = o_.level;
    if (!TapButton({menu + "MainMenu/" + (l.innovate ? "PbInnovate" : "PbStandard")},
                   kMenuInputLock, kMenuTimeout, &tapped))
      return false;
    const std::string n = std::to_string(l.group + 1);
    const bool done =
        l.innovate ? TapButton({menu + "InnMenu/ClassicGroup/PbInnovate" + n,
                                menu + "InnAdsMenu/ClassicGroup/PbInnovate" + n},
                               kMenuInputLock, kMenuTimeout, &tapped)
                   : TapButton({menu + "StdMenu/" + (l.modern ? "PbModern" : "PbClassic") + n},
                               kMenuInputLock, kMenuTimeout, &tapped);
    if (!done) return false;
    const char* pageScene = LevelPageScene(l.modern);
    if (!Await(kMenuTimeout, [&] { return OnScene(pageScene); }))
      return Fail("the tap on " + tapped + " did not open the " + pageScene + " page within " +
                  Seconds(kMenuTimeout));
    return true;
  }

  // On the level's page, turned to with the arrows.
  bool Page() {
    const PlaySelection& l = o_.level;
    LevelPage* p = AwaitLevelPage(hand_, Frames(kMenuTimeout));
    if (!p) return Fail("the level page never became ready");
    out_.style = MenuScript::SelStyle;
    if (MenuScript::SelModernMode != (l.modern ? 1 : 0) ||
        MenuScript::SelInnoVate != (l.innovate ? 1 : 0) || MenuScript::SelThemes != l.group)
      return Fail(std::string("the menu opened ") +
                  FamilyName(MenuScript::SelModernMode == 1, MenuScript::SelInnoVate == 1) +
                  " group " + std::to_string(MenuScript::SelThemes) + ", not " +
                  FamilyName(l.modern, l.innovate) + " group " + std::to_string(l.group));
    const int target = l.index / 4;
    for (int turns = 0; p->SelPage != target; ++turns) {
      if (turns >= 64) return Fail("the arrows did not reach page " + std::to_string(target));
      const int d = target - p->SelPage;
      const char* arrow = d >= 5    ? "PbRightFast"
                          : d <= -5 ? "PbLeftFast"
                          : d > 0   ? "PbRight"
                                    : "PbLeft";
      if (!TapButton({std::string("UiGroup/Canvas/") + arrow}, kGlance, kEffectTimeout))
        return false;
      p = AwaitLevelPage(hand_, Frames(kEffectTimeout));
      if (!p) return Fail(std::string("the page did not settle after the tap on ") + arrow);
    }
    return true;
  }

  bool Level() {
    LevelPageBotResult& r = out_.page;
    LevelPage* p = ShownLevelPage();
    if (!p || !TapPreview(hand_, *p, o_.level, r) || !ClearAndLeave(hand_, o_.level, o_.play, r))
      return Fail(r.error);
    // The game asks for an interstitial on leaving; it shows where ads may show.
    if (Await(kInterstitialWait, [] { return Shown(kInterstitial); })) {
      if (!TapButton({kInterstitialClose}, kGlance, kMenuTimeout)) return false;
      if (!Await(kEffectTimeout, [] { return !Shown(kInterstitial); }))
        return Fail("the interstitial stayed after the tap on " + kInterstitialClose);
      ++out_.interstitialsClosed;
    }
    if (!ReadReturnedPage(hand_, o_.level, r)) return Fail(r.error);
    if (r.page != o_.level.index / 4)
      return Fail("came back to page " + std::to_string(r.page) + ", not " +
                  std::to_string(o_.level.index / 4));
    return true;
  }

  const LaunchBotOptions& o_;
  LaunchBotResult& out_;
  BotHand hand_;
  int64_t lastTap_ = 0;
};

}  // namespace

std::optional<Vec2> ButtonTapPoint(const std::string& path) {
  GameObject* o = World::Get().Find(path).get();
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  const auto* button = o->GetComponent<Button>();
  const auto* rt = o->GetComponent<RectTransform>();
  if (!button || !rt || !button->interactable || !button->isActiveAndEnabled()) return std::nullopt;
  const Rect r = rt->ScreenRect();
  const Vec2 c{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
  if (c.x < 0.0f || c.y < 0.0f || c.x >= static_cast<float>(Screen::width) ||
      c.y >= static_cast<float>(Screen::height))
    return std::nullopt;
  for (GameObject* h = EventSystem::Raycast(c).get(); h; h = h->transform().parent().get())
    if (const auto* b = h->GetComponent<Button>()) {
      if (b == button) return c;
      break;
    }
  return std::nullopt;
}

float LaunchBotResult::LoadTime(const std::string& scene) const {
  for (const SceneLoad& l : loads)
    if (l.scene == scene) return static_cast<float>(l.frame) * frameTime;
  return -1.0f;
}

LaunchBotResult PlayFromLaunch(const LaunchBotOptions& options, uint64_t seed) {
  LaunchBotResult out;
  out.frameTime = options.play.frameTime;
  // Only to check that the level exists: the run starts from a fresh selection.
  if (!SelectPlayLevel(options.level, &out.error)) {
    out.refused = true;
    return out;
  }
  StartPlaySceneRun(options.level, seed, options.play, out.page.play);
  // The region is the player's, not the run's: it goes back as it was afterwards.
  const bool hadRegion = Settings::HasKey(kConsentRegionKey);
  const int region = Settings::GetInt(kConsentRegionKey);
  Settings::SetInt(kConsentRegionKey, options.consentRequired ? 1 : 0);
  const HouseConfigOverrides overridesBefore = HouseConfigOverridesInUse();
  HouseConfigOverrides overrides = overridesBefore;
  overrides.consentFail = options.consentFail;
  SetHouseConfigOverrides(overrides);
  out.loads.reserve(16);
  SceneManager::SetLoadObserver(NoteLoad, &out);
  HouseAds::SetTrace([&out](const char* ad, HouseAds::TraceEvent event) {
    out.ads.push_back({ad, event == HouseAds::TraceEvent::Shown ? "shown" : "request",
                       Time::frameCount, StartScript::AdsConsent});
  });
  // As the program opens it (app/main.cpp).
  SceneManager::LoadScene(kFirstScene);
  SceneManager::ApplyPendingLoad();
  Launch launch(options, out);
  if (out.loads.empty())
    out.error = std::string("the first scene \"") + kFirstScene + "\" did not load";
  else
    launch.Run();
  out.page.play.board.frames = launch.hand().frames;
  out.pointerPresses = launch.hand().pointerPresses;
  out.keyPresses = launch.hand().keyPresses;
  HouseAds::SetTrace(nullptr);
  SetHouseConfigOverrides(overridesBefore);
  Engine::Reset();  // also takes the observer away
  if (hadRegion)
    Settings::SetInt(kConsentRegionKey, region);
  else
    Settings::DeleteKey(kConsentRegionKey);
  return out;
}

std::string SceneLoadJson(const SceneLoad& load, float frameTime) {
  nlohmann::ordered_json j{{"scene", load.scene}, {"t", Rounded(load.frame, frameTime)}};
  return j.dump();
}

std::string AdEventJson(const AdEvent& e, float frameTime) {
  nlohmann::ordered_json j{{"ad", e.ad},
                           {"event", e.event},
                           {"t", Rounded(e.frame, frameTime)},
                           {"consent", AdConsentName(e.consent)}};
  return j.dump();
}

std::vector<std::string> LaunchTimelineJson(const LaunchBotResult& r) {
  std::vector<std::string> lines;
  size_t a = 0;
  for (const SceneLoad& l : r.loads) {
    // A scene load goes before the ad events of its own frame: the new scene asked for them.
    for (; a < r.ads.size() && r.ads[a].frame < l.frame; ++a)
      lines.push_back(AdEventJson(r.ads[a], r.frameTime));
    lines.push_back(SceneLoadJson(l, r.frameTime));
  }
  for (; a < r.ads.size(); ++a) lines.push_back(AdEventJson(r.ads[a], r.frameTime));
  return lines;
}

}  // namespace ct
