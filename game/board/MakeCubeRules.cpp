// MakeCube: the core's free-tile rule, scans and reshuffles with what they publish, taps
// (selection and matching), hints and reshuffles on request.
#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/board/MinifyDestroyObj.h"
#include "game/board/PlayRequests.h"

namespace ct {

// Zero (Board::kFree) means the tile may be taken. TapCell turns any other value into the blocked
// reaction and passes it on to CreateShakeCube.
int MakeCube::CheckOneCanbeSelect(int x, int y, int z, int /*selc*/) const {
  return board_.Blocking(x, y, z);
}

int MakeCube::MaskCanbeSelect() {
  return board_.MarkFree();
}

// The hint is published whether or not a partner was found, so the enPair fields mirror the core's
// hint after every search.
bool MakeCube::CheckGropEnPair(int sx, int sy, int sz) {
  const bool found = board_.FindPartner(sx, sy, sz);
  PublishHint();
  return found;
}

// Counting also refreshes the published hint. ApplyState relies on a result of zero to start the
// RepTime countdown.
int MakeCube::CheckAllEnPair() {
  const int pairs = board_.CountFreePairs();
  PublishPairs();
  return pairs;
}

// Copies the core's hint field by field. SetHint reads a negative enPairHitX1 as "no pair to
// show".
void MakeCube::PublishHint() {
  const Board::HintPair& h = board_.Hint();
  enPairHitX1 = h.x1, enPairHitY1 = h.y1, enPairHitZ1 = h.z1;
  enPairHitX2 = h.x2, enPairHitY2 = h.y2, enPairHitZ2 = h.z2;
  enPairObjIdx1 = h.idx1;
  enPairObjIdx2 = h.idx2;
}

// The core's own hint is written first and a live order then overwrites it. When the order's pair
// fails its checks, PublishOrderHint has written nothing, so the core's hint stands. Forgetting
// the order keeps later counts from trying it again.
void MakeCube::PublishPairs() {
  enPairAmounmt = board_.PairCount();
  PublishHint();
  if (enPairAmounmt > 0 && order_.Live() && !PublishOrderHint()) {
    // The order's pair is not there to take: it is no order of this board any more.
    Log::Error("solvable deal: the order's next pair cannot be taken; hints go their usual way");
    order_.Forget();
  }
}

// A linear search over the cells from index 1 up on each axis. On false, *at is left untouched, so
// callers must test the result before using it.
bool MakeCube::CellOfTile(int tile, Board::CellPos* at) const {
  if (!Cells || tile < 0) return false;
  const CellGrid& g = *Cells;
  for (int z = 1; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x)
        if (g(x, y, z).Idx == tile) {
          *at = {x, y, z};
          return true;
        }
  return false;
}

// Looks up where the order's next two tiles stand now, then requires both to be free and to carry
// the same Type. All checks come before the first write, so a false return never leaves half a
// hint behind.
bool MakeCube::PublishOrderHint() {
  const TilePair next = order_.Next();
  Board::CellPos a{}, b{};
  if (!CellOfTile(next.a, &a) || !CellOfTile(next.b, &b)) return false;
  const CellGrid& g = *Cells;
  if (board_.Blocking(a.x, a.y, a.z) != Board::kFree ||
      board_.Blocking(b.x, b.y, b.z) != Board::kFree ||
      g(a.x, a.y, a.z).Type != g(b.x, b.y, b.z).Type)
    return false;
  enPairHitX1 = a.x, enPairHitY1 = a.y, enPairHitZ1 = a.z;
  enPairHitX2 = b.x, enPairHitY2 = b.y, enPairHitZ2 = b.z;
  enPairObjIdx1 = next.a;
  enPairObjIdx2 = next.b;
  return true;
}

int MakeCube::TileIndexOf(const ObjectHandle& object) const {
  // An empty handle has to be refused first: cleared slots in childCubeObj are empty too and would
  // compare equal to it.
  if (!object || !tilesBuilt_) return -1;
  for (int i = 0; i < CardDefAmount && i < kMaxTiles; ++i)
    if (childCubeObj[static_cast<size_t>(i)] == object) return i;
  return -1;
}

// Turns a tile index into the cell stored in TouchLocXR, TouchLocYR and TouchLocZR. If the tile is
// on no cell, these keep their former values.
bool MakeCube::GetTouchedIndexXY(int tile) {
  Board::CellPos at{};
  if (!CellOfTile(tile, &at)) return false;
  TouchLocXR = at.x, TouchLocYR = at.y, TouchLocZR = at.z;
  return true;
}

// The gate in front of TapCell, which uses Cells, the cell's index and the tile object without
// testing them. A new caller of TapCell would have to make the same checks.
void MakeCube::SeledObject(int tile) {
  if (BusyTime > 0.0f || !Cells || !tilesBuilt_ || tile < 0 || tile >= kMaxTiles) return;
  // A tile already taken (or never built) is on no cell.
  if (!childCubeObj[static_cast<size_t>(tile)] || !GetTouchedIndexXY(tile)) return;
  TapCell(TouchLocXR, TouchLocYR, TouchLocZR);
}

// Acts only while exactly one tile is selected, so calling it with nothing selected changes
// nothing.
void MakeCube::Deselect(int /*rei*/) {
  if (BusyTime > 0.0f || SeledCount != 1) return;
  HideMaskCube0(0);
  SeledObj0 = {};
  SeledCount = 0;
}

// A tap ends in one of five ways: blocked, first selection, letting go, a new selection in place
// of the old one, or a match. Only the match changes the board and its history.
void MakeCube::TapCell(int x, int y, int z) {
  const CellGrid& g = *Cells;
  const int idx = g(x, y, z).Idx;
  const ObjectHandle hit = childCubeObj[static_cast<size_t>(idx)];
  GameObject* tile = hit.get();
  const Vec3 p = tile->transform().position();
  const ObjectHandle section = tile->transform().parent();

  const int rule = CheckOneCanbeSelect(x, y, z, 0);
  // A blocked tap returns before any selection field is touched, so a tile selected earlier stays
  // selected.
  if (rule != 0) {
    if (!PlayRequests::ReducedMotion) CreateShakeCube(idx, rule);
    FlashBlocked(hit);
    PlayRequests::PlayAudioIndex = PlayRequests::AudioIdNoPair;
    return;
  }
  // Shortens a hint that is still showing: 8.0 left becomes 0.3, while 0.2 left stays as it is.
  if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;

  // SeledParentObj must be set before ShowMaskCube0 runs, because the mask takes its rotation from
  // that section.
  auto select = [&] {
    TouchLocX0 = x, TouchLocY0 = y, TouchLocZ0 = z;
    SeledObj0 = hit;
    SeledName0 = tile->name();
    SeledPos0 = p;
    SeledCount = 1;
    SeledParentObj = section;
    ShowMaskCube0(p);
    if (GameObject* m = childCubeMask1.get()) m->SetActive(false);
  };

  if (SeledCount == 0) {
    select();
    return;
  }
  if (SeledCount != 1) return;
  // The selected tile tapped again is let go.
  if (hit == SeledObj0) {
    Deselect(0);
    return;
  }
  TouchLocX1 = x, TouchLocY1 = y, TouchLocZ1 = z;
  // The first tile's index is read before Take, since g refers to the live cells and Take changes
  // them. Read afterwards, it could name another tile or none, and order_.Taken would be told the
  // wrong pair.
  const int firstIdx = g(TouchLocX0, TouchLocY0, TouchLocZ0).Idx;
  const Board::TakeResult taken =
      board_.Take({TouchLocX0, TouchLocY0, TouchLocZ0}, {x, y, z}, SelInnoVate != 0);
  // Two free tiles that do not match cost nothing: the tile just tapped becomes the selection and
  // the earlier one is let go.
  if (!taken.matched()) {
    select();
    return;
  }

  order_.Taken(firstIdx, idx);
  CreateExp(p);
  CreateExp1(SeledPos0);
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdPaired;
  SeledCount += 1;
  CardAmount = taken.tilesLeft;
  {
    // The state is saved after Take, so the entry pushed is the board without the pair, and
    // undoing the step brings back the entry before it.
    Board::TileState after;
    board_.SaveState(after);
    history_.Push(after, BoardHistory::StepKind::kMatch);
    NoteStep();
  }
  // The cells are already settled at this point; only the two objects live on for the length of
  // their shrink, about 0.7 s.
  if (GameObject* a = SeledObj0.get()) {
    a->SetName("Dead0");
    a->AddComponent<MinifyDestroyObj>();
  }
  tile->SetName("Dead1");
  tile->AddComponent<MinifyDestroyObj>();
  if (SelInnoVate != 0) {
    // The core has dropped both columns; the tiles it moved settle onto their new cells.
    ShiftDownStartup(x, y, z);
    ShiftDownStartup(TouchLocX0, TouchLocY0, TouchLocZ0);
  }
  HideMasks();
  SeledCount = 0;
  // With tiles left, the short timer also keeps Still() false, so no undo or redo can start until
  // it has run out. On a cleared board BusyTime holds off taps, hints and reshuffles for the
  // ending.
  if (CardAmount != 0) {
    MaskCanbeSelectTime = 0.01f;
  } else {
    enPairAmounmt = 0;
    BusyTime = 2.0f;
    FinalDelayTime = 0.5f;
  }
}

void MakeCube::DestroyHintMarkers() {
  World::Get().Destroy(childCubeHint0);
  World::Get().Destroy(childCubeHint1);
}

// The allowance is spent only after every check has passed, so a request during a busy spell, with
// a hint still up or with a stale pair costs the player nothing.
void MakeCube::SetHint(int /*rei*/) {
  if (BusyTime > 0.0f || enPairHitX1 < 0 || ShowHintTime > 0.0f || !Cells) return;
  // The pair may be stale (no count after a match that left one free tile): then nothing.
  auto stillThere = [&](int x, int y, int z, int idx) {
    return CellGrid::Inside(x, y, z) && (*Cells)(x, y, z).Idx == idx && TileAt(x, y, z) != nullptr;
  };
  if (!stillThere(enPairHitX1, enPairHitY1, enPairHitZ1, enPairObjIdx1) ||
      !stillThere(enPairHitX2, enPairHitY2, enPairHitZ2, enPairObjIdx2))
    return;
  if (PlayRequests::HintCount <= 0) return;
  PlayRequests::HintCount -= 1;

  const Prefab* prefab = Resources::Load<Prefab>("MjCube/MjCubeBox__mask");
  const int cells[2][4] = {{enPairHitX1, enPairHitY1, enPairHitZ1, enPairObjIdx1},
                           {enPairHitX2, enPairHitY2, enPairHitZ2, enPairObjIdx2}};
  ObjectHandle* markers[2] = {&childCubeHint0, &childCubeHint1};
  for (int k = 0; k < 2; ++k) {
    // The old marker is destroyed before its handle is overwritten; otherwise nothing would refer
    // to it any more and it would stay in the scene.
    World::Get().Destroy(*markers[k]);
    const Vec3 p = CellPosition(cells[k][0], cells[k][1], cells[k][2]);
    quatAng = QuatFromEuler({270.0f, 0.0f, 0.0f});
    ObjectHandle m =
        prefab ? Instantiate(prefab, p, quatAng) : World::Get().Create("MjCubeBox__mask");
    *markers[k] = m;
    // UpdateHintMarkers follows this handle, so the outline stays with its tile even if the tile
    // moves to another cell.
    hintTiles_[static_cast<size_t>(k)] = childCubeObj[static_cast<size_t>(cells[k][3])];
    GameObject* tile = childCubeObj[static_cast<size_t>(cells[k][3])].get();
    if (ObjectHandle sec = tile->transform().parent()) {
      // CellPosition gives coordinates in the section's space, so rotation and position are set
      // again as local values once the marker has its parent.
      m->transform().SetParent(sec, true);
      m->transform().SetLocalRotation(quatAng);
      m->transform().SetLocalPosition(p);
    }
  }
  // The age is reset before the first update, so the pulse starts at full opacity.
  hintAge_ = 0.0f;
  UpdateHintMarkers();
  HideMasks();
  SeledCount = 0;
  // The long time also blocks a second hint while this one shows; the short BusyTime only holds
  // off input right after the request.
  ShowHintTime = 10.5f;
  BusyTime = 0.35f;
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdHint;
}

// Only books the reshuffle: no face changes here. manualReshuffle_ tells AutoReshuffle to record
// it as the player's own step, and BusyTime (1.2) outlasts RepTime (0.5), so taps stay locked past
// the countdown.
void MakeCube::SetReshuffle(int /*rei*/) {
  if (BusyTime > 0.0f || PlayRequests::ReshuffleCount <= 0) return;
  PlayRequests::ReshuffleCount -= 1;
  manualReshuffle_ = true;
  RepTime = 0.5f;
  BusyTime = 1.2f;
  HideMasks();
  SeledCount = 0;
  DestroyHintMarkers();
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdReshuffle;
}

// With showFaces false the core's faces change but the tiles keep their old materials until
// ShowAllFaces runs.
void MakeCube::RandomStartup(bool showFaces) {
  if (!Cells || !tilesBuilt_) return;
  order_.Forget();  // new faces: the order's pairs no longer match
  board_.PermuteFaces();
  if (showFaces) ShowAllFaces();
}

// Puts the core's current Type on every tile still standing; cells with a negative Idx hold none.
void MakeCube::ShowAllFaces() {
  if (!Cells || !tilesBuilt_) return;
  const CellGrid& g = *Cells;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0)
          ChangeCubeMaterial(childCubeObj[static_cast<size_t>(g(x, y, z).Idx)], g(x, y, z).Type);
}

