// MenuSubScript, the sub-menu: a screen of level-group buttons for one family (Classic or Modern,
// as the main menu last chose), its title in the player's language and a way back to "Menu". A
// group button stores the group in the selection state and opens that family's level page.
#pragma once

#include "engine/component.h"

namespace ct {

// The class-wide fields of MenuSubScript: a set of their own with the selection state's names,
// not the same storage. The sub-menu uses RunStep and SelModernMode and clears SelPage.
struct MenuSubScriptClassWide {
  int RunStep = 0;
  bool InternetExistFlag = false;
  int SelModernMode = 0;
  int SelLevel[3] = {0, 0, 0};
  int SelPage = 0;
  int SelThemes = 0;
  int SelStyle = 0;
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
};

class MenuSubScript : public Component {
 public:
  static MenuSubScriptClassWide classWide;  // defined with its reset in MenuSubScript.cpp
  static void ResetClassFields() { classWide = MenuSubScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;  // 0 at start, 1 from the first frame
  static inline bool& InternetExistFlag = classWide.InternetExistFlag;
  static inline int& SelModernMode = classWide.SelModernMode;  // MenuScript's, taken at start
  static inline int (&SelLevel)[3] = classWide.SelLevel;
  static inline int& SelPage = classWide.SelPage;
  static inline int& SelThemes = classWide.SelThemes;
  static inline int& SelStyle = classWide.SelStyle;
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

  // Input lock after the start and after a press.
  static constexpr float kStartLock = 0.3f;
  static constexpr float kPressLock = 2.0f;
  static constexpr float kBackKeyLock = 3.0f;

  bool LangZhFlag = false;    // Chinese title
  float CheckRayTime = 0.3f;  // while above 0 the buttons and the back key do nothing
  ObjectHandle DialogMenuSubObjecttitleZh, DialogMenuSubObjecttitleEn;
  ObjectHandle GroupClassic, GroupModern;  // "Canvas/MenuSubGroupC", "Canvas/MenuSubGroupM"

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // ---- Buttons ----
  void OnGotoLevel(int group);
  void OnGotoExit();
};

}  // namespace ct
