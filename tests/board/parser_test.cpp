// The level parsers on the edge cases that decide what a level holds: on the Board core first,
// then what MakeCube publishes of them and the inspection the command line prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/board/Board.h"
#include "game/board/MakeCube.h"
#include "game/bots/LevelProbe.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using test::EngineTest;
using test::TempDir;

// tiles is what the parser counts in the string, inBox what a walk over the live box finds, and
// the two part when the box is smaller than the level: "#.#/z" counts 2 tiles but has 0 in the
// box. The max values are exclusive bounds over cells numbered from 1, so tiles in columns 1 and 2
// give maxX 3.
struct Box {
  int tiles, maxX, maxY, maxZ, inBox;
};
// Used twice: against the Board core for the numbers in `want`, then to compare what MakeCube
// publishes with that core.
struct CountCase {
  const char* name;
  bool modern;
  std::string level;
  Box want;
};

std::vector<CountCase> CountCases() {
  // One tile per layer and no dash anywhere, so no width is measured: maxX stays 1 and no tile is
  // in the box. The lift cancels the extra layers, since 3 + 7 + 1, 2 + 8 + 1 and 1 + 9 + 1 all
  // make maxY 11.
  const std::string seven = "#/#/#/#/#/#/#/z", eight = "#/#/#/#/#/#/#/#/z",
                    nine = "#/#/#/#/#/#/#/#/#/z";
  // Only a row ended by '-' sets the width, which is its length plus one. In the widening case the
  // first row has 10 characters, so maxX is 11, and the 9 tiles of the second row fit although '/'
  // ends it.
  return {
      {"two rows of two", false, "##-##/z", {4, 3, 5, 3, 4}},
      {"placeholder", false, "z", {0, 1, 4, 1, 0}},
      {"rows never ended by a dash are not measured", false, "#.#/z", {2, 1, 5, 2, 0}},
      // Seven layers are lifted to start at y = 3, eight at 2, nine at 1.
      {"seven layers", false, seven, {7, 1, 11, 2, 0}},
      {"eight layers", false, eight, {8, 1, 11, 2, 0}},
      {"nine layers", false, nine, {9, 1, 11, 2, 0}},
      {"at sign is a tile in classic", false, "#@-..@/z", {3, 3, 5, 3, 2}},
      {"a wider row ended by a dash widens the box",
       false,
       "#########.-#########/z",
       {18, 11, 5, 3, 18}},
      {"no end marker: nothing is copied", false, "##-##/", {4, 3, 1, 3, 0}},
      {"modern header and row", true, "A1090000000505050-#a/z", {2, 1, 3, 2, 0}},
      {"at sign is empty in modern", true, "#@#-##/z", {4, 4, 3, 3, 4}},
      {"modern without end marker", true, "##-##/", {4, 3, 1, 3, 0}},
      {"empty modern string", true, "", {0, 1, 1, 1, 0}},
  };
}

// `says` is a piece of the expected error, searched for as a substring, so that a level refused
// for some other reason fails the test.
struct RefuseCase {
  const char* name;
  bool modern;
  std::string level;
  const char* says;
};

// Each level breaks one limit. The grid has 20 cells a side and numbering starts at 1, so 19 is
// the last usable column, row or layer. The 40 dots hold no tile out of reach: there it is the
// measured width itself that is too large.
std::vector<RefuseCase> RefuseCases() {
  return {
      {"tile in column 20", false, std::string(19, '.') + "#-/z", "outside the 20 x 20 x 20"},
      {"tile in row 20", false,
       [] {
         // Nineteen rows with a single gap each push the '#' to row 20.
         std::string s;
         for (int i = 0; i < 19; ++i) s += ".-";
         return s + "#/z";
       }(),
       "outside"},
      {"tile in layer 20", false,
       [] {
         // With this many layers the level starts at y = 1, so the '#' after nineteen empty layers
         // lands on y = 20.
         std::string s;
         for (int i = 0; i < 19; ++i) s += "./";
         return s + "#/z";
       }(),
       "outside"},
      {"more than 500 tiles", false,
       [] {
         // A layer of 19 rows by 19 tiles stays inside the grid at 361 tiles. Two of them make
         // 722, so the tile limit is what refuses the level.
         std::string layer;
         for (int i = 0; i < 19; ++i) layer += std::string(19, '#') + (i < 18 ? "-" : "/");
         return layer + layer + "z";
       }(),
       "at most 500"},
      {"box wider than the grid", false, std::string(40, '.') + "-#/z", "does not fit"},
      {"modern tile in column 20", true, std::string(19, '.') + "a-/z", "outside"},
      {"short header", true, "A00004500-#/z", "shorter than 17"},
      {"header at the very end", true, "##-##/z-C", "shorter than 17"},
  };
}