// Works on the core alone: the tiles are not redrawn and no history entry is made, so the caller
// has to see to both. Pairs are published only if at least one attempt was made.
int MakeCube::ReshuffleAttempts(int maxAttempts, bool stopAtPair) {
  if (!Cells || !tilesBuilt_) return 0;
  order_.Forget();
  const int made = board_.ReshuffleAttempts(maxAttempts, stopAtPair);
  if (made > 0) PublishPairs();
  return made;
}

bool MakeCube::AutoReshuffle() {
  // A reshuffle left pending by the previous level finds no tiles here and does nothing.
  if (!Cells || !tilesBuilt_) return false;
  ++AutoReshuffleRuns;
  order_.Forget();  // new faces: the order's pairs no longer match
  const Board::AutoReshuffleResult r = board_.AutoReshuffle();
  if (r.swapped) ++TargetedSwaps;
  PublishPairs();
  // Only the last attempt is ever seen: the faces are put on the tiles once, at the end.
  ShowAllFaces();
  // A reshuffle the player asked for is a step of its own; one the board needed belongs to the
  // step that left it without a pair (or to the deal).
  Board::TileState now;
  board_.SaveState(now);
  // If a match leaves no pair, the reshuffled board replaces that match's entry, and one undo
  // returns to the board before the match. After a reshuffle the player asked for, the same way
  // back takes two undos.
  if (manualReshuffle_)
    history_.Push(now, BoardHistory::StepKind::kReshuffle);
  else
    history_.ReplaceCurrent(now);
  // Cleared so that the next reshuffle the board needs is not recorded as one the player asked
  // for.
  manualReshuffle_ = false;
  NoteStep();
  return r.paired;
}

