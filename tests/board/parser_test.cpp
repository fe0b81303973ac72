// The board's level parser on the edge cases that decide what a level holds, through the same
// inspection the command line prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/world.h"
#include "game/board/LevelProbe.h"
#include "game/board/MakeCube.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

using test::EngineTest;
using test::TempDir;

class Parser : public EngineTest {};

struct Box {
  int tiles, maxX, maxY, maxZ, inBox;
};

TEST_F(Parser, CountsAndLiveBox) {
  struct Case {
    const char* name;
    bool modern;
    std::string level;
    Box want;
  };
  const std::string seven = "#/#/#/#/#/#/#/z", eight = "#/#/#/#/#/#/#/#/z",
                    nine = "#/#/#/#/#/#/#/#/#/z";
  const Case cases[] = {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelInspection r = InspectLevel(c.level, c.modern);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.cardDefAmount, c.want.tiles);
    EXPECT_EQ(MakeCube::CardAmount, c.want.tiles);
    EXPECT_EQ(r.defMaxX, c.want.maxX);
    EXPECT_EQ(r.defMaxY, c.want.maxY);
    EXPECT_EQ(r.defMaxZ, c.want.maxZ);
    EXPECT_EQ(static_cast<int>(r.tiles.size()), c.want.inBox);
  }
}

TEST_F(Parser, LayersAreLiftedByTheirCount) {
  // The first tile of a level with n layers stands on the starting layer.
  const std::pair<int, int> cases[] = {{1, 3}, {7, 3}, {8, 2}, {9, 1}, {12, 1}};
  for (auto [layers, start] : cases) {
    std::string level;
    for (int i = 0; i < layers; ++i) level += "#.-../";
    level += "z";
    LevelInspection r = InspectLevel(level, false);
    ASSERT_FALSE(r.tiles.empty()) << layers;
    EXPECT_EQ(r.tiles.front().y, start) << layers;
    EXPECT_EQ(r.tiles.back().y, start + layers - 1) << layers;
    EXPECT_EQ(r.defMaxY, start + layers + 1) << layers;
  }
}

TEST_F(Parser, InspectionJsonMatchesTheInspectorFormat) {
  EXPECT_EQ(
      InspectionJson(InspectLevel("##-##/z", false)),
      R"({"CardDefAmount":4,"DefMaxX":3,"DefMaxY":5,"DefMaxZ":3,"tiles":[[1,3,1,"#"],[2,3,1,"#"],[1,3,2,"#"],[2,3,2,"#"]],"sections":[]})");
  EXPECT_EQ(
      InspectionJson(InspectLevel("A1090000000505050-#a/z", true)),
      R"({"CardDefAmount":2,"DefMaxX":1,"DefMaxY":3,"DefMaxZ":2,"tiles":[],"sections":[{"section":1,"faceType":1,"rot":[90,0,0],"pos":[0.0,0.0,0.0]}]})");
}

TEST_F(Parser, ModernHeadersPlaceSections) {
  LevelInspection r = InspectLevel("B0000320000505046-A0000045000505050xx-b#a-a.b/z", true);
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.sections.size(), 2u);
  EXPECT_EQ(r.sections[0].section, 1);
  EXPECT_FLOAT_EQ(r.sections[0].rot[1], 45.0f);
  EXPECT_FLOAT_EQ(r.sections[0].pos[2], 0.0f) << "characters after the header are ignored";
  EXPECT_EQ(r.sections[1].section, 2);
  EXPECT_FLOAT_EQ(r.sections[1].rot[1], 320.0f);
  EXPECT_NEAR(r.sections[1].pos[2], -0.8f, 1e-6f);
  EXPECT_NEAR(r.sections[1].pos[0], 0.0f, 1e-6f);
  // Headers are not rows: the first row is z = 1.
  ASSERT_EQ(r.tiles.size(), 5u);
  EXPECT_EQ(r.tiles[0].z, 1);
  EXPECT_EQ(r.tiles[0].ch, 'b');
  EXPECT_EQ(r.tiles[0].y, 1);
  EXPECT_EQ(r.cardDefAmount, 5);
  // The last row is ended by '/', not '-': only the first row is measured, and it is as wide.
  EXPECT_EQ(r.defMaxX, 4);
  EXPECT_EQ(r.defMaxZ, 3);

  // A section letter with no header keeps no rotation and no offset.
  ObjectHandle o = World::Get().Create("board");
  MakeCube& cube = o->AddComponent<MakeCube>();
  cube.CreateStorage();
  ASSERT_TRUE(cube.ParseModern("A0000045000505050-ab-cc/z"));
  EXPECT_FALSE(cube.SectionHeaderSet(2));
  EXPECT_EQ(cube.MjMastObjSecRot[2], Vec3(0.0f));
  EXPECT_EQ(cube.MjMastObjSecPos[2], Vec3(0.0f));
  EXPECT_EQ(cube.MjMastObjSecRot[1], Vec3(0, 45, 0));
}

