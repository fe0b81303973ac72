// QuickShowModernProc, on each slot camera of the Modern level-select page: the Modern preview.
// Like QuickShowProc it builds the slot's level under "MjMastObj" + slot number and draws its
// label, but it reads the modern grammar and hangs the tiles in 16 sections, each moved and
// turned by its section header as the board places them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace ct {

class QuickShowModernProc : public Component {
 public:
  QuickShowModernProc();

  // ---- Set in the scene ----
  ObjectHandle target;  // the stack's anchor
  const GUISkin* skin = nullptr;

  // ---- The level shown ----
  std::vector<ObjectHandle> childCubeObj;  // tiles in slots 1..CardDefAmount (500 slots)
  std::vector<int> childCubeObjLoc;        // [column, layer, row] of 20 x 20 x 20
  ObjectHandle MjMastObj;
  int Sid = 0;
  float MasterStepX = 0.8f, MasterStepY = 0.8f, MasterStepZ = 0.8f;
  int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0;
  int CardDefAmount = 0;
  int Level1 = -1;
  int SelThemes = 0;
  float RecordTime = 0.0f;
  int RecordCount = 0;
  std::string FinalTimeFormatted;
  float DevScale = 1.0f, DevVScale = 1.0f;
  GUIStyle smallFont;
  float GuiLabelStartX = 0.0f, GuiLabelStartY = 0.0f;
  Vec2 labelSize_{0.0f};  // of the label's rectangle, pixels

  // Section 0 holds the '#' tiles, section k (1..14) those of letter 'a' + k - 1.
  std::vector<ObjectHandle> MjMastObjSec;  // 16
  std::vector<Vec3> MjMastObjSecRot;       // degrees about x, y, z, from the section header
  std::vector<Vec3> MjMastObjSecPos;       // world offset, from the section header
  std::vector<Vec3> MjMastObjSecCenPos;    // pivot of the section's turn

  static constexpr int kGrid = 20;
  static constexpr int kMaxTiles = 500;
  static constexpr int kSections = 16;
  int& Loc(int x, int y, int z) {
    return childCubeObjLoc[static_cast<size_t>((x * kGrid + y) * kGrid + z)];
  }

  void Awake() override;
  void Start() override;
  void OnGUI() override;
  // Places the label for the screen and the slot's camera as they are now (at the start, for
  // each level shown, and when the screen changes size).
  void LayOut();

  void CreateLevel(int val);
  void RemoveCube(int val);
  // "CreateLevel" with the level string given: shows `level` as level index val.
  void ShowLevel(int val, std::string_view level);

  const std::string& LabelText() const { return label_; }

  // The modern parse into this preview's grid, counters and section headers. A tile outside the
  // 20-cell grid rejects the level: nothing is built.
  void Parse(std::string_view level);

 private:
  void BuildTiles();
  void PlaceSections();

  std::string label_;
  std::vector<const Material*> faces_;
};

}  // namespace ct