void MakeCube::NoteStep() {
  ++PlayRequests::BoardSteps;
}

// Has to come before CreateCube, which uses the kept history once and then drops it. A history
// that was never started is ignored, and the level is dealt as usual.
void MakeCube::StartFrom(const BoardHistory& history, std::string dealt) {
  startRefused_.clear();
  if (!history.Started()) return;
  startFrom_ = history;
  startDealt_ = std::move(dealt);
}

// True only in play, with tiles left and every listed timer run out. Undo and redo rebuild all
// tile objects, so they must not cut into a move or a pending reshuffle.
bool MakeCube::Still() const {
  const bool inPlay = RunStep == kClassicInPlay || RunStep == kModernInPlay;
  return inPlay && tilesBuilt_ && !FinalFlag && CardAmount > 0 && BusyTime <= 0.0f &&
         RepTime <= 0.0f && MaskCanbeSelectTime <= 0.0f && MoveTime <= 0.0f &&
         DelayMoveTime <= 0.0f;
}

bool MakeCube::CanUndo() const {
  return Still() && history_.CanUndo();
}
bool MakeCube::CanRedo() const {
  return Still() && history_.CanRedo();
}

bool MakeCube::Undo() {
  if (!CanUndo()) return false;
  BoardHistory::StepKind kind{};
  const Board::TileState* s = history_.Undo(&kind);
  // Undoing a reshuffle gives its allowance back; Redo takes it away again, but never below zero.
  if (kind == BoardHistory::StepKind::kReshuffle) PlayRequests::ReshuffleCount += 1;
  ApplyState(*s);
  return true;
}

