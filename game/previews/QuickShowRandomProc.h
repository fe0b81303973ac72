// QuickShowRandomProc, on each slot camera ("L1 Camera" .. "L9 Camera") of the random-tile page:
// builds a small stack of the slot's random-tile level under the slot's anchor, its '#' cells as
// tiles of the chosen theme and its '@' cells see-through (tiles that may or may not be dealt),
// and draws the level's number and best time in the GUI pass. The page drives it with
// "CreateLevelRandom" and "RemoveCube"; taps are the page's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/message.h"
#include "engine/ui.h"

namespace ct {

struct RandomPreviewMessages {
  // int: random-tile level index, or -1 for an empty slot
  static constexpr Message CreateLevelRandom{"CreateLevelRandom"};
  static constexpr Message RemoveCube{"RemoveCube"};  // int: slot index (not read)
};

class QuickShowRandomProc : public Component {
 public:
  QuickShowRandomProc();

  // ---- Set in the scene ----
  ObjectHandle target;            // the stack's anchor; the tiles hang under it
  int layer = 0;                  // drawing layer of the tiles (the slot camera's)
  const GUISkin* skin = nullptr;  // installed at the start of every GUI pass

  // ---- The level shown ----
  static constexpr int kMaxTiles = 500;
  static constexpr float kStep = 0.8f;  // cell pitch of the stack
  // An '@' tile: see-through and tinted, a tile the deal may or may not put there.
  static constexpr Vec4 kMaybeTint{0.55f, 0.78f, 1.0f, 0.45f};
  std::vector<ObjectHandle> childCubeObj;  // the tiles, in build order (kMaxTiles slots)
  int Level1 = -1;                         // level number shown (index + 1); -1: empty slot
  int TileCount = 0;                       // tiles built, '@' ones included
  int MaybeCount = 0;                      // of which '@'
  float RecordTime = 0.0f;
  int RecordCount = 0;

  void Awake() override;
  void Start() override;
  void OnGUI() override;
  // Fits the view and places the label for the slot's viewport as it is now (for each level
  // shown, and when the screen changes size).
  void LayOut();

  // ---- Messages ----
  void CreateLevelRandom(int val);
  void RemoveCube(int val);
  // "CreateLevelRandom" with the level string given: shows `level` as level index val.
  void ShowLevel(int val, std::string_view level);

  // The label as the GUI pass draws it; empty for an empty slot.
  const std::string& LabelText() const { return label_; }

 private:
  struct Cell {
    int x, layer, row;
    bool maybe;
  };
  void Parse(std::string_view level);
  void BuildTiles();

  std::vector<Cell> cells_;
  // The tiles' extent: columns minX_ .. width_ - 1, rows minRow_ .. rows_ - 1, layers 0 .. layers_
  // - 1.
  int width_ = 0, rows_ = 0, layers_ = 0, minX_ = 0, minRow_ = 0;
  std::vector<const Material*> faces_;
  std::string label_;
  GUIStyle font_;
  Rect labelAt_;
};

}  // namespace ct
