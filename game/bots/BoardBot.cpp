/*
 * Plays a level on the real board in fixed frames and reports how it went. PlayBoardLevel resets
 * the engine, seeds the random source, sets the static selection values, builds the scene and
 * sends the start message; then it steps frames and sends a tap whenever the board is idle. The
 * tap comes from OrderWalk when the level was dealt with a known order, else from a scan for two
 * free tiles of one type. The board's progress is read from static members of MakeCube, so plays
 * must run one after the other. BotAllLines supplies the levels, and BotResultJson turns a result
 * into text.
 */
#include "game/bots/BoardBot.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/BoardMessages.h"
#include "game/board/MakeCube.h"
#include "game/board/PlayRequests.h"
#include "game/bots/BoardTestbed.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/Selection.h"

namespace ct {

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// The least game time between two taps, in seconds: 18 frames at kFrame.
constexpr float kTapGap = 0.3f;

void Step() {
  StepFrame(kFrame);
}

// The tile to tap next: the partner of the selected tile when it has a free partner, else the
// first tile of the first free pair in scan order. -1 when no free pair exists.
int NextTap(const MakeCube& cube) {
  const CellGrid& g = *cube.Cells;
  struct Free {
    int x, y, z;
  };
  std::array<Free, MakeCube::kMaxTiles> free{};
  int n = 0;
  // The scan order decides which of several pairs is tapped, so changing the nesting changes the
  // play and its state hash.
  for (int z = 1; z < MakeCube::DefMaxZ; ++z)
    for (int y = 1; y < MakeCube::DefMaxY; ++y)
      for (int x = 1; x < MakeCube::DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0 && g(x, y, z).Type > 0 &&
            cube.CheckOneCanbeSelect(x, y, z, 0) == Board::kFree && n < MakeCube::kMaxTiles)
          free[static_cast<size_t>(n++)] = {x, y, z};
  // The tile's index while its object exists, else -1, which the play loop treats as no tap this
  // frame.
  auto name = [&](const Free& f) {
    const int idx = g(f.x, f.y, f.z).Idx;
    return cube.childCubeObj[static_cast<size_t>(idx)] ? idx : -1;
  };
  auto type = [&](const Free& f) { return g(f.x, f.y, f.z).Type; };
  // One tile is already selected: find it among the free tiles by its touch cell and answer with
  // the first other free tile of its type. Without such a partner the search below starts a new
  // pair.
  if (MakeCube::SeledCount == 1) {
    for (int i = 0; i < n; ++i) {
      const Free& a = free[static_cast<size_t>(i)];
      if (a.x != cube.TouchLocX0 || a.y != cube.TouchLocY0 || a.z != cube.TouchLocZ0) continue;
      for (int j = 0; j < n; ++j)
        if (j != i && type(free[static_cast<size_t>(j)]) == type(a))
          return name(free[static_cast<size_t>(j)]);
    }
  }
  // Only the first tile of the pair is returned; once it is selected, the next call finds its
  // partner in the branch above.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (type(free[static_cast<size_t>(i)]) == type(free[static_cast<size_t>(j)]))
        return name(free[static_cast<size_t>(i)]);
  return -1;
}
}  // namespace

// A line's position sets its seed, so a line inserted in the middle shifts the seed of every line
// after it.
std::vector<BotLine> BotAllLines(int style) {
  std::vector<BotLine> out;
  struct Family {
    int modern, innovate;
  };
  // There is no {1, 1}: PlayBoardLevel sets innovate to 0 for a modern level, so it would only
  // repeat {1, 0}.
  for (const Family f : {Family{0, 0}, Family{0, 1}, Family{1, 0}})
    for (int g = 0; g < LevelGroupCount(f.modern); ++g)
      for (int i = 0; i < LevelCount(f.modern, g); ++i)
        out.push_back({{f.modern, f.innovate, g, i, style}, -1});
  for (const auto& [family, count] :
       {std::pair{Selection::kFamilyChallenge, kChallengeLevelCount},
        std::pair{Selection::kFamilyRandomTile, kRandomTileLevelCount}})
    for (int i = 0; i < count; ++i)
      for (int deal = 0; deal < kBotDeals; ++deal)
        out.push_back({{0, 0, 0, i, style, family}, deal});
  return out;
}