bool MakeCube::Redo() {
  if (!CanRedo()) return false;
  BoardHistory::StepKind kind{};
  const Board::TileState* s = history_.Redo(&kind);
  if (kind == BoardHistory::StepKind::kReshuffle)
    PlayRequests::ReshuffleCount = std::max(PlayRequests::ReshuffleCount - 1, 0);
  ApplyState(*s);
  return true;
}

// The core takes the state first, and a refusal returns before any tile object is touched. After
// that the selection, masks and hint go as well, since they refer to objects about to be replaced.
void MakeCube::ApplyState(const Board::TileState& state) {
  std::string why;
  if (!board_.LoadState(state, &why)) {
    Log::Error("the board could not be put back: " + why);
    return;
  }
  // Every tile object goes; the tiles of the state are built again where they stand.
  World& w = World::Get();
  // Slots are emptied even for tiles the state no longer has, so SeledObject and TileIndexOf
  // cannot find a tile that is gone.
  for (ObjectHandle& t : childCubeObj) {
    if (t) w.Destroy(t);
    t = ObjectHandle{};
  }
  HideMasks();
  DestroyHintMarkers();
  ShowHintTime = 0.0f;
  SeledCount = 0;
  const Prefab* prefab = Resources::Load<Prefab>("MjCube/MjCubeBoxBase");
  const CellGrid& g = *Cells;
  for (int k = 0; k < board_.PlacedCount(); ++k) {
    const auto [x, y, z] = board_.BuiltCell(k);
    const CCells& c = g(x, y, z);
    // The cell's own index decides which slot is filled, not k: after shuffles or drops the k-th
    // cell may hold another tile, or none.
    if (c.Idx < 0) continue;
    MakeTile(prefab, c.Idx, x, y, z, c.Type);
    if (c.Idx < kFlightSlots) PathRunFlag[static_cast<size_t>(c.Idx)] = true;  // no flight in
  }
  CardAmount = board_.TilesLeft();
  MaskCanbeSelect();
  // A restored board may have no free pair; the countdown then also keeps Still() false.
  if (CheckAllEnPair() == 0) RepTime = 1.5f;
  NoteStep();
}

}  // namespace ct
