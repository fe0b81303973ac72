// MakeCube, the board: everything about one level while it is played. Its Board core holds the
// rules (the cell grid filled from a level string, the deal, which tiles are free, the pair
// count, the reshuffles); MakeCube builds the tiles on the grid, handles taps, runs the
// animations, hints and the per-frame state machine, and publishes what the core finds to its
// class-wide fields. The play controller drives it through named messages on "Scripts" and
// watches those fields. One board lives for one level; only the class-wide fields outlive it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "game/board/Board.h"
#include "game/board/BoardHistory.h"
#include "game/board/CCells.h"
#include "game/board/PathFollower.h"
#include "game/board/SolvableDeal.h"

namespace ct {

// The class-wide fields of MakeCube with their start values; MakeCube::ResetClassFields puts them
// back.
struct MakeCubeClassWide {
  int DefMaxX = 0;
  int DefMaxY = 0;
  int DefMaxZ = 0;
  float RepTime = 0.0f;
  float BusyTime = 0.0f;
  int enPairAmounmt = 0;
  bool FinalFlag = false;
  int SeledCount = 0;
  bool RunPathFlag = false;
  std::string FileTabDef0;
  int CardDefAmount = 0;
  int CardAmount = 0;
  std::string LevelFilePath = "mjdef.txt";
};

class MakeCube : public Component {
 public:
  static constexpr int kMaxTiles = Board::kMaxTiles;
  static constexpr int kSections = Board::kSections;
  static constexpr int kShakeSlots = 10;
  static constexpr int kFlightSlots = 400;
  static constexpr int kBuffer = Board::kBuffer;
  static constexpr int kClassicScanLimit = Board::kClassicScanLimit;
  static constexpr int kModernPieceLimit = Board::kModernPieceLimit;
  static constexpr int kHeaderLength = Board::kHeaderLength;

  // Values of RunStep: the start sequence of a level, Classic in the 1000s, Modern in the 2000s.
  enum RunSteps : int {
    kStepNone = 0,            // no level started
    kClassicBuild = 1000,     // build the tiles and send them flying in
    kClassicShowWait = 1001,  // wait, then show the stack at a thousandth of its size
    kClassicGrow = 1002,      // grow the stack to its size, then the first scan
    kClassicInPlay = 1003,    // the level is being played
    kModernBuild = 2000,      // build the tiles and turn the sections into place
    kModernShowWait = 2001,   // wait, then show the stack
    kModernScanWait = 2002,   // wait, then the first scan
    kModernInPlay = 2003,     // the level is being played
  };

  // ---- Class-wide: one copy for the program, kept from one level to the next ----
  static MakeCubeClassWide classWide;  // defined with its reset in MakeCube.cpp
  static void ResetClassFields() { classWide = MakeCubeClassWide{}; }
  static inline int& DefMaxX = classWide.DefMaxX;  // live box: widest measured row + 1
  static inline int& DefMaxY = classWide.DefMaxY;  // layer counter at the end marker + 1
  static inline int& DefMaxZ = classWide.DefMaxZ;  // most rows in a layer + 1
  static inline float& RepTime =
      classWide.RepTime;  // countdown to an automatic reshuffle (> 0 pending)
  static inline float& BusyTime =
      classWide.BusyTime;  // > 0: taps, hints and reshuffles are ignored
  static inline int& enPairAmounmt =
      classWide.enPairAmounmt;                           // free pairs found by the last pair count
  static inline bool& FinalFlag = classWide.FinalFlag;   // the board has been cleared
  static inline int& SeledCount = classWide.SeledCount;  // tiles in the current selection
  static inline bool& RunPathFlag = classWide.RunPathFlag;  // the start sequence is over
  static inline std::string& FileTabDef0 =
      classWide.FileTabDef0;  // level string read from the level file
  static inline int& CardDefAmount =
      classWide.CardDefAmount;  // tiles of the level as the parser counted them
  static inline int& CardAmount = classWide.CardAmount;  // tiles left

  static constexpr int kReshuffleAttempts = Board::kReshuffleAttempts;

  MakeCube();

  void Start() override;
  void Update() override;
  // After every object's Update: the hint outlines follow their tiles, the free marks show.
  void LateUpdate() override;

