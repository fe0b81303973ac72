// The level lookup: which table and slot a selection reads, at the split points and past them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/levels/LevelLookup.h"
#include "game/levels/LevelTables.h"
#include "game/levelselect/LevelModernScript.h"
#include "game/levelselect/LevelScript.h"
#include "tests/levels/level_test_util.h"

namespace ct {
namespace {

// One selection and the table and slot it should read.
struct LookupCase {
  int modern, group, innovate, index;
  const char* table;
  int slot;
};

// A group's index runs through several tables, and the split points follow the number of real
// levels, not of slots. In classic group 0 the tables give 10, 30, 32, 16 and 60 levels, so they
// start at 0, 10, 40, 72 and 88, and index 148 is slot 60 of the last one.
const LookupCase kCases[] = {
    {0, 0, 0, 0, "LevelTable0", 0},       {0, 0, 0, 9, "LevelTable0", 9},
    {0, 0, 0, 10, "LevelTable1", 0},      {0, 0, 0, 39, "LevelTable1", 29},
    {0, 0, 0, 40, "LevelTable2", 0},      {0, 0, 0, 72, "LevelTable3", 0},
    {0, 0, 0, 88, "LevelTable4", 0},      {0, 0, 0, 147, "LevelTable4", 59},
    {0, 0, 0, 148, "LevelTable4", 60},  // one past the group: a placeholder
    {0, 1, 0, 49, "LevelTable10", 49},    {0, 1, 0, 50, "LevelTable11", 0},
    {0, 1, 0, 100, "LevelTable12", 0},    {0, 1, 0, 150, "LevelTable13", 0},
    {0, 1, 0, 249, "LevelTable13", 99},   {0, 2, 0, 50, "LevelTable21", 0},
    {0, 2, 0, 100, "LevelTable22", 0},    {0, 2, 0, 149, "LevelTable22", 49},
    {0, 3, 0, 74, "LevelTable30", 74},    {0, 3, 0, 75, "LevelTable31", 0},
    {0, 3, 1, 75, "LevelTable31", 0},  // Innovate reads the classic tables below group 4
    {0, 4, 0, 17, "LevelTableS50", 17},   {0, 4, 1, 17, "LevelTableI50", 17},
    {0, 4, 7, 179, "LevelTableI50", 179}, {1, 0, 0, 49, "LevelTableM0", 49},
    {1, 0, 0, 50, "LevelTableM1", 0},     {1, 0, 0, 150, "LevelTableM3", 0},
    {1, 0, 0, 199, "LevelTableM3", 49},   {1, 1, 0, 74, "LevelTableM10", 74},
    {1, 1, 0, 75, "LevelTableM11", 0},    {1, 2, 0, 179, "LevelTableM50", 179},
    {1, 2, 1, 0, "LevelTableM50", 0},  // the innovate flag means nothing to Modern
};

TEST(LevelLookup, SplitPoints) {
  for (const LookupCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.modern) + "/" + std::to_string(c.group) + "/" +
                 std::to_string(c.innovate) + "/" + std::to_string(c.index));
    LevelRef r = LookupLevel(c.modern, c.group, c.innovate, c.index);
    // The following lines use the table, so a failed lookup has to end the test here.
    ASSERT_NE(r.table, nullptr);
    EXPECT_STREQ(r.table, c.table);
    EXPECT_EQ(r.slot, c.slot);
    // Compares with the string fetched by table name, so the reference must agree with its own
    // table and slot.
    EXPECT_EQ(r.string, test::Table(c.table).slots[size_t(c.slot)]);
  }
}

// A refused selection gives a null table, slot -1 and an empty string, whether the group or the
// index is out of range. The last two fields of these rows are not read.
TEST(LevelLookup, NoTableGivesNothing) {
  // Several indices sit just past the last slot, placeholders included: LevelTable31 starts at 75
  // and has 79 slots, so 154 is the first index that reads nothing.
  const LookupCase kNone[] = {
      {0, 5, 0, 0, nullptr, 0},    {0, -1, 0, 0, nullptr, 0},  {0, -2, 0, 3, nullptr, 0},
      {1, 3, 0, 0, nullptr, 0},    {1, -1, 0, 0, nullptr, 0},  {0, 0, 0, -1, nullptr, 0},
      {0, 0, 0, 1000, nullptr, 0}, {0, 4, 1, 181, nullptr, 0}, {0, 3, 0, 154, nullptr, 0},
      {1, 2, 0, 183, nullptr, 0},  {1, 0, 0, 203, nullptr, 0},
  };
  for (const LookupCase& c : kNone) {
    SCOPED_TRACE(std::to_string(c.modern) + "/" + std::to_string(c.group) + "/" +
                 std::to_string(c.index));
    LevelRef r = LookupLevel(c.modern, c.group, c.innovate, c.index);
    EXPECT_EQ(r.table, nullptr);
    EXPECT_EQ(r.slot, -1);
    EXPECT_TRUE(r.string.empty());
  }
}