class Parser : public ::testing::Test {
 protected:
  // True means the level was not refused, not that it holds cells: a string without an end marker
  // also returns true and leaves the box empty.
  bool Parse(std::string_view level, bool modern) {
    return modern ? board_->ParseModern(level) : board_->ParseClassic(level);
  }
  // The cells of the box with a level character, in layer, row, column order.
  std::vector<Board::CellPos> InBox() const {
    // The layer is the outermost loop, so front() is a tile of the lowest layer and back() one of
    // the highest; the lifting test relies on this order.
    std::vector<Board::CellPos> out;
    for (int y = 0; y < board_->MaxY(); ++y)
      for (int z = 0; z < board_->MaxZ(); ++z)
        for (int x = 0; x < board_->MaxX(); ++x)
          if (board_->Cells()(x, y, z).Loc != 0) out.push_back({x, y, z});
    return out;
  }
  // Reads the grid without regard to the box, so it also sees tiles the box leaves out, such as
  // the '@' at x = 3 of "#@-..@/z", where MaxX is 3.
  int Loc(int x, int y, int z) const { return board_->Cells()(x, y, z).Loc; }

  // Members are built in declaration order and board_ takes random_ in its initializer, so random_
  // has to stay above it.
  RandomSource random_{1};
  std::unique_ptr<Board> board_ = std::make_unique<Board>(random_);
};

TEST_F(Parser, CountsAndLiveBox) {
  // All cases run on the same board, so a count or bound left over from the level before would
  // show up here.
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Parse(c.level, c.modern));
    EXPECT_EQ(board_->LastParseError(), "");
    EXPECT_EQ(board_->TileCount(), c.want.tiles);
    EXPECT_EQ(board_->MaxX(), c.want.maxX);
    EXPECT_EQ(board_->MaxY(), c.want.maxY);
    EXPECT_EQ(board_->MaxZ(), c.want.maxZ);
    EXPECT_EQ(static_cast<int>(InBox().size()), c.want.inBox);
  }
}

TEST_F(Parser, LevelCharactersLandOnTheirCells) {
  ASSERT_TRUE(Parse("#@-..@/z", false));
  EXPECT_EQ(Loc(1, 3, 1), '#');
  EXPECT_EQ(Loc(2, 3, 1), '@');
  EXPECT_EQ(Loc(1, 3, 2), 0) << "a dot is a gap";
  // Modern levels are not lifted: their first layer is y = 1, where a classic level of one layer
  // starts at 3.
  ASSERT_TRUE(Parse("A0000045000505050-b#a-a.b/z", true));
  EXPECT_EQ(Loc(1, 1, 1), 'b') << "headers are not rows: the first row is z = 1";
  EXPECT_EQ(Loc(3, 1, 1), 'a');
  EXPECT_EQ(Loc(3, 1, 2), 'b');
}

TEST_F(Parser, LayersAreLiftedByTheirCount) {
  // The first tile of a level with n layers stands on the starting layer.
  const std::pair<int, int> cases[] = {{1, 3}, {7, 3}, {8, 2}, {9, 1}, {12, 1}};
  for (auto [layers, start] : cases) {
    std::string level;
    // The dash after "#." gives the box its width. Without it MaxX would stay 1 and InBox() would
    // find no tile to check.
    for (int i = 0; i < layers; ++i) level += "#.-../";
    level += "z";
    ASSERT_TRUE(Parse(level, false)) << layers;
    const std::vector<Board::CellPos> tiles = InBox();
    ASSERT_FALSE(tiles.empty()) << layers;
    EXPECT_EQ(tiles.front().y, start) << layers;
    EXPECT_EQ(tiles.back().y, start + layers - 1) << layers;
    // The bound lies two above the top tile: 8 layers fill y = 2 to 9 and MaxY is 11.
    EXPECT_EQ(board_->MaxY(), start + layers + 1) << layers;
  }
}