  // ---- Named messages ----
  void Start0(int rel);        // select, parse and deal a level, start it
  void SeledObject(int tile);  // a tap on tile `tile` (an index of childCubeObj)
  void Deselect(int rei);      // lets the selected tile go (a tap on no tile)
  void SetHint(int rei);
  void SetReshuffle(int rei);

  // ---- Faces, building, geometry ----
  void SetLevel0(int amount);  // the deal
  void CreateCube(int val);    // the building step
  void ChangeCubeMaterial(ObjectHandle tile, int rei);
  float CaleLocPointX(int rex, int rez, int check) const;
  float CaleLocPointY(int rey) const;
  float CaleLocPointZ(int rez) const;
  Vec3 CellPosition(int x, int y, int z) const;
  // The material path of a face code in the current theme ("" when there is none).
  std::string FaceMaterialName(int rei) const;

  // ---- Rules: the core's, published to enPairAmounmt and the enPairHit / enPairObjIdx fields ----
  int CheckOneCanbeSelect(int selx, int sely, int selz, int selc) const;
  int MaskCanbeSelect();
  bool CheckGropEnPair(int selx, int sely, int selz);
  int CheckAllEnPair();

  // ---- Selection and matching ----
  // The index of a live tile object (what a tap sends), or -1 for anything else.
  int TileIndexOf(const ObjectHandle& object) const;
  // The cell tile `tile` is on now, into TouchLocXR/YR/ZR; false when it is on none.
  bool GetTouchedIndexXY(int tile);
  // A tap on the tile at (x, y, z): shakes it when blocked, else selects it, or takes it with the
  // selected one as a pair (Board::Take) and animates what the core did.
  void TapCell(int x, int y, int z);
  void CreateMaskCube();
  void ShowMaskCube0(Vec3 p);
  void UpdateShowMaskCube0();
  void HideMaskCube0(int rei);
  void CreateExp(Vec3 p);
  void CreateExp1(Vec3 p);

  // ---- The look of hints and free tiles (nothing here touches the rules) ----
  // The hint outline's alpha at `age` seconds after the press: it starts full and pulses at
  // 1.5 Hz, never below kHintAlphaMin, so it never fades out of sight.
  // The tiles the hint outlines (k = 0, 1), while their outlines show; null otherwise (a
  // reshuffle takes the outlines at once, though the hint's time runs on).
  GameObject* HintTile(int k) const {
    const GameObject* mark = (k == 0 ? childCubeHint0 : childCubeHint1).get();
    return ShowHintTime > 0.0f && mark && mark->activeSelf() && (k == 0 || k == 1)
               ? hintTiles_[static_cast<size_t>(k)].get()
               : nullptr;
  }
  static constexpr float kHintAlphaMin = 0.65f;
  // The least width on screen of the hint outline's strips, in pixels.
  static constexpr float kHintLinePixels = 3.5f;
  static float HintPulse(float age);
  // Puts each hint outline on its tile (position, turn and scale: it moves and shrinks with it)
  // and pulses it.
  void UpdateHintMarkers();
  // With PlayRequests::ShowFreeTiles on and the level in play, tints every blocked live tile (the
  // board's free marks, CCells::EnChk) with kBlockedTint and every free one with none; with it off,
  // takes a tint it gave back.
  static constexpr Vec4 kBlockedTint{0.68f, 0.68f, 0.7f, 1.0f};
  // A tap on a blocked tile flashes it this colour, fading over kBlockedFlashTime seconds, beside
  // its shake (which moves it a pixel or two, and not at all with less motion); no sound.
  static constexpr Vec4 kBlockedFlashTint{1.0f, 0.42f, 0.36f, 1.0f};
  static constexpr float kBlockedFlashTime = 0.45f;
  // The tile the last blocked tap flashed, while it flashes.
  GameObject* BlockedFlashTile() const {
    return blockedFlash_ > 0.0f ? blockedFlashTile_.get() : nullptr;
  }
  void ShowFreeMarks();

