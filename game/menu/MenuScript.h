// The main menu's component and, above all, the selection state: the class-wide fields that carry
// the player's choices (family, level group, level, page, tile theme, sound) from one scene to the
// next. Every scene reads and writes them directly; only the tile theme and the sound switch are
// mirrored in the settings store.
#pragma once

#include "engine/component.h"

namespace ct {

class MenuScript : public Component {
 public:
  static inline int RunStep = 0;
  static inline bool InternetExistFlag = false;
  static inline int SelModernMode = 0;  // 0 Classic or Innovate, 1 Modern
  static inline int SelLevel[5] = {0, 0, 0, 0, 0};  // level index chosen in each level group
  static inline int SelPage = 0;     // page a level-select page reopens at
  static inline int SelThemes = 0;   // level group: 0..4 (Classic, Innovate), 0..2 (Modern)
  static inline int SelStyle = 0;    // tile theme: 0 mahjong, 1 fruit, 2 aquarium, 3 plant
  static inline int SelInnoVate = 0;  // 1: Innovate
  static inline bool SelSoundFlag = false;
  static inline int SelPageMax = 0;
  static inline int DefMaxLevelB = 100;
  static inline int SelPageB = 0;
  static inline int SelLevelB = 0;
  static inline int RunMaxSubLevelB = 0;
  static inline int SelPageMaxC = 0;
  static inline int DefMaxLevelC = 50;
  static inline int SelPageC = 0;
  static inline int SelLevelC = 0;
  static inline int RunMaxSubLevelC = 0;

  // Back to the values the program starts with (a new run, tests).
  static void ResetSelection();
  // A stored tile theme as the menu reads it: values above 3 mean mahjong.
  static int StyleFromStored(int stored) { return stored > 3 ? 0 : stored; }
};

}  // namespace ct