TEST_F(Parser, ModernHeadersAreReadAsWritten) {
  // A header is 17 characters: the letter, one digit of face type, three rotations of three digits
  // and three offsets of two. The letter picks the section, so B fills section 2 although it is
  // written first.
  ASSERT_TRUE(Parse("B0000320000505046-A0000045000505050xx-b#a-a.b/z", true));
  ASSERT_TRUE(board_->SectionHeaderSet(1));
  ASSERT_TRUE(board_->SectionHeaderSet(2));
  for (int i : {0, 3, 15}) EXPECT_FALSE(board_->SectionHeaderSet(i)) << i;
  EXPECT_EQ(board_->Section(1).rot, (std::array<int, 3>{0, 45, 0}));
  EXPECT_EQ(board_->Section(1).offset, (std::array<int, 3>{50, 50, 50}))
      << "characters after the header are ignored";
  EXPECT_EQ(board_->Section(2).rot, (std::array<int, 3>{0, 320, 0}));
  EXPECT_EQ(board_->Section(2).offset, (std::array<int, 3>{50, 50, 46}));
  EXPECT_EQ(board_->Section(2).faceType, 0);
  ASSERT_TRUE(Parse("A7090000000505050-#/z", true));
  EXPECT_EQ(board_->Section(1).faceType, 7);
  EXPECT_FALSE(board_->SectionHeaderSet(2)) << "a new parse forgets the old headers";
  // Headers are not rows: the first row is z = 1.
  ASSERT_TRUE(Parse("B0000320000505046-A0000045000505050xx-b#a-a.b/z", true));
  const std::vector<Board::CellPos> tiles = InBox();
  ASSERT_EQ(tiles.size(), 5u);
  EXPECT_EQ(tiles[0].z, 1);
  EXPECT_EQ(tiles[0].y, 1);
  EXPECT_EQ(board_->TileCount(), 5);
  // The last row is ended by '/', not '-': only the first row is measured, and it is as wide.
  EXPECT_EQ(board_->MaxX(), 4);
  EXPECT_EQ(board_->MaxZ(), 3);
}

TEST_F(Parser, RefusesLevelsThatCannotBe) {
  for (const RefuseCase& c : RefuseCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Parse("##-##/z", false)) << "a level before, so that the refusal must clear it";
    EXPECT_FALSE(Parse(c.level, c.modern));
    EXPECT_NE(board_->LastParseError().find(c.says), std::string::npos) << board_->LastParseError();
    EXPECT_EQ(board_->TileCount(), 0);
    EXPECT_TRUE(InBox().empty());
    // A refused level leaves the same box as an empty modern string, every bound at 1, so a loop
    // over cells from 1 upward runs no turn.
    EXPECT_EQ(board_->MaxX(), 1);
    EXPECT_EQ(board_->MaxY(), 1);
    EXPECT_EQ(board_->MaxZ(), 1);
  }
}

TEST_F(Parser, RefusedModernLevelSetsNoSectionButKeepsWhatItRead) {
  // The header comes before the tile that is out of reach.
  EXPECT_FALSE(Parse("A0000045000505050-" + std::string(19, '.') + "a-/z", true));
  // Reading a header and setting it are two states: the digits are stored as the scan meets them,
  // but the section counts as set only if the whole level is accepted.
  EXPECT_FALSE(board_->SectionHeaderSet(1));
  EXPECT_TRUE(board_->SectionHeaderRead(1));
  EXPECT_EQ(board_->Section(1).rot[1], 45);
}

TEST_F(Parser, ClassicScanStopsAt5000Characters) {
  // An end marker past the limit is not seen: the level has no end and nothing is copied.
  ASSERT_TRUE(Parse("##-##/" + std::string(5000, '/') + "z", false));
  // The tiles before the limit are still counted, while MaxY of 1 shows that no layer was built
  // from them.
  EXPECT_EQ(board_->TileCount(), 4);
  EXPECT_EQ(board_->MaxY(), 1);
  EXPECT_TRUE(InBox().empty());
  // A string that simply ends early is read to its end, never past it.
  ASSERT_TRUE(Parse(std::string_view("##-##/zXXXX", 4), false));
  // The view ends after "##-#", which makes three tiles. The 'z' behind it in the literal must not
  // be reached.
  EXPECT_EQ(board_->TileCount(), 3);
  EXPECT_EQ(board_->MaxY(), 1);
}

