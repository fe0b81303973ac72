// Where the game stands and how it is kept: the board's state put back (and refused when it does
// not fit), the history undo and redo walk and its stored form, and the kept game's file form.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "game/board/Board.h"
#include "game/board/BoardHistory.h"
#include "game/board/KeptGame.h"
#include "game/menu/Selection.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// A stack of two columns, three high, two rows deep: drops move tiles between cells.
const std::string kColumns = "#.#-#.#-/#.#-#.#-/#.#-#.#-/z";

class KeptBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(board_.ParseClassic(kColumns)) << board_.LastParseError();
    std::array<int, Board::kMaxTiles> faces{};
    for (int i = 0; i < board_.TileCount(); ++i) faces[static_cast<size_t>(i)] = 1 + i % 6;
    ASSERT_EQ(board_.PlaceTiles(faces, board_.TileCount()), 12);
  }
  Board::TileState State() const {
    Board::TileState s;
    board_.SaveState(s);
    return s;
  }
  // Takes the first two free tiles of one face; false when there are none.
  bool TakeAPair(bool drop) {
    for (int a = 0; a < board_.PlacedCount(); ++a)
      for (int b = a + 1; b < board_.PlacedCount(); ++b) {
        const auto pa = board_.BuiltCell(a), pb = board_.BuiltCell(b);
        if (board_.Take(pa, pb, drop).matched()) return true;
      }
    return false;
  }
  RandomSource random_{7};
  Board board_{random_};
};

TEST_F(KeptBoard, AStatePutBackGivesTheSameBoardThroughDrops) {
  const Board::TileState start = State();
  const uint64_t startHash = board_.Hash();
  ASSERT_TRUE(TakeAPair(true));
  ASSERT_TRUE(TakeAPair(true));
  const Board::TileState later = State();
  const uint64_t laterHash = board_.Hash();
  ASSERT_NE(laterHash, startHash);
  EXPECT_EQ(later.TilesLeft(), 8);
  ASSERT_TRUE(board_.LoadState(start));
  EXPECT_EQ(board_.Hash(), startHash);
  EXPECT_EQ(board_.TilesLeft(), 12);
  ASSERT_TRUE(board_.LoadState(later));
  EXPECT_EQ(board_.Hash(), laterHash);
  EXPECT_EQ(board_.TilesLeft(), 8);
}

TEST_F(KeptBoard, AStateThatDoesNotFitIsRefusedAndChangesNothing) {
  const uint64_t hash = board_.Hash();
  struct Case {
    const char* name;
    void (*spoil)(Board::TileState&);
  };
  const Case cases[] = {
      {"another cell count", [](Board::TileState& s) { s.count = 11; }},
      {"a tile index past the tiles", [](Board::TileState& s) { s.idx[0] = 12; }},
      {"a tile on two cells", [](Board::TileState& s) { s.idx[1] = s.idx[0]; }},
      {"a tile without a face", [](Board::TileState& s) { s.type[2] = 0; }},
      {"an empty cell with a face",
       [](Board::TileState& s) {
         s.idx[3] = -1;
         s.type[3] = 5;
       }},
  };
  for (const Case& c : cases) {
    Board::TileState s = State();
    c.spoil(s);
    std::string why;
    EXPECT_FALSE(board_.LoadState(s, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_EQ(board_.Hash(), hash) << c.name << " changed the board";
  }
}

TEST_F(KeptBoard, HistoryWalksStepsAndANewStepDropsWhatCouldBeRedone) {
  BoardHistory h;
  h.Start(State());
  const Board::TileState s0 = State();
  ASSERT_TRUE(TakeAPair(false));
  h.Push(State(), BoardHistory::StepKind::kMatch);
  const Board::TileState s1 = State();
  board_.PermuteFaces();
  h.Push(State(), BoardHistory::StepKind::kReshuffle);
  BoardHistory::StepKind kind{};
  ASSERT_TRUE(h.CanUndo());
  EXPECT_TRUE(*h.Undo(&kind) == s1);
  EXPECT_EQ(kind, BoardHistory::StepKind::kReshuffle);
  EXPECT_TRUE(*h.Undo(&kind) == s0);
  EXPECT_EQ(kind, BoardHistory::StepKind::kMatch);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.Undo(&kind), nullptr);
  EXPECT_TRUE(*h.Redo(&kind) == s1);
  ASSERT_TRUE(h.CanRedo());
  // A new match from s1: the reshuffle that came after it cannot be redone any more.
  ASSERT_TRUE(board_.LoadState(s1));
  ASSERT_TRUE(TakeAPair(false));
  h.Push(State(), BoardHistory::StepKind::kMatch);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.Steps(), 2u);
  // An automatic reshuffle joins the step it follows.
  board_.PermuteFaces();
  h.ReplaceCurrent(State());
  EXPECT_EQ(h.Steps(), 2u);
  EXPECT_TRUE(*h.Undo(&kind) == s1);
}

