// The selection state: the class-wide fields that carry the player's choices (family, level
// group, level, page, tile theme, sound) from one scene to the next. Every scene reads and writes
// them; only the tile theme and the sound switch are mirrored in the settings store. A leaf of its
// own, so that the board, the pages and the play scene read it without the menu above them;
// MenuScript inherits it, so the menu and the scenes spell the fields MenuScript::SelThemes.
#pragma once

namespace ct {

// The class-wide fields with their start values; Selection::ResetClassFields puts them back.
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

class Selection {
 public:
  static MenuScriptClassWide classWide;  // defined with its reset in Selection.cpp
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
};

}  // namespace ct
