// MakeCube: the level strings (both grammars), the level file, and starting from it.
#include <algorithm>

#include "engine/log.h"
#include "engine/textfile.h"
#include "game/board/MakeCube.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"

namespace ct {

int MakeCube::str3int(std::string_view s) {
  return 100 * (s[0] - '0') + 10 * (s[1] - '0') + (s[2] - '0');
}

int MakeCube::str2int(std::string_view s) {
  return 10 * (s[0] - '0') + (s[1] - '0');
}

std::string_view MakeCube::LevelString(bool modern, int ret, int rel) const {
  if (ret == -1) return FileTabDef0;
  return LookupLevel(modern ? 1 : 0, ret, SelInnoVate, rel).string;
}

void MakeCube::ClearLevelBuffer() {
  levelBuffer_.fill(0);
  headerSet_.fill(false);
  parseError_.clear();
}

void MakeCube::CopyLevelBuffer0(int ret, int rel) {
  ParseClassic(LevelString(false, ret, rel));
}

void MakeCube::CopyLevelBufferM0(int ret, int rel) {
  ParseModern(LevelString(true, ret, rel));
}

bool MakeCube::StoreTile(int x, int y, int z, char ch, std::string* error) {
  if (x >= kBuffer || y >= kBuffer || z >= kBuffer) {
    *error = "a tile at (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
             std::to_string(z) + ") lies outside the 20 x 20 x 20 level buffer";
    return false;
  }
  Buffer(x, y, z) = static_cast<unsigned char>(ch);
  return true;
}

bool MakeCube::ParseClassic(std::string_view level) {
  ClearLevelBuffer();
  CreateStorage();
  // The end of the string counts as the end of the scan, like the 5000-character limit.
  const size_t limit = std::min(level.size(), static_cast<size_t>(kClassicScanLimit));

  int layers = 0;
  bool marked = false;
  for (size_t i = 0; i < limit && !marked; ++i) {
    if (level[i] == 'z')
      marked = true;
    else if (level[i] == '/')
      ++layers;
  }
  if (!marked) layers = 0;
  // Levels with few layers are lifted.
  int y = layers <= 7 ? 3 : layers == 8 ? 2 : 1;

  int c = 1, r = 1, n = 0, widest = 0, deepest = 0;
  bool ended = false;
  std::string error;
  for (size_t i = 0; i < limit && error.empty(); ++i) {
    char ch = level[i];
    if (ch == '#' || ch == '@') {
      if (!StoreTile(c, y, r, ch, &error)) break;
      ++n;
      ++c;
    } else if (ch == '-') {
      widest = std::max(widest, c - 1);
      ++r;
      c = 1;
    } else if (ch == '/') {
      deepest = std::max(deepest, r);
      ++y;
      r = 1;
      c = 1;
    } else if (ch == 'z') {
      ended = true;
      break;
    } else {
      ++c;
    }
  }
  if (!ended) y = 0;
  return FinishParse(n, widest + 1, y + 1, deepest + 1, std::move(error));
}

bool MakeCube::ParseModern(std::string_view level) {
  ClearLevelBuffer();
  CreateStorage();
  int y = 1, r = 1, n = 0, widest = 0, deepest = 0, finalLayer = 0;
  std::string error;

  size_t start = 0;
  while (error.empty()) {
    size_t cut = level.find('-', start);
    std::string_view piece =
        level.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (!piece.empty() && piece[0] >= 'A' && piece[0] <= 'N') {
      if (piece.size() < static_cast<size_t>(kHeaderLength)) {
        error = "section header \"" + std::string(piece) + "\" is shorter than 17 characters";
        break;
      }
      auto sec = static_cast<size_t>(piece[0] - '@');
      MjMastObjFaceType[sec] = piece[1] - '0';
      MjMastObjSecRot[sec] = Vec3(static_cast<float>(str3int(piece.substr(2))),
                                  static_cast<float>(str3int(piece.substr(5))),
                                  static_cast<float>(str3int(piece.substr(8))));
      MjMastObjSecPos[sec] =
          Vec3(MasterStepX * static_cast<float>(str2int(piece.substr(11)) - 50) * 0.25f,
               MasterStepY * static_cast<float>(str2int(piece.substr(13)) - 50) * 0.25f,
               MasterStepZ * static_cast<float>(str2int(piece.substr(15)) - 50) * 0.25f);
      headerSet_[sec] = true;
    } else {
      int c = 1;
      const size_t len = std::min(piece.size(), static_cast<size_t>(kModernPieceLimit));
      for (size_t i = 0; i < len; ++i) {
        char ch = piece[i];
        if (ch == '#' || (ch >= 'a' && ch <= 'n')) {
          if (!StoreTile(c, y, r, ch, &error)) break;
          ++n;
          ++c;
        } else if (ch == '/') {
          deepest = std::max(deepest, r);
          ++y;
          r = 1;
          c = 1;
        } else if (ch == 'z') {
          finalLayer = y;
          break;
        } else {
          ++c;
        }
      }
      widest = std::max(widest, c - 1);
      ++r;
    }
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return FinishParse(n, widest + 1, finalLayer + 1, deepest + 1, std::move(error));
}

bool MakeCube::FinishParse(int tiles, int maxX, int maxY, int maxZ, std::string error) {
  if (error.empty() && tiles > kMaxTiles)
    error = "the level has " + std::to_string(tiles) + " tiles; the board holds at most 500";
  // The rules read one cell past the live box on each side.
  constexpr int kMaxBox = CellGrid::kSize - 1;
  if (error.empty() && (maxX > kMaxBox || maxY > kMaxBox || maxZ > kMaxBox))
    error = "the level's box of " + std::to_string(maxX) + " x " + std::to_string(maxY) + " x " +
            std::to_string(maxZ) + " cells does not fit the board's grid";
  if (!error.empty()) {
    parseError_ = error;
    Log::Error("level refused: " + error);
    levelBuffer_.fill(0);
    headerSet_.fill(false);
    tiles = 0;
    maxX = maxY = maxZ = 1;
  }
  CardDefAmount = CardAmount = tiles;
  DefMaxX = maxX;
  DefMaxY = maxY;
  DefMaxZ = maxZ;
  CellGrid& g = *Cells;
  for (int x = 0; x < DefMaxX; ++x)
    for (int yy = 0; yy < DefMaxY; ++yy)
      for (int z = 0; z < DefMaxZ; ++z)
        g(x, yy, z).Loc = x < kBuffer && yy < kBuffer && z < kBuffer ? Buffer(x, yy, z) : 0;
  return error.empty();
}

void MakeCube::LoadData() {
  FileTabDef0.clear();
  auto lines = ReadTextLines(LevelFilePath);
  if (!lines) {
    Log::Info("level file " + LevelFilePath + " could not be read");
    return;
  }
  static constexpr std::string_view kTrim = "\" ,+\r\t";
  for (const std::string& raw : *lines) {
    if (raw.empty()) continue;
    size_t b = raw.find_first_not_of(kTrim);
    if (b == std::string::npos) continue;
    size_t e = raw.find_last_not_of(kTrim);
    std::string_view piece = std::string_view(raw).substr(b, e - b + 1);
    FileTabDef0 += piece;
    if (piece.front() == 'z') break;
  }
}

void MakeCube::StartFile(int /*rel*/) {
  FinalFlag = false;
  SelThemes = 0;
  SelStyle = MenuScript::SelStyle;
  SelModernMode = MenuScript::SelModernMode;
  SelInnoVate = MenuScript::SelInnoVate;
  LoadData();
  CopyLevelBuffer0(-1, 0);
  SetLevel0(CardDefAmount);
  ResetMastPosition();
  GetCenterOnChildred();
  RunStep = SelModernMode != 0 ? 2000 : 1000;
}

}  // namespace ct
