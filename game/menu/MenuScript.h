// The main menu's component and, above all, the selection state: the class-wide fields that carry
// the player's choices (family, level group, level, page, tile theme, sound) from one scene to the
// next. Every scene reads and writes them directly; only the tile theme and the sound switch are
// mirrored in the settings store.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "game/menu/ImageFadeoutScript.h"

namespace ct {

// The class-wide fields of MenuScript with their start values; MenuScript::ResetClassFields puts
// them back.
struct MenuScriptClassWide {
  int RunStep = 0;
  bool InternetExistFlag = false;
  int SelModernMode = 0;
  int SelLevel[5] = {0, 0, 0, 0, 0};
  int SelPage = 0;
  int SelThemes = 0;
  int SelStyle = 0;
  int SelInnoVate = 0;
  bool SelSoundFlag = false;
  int SelPageMax = 0;
  int DefMaxLevelB = 100;
  int SelPageB = 0;
  int SelLevelB = 0;
  int RunMaxSubLevelB = 0;
  int SelPageMaxC = 0;
  int DefMaxLevelC = 50;
  int SelPageC = 0;
  int SelLevelC = 0;
  int RunMaxSubLevelC = 0;
  int SelFamily = 0;
};

class MenuScript : public Component {
 public:
  static MenuScriptClassWide classWide;  // defined with its reset in MenuScript.cpp
  static void ResetClassFields() { classWide = MenuScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;
  static inline bool& InternetExistFlag = classWide.InternetExistFlag;
  static inline int& SelModernMode = classWide.SelModernMode;  // 0 Classic or Innovate, 1 Modern
  static inline int (&SelLevel)[5] = classWide.SelLevel;  // level index chosen in each level group
  static inline int& SelPage = classWide.SelPage;         // page a level-select page reopens at
  static inline int& SelThemes =
      classWide.SelThemes;  // level group: 0..4 (Classic, Innovate), 0..2 (Modern)
  static inline int& SelStyle =
      classWide.SelStyle;  // tile theme: 0 mahjong, 1 fruit, 2 aquarium, 3 plant
  static inline int& SelInnoVate = classWide.SelInnoVate;  // 1: Innovate
  static inline bool& SelSoundFlag = classWide.SelSoundFlag;
  static inline int& SelPageMax = classWide.SelPageMax;
  static inline int& DefMaxLevelB = classWide.DefMaxLevelB;
  static inline int& SelPageB = classWide.SelPageB;
  static inline int& SelLevelB = classWide.SelLevelB;
  static inline int& RunMaxSubLevelB = classWide.RunMaxSubLevelB;
  static inline int& SelPageMaxC = classWide.SelPageMaxC;
  static inline int& DefMaxLevelC = classWide.DefMaxLevelC;
  static inline int& SelPageC = classWide.SelPageC;
  static inline int& SelLevelC = classWide.SelLevelC;
  static inline int& RunMaxSubLevelC = classWide.RunMaxSubLevelC;
  // Which page the level to play was chosen on, so the play scene knows what to deal, where to
  // store the record and where to return: the menu's families (SelModernMode and SelInnoVate
  // say which, the level is SelLevel[SelThemes]), the challenge map (SelLevelB) or the
  // random-tile page (SelLevelC).
  static inline int& SelFamily = classWide.SelFamily;
  static constexpr int kFamilyMenu = 0;
  static constexpr int kFamilyChallenge = 1;
  static constexpr int kFamilyRandomTile = 2;

  // Back to the values the program starts with (a new run, tests).
  static void ResetSelection();
  // A stored tile theme as the menu reads it: values above 3 mean mahjong.
  static int StyleFromStored(int stored) { return stored > 3 ? 0 : stored; }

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
  void OnButtonChallenge();
  void OnButtonRandomTile();
  void OnButtonReturn();
  void OnButtonClassicSub(int group);
  void OnButtonModernSub(int group);
  void OnButtonInnovateSub(int group);
  void OnButtonHelp();
  void OnSelStyle(int theme);
  void OnButtonPrivacy();
  // The daily reward: the button on the main layer and the offer's two answers.
  void OnButtonReward();
  void OnButtonRewardYes();
  void OnButtonRewardNo();

  bool LangZhFlag = false;
  int MainPage = kPageMain;
  bool ChangedSettingFlag = false;
  float BusyTime = 0.0f;  // input lock, seconds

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
