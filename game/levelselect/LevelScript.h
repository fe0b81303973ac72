// LevelScript, the controller of the "Level" scene: the Classic and Innovate level-select page.
// It shows the levels of one group four at a time in the previews of its slot cameras, pages
// through the group, and starts "MainGame" on the level whose preview is tapped (or on a random
// one). Its class-wide level counts, records and state machine are in game/levels (PageRecords.h,
// LevelCounts.h), where the previews read them.
#pragma once

#include "game/levelselect/LevelPage.h"
#include "game/previews/PageRecords.h"

namespace ct {

class LevelScript : public LevelPage, public LevelScriptShared {
 public:
  LevelScript();

  int SelInnoVate = 0;  // 1: the Innovate records

  void Awake() override;
  void Start() override;
  void ReadRecord(int g) override;
  // The settings keys of level i of group g for the family shown: {time key, count key}.
  std::pair<std::string, std::string> RecordKeys(int g, int i) const;
};

}  // namespace ct
