// MenuSubScript, the sub-menu: a screen of level-group buttons for one family (Classic or Modern,
// as the main menu last chose), its title in the player's language and a way back to "Menu". A
// group button stores the group in the selection state and opens that family's level page.
#pragma once

#include "engine/component.h"

namespace ct {

// The class-wide fields of MenuSubScript: its own progress and the family it shows, taken from the
// selection when it starts, and the page it clears.
struct MenuSubScriptClassWide {
  int RunStep = 0;
  int SelModernMode = 0;
  int SelPage = 0;
};

class MenuSubScript : public Component {
 public:
  static MenuSubScriptClassWide classWide;  // defined with its reset in MenuSubScript.cpp
  static void ResetClassFields() { classWide = MenuSubScriptClassWide{}; }
  static inline int& RunStep = classWide.RunStep;              // 0 at start, 1 from the first frame
  static inline int& SelModernMode = classWide.SelModernMode;  // MenuScript's, taken at start
  static inline int& SelPage = classWide.SelPage;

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
