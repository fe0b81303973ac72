// The words the game says to a player who listens instead of looks: the tile under the key
// cursor, a match and what is left, the end of a level, the controls of the pages. English or
// Chinese as the game is (Device::language). The play controller and the pages announce them
// through Access::Announce; the texts are built here alone so both languages stay in step.
#pragma once

#include <string>
#include <string_view>

namespace ct {

struct Speech {
  // The player's language is one of the Chinese ones.
  static bool Chinese();

  // The face of a tile in a theme (0 mahjong, 1 fruit, 2 aquarium, 3 flower): "East wind",
  // "3 of Bamboo", "Fruit 12"; kind is the face's place 0..33 in the deal order.
  static std::string FaceName(int theme, int kind);
  // What stops a tile (Board::Blocked): 0 free, -1 tiles left and right, -2 in front and behind.
  struct TileFacts {
    int theme = 0;
    int kind = 0;
    int blocked = 0;
    int layer = 1;   // 1 the bottom
    int layers = 1;  // of the box
    bool selected = false;
  };
  // "East wind, free, layer 3 of 5"; "3 of Bamboo, blocked left and right, layer 1 of 2".
  static std::string Tile(const TileFacts& t);
  // After a match: "Pair cleared. 64 tiles left, 5 free pairs."
  static std::string Matched(int tilesLeft, int freePairs);
  // "Selected East wind." / "No match." / "Blocked."
  static std::string Selected(const std::string& face);
  // The end: "Level cleared in 01:23." with "New best!" when it is one.
  static std::string Cleared(const std::string& time, bool newBest);
  // Shown over the empty board while the final panel waits: "Board cleared!" / "通关！".
  static std::string ClearedBanner();
  // A level preview on a page: "Level 5", with its best time when it has one.
  static std::string Level(int number, const std::string& best);
  // The page's arrows, its home and its random button.
  static std::string PreviousPage();
  static std::string NextPage();
  static std::string Home();
  static std::string RandomLevel();
  // A button by its object's name and its text: "PbHint" with "5" -> "Hint, 5 left",
  // "PbGroup3" -> "Group 3", "pb_stylesel_fruit" -> "Fruit tiles, chosen"; a name it does not
  // know says its text, else its name spelt out in words ("PbPauseGame" -> "Pause game").
  static std::string ControlName(std::string_view objectName, std::string_view text = {});
  // The canvas's label: what the game is and how the keys play it.
  static std::string CanvasLabel();
};

}  // namespace ct
