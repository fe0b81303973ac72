// Every level through the board's own parser: nothing refused, every counted tile inside the
// live box (a tile outside it would be counted but never built, and the level never cleared).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/bots/LevelProbe.h"
#include "game/levels/LevelStats.h"
#include "tests/levels/level_test_util.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

class LevelInspectAll : public test::EngineTest {};

TEST_F(LevelInspectAll, BoardBuildsEveryCountedTile) {
  int levels = 0;
  test::ForEachLevel([&](const LevelTableEntry& t, int slot, std::string_view s) {
    SCOPED_TRACE(std::string(t.name) + " slot " + std::to_string(slot));
    LevelInspection in = InspectLevel(s, t.modern);
    ASSERT_EQ(in.error, "");
    LevelShape shape = AnalyzeLevel(s, t.modern);
    EXPECT_EQ(in.cardDefAmount, shape.tiles);
    EXPECT_EQ(static_cast<int>(in.tiles.size()), in.cardDefAmount);
    // The menu families stay within 11 rows; the paged ones reach 14.
    const int deepest = test::IsPaged(t.name) ? 14 : 11;
    for (const InspectedTile& tile : in.tiles) {
      EXPECT_LE(tile.x, 10);
      EXPECT_LE(tile.z, deepest);
      EXPECT_LE(tile.y, 13);
    }
    if (t.modern) {
      std::set<int> headed;
      for (std::string_view h : shape.headers) headed.insert(h[0] - '@');
      std::set<int> set;
      for (const InspectedSection& sec : in.sections) set.insert(sec.section);
      EXPECT_EQ(set, headed);
    }
    ++levels;
  });
  EXPECT_EQ(levels, 1588 + 150);  // the menu families and the paged ones
}

TEST_F(LevelInspectAll, PlaceholdersHoldNoTiles) {
  for (const LevelTableEntry& t : kLevelTables) {
    std::string_view last = t.slots.back();
    ASSERT_EQ(last, "z") << t.name;
    LevelInspection in = InspectLevel(last, t.modern);
    EXPECT_EQ(in.error, "") << t.name;
    EXPECT_EQ(in.cardDefAmount, 0) << t.name;
    EXPECT_TRUE(in.tiles.empty()) << t.name;
  }
}

// The offset headers move their sections as the catalogue says.
TEST_F(LevelInspectAll, OffsetSectionsOfTheFirstModernLevels) {
  struct Want {
    int slot, section;
    float rot[3], pos[3];
  };
  const Want wants[] = {
      {0, 2, {0, 320, 0}, {0, 0, -0.8f}},
      {0, 3, {0, 40, 0}, {0, 0, -0.8f}},
      {43, 1, {40, 0, 0}, {0, 0.4f, -0.4f}},
      {43, 2, {320, 0, 0}, {0, 0.4f, 0.4f}},
  };
  for (const Want& w : wants) {
    LevelInspection in = InspectLevel(test::Table("LevelTableM0").slots[size_t(w.slot)], true);
    auto it = std::find_if(in.sections.begin(), in.sections.end(),
                           [&](const InspectedSection& s) { return s.section == w.section; });
    ASSERT_NE(it, in.sections.end()) << w.slot << "/" << w.section;
    for (int a = 0; a < 3; ++a) {
      EXPECT_FLOAT_EQ(it->rot[a], w.rot[a]) << w.slot << "/" << w.section;
      EXPECT_NEAR(it->pos[a], w.pos[a], 1e-5) << w.slot << "/" << w.section;
    }
  }
}

}  // namespace
}  // namespace ct
