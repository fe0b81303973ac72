/*
 * Runs the main menu as a small state machine: MainPage holds the open layer, button handlers
 * change it, and SubMenuProc or direct Show calls make the objects match. Handlers refuse input
 * while BusyTime is above zero and set it again when they act; Update runs it down. The rewarded
 * ad is reached through StartScript's static fields: Update polls them, CheckRewardLoaded and
 * CheckRewardShowed turn them into reward flags, and CheckRewardToChooseMenu shows or hides the
 * offer's button from those. Level choices are written to the Selection state before a scene is
 * loaded, so they are in place when it starts.
 */
#include "game/menu/MenuScript.h"

#include <optional>

#include "game/board/KeptGame.h"
#include "game/levels/Families.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/board/PlayRequests.h"
#include "game/menu/DailyReward.h"
#include "game/startup/StartScript.h"

namespace ct {

namespace {

// A handle that resolves to no object is passed over, so callers need not test whether a lookup
// succeeded.
void Show(const ObjectHandle& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

ObjectHandle Find(std::string_view path) {
  return World::Get().Find(path);
}

// Changes nothing when the object is not found or carries no Image.
void SetSprite(std::string_view path, const char* sprite) {
  if (GameObject* g = Find(path).get())
    if (auto* img = g->GetComponent<Image>()) img->sprite = Resources::Load<Sprite>(sprite);
}

}  // namespace

// ---- Start and the frame ----

void MenuScript::Start() {
  LangZhFlag = StartScript::LangZhFlag;
  StartScript::BannerViewReloadFlag = true;
  MainPage = kPageMain;

  // The order matters: the reward flags are reset before the ad's state is read into them, and
  // InitMenu must find the reward button and hide it before CheckRewardToChooseMenu decides
  // whether it shows.
  InitRewardProc();
  CheckRewardLoaded();
  CheckRewardShowed();
  InitMenu();
  CheckRewardToChooseMenu();

  // Every visit starts at page 0 of whichever group is chosen next.
  for (int g = 0; g < 3; ++g) SelLevel[g] = 0;
  SelPage = 0;
  SelThemes = 0;

  MainPage = kPageMain;
  ChangedSettingFlag = false;
  ReadSetting();
  // InitMenu has already marked a theme, but from the SelStyle held before ReadSetting; this
  // second call marks the stored one.
  SetStyleStatus();
  SetSolvableStatus();
  RunStep = 0;
}

void MenuScript::Update() {
  // The value may end slightly below zero and then stays there; handlers test for above zero, so
  // that counts as unlocked.
  if (BusyTime >= 0.0f) BusyTime -= Time::deltaTime;
  Show(PrivacyObj, StartScript::PrivacyButtonFlag);
  // The date is looked at before the ad's state, so a video found finished in this same frame is
  // stored under the new date. The button comes after both, since it depends on their flags.
  CheckDayChange();
  CheckRewardLoaded();
  CheckRewardShowed();
  CheckRewardToChooseMenu();
  Checkray();
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
}

void MenuScript::Checkray() {
  // Any press closes the help page; by keys, Enter or Space does.
  const bool key = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
  if ((!Input::GetMouseButtonDown(0) && !key) || MainPage != kPageHelp) return;
  MainPage = kPageMain;
  // The lock keeps the press that closed the help page from also working a main-layer button, as
  // MainPage already allows those again.
  BusyTime = 0.5f;
  Show(DialogObjectHelp, false);
  Show(MenuStyleDialog, true);
}

// ---- The layers ----

void MenuScript::InitMenu() {
  // The other language needs no call here: the pictures set in the scene are replaced only when
  // LangZhFlag is set.
  if (LangZhFlag) SetSprite("MenuGroup/Canvas/title", "Menu/title_zh");

  DialogObjectHelp = Find("MenuGroup/Canvas/HelpDialog");
  if (LangZhFlag) SetSprite("MenuGroup/Canvas/HelpDialog", "Menu/help_zh");
  Show(DialogObjectHelp, false);

  MenuMainObject = Find("MenuGroup/Canvas/MainMenu");
  PrivacyObj = Find("MenuGroup/Canvas/MainMenu/PbPrivacy");
  MenuObjectSolvable = Find("MenuGroup/Canvas/MainMenu/PbSolvable");
  Show(Find(LangZhFlag ? "MenuGroup/Canvas/RewardMenu/ImageEn"
                       : "MenuGroup/Canvas/RewardMenu/ImageZh"),
       false);

  MenuObjectReward = Find("MenuGroup/Canvas/MainMenu/PbReward");
  Show(MenuObjectReward, false);
  MenuRewardDialog = Find("MenuGroup/Canvas/RewardMenu");
  Show(MenuRewardDialog, false);
  MenuStdDialog = Find("MenuGroup/Canvas/StdMenu");
  MenuInnDialog = Find("MenuGroup/Canvas/InnMenu");
  MenuInnAdsDialog = Find("MenuGroup/Canvas/InnAdsMenu");
  MenuStyleDialog = Find("MenuGroup/Canvas/StyleMenu");
  Show(MenuInnAdsDialog, false);

  MenuObjectStyleM = Find("MenuGroup/Canvas/StyleMenu/pb_style_mahjong");
  MenuObjectStyleF = Find("MenuGroup/Canvas/StyleMenu/pb_style_fruit");
  MenuObjectStyleAq = Find("MenuGroup/Canvas/StyleMenu/pb_style_aquarium");
  MenuObjectStyleR = Find("MenuGroup/Canvas/StyleMenu/pb_style_flower");
  MenuObjectStyleSelM = Find("MenuGroup/Canvas/StyleMenu/pb_stylesel_mahjong");
  MenuObjectStyleSelF = Find("MenuGroup/Canvas/StyleMenu/pb_stylesel_fruit");
  MenuObjectStyleSelAq = Find("MenuGroup/Canvas/StyleMenu/pb_stylesel_aquarium");
  MenuObjectStyleSelR = Find("MenuGroup/Canvas/StyleMenu/pb_stylesel_flower");

  // FadeoutScript is not yet assigned at this point, which the main layer allows because
  // SubMenuProc reads it only for Innovate.
  SubMenuProc(kPageMain);
  SetStyleStatus();

  // The hint of the other language goes; this language's one fades when the layer opens.
  Show(Find(LangZhFlag ? "MenuGroup/Canvas/InnMenu/ClassicGroup/HintAdsEnDialog"
                       : "MenuGroup/Canvas/InnMenu/ClassicGroup/HintAdsZhDialog"),
       false);
  FadeoutScript = ComponentRef<ImageFadeoutScript>(
      Find(LangZhFlag ? "MenuGroup/Canvas/InnMenu/ClassicGroup/HintAdsZhDialog"
                      : "MenuGroup/Canvas/InnMenu/ClassicGroup/HintAdsEnDialog"));
}

// Shows the objects of one layer and hides those of the others. Help and the reward offer do not
// go through here: their handlers show a dialog while the main layer's object stays active.
// MainPage is left to the caller, which sets it alongside.
void MenuScript::SubMenuProc(int layer) {
  const bool innovate = layer == kPageInnovate;
  Show(MenuStdDialog, layer == kPageStandard);
  // Innovate has two versions and exactly one is shown: the plain one before today's reward is
  // obtained, the InnAds one after it.
  Show(MenuInnDialog, innovate && !RewardDayCheckedFlag);
  Show(MenuInnAdsDialog, innovate && RewardDayCheckedFlag);
  Show(MenuStyleDialog, layer == kPageMain);
  Show(MenuMainObject, layer == kPageMain);
  // Only the plain version has the hint, and each opening restarts it from full colour.
  if (innovate && !RewardDayCheckedFlag)
    if (ImageFadeoutScript* f = FadeoutScript.get())
      f->StartFlag = ImageFadeoutScript::kStartRequest;
}

// Each theme has a plain and a selected button in the same slot of the two arrays. All four are
// first put back to plain, then the current one is swapped.
void MenuScript::SetStyleStatus() {
  const ObjectHandle plain[] = {MenuObjectStyleM, MenuObjectStyleF, MenuObjectStyleAq,
                                MenuObjectStyleR};
  const ObjectHandle selected[] = {MenuObjectStyleSelM, MenuObjectStyleSelF, MenuObjectStyleSelAq,
                                   MenuObjectStyleSelR};
  for (int i = 0; i < 4; ++i) {
    Show(selected[i], false);
    Show(plain[i], true);
  }
  // Values outside 1 to 3 fall back to slot 0, mahjong, so the index stays within the arrays:
  // SelStyle 2 marks aquarium, while 7 marks mahjong.
  const int s = SelStyle >= 1 && SelStyle <= 3 ? SelStyle : 0;
  Show(selected[s], true);
  Show(plain[s], false);
}

void MenuScript::SetSolvableStatus() {
  // Indexed by language, then by state: LangZhFlag set with the switch on gives [1][1],
  // "Menu/pb_solvable_on_zh".
  static constexpr const char* kPictures[2][2] = {
      {"Menu/pb_solvable_off_en", "Menu/pb_solvable_on_en"},
      {"Menu/pb_solvable_off_zh", "Menu/pb_solvable_on_zh"}};
  if (GameObject* g = MenuObjectSolvable.get())
    if (auto* img = g->GetComponent<Image>())
      img->sprite =
          Resources::Load<Sprite>(kPictures[LangZhFlag ? 1 : 0][SolvableDealsFlag ? 1 : 0]);
}

// ---- Settings ----

void MenuScript::ReadSetting() {
  SelStyle = StyleFromStored(Settings::GetInt("SelStyle"));
  SolvableDealsFlag = Settings::GetInt(PlayRequests::kSolvableDealsKey) != 0;
}

// Writes only if a theme was picked during this visit. The flag is cleared in Start, not here, so
// a later call in the same visit stores the current SelStyle again.
void MenuScript::WriteSetting() {
  if (ChangedSettingFlag) Settings::SetInt("SelStyle", SelStyle);
}

// ---- Buttons ----

void MenuScript::OnButtonStandard() {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  BusyTime = 0.5f;
  MainPage = kPageStandard;
  SelInnoVate = 0;
  SubMenuProc(kPageStandard);
  WriteSetting();
}

void MenuScript::OnButtonInnovate() {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  if (RewardDayCheckedFlag) Show(MenuObjectReward, false);
  SelInnoVate = 1;
  BusyTime = 0.5f;
  MainPage = kPageInnovate;
  SubMenuProc(kPageInnovate);
  WriteSetting();
}

void MenuScript::OnButtonChallenge() {
  OpenFamilyPage(Info(Family::Challenge).pageScene);
}

void MenuScript::OnButtonContinue() {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  std::string problem;
  std::optional<KeptGame> kept = KeptGame::Load(&problem);
  // Nothing has been locked or selected yet, so the reload starts from an unchanged selection.
  if (!kept) {
    // Gone or damaged since the menu was built: the menu is built again without it.
    SceneManager::LoadScene(Scenes::Menu);
    return;
  }
  BusyTime = 0.5f;
  WriteSetting();
  // Select must come before the move, which hands the kept game's contents to the resume request;
  // the request must in turn stand before the play scene is loaded.
  kept->Select();
  KeptGame::RequestResume(std::move(*kept));
  SceneManager::LoadScene(Scenes::MainGame);
}

void MenuScript::OnButtonRandomTile() {
  OpenFamilyPage(Info(Family::RandomTile).pageScene);
}

// Shared by the challenge and random-tile buttons, which differ only in the scene name taken from
// their family's entry.
void MenuScript::OpenFamilyPage(const char* scene) {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  BusyTime = 0.5f;
  // The page deals its levels in the chosen theme, which is kept as Standard and Innovate keep it.
  WriteSetting();
  SceneManager::LoadScene(scene);
}

void MenuScript::OnButtonReturn() {
  if (BusyTime > 0.0f) return;
  BusyTime = 0.5f;
  MainPage = kPageMain;
  SubMenuProc(kPageMain);
}

// MainPage is not tested, because a group layer is open rather than the main one. Both mode fields
// are written each time, so a mode left from an earlier choice cannot carry over into the level
// page.
void MenuScript::OnButtonClassicSub(int group) {
  if (BusyTime > 0.0f) return;
  BusyTime = 0.5f;
  SelModernMode = 0;
  SelInnoVate = 0;
  SelThemes = group;
  SceneManager::LoadScene(Scenes::Level);
}

void MenuScript::OnButtonModernSub(int group) {
  if (BusyTime > 0.0f) return;
  BusyTime = 0.5f;
  SelModernMode = 1;
  SelThemes = group;
  SelInnoVate = 0;
  SceneManager::LoadScene(Scenes::LevelModern);
}

void MenuScript::OnButtonInnovateSub(int group) {
  if (BusyTime > 0.0f) return;
  BusyTime = 0.5f;
  SelModernMode = 0;
  SelThemes = group;
  SelInnoVate = 1;
  SceneManager::LoadScene(Scenes::Level);
}

void MenuScript::OnButtonHelp() {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  MainPage = kPageHelp;
  Show(DialogObjectHelp, true);
  Show(MenuStyleDialog, false);
  BusyTime = 0.5f;
}

// The theme shows at once but is stored only when WriteSetting runs as the player opens a level
// layer, a family page or the kept game.
void MenuScript::OnSelStyle(int theme) {
  if (BusyTime > 0.0f) return;
  BusyTime = 0.1f;
  SelStyle = theme;
  ChangedSettingFlag = true;
  SetStyleStatus();
}

void MenuScript::OnButtonSolvable() {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  BusyTime = 0.2f;
  SolvableDealsFlag = !SolvableDealsFlag;
  // Kept at once: the next level dealt, from whichever page, follows it.
  Settings::SetInt(PlayRequests::kSolvableDealsKey, SolvableDealsFlag ? 1 : 0);
  SetSolvableStatus();
}

void MenuScript::OnButtonPrivacy() {
  Log::Info("ShowPrivacyOptionsForm");
  // Only raises a request for StartScript; neither BusyTime nor MainPage is tested or changed.
  StartScript::CallShowPrivacyFlag = true;
}

// ---- The daily reward ----

void MenuScript::OnButtonReward() {
  if (BusyTime > 0.0f || MainPage != kPageMain) return;
  MainPage = kPageReward;
  Show(MenuRewardDialog, true);
  BusyTime = 0.5f;
}

void MenuScript::OnButtonRewardYes() {
  if (BusyTime > 0.0f) return;
  MainPage = kPageMain;
  Show(MenuRewardDialog, false);
  // This only asks for the video. The reward is given later by CheckRewardShowed, once the ad has
  // ended with an amount.
  StartScript::RewarShowFlag = true;
  BusyTime = 1.0f;
}

void MenuScript::OnButtonRewardNo() {
  if (BusyTime > 0.0f) return;
  MainPage = kPageMain;
  Show(MenuRewardDialog, false);
  BusyTime = 0.5f;
}

void MenuScript::InitRewardProc() {
  const Device::Date today = Device::Today();
  SystemNowMonth = today.month;
  SystemNowDay = today.day;
  RewardLoadedCheckedFlag = false;
  RewardShowedCheckedFlag = 0;
  RewardDayCheckedFlag = false;
  DayCheckTime = 1.0f;
  CheckRewardDay();
}

// Can only set the flag, never clear it; a caller that moves to another date must clear it first,
// as InitRewardProc and CheckDayChange do.
void MenuScript::CheckRewardDay() {
  if (RewardDayCheckedFlag) return;
  if (IsRewardDay(SystemNowMonth, SystemNowDay)) RewardDayCheckedFlag = true;
}

void MenuScript::CheckDayChange() {
  // Unscaled time keeps the check running even if the game's time scale is zero.
  DayCheckTime -= Time::unscaledDeltaTime;
  if (DayCheckTime > 0.0f) return;
  DayCheckTime = 1.0f;
  const Device::Date today = Device::Today();
  if (today.month == SystemNowMonth && today.day == SystemNowDay) return;
  const bool wasRewarded = RewardDayCheckedFlag;
  // True from the player's acceptance until the ad closes or fails: first the show request is
  // pending, then the status is ST_OPENED.
  const bool adOnScreen =
      RewardLoadedCheckedFlag && RewardShowedCheckedFlag == 0 &&
      (StartScript::RewarShowFlag || StartScript::RewardStatus == StartScript::ST_OPENED);
  // InitRewardProc would clear RewardLoadedCheckedFlag here. With the ad already past ST_LOADED it
  // would not be set again, and CheckRewardShowed would then ignore the video's end.
  if (adOnScreen) {
    // The video being watched still ends as the offer said: it rewards the day it ends on.
    SystemNowMonth = today.month;
    SystemNowDay = today.day;
    RewardDayCheckedFlag = false;
    CheckRewardDay();
  } else {
    InitRewardProc();
  }
  // The open layer follows the new day: the rewarded Innovate layer gives way to the plain one.
  if (wasRewarded != RewardDayCheckedFlag && MainPage == kPageInnovate) SubMenuProc(MainPage);
}

void MenuScript::CheckRewardLoaded() {
  // The flag is held after the status moves on to opened or closed, because CheckRewardShowed
  // accepts an ending only for an ad that was seen loaded.
  if (!RewardLoadedCheckedFlag && StartScript::RewardStatus == StartScript::ST_LOADED)
    RewardLoadedCheckedFlag = true;
  // The ad was taken away before it was watched (consent withdrawn): nothing is there to offer.
  if (RewardLoadedCheckedFlag && RewardShowedCheckedFlag == 0 &&
      StartScript::RewardStatus == StartScript::ST_NONE)
    RewardLoadedCheckedFlag = false;
}

void MenuScript::CheckRewardShowed() {
  // Each ad is settled once: after the result becomes 1 or 2, a status that stays at closed or
  // failed in later frames is not handled again.
  if (!RewardLoadedCheckedFlag || RewardShowedCheckedFlag != 0) return;
  if (StartScript::RewardStatus != StartScript::ST_CLOSED &&
      StartScript::RewardStatus != StartScript::ST_FAIL)
    return;
  // An amount below 0.01 counts as no reward, so 0 gives result 2 and 1 gives the reward.
  if (StartScript::RewardAmount < 0.01) {
    RewardShowedCheckedFlag = 2;
    StartScript::RewarReloadFlag = true;  // a fresh ad for a later visit
    return;
  }
  // The date comes from the menu's own fields, which CheckDayChange moves forward if midnight
  // passes during the video.
  Settings::SetInt("GetRewardMonth", SystemNowMonth);
  Settings::SetInt("GetRewardDay", SystemNowDay);
  RewardDayCheckedFlag = true;
  RewardShowedCheckedFlag = 1;
  // The next ad is asked for now, as after one without reward, so that tomorrow's menu (in this
  // same run) has one to offer.
  StartScript::RewarReloadFlag = true;
}

// A reward already obtained outranks a waiting ad, so the button appears only while an ad is
// ready, unsettled and still of use today.
void MenuScript::CheckRewardToChooseMenu() {
  if (RewardDayCheckedFlag) {
    Show(MenuObjectReward, false);
  } else if (RewardLoadedCheckedFlag && RewardShowedCheckedFlag == 0) {
    Show(MenuObjectReward, true);
  } else if (RewardLoadedCheckedFlag && RewardShowedCheckedFlag == 1) {
    // unchanged
  } else {
    Show(MenuObjectReward, false);
  }
}

}  // namespace ct
