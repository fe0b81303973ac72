// LevelModernScript, the controller of the "LevelModern" scene: the Modern level-select page,
// the Classic page's twin with the Modern previews, records and lock-out times. Its class-wide
// level counts, records and state machine are in game/levels (PageRecords.h, LevelCounts.h).
#pragma once

#include "game/levelselect/LevelPage.h"
#include "game/previews/PageRecords.h"

namespace ct {

class LevelModernScript : public LevelPage, public LevelModernScriptShared {
 public:
  LevelModernScript();

  void Awake() override;
  void Start() override;
  void ReadRecord(int g) override;
  std::pair<std::string, std::string> RecordKeys(int g, int i) const;
};

}  // namespace ct