TEST_F(Parser, RefusesLevelsThatCannotBe) {
  struct Case {
    const char* name;
    bool modern;
    std::string level;
    const char* says;
  };
  const Case cases[] = {
      {"tile in column 20", false, std::string(19, '.') + "#-/z", "outside the 20 x 20 x 20"},
      {"tile in row 20", false,
       [] {
         std::string s;
         for (int i = 0; i < 19; ++i) s += ".-";
         return s + "#/z";
       }(),
       "outside"},
      {"tile in layer 20", false,
       [] {
         std::string s;
         for (int i = 0; i < 19; ++i) s += "./";
         return s + "#/z";
       }(),
       "outside"},
      {"more than 500 tiles", false,
       [] {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    LevelInspection r = InspectLevel(c.level, c.modern);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.cardDefAmount, 0);
    EXPECT_EQ(MakeCube::CardAmount, 0);
    EXPECT_TRUE(r.tiles.empty());
    EXPECT_EQ(r.defMaxX, 1);
    EXPECT_EQ(Log::CountErrors("level refused"), 1);
    EXPECT_NE(InspectionJson(r).find("{\"error\":"), std::string::npos);
  }
}

TEST_F(Parser, ClassicScanStopsAt5000Characters) {
  // An end marker past the limit is not seen: the level has no end and nothing is copied.
  std::string level = "##-##/" + std::string(5000, '/') + "z";
  LevelInspection r = InspectLevel(level, false);
  EXPECT_EQ(r.cardDefAmount, 4);
  EXPECT_EQ(r.defMaxY, 1);
  EXPECT_TRUE(r.tiles.empty());
  // A string that simply ends early is read to its end, never past it.
  r = InspectLevel(std::string_view("##-##/zXXXX", 4), false);
  EXPECT_EQ(r.cardDefAmount, 3);
  EXPECT_EQ(r.defMaxY, 1);
}

TEST_F(Parser, DigitReaders) {
  EXPECT_EQ(MakeCube::str3int("045"), 45);
  EXPECT_EQ(MakeCube::str3int("320xyz"), 320);
  EXPECT_EQ(MakeCube::str2int("46"), 46);
  EXPECT_EQ(MakeCube::str2int("5A"), 67) << "digits are not checked";
}

TEST_F(Parser, LevelFileIsTrimmedAndJoined) {
  TempDir dir;
  const std::string saved = MakeCube::LevelFilePath;
  MakeCube::LevelFilePath = (dir.path() / "mjdef.txt").string();
  ObjectHandle o = World::Get().Create("board");
  MakeCube& cube = o->AddComponent<MakeCube>();

  std::ofstream(MakeCube::LevelFilePath) << "\"##-\" +\r\n\n  \t\n\"##/\",\n\"z\"\n\"#-#/z\"\n";
  cube.LoadData();
  EXPECT_EQ(MakeCube::FileTabDef0, "##-##/z") << "reading stops after the line that begins with z";

  std::filesystem::remove(MakeCube::LevelFilePath);
  Log::Clear();
  cube.LoadData();
  EXPECT_EQ(MakeCube::FileTabDef0, "");
  EXPECT_EQ(Log::Count("mjdef.txt"), 1);
  MakeCube::LevelFilePath = saved;
}

TEST_F(Parser, FileLevelStartsWithTheClassicParse) {
  TempDir dir;
  const std::string saved = MakeCube::LevelFilePath;
  MakeCube::LevelFilePath = (dir.path() / "mjdef.txt").string();
  std::ofstream(MakeCube::LevelFilePath) << "\"##-\"+\n\"##/z\"\n";
  ObjectHandle o = World::Get().Create("board");
  MakeCube& cube = o->AddComponent<MakeCube>();
  cube.CreateStorage();
  cube.StartFile(3);
  EXPECT_EQ(MakeCube::CardDefAmount, 4);
  EXPECT_EQ(MakeCube::DefMaxY, 5);
  EXPECT_EQ(cube.RunStep, 1000);
  EXPECT_EQ((*cube.Cells)(2, 3, 2).Loc, '#');
  MakeCube::LevelFilePath = saved;
}

}  // namespace
}  // namespace ct
