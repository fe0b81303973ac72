/*
 * Turns command-line words into overrides of the ad and consent configuration, and can put one ad
 * or the consent form on screen on request. Each word is parsed twice: once as a check that
 * rejects bad input with the parser's own message, then again in the handler that stores the
 * value. The handlers share one override struct owned by the caller and publish all of it after
 * each change, so options given together add up. Showing an ad is a separate step that starts from
 * the overrides in use at that time.
 */
#include "app/house_options.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/startup/AdsSdk.h"
#include "game/startup/ConsentSdk.h"
#include "game/startup/StartScript.h"

namespace ct::app {

namespace {

// A CLI11 check that runs one of the word parsers.
template <class Parse>
CLI::Validator Words(Parse parse, const char* words) {
  // CLI11 takes an empty string as success and anything else as the error message. The second
  // argument is the list of words shown in the help.
  return CLI::Validator(
      [parse](std::string& text) -> std::string {
        std::string error;
        return parse(text, &error) ? std::string() : error;
      },
      words);
}

}  // namespace

// The handlers keep the raw pointer `o`, so the struct must outlive the parsing of `app`.
void AddHouseOptions(CLI::App& app, HouseConfigOverrides* o) {
  app.add_option_function<std::string>(
         "--consent",
         [o](const std::string& w) {
           bool required = false;
           // The check has already accepted the word by the time CLI11 calls this handler, so the
           // result and the error text are not needed.
           ParseConsentRegion(w, &required, nullptr);
           o->consentRequired = required;
           SetHouseConfigOverrides(*o);
         },
         "consent region for this run: required or not-required (setting ConsentRegion)")
      ->check(Words(
          [](const std::string& w, std::string* e) {
            // The parsed value is thrown away; the check needs just the verdict and the message.
            bool r;
            return ParseConsentRegion(w, &r, e);
          },
          "required|not-required"));
  app.add_flag_callback(
      "--ads-no-fill",
      [o] {
        // A flag has no word to check, so its presence alone sets the override.
        o->adsNoFill = true;
        SetHouseConfigOverrides(*o);
      },
      "every ad load fails with no fill: no ads at all (setting AdsNoFill)");
  app.add_option_function<std::string>(
         "--ads-fail",
         [o](const std::string& w) {
           AdsFail f{};
           ParseAdsFail(w, &f, nullptr);
           o->adsFail = f;
           SetHouseConfigOverrides(*o);
         },
         "every ad load or show fails: load or show (setting AdsFail)")
      ->check(Words(
          [](const std::string& w, std::string* e) {
            AdsFail f;
            return ParseAdsFail(w, &f, e);
          },
          "load|show"));
  app.add_option_function<std::string>(
         "--consent-fail",
         [o](const std::string& w) {
           ConsentFail f{};
           ParseConsentFail(w, &f, nullptr);
           o->consentFail = f;
           SetHouseConfigOverrides(*o);
         },
         "the consent update or form reports an error: update or form (setting ConsentFail)")
      ->check(Words(
          [](const std::string& w, std::string* e) {
            ConsentFail f;
            return ParseConsentFail(w, &f, e);
          },
          "update|form"));
}

// Only stores the word; nothing is shown until it is passed to ShowAdForALook. Without the option
// the string stays as the caller set it.
void AddShowAdOption(CLI::App& app, std::string* kind) {
  app.add_option("--show-ad", *kind,
                 "show a house ad over the first scene: interstitial, rewarded, app-open, banner "
                 "or consent (the form, in the required region)")
      ->check(CLI::IsMember({"interstitial", "rewarded", "app-open", "banner", "consent"}));
}

void ShowAdForALook(const std::string& kind) {
  if (kind.empty()) return;
  // A flag that is already set is kept. Otherwise any device language beginning with "Chinese"
  // sets it, so "ChineseSimplified" does and "English" does not.
  if (!StartScript::LangZhFlag)
    StartScript::LangZhFlag = std::string(Device::language).rfind("Chinese", 0) == 0;
  if (kind == "consent") {
    // Starts from a copy of the overrides in use, so forcing the required region leaves the
    // others, such as a chosen failure, in force.
    HouseConfigOverrides o = HouseConfigOverridesInUse();
    o.consentRequired = true;
    SetHouseConfigOverrides(o);
    // The form is asked for inside the update's callback, because it depends on the update having
    // succeeded; an error is logged and ends the attempt.
    ConsentSdk::Get().Update({}, [](const std::optional<std::string>& error) {
      if (error) return Log::Error("consent update failed: " + *error);
      ConsentSdk::Get().LoadAndShowConsentFormIfRequired({});
    });
    return;
  }
  AdsSdk& ads = AdsSdk::Get();
  ads.Initialize();
  // Shared by the ad kinds below; a failure that brings no error text is logged as "no ad".
  auto failed = [](const std::optional<std::string>& error) {
    Log::Error("the house ad did not load: " + error.value_or("no ad"));
  };
  if (kind == "banner") {
    // Static, so the banner outlives this function and stays on screen.
    static std::shared_ptr<BannerView> banner;
    banner = ads.CreateBannerView("house-banner",
                                  ads.CurrentOrientationAnchoredAdaptiveBannerAdSize(Screen::width),
                                  AdPosition::Bottom);
    // Set before LoadAd, so a failure reported during the call is caught too.
    banner->events.OnBannerAdLoadFailed = [failed](const std::string& e) { failed(e); };
    banner->LoadAd({});
  } else if (kind == "interstitial") {
    ads.LoadInterstitial("house-interstitial", {}, [failed](auto ad, const auto& error) {
      if (!ad) return failed(error);
      // The callback's own reference ends when it returns; the static one keeps the ad alive while
      // it is showing.
      static std::shared_ptr<InterstitialAd> kept = ad;
      ad->Show();
    });
  } else if (kind == "rewarded") {
    ads.LoadRewarded("house-rewarded", {}, [failed](auto ad, const auto& error) {
      if (!ad) return failed(error);
      static std::shared_ptr<RewardedAd> kept = ad;
      // A rewarded ad's Show takes a callback for the reward, which is logged here and not granted
      // to the player.
      ad->Show([](const AdReward& r) { Log::Info("reward " + r.Type); });
    });
  } else if (kind == "app-open") {
    ads.LoadAppOpen("house-app-open", {}, [failed](auto ad, const auto& error) {
      if (!ad) return failed(error);
      static std::shared_ptr<AppOpenAd> kept = ad;
      ad->Show();
    });
  }
}

}  // namespace ct::app
