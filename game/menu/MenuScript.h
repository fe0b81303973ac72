// The main menu's component: its layers (Standard, Innovate, help, the daily reward's offer), the
// tile theme and the privacy button. The selection state it writes lives in Selection.h.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "game/menu/ImageFadeoutScript.h"
#include "game/menu/Selection.h"

namespace ct {

class MenuScript : public Component, public Selection {
 public:
  // The open layer (MainPage).
  static constexpr int kPageMain = 0;
  static constexpr int kPageStandard = 1;
  static constexpr int kPageInnovate = 2;
  static constexpr int kPageHelp = 40;
  static constexpr int kPageReward = 80;

  void Start() override;
  void Update() override;

  // The main layer's buttons and the layers' group buttons.
  void OnButtonStandard();
  void OnButtonInnovate();
  // The two families with pages of their own: the challenge map and the random-tile page.
  // Continues the kept level: its exact board, time and aids.
  void OnButtonContinue();
  void OnButtonChallenge();
  void OnButtonRandomTile();
  void OnButtonReturn();
  void OnButtonClassicSub(int group);
  void OnButtonModernSub(int group);
  void OnButtonInnovateSub(int group);
  void OnButtonHelp();
  void OnSelStyle(int theme);
  void OnButtonPrivacy();
  // The solvable-deals switch on the main layer: turns PlayRequests::SolvableDeals' setting on or
  // off and stores it at once (PlayRequests::kSolvableDealsKey, 0 or 1).
  void OnButtonSolvable();
  // The daily reward: the button on the main layer and the offer's two answers.
  void OnButtonReward();
  void OnButtonRewardYes();
  void OnButtonRewardNo();

  bool LangZhFlag = false;
  int MainPage = kPageMain;
  bool ChangedSettingFlag = false;
  bool SolvableDealsFlag = false;  // the solvable-deals setting as the switch shows it
  float BusyTime = 0.0f;           // input lock, seconds

  ObjectHandle MenuMainObject;
  ObjectHandle MenuStdDialog;
  ObjectHandle MenuInnDialog;
  ObjectHandle MenuInnAdsDialog;
  ObjectHandle MenuStyleDialog;
  ObjectHandle MenuRewardDialog;
  ObjectHandle DialogObjectHelp;
  ObjectHandle MenuObjectStyleM, MenuObjectStyleF, MenuObjectStyleAq, MenuObjectStyleR;
  ObjectHandle MenuObjectStyleSelM, MenuObjectStyleSelF, MenuObjectStyleSelAq, MenuObjectStyleSelR;
  ObjectHandle MenuObjectReward;
  ObjectHandle PrivacyObj;
  ObjectHandle MenuObjectSolvable;
  ComponentRef<ImageFadeoutScript> FadeoutScript;

  // The daily reward, per visit of the menu.
  int SystemNowMonth = 0, SystemNowDay = 0;  // the local date when the menu started
  bool RewardLoadedCheckedFlag = false;      // a rewarded ad was seen ready
  int RewardShowedCheckedFlag = 0;           // 0 not yet, 1 rewarded, 2 ended without reward
  bool RewardDayCheckedFlag = false;         // today's reward was obtained
  float DayCheckTime = 0.0f;                 // seconds until the date is looked at again

  void InitMenu();
  void SubMenuProc(int layer);
  void SetStyleStatus();
  void SetSolvableStatus();
  void ReadSetting();
  void WriteSetting();
  void Checkray();
  void InitRewardProc();
  void CheckRewardDay();
  // A menu left open over midnight: about once a second the date is read, and on a new day the
  // reward state is redone for it (the plain Innovate layer again, the offer once an ad is ready).
  void CheckDayChange();
  void CheckRewardLoaded();
  void CheckRewardShowed();
  void CheckRewardToChooseMenu();

 private:
  void OpenFamilyPage(const char* scene);
};

}  // namespace ct