TEST_F(Parser, DigitReaders) {
  EXPECT_EQ(Board::str3int("045"), 45);
  EXPECT_EQ(Board::str3int("320xyz"), 320);
  EXPECT_EQ(Board::str2int("46"), 46);
  // Each character counts as its distance from '0': 'A' is 65 - 48 = 17, so the result is 5 * 10 +
  // 17 = 67.
  EXPECT_EQ(Board::str2int("5A"), 67) << "digits are not checked";
}

// What MakeCube makes of a parse, through the inspection the command line prints.
class BoardParse : public EngineTest {};

TEST_F(BoardParse, PublishesTheCoresCountAndBox) {
  for (const CountCase& c : CountCases()) {
    SCOPED_TRACE(c.name);
    RandomSource random(1);
    auto board = std::make_unique<Board>(random);
    // The core's own parse is the reference for the published values; its return value is not
    // needed, since the Parser tests already expect success for these cases.
    c.modern ? board->ParseModern(c.level) : board->ParseClassic(c.level);
    // CardAmount is static and keeps its value between cases, so it starts from a number no parse
    // gives.
    MakeCube::CardAmount = -1;
    LevelInspection r = InspectLevel(c.level, c.modern);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.cardDefAmount, board->TileCount());
    EXPECT_EQ(MakeCube::CardDefAmount, board->TileCount());
    EXPECT_EQ(MakeCube::CardAmount, board->TileCount());
    EXPECT_EQ(MakeCube::DefMaxX, board->MaxX());
    EXPECT_EQ(MakeCube::DefMaxY, board->MaxY());
    EXPECT_EQ(MakeCube::DefMaxZ, board->MaxZ());
    EXPECT_EQ(r.defMaxX, board->MaxX());
    EXPECT_EQ(static_cast<int>(r.tiles.size()), c.want.inBox);
  }
}

TEST_F(BoardParse, RefusedLevelIsLoggedAndPublishedEmpty) {
  for (const RefuseCase& c : RefuseCases()) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each case, so that the count below means exactly one error per
    // refused level.
    Log::Clear();
    MakeCube::CardAmount = 7;
    LevelInspection r = InspectLevel(c.level, c.modern);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.cardDefAmount, 0);
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_TRUE(r.tiles.empty());
    EXPECT_EQ(r.defMaxX, 1);
    EXPECT_EQ(MakeCube::DefMaxZ, 1);
    EXPECT_EQ(Log::CountErrors("level refused"), 1);
    EXPECT_NE(InspectionJson(r).find("{\"error\":"), std::string::npos);
  }
}

