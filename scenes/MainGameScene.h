// The "MainGame" scene: the board on "Scripts", the orbit rig, the lights, the themed picture
// behind the board, the HUD and the final panel, all wired to PlayScript. RegisterScenes registers
// it; the layout follows the screen size at the moment the scene is built.
#pragma once

#include <array>
#include <string>

#include "engine/camera.h"

namespace ct {

// Where the pieces of the play scene go on a screen of width x height pixels. UI rectangles are
// screen pixels, bottom-left origin, as the player sees them. Portrait and square screens have
// the aids in a row along the bottom; wide ones in a column on each side, which leaves the stack
// the height of the screen below the HUD bar.
struct PlayLayout {
  float unit = 1.0f;         // pixels per pixel of the 1080-wide art
  bool sideColumns = false;  // the aids sit left and right instead of along the bottom
  Rect hud;                  // the dark bar behind the four texts
  Rect levelText, tilesText, timeText, bestText;
  Rect hint, reshuffle, sound;  // the sound buttons share one place
  Rect freeTiles;               // a toggle that shows the free tiles (beside the sound button)
  Vec2 badge{0.0f};             // offset of a count label from its button's centre
  Rect bottom;                  // the strip along the bottom edge (empty with side columns)
  // Beside the HUD bar: the way out and undo on the left; redo and pause on the right.
  Rect leaveHud, undo, redo, pause;
  Rect band;  // between the HUD and the buttons: where the stack opens, and the final panel
  // The final panel: the card (its picture stretched below its own text to cardBack's height),
  // the time on it, a best-time line and a "New best!" line below that, and its two buttons.
  Rect cardBack, card, recordText, bestLine, newBestLine, playAgain, sameDeal, leave;
  // Under each of the three: what it does (a new deal, the same deal, leave).
  std::array<Rect, 3> endCaptions;
  // The pause veil: its sign, and under it the in-level menu's three buttons (same deal, new
  // deal, go on), centred in the band.
  Rect pausedSign, menuSameDeal, menuNewDeal, menuGoOn;
  // Across the card's foot: why records cannot be saved (two lines), when they cannot.
  Rect unsavedLine;
  float fieldOfView = 50.0f;  // of the board camera before the level's stack is fitted, degrees
};

PlayLayout ComputePlayLayout(int width, int height);

// Builds the scene in the current world from the selection state (see MenuScript).
void BuildMainGame();

// A level to play, as the level pages choose one.
struct PlaySelection {
  bool modern = false, innovate = false;
  int group = 0, index = 0;
  int style = 0;  // tile theme 0..3
  // MenuScript's kFamily* value; for the challenge map and the random-tile page the level is
  // index (modern, innovate and group unused).
  int family = 0;
};

inline const char* FamilyName(bool modern, bool innovate) {
  return modern ? "Modern" : innovate ? "Innovate" : "Classic";
}

// Checks that the family, the theme and the group exist: false, with the reason in *error,
// otherwise. The level pages check theirs so too.
bool CheckFamilyGroup(bool modern, bool innovate, int style, int group, std::string* error);

// Checks the level exists and writes the selection state the play scene starts from. False,
// with the reason in *error, for an unknown level, theme or a Modern Innovate level.
bool SelectPlayLevel(const PlaySelection& s, std::string* error);

}  // namespace ct
