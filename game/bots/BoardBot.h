// The bot: plays one level through the real board, headless at 60 frames per second, tapping
// free pairs by sending "SeledObject" with tile names, no faster than one tap per 0.3 s and only
// while the board is not busy. Used by `cubetiles bot`, the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ct {

struct BotLevel {
  int modern = 0;
  int innovate = 0;
  int group = 0;
  int index = 0;
  int style = 0;
  // MenuScript's kFamily* value: the menu's families (modern and innovate say which), the
  // challenge map or the random-tile page (index is then the page's level, group unused).
  int family = 0;
};

struct BotResult {
  std::string family;  // "classic", "innovate", "modern", "challenge" or "random-tile"
  int group = 0, index = 0;
  int deal = -1;  // which deal of a random-tile level this is ("deal" in the JSON when >= 0)
  int tiles = 0;
  bool cleared = false;
  int64_t frames = 0;
  int matches = 0;
  int autoReshuffles = 0;
  int targetedSwaps = 0;
  float seconds = 0.0f;  // game time from "Start0" to the clear
  // With BotOptions::solvable: "solvable" when the level was dealt with a known order (and the
  // bot followed it), "fallback" when the dealer found none and the level was dealt as usual.
  std::string dealt;
  // Why the play stopped short of the clear, when the bot knows: an order's pair that was not
  // free, or that the board did not take.
  std::string error;
  // FNV-1a of the board core (box, Loc, Type and Idx of every cell) when play begins and after
  // every match, then of the counts above: the same seed must give the same number, and any
  // change in what is drawn, or in which order, changes it. Not part of the JSON line.
  uint64_t stateHash = 0;
};

struct BotOptions {
  // Deal with the solvable dealer (PlayRequests::SolvableDeals) and clear the level by taking the
  // pairs of its order, one after the other: each pair must be free and show the board's hint
  // when its turn comes, and be taken, or the play stops with the reason in BotResult::error. A
  // level the dealer found no order for is played as usual.
  bool solvable = false;
};

// Resets the engine, seeds the random source and plays the level to its end (or gives up after
// a generous time limit).
BotResult PlayBoardLevel(const BotLevel& level, uint64_t seed, const BotOptions& options = {});

std::string BotResultJson(const BotResult& r);

// One line of `bot --all`: a level and, for the random-tile families, which of its deals.
struct BotLine {
  BotLevel level;
  int deal = -1;
};
inline constexpr int kBotDeals = 3;  // deals of each challenge and random-tile level
// Every line of `bot --all` in its order: Classic, Innovate and Modern by group and index, then
// the challenge levels and then the random-tile levels, kBotDeals lines each. Line k plays with
// seed + k, so any line replays alone.
std::vector<BotLine> BotAllLines(int style);

// The JSON "family" of a level: "classic", "innovate", "modern", "challenge" or "random-tile".
const char* BotFamilyName(const BotLevel& level);

}  // namespace ct
