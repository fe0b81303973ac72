/*
 * Chooses which ads and consent providers the game talks to: the installed one if there is one,
 * otherwise the house provider, built when first needed.
 */
#include "game/startup/AdsSdk.h"
#include "game/startup/ConsentSdk.h"
#include "game/startup/HouseAds.h"
#include "game/startup/HouseConsent.h"

namespace ct {

namespace {

AdsSdk* installedAds = nullptr;
ConsentSdk* installedConsent = nullptr;

// The game's own providers, made on first use.
AdsSdk& HouseAdsProvider() {
  static HouseAds ads;
  return ads;
}

ConsentSdk& HouseConsentProvider() {
  static HouseConsent consent;
  return consent;
}

}  // namespace

const char* AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

AdsSdk& AdsSdk::Get() {
  return installedAds ? *installedAds : HouseAdsProvider();
}

// Keeps only the pointer, so the caller must keep the provider alive while it is installed;
// nullptr brings the house ads back.
void AdsSdk::Install(AdsSdk* sdk) {
  installedAds = sdk;
}

ConsentSdk& ConsentSdk::Get() {
  return installedConsent ? *installedConsent : HouseConsentProvider();
}

void ConsentSdk::Install(ConsentSdk* sdk) {
  installedConsent = sdk;
}

}  // namespace ct
