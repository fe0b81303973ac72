// MenuAniProc, on the main menu's view: places the view below and in front of its target, looks
// at it and swings it back and forth about the target's forward axis for ever; around the target
// it builds a still stack of decorative tiles from a level of the first level table.
#pragma once

#include <array>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace ct {

class MenuAniProc : public Component {
 public:
  MenuAniProc() = default;
  // Awake reads the target, so a scene hands it over here (AddComponent wakes at once).
  explicit MenuAniProc(ObjectHandle turnAround) : target(turnAround) {}

  // ---- Set in the scene ----
  ObjectHandle target;  // the point the view turns around

  // ---- The swing ----
  Vec3 TarPos{0.0f};         // the target's position when the view was created
  float CamRotRTime = 0.0f;  // seconds left of the forward swing
  float CamRotLTime = 0.0f;  // seconds left of the backward swing

  // ---- The tile stack ----
  float MasterStepX = 0.27f, MasterStepY = 0.37f, MasterStepZ = 0.2f;  // tile pitch
  static constexpr int kMaxTiles = 500;
  static constexpr int kColumns = 30, kRows = 30, kLayers = 10;
  std::array<ObjectHandle, kMaxTiles> childCubeObj{};
  int childCubeObjLoc[kColumns][kRows][kLayers] = {};  // [column, row, layer]: level characters
  int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0;           // columns, rows and layers + 1
  int CardDefAmount = 0;                               // tiles of the parsed level

  // The resources the stack's tiles are made from ("MjBox/" + name): a constant table.
  static constexpr int kTileKinds = 34;
  static constexpr std::array<std::string_view, kTileKinds> TabDefName = {
      "Mjbox_w1", "Mjbox_w2", "Mjbox_w3", "Mjbox_w4", "Mjbox_w5", "Mjbox_w6", "Mjbox_w7",
      "Mjbox_w8", "Mjbox_w9", "Mjbox_c1", "Mjbox_c2", "Mjbox_c3", "Mjbox_c4", "Mjbox_c5",
      "Mjbox_c6", "Mjbox_c7", "Mjbox_c8", "Mjbox_c9", "Mjbox_t1", "Mjbox_t2", "Mjbox_t3",
      "Mjbox_t4", "Mjbox_t5", "Mjbox_t6", "Mjbox_t7", "Mjbox_t8", "Mjbox_t9", "Mjbox_ee",
      "Mjbox_ss", "Mjbox_ww", "Mjbox_nn", "Mjbox_cc", "Mjbox_ff", "Mjbox_bb"};
  // The view's distance below and in front of the target, and the swing.
  static inline const Vec3 kViewOffset{0.0f, -3.5f, -3.5f};
  static constexpr float kStartTurn = 45.0f;  // degrees to one side at the start
  static constexpr float kSwingTime = 10.0f;  // seconds of one swing
  static constexpr float kSwingSpeed = 7.0f;  // degrees per second
  static constexpr float kTileFill = 0.94f;   // a tile's share of its pitch: a thin gap shows

  void Awake() override;
  void Start() override;
  void Update() override;

  // Builds the stack of level val (a slot of the first level table) around TarPos, replacing any
  // stack built before. A slot the table does not have builds nothing.
  void CreateLevel(int val);
  // The same from a level string in the classic grammar.
  void BuildStack(std::string_view level);
  // Tiles built by the last CreateLevel.
  int TilesBuilt() const { return built_; }

  // The vertical field of view (degrees) at which the whole stack stays inside a view of that
  // aspect (width over height) all through the swing, with a little room round it.
  float FieldOfViewFor(float aspect) const;
  // Gives the view's camera (on this object) that field of view for its viewport, so no edge
  // of the viewport ever cuts the stack. The scene calls it again when the viewport changes.
  void FitView();

 private:
  void RemoveStack();
  int built_ = 0;
  Quat startRotation_ = QuatIdentity();  // the view's, looking at the target, before the swing
};

}  // namespace ct
