/*
 * Maps a level selection to a table name, a slot and a view of that slot's string. LookupLevel
 * picks the group's tables, Walk turns the group-wide index into a table and a local slot, and
 * Slot makes the final range check. A selection that matches nothing gives a default LevelRef,
 * with a null table, rather than an error. The level counts come from separate arrays, and
 * LookupLevel does not test its index against them.
 */
#include "game/levels/LevelLookup.h"

#include <initializer_list>
#include <span>

#include "game/levels/LevelCounts.h"
#include "game/levels/LevelTables.h"

namespace ct {

namespace {

struct TableRef {
  const char* name;
  std::span<const std::string_view> slots;
};

LevelRef Slot(const TableRef& t, int slot) {
  // Also catches negative indexes, which Walk passes on unchanged because they are below the first
  // split point.
  if (slot < 0 || slot >= static_cast<int>(t.slots.size())) return {};
  return {t.name, slot, t.slots[static_cast<size_t>(slot)]};
}

// Walks the split points of a group's count array; the last table has no upper test.
LevelRef Walk(std::span<const int> counts, std::initializer_list<TableRef> tables, int index) {
  const TableRef* t = tables.begin();
  // Stops one short of the table count, so the counts may have more entries than there are tables.
  // In classic group 0, index 45 loses 10, then 30, and becomes slot 5 of LevelTable2.
  for (size_t k = 0; k + 1 < tables.size(); ++k, ++t) {
    if (index < counts[k]) return Slot(*t, index);
    index -= counts[k];
  }
  return Slot(*t, index);
}

// Takes the name and the slots from one token, so the reported table name cannot drift from the
// table read.
#define CT_TABLE(T) \
  TableRef {        \
#T, T::TabDef0  \
  }

}  // namespace

LevelRef LookupLevel(int modern, int group, int innovate, int index) {
  if (modern == 0) {
    switch (group) {
      case 0:
        return Walk(LevelScriptCounts::MaxEveryLevel,
                    {CT_TABLE(LevelTable0), CT_TABLE(LevelTable1), CT_TABLE(LevelTable2),
                     CT_TABLE(LevelTable3), CT_TABLE(LevelTable4)},
                    index);
      case 1:
        return Walk(LevelScriptCounts::MaxEveryLevel1,
                    {CT_TABLE(LevelTable10), CT_TABLE(LevelTable11), CT_TABLE(LevelTable12),
                     CT_TABLE(LevelTable13)},
                    index);
      case 2:
        return Walk(LevelScriptCounts::MaxEveryLevel2,
                    {CT_TABLE(LevelTable20), CT_TABLE(LevelTable21), CT_TABLE(LevelTable22)},
                    index);
      case 3:
        return Walk(LevelScriptCounts::MaxEveryLevel3,
                    {CT_TABLE(LevelTable30), CT_TABLE(LevelTable31)}, index);
      case 4:
        // The only group where innovate matters: each variant has a single table, so the index is
        // already the slot.
        return innovate != 0 ? Slot(CT_TABLE(LevelTableI50), index)
                             : Slot(CT_TABLE(LevelTableS50), index);
      default:
        return {};
    }
  }
  switch (group) {
    case 0:
      return Walk(LevelModernScriptCounts::MaxEveryLevelM0,
                  {CT_TABLE(LevelTableM0), CT_TABLE(LevelTableM1), CT_TABLE(LevelTableM2),
                   CT_TABLE(LevelTableM3)},
                  index);
    case 1:
      return Walk(LevelModernScriptCounts::MaxEveryLevelM1,
                  {CT_TABLE(LevelTableM10), CT_TABLE(LevelTableM11)}, index);
    case 2:
      return Slot(CT_TABLE(LevelTableM50), index);
    default:
      return {};
  }
}

LevelRef LookupChallengeLevel(int index) {
  // Slot knows only the table's size; this keeps the family's own limit even if a table holds more
  // slots.
  if (index < 0 || index >= kChallengeLevelCount) return {};
  constexpr int kFirstTable = kChallengeLevelCount / 2;
  return index < kFirstTable ? Slot(CT_TABLE(LevelCTable0), index)
                             : Slot(CT_TABLE(LevelCTable1), index - kFirstTable);
}

LevelRef LookupRandomTileLevel(int index) {
  if (index < 0 || index >= kRandomTileLevelCount) return {};
  return Slot(CT_TABLE(LevelRandTable), index);
}

int LevelGroupCount(int modern) {
  return static_cast<int>(modern ? LevelModernScriptCounts::MaxLevel.size()
                                 : LevelScriptCounts::MaxLevel.size());
}

int LevelCount(int modern, int group) {
  // Guards the array access below; an unknown group simply has no levels.
  if (group < 0 || group >= LevelGroupCount(modern)) return 0;
  auto g = static_cast<size_t>(group);
  return modern ? LevelModernScriptCounts::MaxLevel[g] : LevelScriptCounts::MaxLevel[g];
}

}  // namespace ct
