// The scenes by name: every scene load, registration and "which scene is this" check spells a
// scene through these, so a name is written once. Used by the game, the scene builders, the bots
// and the command line.
#pragma once

namespace ct::Scenes {

inline constexpr const char* First = "StartAtt";  // opens the program; moves on to Start
inline constexpr const char* Start = "Start";     // the start screen: consent, then the menu
inline constexpr const char* Menu = "Menu";
inline constexpr const char* MenuSub = "MenuSub";
inline constexpr const char* Level = "Level";  // the Classic and Innovate page
inline constexpr const char* LevelModern = "LevelModern";
inline constexpr const char* LevelRand = "LevelRand";
inline constexpr const char* LevelChallenge = "LevelChallenge";
inline constexpr const char* MainGame = "MainGame";
inline constexpr const char* Demo260 = "Demo260";  // the play scene on the largest level

}  // namespace ct::Scenes