TEST_F(BoardParse, InspectionJsonMatchesTheInspectorFormat) {
  // Tiles are listed as x, y, z and level character, row by row within a layer.
  EXPECT_EQ(
      InspectionJson(InspectLevel("##-##/z", false)),
      R"({"CardDefAmount":4,"DefMaxX":3,"DefMaxY":5,"DefMaxZ":3,"tiles":[[1,3,1,"#"],[2,3,1,"#"],[1,3,2,"#"],[2,3,2,"#"]],"sections":[]})");
  // Both tiles are counted, but the only row ends in '/', so the box has no column for them and
  // the tile list is empty. Offsets of 50 are the centre and come out as position 0.
  EXPECT_EQ(
      InspectionJson(InspectLevel("A1090000000505050-#a/z", true)),
      R"({"CardDefAmount":2,"DefMaxX":1,"DefMaxY":3,"DefMaxZ":2,"tiles":[],"sections":[{"section":1,"faceType":1,"rot":[90,0,0],"pos":[0.0,0.0,0.0]}]})");
}

TEST_F(BoardParse, ModernHeadersPlaceSections) {
  LevelInspection r = InspectLevel("B0000320000505046-A0000045000505050xx-b#a-a.b/z", true);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.sections.size(), 2u);
  // Sections come out by number, not in the order their headers stand in the level.
  EXPECT_EQ(r.sections[0].section, 1);
  EXPECT_FLOAT_EQ(r.sections[0].rot[1], 45.0f);
  EXPECT_FLOAT_EQ(r.sections[0].pos[2], 0.0f);
  EXPECT_EQ(r.sections[1].section, 2);
  EXPECT_FLOAT_EQ(r.sections[1].rot[1], 320.0f);
  // An offset of 46 is 4 below the centre of 50, and each step is 0.2, hence -0.8.
  EXPECT_NEAR(r.sections[1].pos[2], -0.8f, 1e-6f) << "four quarter steps of 0.8 below the centre";
  EXPECT_NEAR(r.sections[1].pos[0], 0.0f, 1e-6f);
  ASSERT_EQ(r.tiles.size(), 5u);
  EXPECT_EQ(r.tiles[0].ch, 'b');

  // A section letter with no header keeps no rotation and no offset.
  ObjectHandle o = World::Get().Create("board");
  MakeCube& cube = o->AddComponent<MakeCube>();
  cube.CreateStorage();
  ASSERT_TRUE(cube.ParseModern("A0000045000505050-ab-cc/z"));
  EXPECT_FALSE(cube.SectionHeaderSet(2));
  EXPECT_EQ(cube.MjMastObjSecRot[2], Vec3(0.0f));
  EXPECT_EQ(cube.MjMastObjSecPos[2], Vec3(0.0f));
  EXPECT_EQ(cube.MjMastObjSecRot[1], Vec3(0, 45, 0));
  // A header read before the level was refused still turns its section, as it always did.
  EXPECT_FALSE(cube.ParseModern("C0000090000505050-" + std::string(19, '.') + "a-/z"));
  EXPECT_FALSE(cube.SectionHeaderSet(3));
  EXPECT_EQ(cube.MjMastObjSecRot[3], Vec3(0, 90, 0));
}

TEST_F(BoardParse, LevelFileIsTrimmedAndJoined) {
  TempDir dir;
  // The path is static and outlives the test, so it is put back at the end for the tests that
  // follow.
  const std::string saved = MakeCube::LevelFilePath;
  MakeCube::LevelFilePath = (dir.path() / "mjdef.txt").string();
  ObjectHandle o = World::Get().Create("board");
  MakeCube& cube = o->AddComponent<MakeCube>();

  // Quotes, plus signs, commas, blanks and the carriage return all have to go, and empty lines add
  // nothing. The temporary stream closes at the end of this statement, so the file is complete
  // before LoadData opens it.
  std::ofstream(MakeCube::LevelFilePath) << "\"##-\" +\r\n\n  \t\n\"##/\",\n\"z\"\n\"#-#/z\"\n";
  cube.LoadData();
  EXPECT_EQ(MakeCube::FileTabDef0, "##-##/z") << "reading stops after the line that begins with z";

  std::filesystem::remove(MakeCube::LevelFilePath);
  Log::Clear();
  // A missing file has to clear the text of the earlier load rather than leave it in place, and is
  // logged once.
  cube.LoadData();
  EXPECT_EQ(MakeCube::FileTabDef0, "");
  EXPECT_EQ(Log::Count("mjdef.txt"), 1);
  MakeCube::LevelFilePath = saved;
}

TEST_F(BoardParse, FileLevelStartsWithTheClassicParse) {
  TempDir dir;
  const std::string saved = MakeCube::LevelFilePath;
  MakeCube::LevelFilePath = (dir.path() / "mjdef.txt").string();
  std::ofstream(MakeCube::LevelFilePath) << "\"##-\"+\n\"##/z\"\n";
  ObjectHandle o = World::Get().Create("board");
  MakeCube& cube = o->AddComponent<MakeCube>();
  cube.CreateStorage();
  // StartFile reads the file and parses it within this call, so the count and box can be checked
  // without stepping the world; RunStep is then left at the build.
  cube.StartFile(3);
  EXPECT_EQ(MakeCube::CardDefAmount, 4);
  EXPECT_EQ(MakeCube::DefMaxY, 5);
  EXPECT_EQ(cube.RunStep, MakeCube::kClassicBuild);
  // The last tile of the joined "##-##/z": second column, second row, on the starting layer of a
  // single-layer level.
  EXPECT_EQ((*cube.Cells)(2, 3, 2).Loc, '#');
  MakeCube::LevelFilePath = saved;
}

}  // namespace
}  // namespace ct
