// PlayScript, the play scene's controller around the board. Its class-wide fields are how the
// board and the controller talk: the aid allowances the board spends, and the sound request slot
// that any component writes and the controller serves once per frame.
#pragma once

#include "engine/component.h"

namespace ct {

class PlayScript : public Component {
 public:
  // Sound ids for PlayAudioIndex; 0 means no request.
  static constexpr int AudioIdPaired = 1;
  static constexpr int AudioIdDick = 2;
  static constexpr int AudioIdReshuffle = 3;
  static constexpr int AudioIdCompleted = 4;
  static constexpr int AudioIdGameOver = 5;
  static constexpr int AudioIdGood = 6;
  static constexpr int AudioIdFail = 7;
  static constexpr int AudioIdStart = 8;
  static constexpr int AudioIdHint = 9;
  static constexpr int AudioIdNoPair = 10;
  static constexpr int AudioIdSiii = 11;

  static inline int PlayAudioIndex = 0;
  static inline int HintCount = 0;
  static inline int ReshuffleCount = 0;
};

}  // namespace ct