TEST_F(KeptBoard, HistoryReadsBackWhatItWroteAndRefusesDamage) {
  BoardHistory h;
  h.Start(State());
  ASSERT_TRUE(TakeAPair(true));
  h.Push(State(), BoardHistory::StepKind::kMatch);
  board_.PermuteFaces();
  h.Push(State(), BoardHistory::StepKind::kReshuffle);
  BoardHistory::StepKind kind{};
  h.Undo(&kind);
  const std::string text = h.Serialize();
  BoardHistory back;
  std::string why;
  ASSERT_TRUE(BoardHistory::Parse(text, &back, &why)) << why;
  EXPECT_EQ(back.Serialize(), text);
  EXPECT_EQ(back.Cursor(), 1u);
  EXPECT_TRUE(back.Current() == h.Current());
  EXPECT_TRUE(back.First() == h.First());
  ASSERT_TRUE(back.CanRedo());
  EXPECT_TRUE(*back.Redo(&kind) == *h.Redo(&kind));
  EXPECT_EQ(kind, BoardHistory::StepKind::kReshuffle);

  const std::string damaged[] = {
      "",
      "v2 12 0;" + text.substr(text.find(';') + 1),
      text.substr(0, text.size() - 3),          // a step cut short
      "v1 12 5" + text.substr(text.find(';')),  // the cursor past the steps
      "v1 12 0;1,0 1,1",                        // a first state of 2 cells, not 12
      text + ";7 0,1,1",                        // a step of no known kind
      text + ";0 12,1,1",                       // a step on a cell past the count
  };
  for (const std::string& d : damaged) {
    BoardHistory out;
    EXPECT_FALSE(BoardHistory::Parse(d, &out, &why)) << "\"" << d.substr(0, 40) << "\"";
  }
}

TEST_F(KeptBoard, TheKeptGameReadsBackAndRefusesWhatIsNoLevelOfTheGame) {
  KeptGame g;
  g.family = 0;
  g.group = 1;
  g.index = 4;
  g.theme = 2;
  g.innovate = 1;
  g.seconds = 83.25f;
  g.hintsLeft = 3;
  g.reshufflesLeft = 1;
  g.bonus = true;
  g.levelName = "I 2-5";
  g.boardHash = board_.Hash();
  g.history.Start(State());
  const std::string json = g.ToJson();
  KeptGame back;
  std::string why;
  ASSERT_TRUE(KeptGame::FromJson(json, &back, &why)) << why;
  EXPECT_EQ(back.ToJson(), json);
  EXPECT_EQ(back.TilesLeft(), 12);

  auto with = [&](const std::string& key, const std::string& value) {
    std::string s = json;
    const size_t at = s.find("\"" + key + "\":");
    const size_t from = at + key.size() + 3;
    const size_t to = s.find_first_of(",}", from);
    return s.replace(from, to - from, value);
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"version\":1,"},
      {"another version", with("version", "2")},
      {"a field of the wrong kind", with("group", "\"one\"")},
      {"a group the family does not have", with("group", "9")},
      {"a level past its group", with("index", "100000")},
      {"no tile theme", with("theme", "7")},
      {"a negative time", with("seconds", "-3")},
      {"a damaged board", with("history", "\"v1 12 0;\"")},
  };
  for (const auto& c : cases) {
    KeptGame out;
    EXPECT_FALSE(KeptGame::FromJson(c.text, &out, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

// The writer thread keeps the level where the store was when the write was handed over, even
// when the store is opened on another folder at once (a test's next case, a new player's folder):
// nothing of the first folder's write reaches the second, and nothing is read from a store that
// is being reopened.
TEST_F(KeptBoard, AKeptLevelHandedOverLandsInTheFolderItWasKeptFor) {
  KeptGame g;
  g.levelName = "I 1-1";
  g.boardHash = board_.Hash();
  g.history.Start(State());
  SettingsStore& store = Settings::Store();
  for (int round = 0; round < 20; ++round) {
    test::TempDir first, second;
    ASSERT_TRUE(store.Open(first.path()));
    KeptGame::Save(g);
    ASSERT_TRUE(store.Open(second.path()));
    KeptGame::Flush();
    std::string error;
    EXPECT_FALSE(store.ReadBeside(KeptGame::kFileName, &error).has_value()) << "round " << round;
    ASSERT_TRUE(store.Open(first.path()));
    EXPECT_EQ(store.ReadBeside(KeptGame::kFileName, &error), std::optional(g.ToJson()))
        << "round " << round << ": " << error;
  }
  store.OpenInMemory();
}

// The menu names the kept level in the language the game speaks now, as the HUD does, whatever
// the language it was kept in.
TEST(KeptGameName, IsTheHudsNameInThePresentLanguage) {
  struct Case {
    int family, modern, innovate, group, index;
    const char *en, *zh;
  } cases[] = {
      {Selection::kFamilyMenu, 0, 0, 1, 4, "Classic 2-5", "经典 2-5"},
      {Selection::kFamilyMenu, 1, 0, 0, 0, "Modern 1-1", "现代 1-1"},
      {Selection::kFamilyMenu, 1, 1, 3, 19, "Innovate 4-20", "创新 4-20"},
      {Selection::kFamilyChallenge, 0, 0, 0, 11, "Challenge 12", "挑战 12"},
      {Selection::kFamilyRandomTile, 0, 0, 0, 2, "Random 3", "随机 3"},
  };
  const char* const before = Device::language;
  for (const Case& c : cases) {
    KeptGame g;
    g.family = c.family;
    g.modern = c.modern;
    g.innovate = c.innovate;
    g.group = c.group;
    g.index = c.index;
    g.levelName = "kept in another language";
    Device::language = "English";
    EXPECT_EQ(g.Name(), c.en);
    Device::language = "ChineseSimplified";
    EXPECT_EQ(g.Name(), c.zh);
  }
  Device::language = before;
}

}  // namespace
}  // namespace ct