  // ---- The key cursor (the core's Board cursor, drawn as corner brackets round its tile) ----
  static int PackCell(int x, int y, int z) {
    return (x * CellGrid::kSize + y) * CellGrid::kSize + z;
  }
  static Board::CellPos UnpackCell(int c) {
    return {c / (CellGrid::kSize * CellGrid::kSize), (c / CellGrid::kSize) % CellGrid::kSize,
            c % CellGrid::kSize};
  }
  void CursorTo(int cell);
  void CursorLayer(int dy);
  void CursorNextFree();
  // The tile index under the cursor (what a tap on it sends), or -1; seats the cursor first.
  int CursorTile();
  // The cursor's tile object, when the cursor stands on one.
  GameObject* CursorObject() const;
  // Whether the cursor shows: a key has moved it in this level.
  bool cursorShown() const { return cursorShown_; }
  // Puts the cursor marker on its tile (LateUpdate).
  void UpdateCursorMarker();
  ObjectHandle childCubeCursor;
  // The selection's frame, which gives the selected tile an outline of its own beside the glow.
  ObjectHandle childCubeSelFrame;

  // ---- Shake ----
  void CreateShakeCube(int idx, int arr);
  void CheckShakeCube(float dtime);

  // ---- Reshuffle ----
  // Permutes the faces among the live tiles; shows the new faces unless told not to (the
  // automatic reshuffle shows only its last attempt).
  void RandomStartup(bool showFaces = true);
  // Attempts of the automatic reshuffle (permute, scan, count), stopping at the first that
  // leaves a pair unless told to run them all. Returns the attempts made; the pair count of
  // the last one is in enPairAmounmt.
  int ReshuffleAttempts(int maxAttempts, bool stopAtPair = true);
  // Puts every live tile's face material on it.
  void ShowAllFaces();
  // Up to 130 face reshuffles until a free pair exists; when they all fail and two or more
  // tiles remain, a targeted swap of two faces makes one. Returns whether a pair exists.
  bool AutoReshuffle();

  // ---- Variants ----
  void ResetMastPosition();
  void GetCenterOnChildred();
  void ResetMastRotate();
  // The settle move of the tiles the core dropped into the column over (x0, y0, z0).
  void ShiftDownStartup(int x0, int y0, int z0);
  void MoveRandom();
  void InitPathVal();
  void StartRunPath();
  void InitPathObject(ObjectHandle tile, int rei, int reb);

  // Counters for the bot and the tests: automatic reshuffles run, and how many of them needed
  // the targeted swap.
  int AutoReshuffleRuns = 0;
  int TargetedSwaps = 0;

  // ---- Level strings ----
  // Classic parse of the selected level: ret is the level group (0..4, -1 the level file), rel
  // the level index.
  void CopyLevelBuffer0(int ret, int rel);
  // Modern parse: ret is the Modern level group (0..2, -1 the level file).
  void CopyLevelBufferM0(int ret, int rel);
  // The parses themselves, on a given string. Both fill the level buffer, copy it into the live
  // box of the grid and set the tile count and the box. A level that cannot be one (a tile
  // outside the level buffer, more than 500 tiles, a box larger than the grid, a short section
  // header) is refused: one error line, no tiles, and false.
  bool ParseClassic(std::string_view level);
  bool ParseModern(std::string_view level);
  const std::string& LastParseError() const { return board_.LastParseError(); }
  // Whether a section header of the last modern parse set section i.
  bool SectionHeaderSet(int i) const { return board_.SectionHeaderSet(i); }

  // "100 * d0 + 10 * d1 + d2" of the first three characters (digits are not checked); the
  // caller guarantees the length.
  static int str3int(std::string_view str) { return Board::str3int(str); }
  static int str2int(std::string_view str) { return Board::str2int(str); }

  // The level string of the two page families' level `index` (Selection::kFamilyChallenge or
  // kFamilyRandomTile), before its random tiles are dealt: the compiled-in tables, unless a test
  // or tool puts a source of its own here to play a level through the same path.
  using FamilyLevelSource = std::string_view (*)(int family, int index);
  static std::string_view TableFamilyLevel(int family, int index);
  static inline FamilyLevelSource FamilyLevels = &TableFamilyLevel;
  // Deals the family's level with the game's random source and parses the dealt string.
  void CopyLevelBufferFamily(int family, int rel);
  // The dealt string of the level in play (the page families only).
  const std::string& DealtLevel() const { return dealt_; }