// The family is checked first because challenge and random-tile lines carry modern = 0 and
// innovate = 0, which alone would read as classic.
const char* BotFamilyName(const BotLevel& level) {
  if (level.family == Selection::kFamilyChallenge) return "challenge";
  if (level.family == Selection::kFamilyRandomTile) return "random-tile";
  return level.modern ? "modern" : level.innovate ? "innovate" : "classic";
}

namespace {

// The bot's walk along a solvable deal's order: the next tile to tap, checked against the board
// before the tap and after each pair.
class OrderWalk {
 public:
  explicit OrderWalk(const MakeCube& cube) : cube_(cube) {}

  // The tile to tap now, or -1 with the reason in `error` when the order cannot go on.
  int NextTap(std::string* error) const {
    const ClearingOrder& order = cube_.Order();
    if (step_ >= order.DealtPairs()) {
      *error = "the order has no pair left, yet tiles are";
      return -1;
    }
    const TilePair& p = order.Dealt()[static_cast<size_t>(step_)];
    const int tile = second_ ? p.b : p.a;
    Board::CellPos at{};
    // The cell is looked up at each tap, since a tile may have fallen from where it was dealt.
    if (!cube_.CellOfTile(tile, &at)) {
      *error = Where(p) + ": tile " + std::to_string(tile) + " is on no cell";
      return -1;
    }
    if (const int rule = cube_.CheckOneCanbeSelect(at.x, at.y, at.z, 0); rule != Board::kFree) {
      *error = Where(p) + ": tile " + std::to_string(tile) + " at (" + std::to_string(at.x) + ", " +
               std::to_string(at.y) + ", " + std::to_string(at.z) + ") is blocked along " +
               (rule == Board::kBlockedZ ? "z" : "x");
      return -1;
    }
    // The hint offers the order's pair while the board is on it, which it is all along here.
    if (!second_ &&
        !(MakeCube::enPairAmounmt > 0 && p.Same(cube_.enPairObjIdx1, cube_.enPairObjIdx2))) {
      *error = Where(p) + ": the hint offers tiles " + std::to_string(cube_.enPairObjIdx1) +
               " and " + std::to_string(cube_.enPairObjIdx2) + " instead";
      return -1;
    }
    return tile;
  }

  // After the tap of NextTap's tile: `taken` is whether the board's tile count dropped by two.
  bool Tapped(bool taken, std::string* error) {
    const TilePair& p = cube_.Order().Dealt()[static_cast<size_t>(step_)];
    // The first tap must leave exactly one tile selected, the second must take the pair; step_
    // moves on only after both.
    if (!second_) {
      if (MakeCube::SeledCount != 1) {
        *error = Where(p) + ": the board did not select tile " + std::to_string(p.a);
        return false;
      }
      second_ = true;
      return true;
    }
    if (!taken) {
      *error = Where(p) + ": the board did not take the pair";
      return false;
    }
    second_ = false;
    ++step_;
    return true;
  }

 private:
  std::string Where(const TilePair& p) const {
    return "pair " + std::to_string(step_ + 1) + " of " +
           std::to_string(cube_.Order().DealtPairs()) + " (tiles " + std::to_string(p.a) + " and " +
           std::to_string(p.b) + ")";
  }

  const MakeCube& cube_;
  // Pairs taken so far, which is also the index in Dealt() of the pair being tapped.
  int step_ = 0;
  // True between the two taps of a pair, when p.a is selected and p.b comes next.
  bool second_ = false;
};

}  // namespace

