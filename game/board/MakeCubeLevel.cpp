// MakeCube: the level string a selection names, the core's parse published to the class-wide
// fields, the level file, and starting from it.
#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/textfile.h"
#include "game/board/MakeCube.h"
#include "game/board/RandomTiles.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/Selection.h"

namespace ct {

std::string_view MakeCube::LevelString(bool modern, int ret, int rel) const {
  if (ret == -1) return FileTabDef0;
  return LookupLevel(modern ? 1 : 0, ret, SelInnoVate, rel).string;
}

void MakeCube::CopyLevelBuffer0(int ret, int rel) {
  ParseClassic(LevelString(false, ret, rel));
}

void MakeCube::CopyLevelBufferM0(int ret, int rel) {
  ParseModern(LevelString(true, ret, rel));
}

std::string_view MakeCube::TableFamilyLevel(int family, int index) {
  if (family == Selection::kFamilyChallenge) return LookupChallengeLevel(index).string;
  if (family == Selection::kFamilyRandomTile) return LookupRandomTileLevel(index).string;
  return {};
}

void MakeCube::CopyLevelBufferFamily(int family, int rel) {
  // The deal draws from the source the rest of the board draws from, the one `--seed` seeds, so
  // a seed replays the same random tiles and then the same faces.
  // A level started from its kept history keeps the random tiles it was dealt.
  dealt_ = startFrom_ && !startDealt_.empty()
               ? startDealt_
               : DealRandomTiles(FamilyLevels(family, rel), Random::Shared());
  ParseClassic(dealt_);
}

bool MakeCube::DealSolvable(std::string_view level, const DealRules& rules) {
  if (!dealer_) dealer_ = std::make_unique<SolvableDealer>(Random::Shared());
  const SolvableDeal& deal = dealer_->Deal(level, rules);
  if (!deal.found) {
    Log::Info("solvable deal: none found in " + std::to_string(deal.attempts) + " tries (" +
              deal.why + "); the level is dealt as usual");
    return false;
  }
  // The level the dealer played, parsed here as the ordinary path parses it.
  if (rules.randomTiles) dealt_ = deal.level;
  const bool parsed = rules.modern ? ParseModern(deal.level) : ParseClassic(deal.level);
  if (!parsed || CardDefAmount != deal.tiles) {
    Log::Error("solvable deal: the board read the dealt level otherwise than the dealer");
    return false;
  }
  std::copy_n(deal.faces.begin(), deal.tiles, TabDefBuf.begin());
  order_.Start(deal, rules.dropAbove);
  dealtSolvable_ = true;
  return true;
}

bool MakeCube::ParseClassic(std::string_view level) {
  CreateStorage();
  return PublishParse(board_.ParseClassic(level));
}

bool MakeCube::ParseModern(std::string_view level) {
  CreateStorage();
  return PublishParse(board_.ParseModern(level));
}

bool MakeCube::PublishParse(bool ok) {
  if (!ok) Log::Error("level refused: " + board_.LastParseError());
  // A header read before the level was refused still placed its section.
  for (int i = 0; i < kSections; ++i) {
    if (!board_.SectionHeaderRead(i)) continue;
    const Board::SectionHeader& h = board_.Section(i);
    auto sec = static_cast<size_t>(i);
    MjMastObjFaceType[sec] = h.faceType;
    MjMastObjSecRot[sec] = Vec3(static_cast<float>(h.rot[0]), static_cast<float>(h.rot[1]),
                                static_cast<float>(h.rot[2]));
    MjMastObjSecPos[sec] = Vec3(MasterStepX * static_cast<float>(h.offset[0] - 50) * 0.25f,
                                MasterStepY * static_cast<float>(h.offset[1] - 50) * 0.25f,
                                MasterStepZ * static_cast<float>(h.offset[2] - 50) * 0.25f);
  }
  CardDefAmount = CardAmount = board_.TileCount();
  DefMaxX = board_.MaxX();
  DefMaxY = board_.MaxY();
  DefMaxZ = board_.MaxZ();
  return ok;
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
  SelStyle = Selection::SelStyle;
  SelModernMode = Selection::SelModernMode;
  SelInnoVate = Selection::SelInnoVate;
  LoadData();
  CopyLevelBuffer0(-1, 0);
  SetLevel0(CardDefAmount);
  ResetMastPosition();
  GetCenterOnChildred();
  RunStep = SelModernMode != 0 ? kModernBuild : kClassicBuild;
}

}  // namespace ct