  // ---- Solvable deals (PlayRequests::SolvableDeals) ----
  // Parses and deals `level` with the solvable dealer and keeps its order; false (the board
  // untouched, a line in the log) when the dealer found none, and the ordinary deal is to run.
  bool DealSolvable(std::string_view level, const DealRules& rules);
  // Whether the level in play was dealt with a known order, and that order as play follows it:
  // while the board is still on it, the hint offers its next pair.
  bool DealtSolvable() const { return dealtSolvable_; }
  const ClearingOrder& Order() const { return order_; }
  // The cell tile `tile` is on now; false when it is on none.
  bool CellOfTile(int tile, Board::CellPos* at) const;

  // The level file "mjdef.txt": LoadData reads it into FileTabDef0.
  void LoadData();
  static inline std::string& LevelFilePath = classWide.LevelFilePath;
  // Starts a level from the level file; nothing in the game calls it.
  void StartFile(int rel);

  // The storage created before the first frame (also for tools that parse without a scene).
  void CreateStorage();

  // The rules core, read-only (the bot's state hash).
  const Board& board() const { return board_; }

  // ---- Where the game stands: undo, redo, a kept game ----
  // The steps of the level so far (its current state is the board's).
  const BoardHistory& History() const { return history_; }
  // The next level built starts from this history's current state instead of a new deal (a kept
  // game continued, or the same deal again), and from `dealt` for the page families. Call before
  // Start0.
  void StartFrom(const BoardHistory& history, std::string dealt);
  // Whether the last start from a history was refused (the state did not fit the level): the
  // level was dealt anew instead, and why says why.
  const std::string& StartRefused() const { return startRefused_; }
  // Whether undo or redo can act now: the level in play, still, with a step to walk.
  bool CanUndo() const;
  bool CanRedo() const;
  // One step back or forward: the board as it stood, its tiles rebuilt in place; undoing a
  // reshuffle the player asked for gives its allowance back (redoing it spends it again).
  bool Undo();
  bool Redo();

  // ---- Instance fields ----
  const CellGrid* Cells = nullptr;  // the core's grid (read-only), once the storage exists
  Quat quatAng = QuatIdentity();
  std::array<ObjectHandle, kMaxTiles> childCubeObj{};
  std::array<int, kMaxTiles> childCubeSid{};
  bool UpdateCubeMask0Flag = false;
  ObjectHandle childCubeMask0, childCubeMask1;
  ObjectHandle childCubeHint0, childCubeHint1;
  ObjectHandle MjMastObj, MjPathObj;
  ObjectHandle CamManager, CamPivotManager;
  std::array<ObjectHandle, kSections> MjPathObjSec{};
  std::array<int, kSections> MjMastObjFaceType{};
  std::array<ObjectHandle, kSections> MjMastObjSec{};
  std::array<Vec3, kSections> MjMastObjSecRot{};
  std::array<Vec3, kSections> MjMastObjSecPos{};
  std::array<Vec3, kSections> MjMastObjSecCenPos{};
  float MasterStepX = 0.8f, MasterStepY = 0.8f, MasterStepZ = 0.8f;
  Vec3 ViewObjectPos{0.0f};
  ObjectHandle ViewCamManager;
  Vec3 MjMastObjScale{1.0f};
  float MoveTime = 0.0f;
  float DelayMoveTime = 0.0f;
  int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitZ1 = -1;
  int enPairHitX2 = -1, enPairHitY2 = -1, enPairHitZ2 = -1;
  int enPairObjIdx1 = 0, enPairObjIdx2 = 0;
  float FinalDelayTime = 0.0f;
  int RunStep = kStepNone;
  float RunTime = 0.0f;
  float MoveSpeed = 0.0f;
  std::array<int, kMaxTiles> TabDefBuf{};
  int TouchLocXR = 0, TouchLocYR = 0, TouchLocZR = 0;
  int TouchLocX0 = 0, TouchLocY0 = 0, TouchLocZ0 = 0;
  int TouchLocX1 = 0, TouchLocY1 = 0, TouchLocZ1 = 0;
  std::string SeledName0;
  ObjectHandle SeledParentObj;
  ObjectHandle SeledObj0;
  Vec3 SeledPos0{0.0f};
  ObjectHandle SeledExp, SeledExp1;
  int SelThemes = 0, SelStyle = 0, SelModernMode = 0, SelInnoVate = 0;
  float RunPathTime = 9.0f;
  float PathDivStepTime = 0.1f;
  float MaskCanbeSelectTime = 0.0f;
  float ShowHintTime = 0.0f;
  ObjectHandle MyBubleEffectObj;
  std::array<float, kShakeSlots> ShakeCubeOneTime{};
  std::array<bool, kShakeSlots> ShakeCubeExist{};
  std::array<int, kShakeSlots> ShakeCubeStep{};
  std::array<int, kShakeSlots> ShakeCubeCount{};
  std::array<int, kShakeSlots> ShakeCubeIdx{};
  std::array<Vec3, kShakeSlots> ShakeCubePos{};
  std::array<Vec3, kShakeSlots> ShakeCubeOrgPos{};
  std::array<Vec3, kShakeSlots> ShakeCubeShiftPos{};
  std::array<bool, kFlightSlots> PathRunFlag{};
  std::array<ComponentRef<PathFollower>, kFlightSlots> PathScripts{};
  std::array<int, 35> TabDefInit{};
  std::vector<std::string> TabMahjongMats, TabPlantMats, TabFruitMats, TabAquariumMats;