// The loop ends on the clear, at the time limit or at the first error from the walk. Frames have a
// fixed length, so the wall clock plays no part in the timing of taps.
BotResult PlayBoardLevel(const BotLevel& level, uint64_t seed, const BotOptions& options) {
  Engine::Reset();
  Random::InitState(seed);
  PlayRequests::SolvableDeals = options.solvable;
  Selection::SelModernMode = level.modern;
  Selection::SelInnoVate = level.modern ? 0 : level.innovate;
  Selection::SelThemes = level.group;
  Selection::SelStyle = level.style;
  Selection::SelFamily = level.family;

  BotResult r;
  r.family = BotFamilyName(level);
  r.group = level.group;
  r.index = level.index;

  MakeCube& cube = BuildBoardObjects();
  ObjectHandle scripts = cube.handle();
  // One frame lets the board's Start run before the start message reaches it.
  Step();
  scripts->SendMessage(BoardMessages::Start0, level.index);
  r.tiles = MakeCube::CardDefAmount;
  if (options.solvable) r.dealt = cube.DealtSolvable() ? "solvable" : "fallback";
  std::optional<OrderWalk> walk;
  // Without a known order `walk` stays empty and the scanning NextTap plays the level.
  if (cube.DealtSolvable()) walk.emplace(cube);
  const float start = Time::time;
  // Generous: a tap pair every 0.6 s plus every reshuffle pause, several times over.
  const float limit = 60.0f + 3.0f * static_cast<float>(r.tiles);
  // Negative means no tap yet, so the first one waits for no gap.
  float lastTap = -1.0f;
  uint64_t hash = Board::kFnvOffset;
  bool playing = false;
  // A level with no tiles (refused, or a table slot left empty) has nothing to play.
  while (r.tiles > 0 && Time::time - start < limit && !MakeCube::FinalFlag) {
    Step();
    ++r.frames;
    // With no tiles left there is nothing to tap, but frames go on until FinalFlag is set.
    if (!MakeCube::RunPathFlag || MakeCube::CardAmount == 0) continue;
    if (!playing) {
      playing = true;
      hash = cube.board().Hash(hash);
    }
    if (MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f) continue;
    // The small tolerance absorbs float rounding: 18 frames may add up to slightly less than 0.3
    // s, which would otherwise cost a nineteenth frame.
    if (lastTap >= 0.0f && Time::time - lastTap < kTapGap - 1e-4f) continue;
    const int tap = walk ? walk->NextTap(&r.error) : NextTap(cube);
    if (!r.error.empty()) break;
    // No pair is free just now; keep stepping, since the board may reshuffle, and let the time
    // limit end a play that stays stuck.
    if (tap < 0) continue;
    // Comparing the count on both sides of the message relies on the board handling the tap within
    // SendMessage.
    const int before = MakeCube::CardAmount;
    scripts->SendMessage(BoardMessages::SeledObject, tap);
    lastTap = Time::time;
    if (MakeCube::CardAmount != before) hash = cube.board().Hash(hash);
    if (walk && !walk->Tapped(MakeCube::CardAmount == before - 2, &r.error)) break;
  }
  // A known order leaves nothing to reshuffle: one would mean the order and the board parted.
  if (walk && r.error.empty() && cube.AutoReshuffleRuns > 0)
    r.error = "the board reshuffled " + std::to_string(cube.AutoReshuffleRuns) +
              " times on a deal with a known order";
  // A board that was emptied still counts as not cleared when the walk reported an error.
  r.cleared = MakeCube::FinalFlag && r.error.empty();
  r.seconds = Time::time - start;
  r.matches = (r.tiles - MakeCube::CardAmount) / 2;
  r.autoReshuffles = cube.AutoReshuffleRuns;
  r.targetedSwaps = cube.TargetedSwaps;
  // The order of these values is part of the hash: adding, dropping or moving one changes every
  // stateHash.
  for (int v : {r.tiles, r.cleared ? 1 : 0, static_cast<int>(r.frames), r.matches, r.autoReshuffles,
                r.targetedSwaps})
    hash = Board::HashInt(hash, v);
  r.stateHash = hash;
  // Comes last, once everything the result needs has been read from the board.
  Engine::Reset();
  return r;
}

// The ordered JSON type keeps the keys as written here. Seconds are rounded to three decimals, so
// 12.34567 prints as 12.346.
std::string BotResultJson(const BotResult& r) {
  nlohmann::ordered_json j{
      {"family", r.family},
      {"group", r.group},
      {"index", r.index},
      {"tiles", r.tiles},
      {"cleared", r.cleared},
      {"frames", r.frames},
      {"matches", r.matches},
      {"autoReshuffles", r.autoReshuffles},
      {"targetedSwaps", r.targetedSwaps},
      {"seconds", std::round(static_cast<double>(r.seconds) * 1000.0) / 1000.0}};
  // PlayBoardLevel leaves `deal` at -1, so this key appears only when the caller has filled it in.
  if (r.deal >= 0) j["deal"] = r.deal;
  if (!r.dealt.empty()) j["dealt"] = r.dealt;
  if (!r.error.empty()) j["error"] = r.error;
  return j.dump();
}

}  // namespace ct
