#include <cstdio>
#include <cstdlib>

#include "game/startup/AdsSdk.h"
#include "game/startup/ConsentSdk.h"

namespace ct {

namespace {

AdsSdk* installedAds = nullptr;
ConsentSdk* installedConsent = nullptr;

[[noreturn]] void NoProvider(const char* what) {
  std::fprintf(stderr, "no %s provider is installed\n", what);
  std::abort();
}

}  // namespace

const char* AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

AdsSdk& AdsSdk::Get() {
  if (!installedAds) NoProvider("ads");
  return *installedAds;
}

void AdsSdk::Install(AdsSdk* sdk) {
  installedAds = sdk;
}

ConsentSdk& ConsentSdk::Get() {
  if (!installedConsent) NoProvider("consent");
  return *installedConsent;
}

void ConsentSdk::Install(ConsentSdk* sdk) {
  installedConsent = sdk;
}

}  // namespace ct