// Walking every index of every group reaches every real level of the family once, and the
// first index past a group is a level with no tiles.
TEST(LevelLookup, GroupsCoverTheirTables) {
  struct Family {
    int modern, innovate;
    // The number of selectable levels in each group, with the group as index.
    std::span<const int> maxLevel;
  };
  const Family families[] = {{0, 0, LevelScript::MaxLevel},
                             {0, 1, LevelScript::MaxLevel},
                             {1, 0, LevelModernScript::MaxLevel}};
  for (const Family& f : families) {
    // Starts empty for each family, because the classic and Innovate families share the tables of
    // groups 0 to 3.
    std::set<std::pair<std::string, int>> seen;
    for (int g = 0; g < static_cast<int>(f.maxLevel.size()); ++g) {
      for (int i = 0; i < f.maxLevel[size_t(g)]; ++i) {
        LevelRef r = LookupLevel(f.modern, g, f.innovate, i);
        // Must come before the insert below, which builds a std::string from the table name and
        // may not be given null.
        ASSERT_NE(r.table, nullptr) << g << "/" << i;
        EXPECT_NE(r.string, "z") << g << "/" << i;
        // The insert fails if an earlier index already gave this table and slot, so overlapping
        // split points show up here.
        EXPECT_TRUE(seen.insert({r.table, r.slot}).second) << g << "/" << i;
      }
      // One past the group must still find a slot, and that slot must be a placeholder: classic
      // group 0 has 148 levels, and index 148 reads "z".
      EXPECT_EQ(LookupLevel(f.modern, g, f.innovate, f.maxLevel[size_t(g)]).string, "z") << g;
    }
    size_t levels = 0;
    for (const LevelTableEntry& t : kLevelTables) {
      if (t.modern != (f.modern != 0) || test::IsPaged(t.name)) continue;  // paged: their own
      // Group 4 reads one of these two tables depending on the flag, so the one this family does
      // not use is left out of the count.
      if (t.name == (f.innovate ? "LevelTableS50" : "LevelTableI50")) continue;
      for (std::string_view s : t.slots) levels += s != "z";
    }
    // The walk found only real levels and none twice, so equal counts mean that none was left
    // unreached.
    EXPECT_EQ(seen.size(), levels);
  }
}

// The paged families: challenge levels run through two tables, random-tile levels through one.
TEST(LevelLookup, PagedFamilies) {
  // The two families have separate lookup functions, and the flag selects which one is called.
  struct PagedCase {
    bool challenge;
    int index;
    const char* table;  // null: no level
    int slot;
  };
  const PagedCase cases[] = {
      {true, 0, "LevelCTable0", 0},    {true, 49, "LevelCTable0", 49},
      {true, 50, "LevelCTable1", 0},   {true, 99, "LevelCTable1", 49},
      {true, 100, nullptr, -1},        {true, -1, nullptr, -1},
      {false, 0, "LevelRandTable", 0}, {false, 49, "LevelRandTable", 49},
      {false, 50, nullptr, -1},        {false, -1, nullptr, -1},
  };
  for (const PagedCase& c : cases) {
    SCOPED_TRACE(std::string(c.challenge ? "challenge " : "random tile ") +
                 std::to_string(c.index));
    LevelRef r = c.challenge ? LookupChallengeLevel(c.index) : LookupRandomTileLevel(c.index);
    EXPECT_EQ(r.slot, c.slot);
    if (!c.table) {
      EXPECT_EQ(r.table, nullptr);
      EXPECT_TRUE(r.string.empty());
      continue;
    }
    ASSERT_NE(r.table, nullptr);
    EXPECT_STREQ(r.table, c.table);
    // Compares addresses, not text: the lookup must hand out a view of the table's own string.
    EXPECT_EQ(r.string.data(), test::Table(c.table).slots[size_t(c.slot)].data());
  }
  // Every index names a real level, each a different one.
  std::set<std::pair<std::string, int>> seen;
  // Both loops fill the same set, so a random-tile level may not share a table and slot with a
  // challenge level either.
  for (int i = 0; i < kChallengeLevelCount; ++i) {
    LevelRef r = LookupChallengeLevel(i);
    ASSERT_NE(r.table, nullptr) << i;
    EXPECT_NE(r.string, "z") << i;
    EXPECT_TRUE(seen.insert({r.table, r.slot}).second) << i;
  }
  for (int i = 0; i < kRandomTileLevelCount; ++i) {
    LevelRef r = LookupRandomTileLevel(i);
    ASSERT_NE(r.table, nullptr) << i;
    EXPECT_NE(r.string, "z") << i;
    EXPECT_TRUE(seen.insert({r.table, r.slot}).second) << i;
  }
}

// Below group 4 the flag must lead to the very same string in memory. In group 4 the text itself
// has to differ at every index, so a level copied from LevelTableS50 to the same slot of
// LevelTableI50 would fail.
TEST(LevelLookup, InnovateDiffersOnlyInGroupFour) {
  for (int g = 0; g < 5; ++g)
    for (int i = 0; i < LevelScript::MaxLevel[size_t(g)]; ++i) {
      LevelRef classic = LookupLevel(0, g, 0, i), innovate = LookupLevel(0, g, 1, i);
      if (g < 4) {
        EXPECT_EQ(classic.string.data(), innovate.string.data()) << g << "/" << i;
      } else {
        EXPECT_NE(classic.string, innovate.string) << i;
      }
    }
}

}  // namespace
}  // namespace ct
