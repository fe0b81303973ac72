// QuickShowProc, on each slot camera ("L1 Camera" .. "L4 Camera") of the Classic and Innovate
// level-select page: builds a small still stack of the slot's level out of its level string under
// the slot's stack object "MjMastObj" + slot number, and draws the level's name and best record
// in the GUI pass. The page drives it with "CreateLevel" and "RemoveCube"; taps are the page's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace ct {

class QuickShowProc : public Component {
 public:
  QuickShowProc();

  // ---- Set in the scene ----
  ObjectHandle target;            // the stack's anchor
  const GUISkin* skin = nullptr;  // installed at the start of every GUI pass

  // ---- The level shown ----
  std::vector<ObjectHandle> childCubeObj;  // the tiles, in build order (500 slots)
  std::vector<int> childCubeObjLoc;        // [column, layer, row] of 20 x 20 x 20: tile codes
  ObjectHandle MjMastObj;                  // "MjMastObj" + Sid: every tile hangs under it
  int Sid = 0;                             // slot number, from the second character of our name
  float MasterStepX = 0.8f, MasterStepY = 0.8f, MasterStepZ = 0.8f;
  int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0;
  int CardDefAmount = 0;
  Vec3 TarPos{0.0f};
  int Level1 = -1;  // level number shown (index + 1); -1: an empty slot
  int SelThemes = 0;
  float RecordTime = 0.0f;
  int RecordCount = 0;
  std::string FinalTimeFormatted;
  float DevScale = 1.0f, DevVScale = 1.0f;
  GUIStyle smallFont;
  float GuiLabelStartX = 0.0f, GuiLabelStartY = 0.0f;
  Vec2 labelSize_{0.0f};  // of the label's rectangle, pixels

  static constexpr int kGrid = 20;
  static constexpr int kMaxTiles = 500;
  int& Loc(int x, int y, int z) {
    return childCubeObjLoc[static_cast<size_t>((x * kGrid + y) * kGrid + z)];
  }

  void Awake() override;
  void Start() override;
  void OnGUI() override;
  // Places the label for the screen and the slot's camera as they are now (at the start, for
  // each level shown, and when the screen changes size).
  void LayOut();

  // ---- Messages ----
  void CreateLevel(int val);
  void RemoveCube(int val);
  // "CreateLevel" with the level string given: shows `level` as level index val.
  void ShowLevel(int val, std::string_view level);

  // The label as the GUI pass draws it (PreviewLabel); empty for an empty slot.
  const std::string& LabelText() const { return label_; }

  // The classic parse of a level string into this preview's grid and counters. A tile outside
  // the 20-cell grid rejects the level: nothing is built.
  void Parse(std::string_view level);

 private:
  void BuildTiles();

  std::string label_;
  std::vector<glm::ivec3> cells_;       // childCubeObj[i]'s [column, layer, row]
  std::vector<const Material*> faces_;  // the chosen theme's faces, dealt round the tiles
};

}  // namespace ct
