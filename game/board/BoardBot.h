// The bot: plays one level through the real board, headless at 60 frames per second, tapping
// free pairs by sending "SeledObject" with tile names, no faster than one tap per 0.3 s and only
// while the board is not busy. Used by `cubetiles bot`, the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace ct {

struct BotLevel {
  int modern = 0;
  int innovate = 0;
  int group = 0;
  int index = 0;
  int style = 0;
};

struct BotResult {
  std::string family;  // "classic", "innovate" or "modern"
  int group = 0, index = 0;
  int tiles = 0;
  bool cleared = false;
  int64_t frames = 0;
  int matches = 0;
  int autoReshuffles = 0;
  int targetedSwaps = 0;
  float seconds = 0.0f;  // game time from "Start0" to the clear
  // FNV-1a of the board core (box, Loc, Type and Idx of every cell) when play begins and after
  // every match, then of the counts above: the same seed must give the same number, and any
  // change in what is drawn, or in which order, changes it. Not part of the JSON line.
  uint64_t stateHash = 0;
};

// Resets the engine, seeds the random source and plays the level to its end (or gives up after
// a generous time limit).
BotResult PlayBoardLevel(const BotLevel& level, uint64_t seed);

std::string BotResultJson(const BotResult& r);

}  // namespace ct
