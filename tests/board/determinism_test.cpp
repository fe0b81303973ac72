// The bot plays small levels of every family with fixed seeds, and the board it leaves behind
// (hashed when play begins and after every match) must be the one pinned here: a change in what
// the board draws, or in the order it draws it, changes the game and fails this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/board/MakeCube.h"
#include "game/bots/BoardBot.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

struct Pinned {
  const char* name;
  BotLevel level;
  uint64_t seed;
  uint64_t hash;
};

std::string Hex(uint64_t v) {
  char s[24];
  std::snprintf(s, sizeof s, "0x%016llx", static_cast<unsigned long long>(v));
  return s;
}

class Determinism : public test::EngineTest, public ::testing::WithParamInterface<Pinned> {};
class DeterminismSeeds : public test::EngineTest {};

TEST_P(Determinism, SeededPlayLeavesThePinnedBoard) {
  const Pinned& p = GetParam();
  const BotResult r = PlayBoardLevel(p.level, p.seed);
  ASSERT_TRUE(r.cleared) << BotResultJson(r);
  EXPECT_EQ(Hex(r.stateHash), Hex(p.hash)) << BotResultJson(r);
}

// Levels of 62 to 76 tiles; with these seeds all but the first and the fifth need more than the
// one reshuffle at the start.
const Pinned kPinned[] = {
    // clang-format off
    {"Classic_0_0",  {0, 0, 0, 0, 0},  1, 0x8454d4fe3a42c7a9ULL},
    {"Classic_4_12", {0, 0, 4, 12, 0}, 2, 0x751d7f2b2beef234ULL},
    {"Innovate_4_0", {0, 1, 4, 0, 0},  1, 0x25fea7df4b14eb72ULL},
    {"Innovate_4_1", {0, 1, 4, 1, 0},  5, 0xf7f46a6731d4e2f0ULL},
    {"Modern_2_0",   {1, 0, 2, 0, 0},  1, 0x5aac7c72a3ea33dbULL},
    {"Modern_2_4",   {1, 0, 2, 4, 0},  1, 0x1602b1108276c7b4ULL},
    // clang-format on
};

void PrintTo(const Pinned& p, std::ostream* os) {
  *os << p.name << " seed " << p.seed;
}

INSTANTIATE_TEST_SUITE_P(Families, Determinism, ::testing::ValuesIn(kPinned),
                         [](const ::testing::TestParamInfo<Pinned>& i) {
                           return std::string(i.param.name);
                         });

// The hash is worth pinning: a replay gives the same number, another seed another.
TEST_F(DeterminismSeeds, HashFollowsTheSeed) {
  const BotLevel level{0, 1, 4, 0, 0};
  const BotResult a = PlayBoardLevel(level, 11), b = PlayBoardLevel(level, 11),
                  c = PlayBoardLevel(level, 12);
  EXPECT_EQ(a.stateHash, b.stateHash);
  EXPECT_NE(a.stateHash, c.stateHash);
  EXPECT_EQ(BotResultJson(a), BotResultJson(b));
}

}  // namespace
}  // namespace ct