 private:
  friend struct BoardTestAccess;
  void FirstScan();
  void DestroyHintMarkers();
  void HideMasks();
  // The tile at cell (x, y, z) when it holds one.
  GameObject* TileAt(int x, int y, int z) const;
  int SectionOf(int loc) const { return loc == '#' ? 0 : loc - 96; }
  void RenameTile(int idx, int x, int y, int z);
  // The settle move's tiles already in place: the tile and the cell it was put on and named for.
  // MoveRandom passes over a tile still there unchanged (MakeCubeMotion.cpp).
  struct SettledTile {
    ObjectHandle tile;
    int cell = -1;
  };
  bool StillSettled(const GameObject& tile, const CCells& c, int cell, Vec3 target,
                    ObjectHandle section) const;
  std::array<SettledTile, kMaxTiles> settled_{};
  // Each tile's settle move, by tile index: where it set out from (its place once settled) and
  // the distance the move covers.
  struct SettleMove {
    Vec3 from{0.0f};
    float dist = 0.0f;
  };
  std::array<SettleMove, kMaxTiles> moves_{};
  // Builds tile object idx on cell (x, y, z) with face `face`, in place.
  void MakeTile(const Prefab* prefab, int idx, int x, int y, int z, int face);
  // Puts the board back to `state` and rebuilds every tile object where it stands.
  void ApplyState(const Board::TileState& state);
  bool Still() const;
  void NoteStep();
  BoardHistory history_;
  std::optional<BoardHistory> startFrom_;  // the history the next build starts from
  std::string startDealt_;
  std::string startRefused_;
  bool manualReshuffle_ = false;  // the pending reshuffle is one the player asked for
  bool resumed_ = false;          // this level was built from a history
  // The level string a selection names (group -1: the level file).
  std::string_view LevelString(bool modern, int ret, int rel) const;
  // Publishes a parse of the core: the tile count and the box to the class-wide fields, the
  // section headers to the section fields; logs a refused level.
  bool PublishParse(bool ok);
  // Publishes the core's last pair count and hint pair (the order's next pair instead, while
  // the board is on it).
  void PublishPairs();
  void PublishHint();
  bool PublishOrderHint();

  Board board_;
  std::string dealt_;  // the page families' level as dealt, for the level's life
  std::array<ObjectHandle, 2> hintTiles_{};  // the tiles the hint outlines mark
  ObjectHandle blockedFlashTile_;
  float blockedFlash_ = 0.0f;  // seconds left of its flash
  void FlashBlocked(const ObjectHandle& tile);
  void ShowBlockedFlash();
  float hintAge_ = 0.0f;         // seconds since the hint was given
  bool freeMarksShown_ = false;  // some tile may carry the blocked tint
  bool tilesBuilt_ = false;      // the building step has run: the grid's Idx and Type mean tiles
  // The solvable dealer, made on the first solvable deal (it holds a board of its own).
  std::unique_ptr<SolvableDealer> dealer_;
  ClearingOrder order_;
  bool dealtSolvable_ = false;
  bool cursorShown_ = false;
};

}  // namespace ct
