#include "game/menu/MenuScript.h"

namespace ct {

void MenuScript::ResetSelection() {
  RunStep = 0;
  InternetExistFlag = false;
  SelModernMode = 0;
  for (int& l : SelLevel) l = 0;
  SelPage = SelThemes = SelStyle = SelInnoVate = 0;
  SelSoundFlag = false;
  SelPageMax = 0;
  DefMaxLevelB = 100;
  SelPageB = SelLevelB = RunMaxSubLevelB = 0;
  SelPageMaxC = 0;
  DefMaxLevelC = 50;
  SelPageC = SelLevelC = RunMaxSubLevelC = 0;
}

}  // namespace ct
