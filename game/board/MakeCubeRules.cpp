// MakeCube: the core's free-tile rule, scans and reshuffles with what they publish, taps
// (selection and matching), hints and reshuffles on request.
#include "engine/resources.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/board/MinifyDestroyObj.h"
#include "game/board/PlayRequests.h"

namespace ct {

// Zero means the tile is free. Any other value is the blocking code, which SeledObject passes on
// to choose the direction of the shake.
int MakeCube::CheckOneCanbeSelect(int x, int y, int z, int /*selc*/) const {
  return board_.Blocking(x, y, z);
}

int MakeCube::MaskCanbeSelect() {
  return board_.MarkFree();
}

// The hint fields are refreshed even when no partner is found, so they always mirror the board's
// latest search.
bool MakeCube::CheckGropEnPair(int sx, int sy, int sz) {
  const bool found = board_.FindPartner(sx, sy, sz);
  PublishHint();
  return found;
}

// Counting also replaces the published hint, because PublishPairs copies both the count and the
// pair.
int MakeCube::CheckAllEnPair() {
  const int pairs = board_.CountFreePairs();
  PublishPairs();
  return pairs;
}

// SetHint reads a negative enPairHitX1 as having no pair to show.
void MakeCube::PublishHint() {
  const Board::HintPair& h = board_.Hint();
  enPairHitX1 = h.x1, enPairHitY1 = h.y1, enPairHitZ1 = h.z1;
  enPairHitX2 = h.x2, enPairHitY2 = h.y2, enPairHitZ2 = h.z2;
  enPairObjIdx1 = h.idx1;
  enPairObjIdx2 = h.idx2;
}

void MakeCube::PublishPairs() {
  enPairAmounmt = board_.PairCount();
  PublishHint();
}

// Reads the cell from a tile name of the form "MJ:index:x:y:z": "MJ:12:3:10:4" gives 3, 10 and 4,
// and the index is skipped. The fields are written one after another, so they count only when the
// result is true.
bool MakeCube::GetTouchedIndexXY(const std::string& s) {
  size_t colon[4];
  size_t at = 0;
  for (size_t& c : colon) {
    c = s.find(':', at);
    if (c == std::string::npos) return false;
    at = c + 1;
  }
  auto digit = [&](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  // One or two digits right after the colon.
  auto number = [&](size_t c, int* out) {
    // digit also checks the length, so a name that ends in a colon is refused instead of being
    // read past its end.
    if (!digit(c + 1)) return false;
    *out = s[c + 1] - '0';
    if (digit(c + 2)) *out = *out * 10 + (s[c + 2] - '0');
    return true;
  };
  return number(colon[1], &TouchLocXR) && number(colon[2], &TouchLocYR) &&
         number(colon[3], &TouchLocZR);
}

// Handles a tap on the object with this name: a blocked tile shakes, a free one becomes the
// selection, and a second free one with the same face removes both. Nothing is touched until the
// name, the cell and the object found agree.
void MakeCube::SeledObject(const std::string& s) {
  ObjectHandle hit = World::Get().Find(s);
  GameObject* tile = hit.get();
  if (!tile) return;
  const Vec3 p = tile->transform().position();
  const ObjectHandle section = tile->transform().parent();
  if (BusyTime > 0.0f || s.empty() || s[0] != 'M') return;
  if (!Cells || !tilesBuilt_ || !GetTouchedIndexXY(s)) return;
  const int x = TouchLocXR, y = TouchLocYR, z = TouchLocZR;
  // A name that names no live tile of the live box (a stale or foreign name) has no cell.
  if (x < 1 || y < 1 || z < 1 || x >= DefMaxX || y >= DefMaxY || z >= DefMaxZ) return;
  CellGrid& g = *Cells;
  if (g(x, y, z).Idx < 0 || childCubeObj[static_cast<size_t>(g(x, y, z).Idx)] != hit) return;

  const int rule = CheckOneCanbeSelect(x, y, z, 0);
  // The current selection survives a tap on a blocked tile.
  if (rule != 0) {
    CreateShakeCube(g(x, y, z).Idx, rule);
    PlayRequests::PlayAudioIndex = PlayRequests::AudioIdNoPair;
    return;
  }
  // A tap on a free tile cuts a running hint short, to at most 0.3 s more.
  if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;

  // Makes the tapped tile the first of a pair. It serves both an empty selection and a mismatch,
  // where it replaces the earlier tile.
  auto select = [&] {
    TouchLocX0 = x, TouchLocY0 = y, TouchLocZ0 = z;
    SeledObj0 = hit;
    SeledName0 = s;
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
  // Tapping the selected tile again changes nothing; it does not deselect it.
  if (SeledCount != 1 || s == SeledName0) return;
  TouchLocX1 = x, TouchLocY1 = y, TouchLocZ1 = z;
  CCells& first = g(TouchLocX0, TouchLocY0, TouchLocZ0);
  CCells& second = g(x, y, z);
  if (first.Type != second.Type || first.Idx < 0) {
    select();
    return;
  }

  CreateExp(p);
  CreateExp1(SeledPos0);
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdPaired;
  SeledCount += 1;
  CardAmount -= 2;
  if (GameObject* a = SeledObj0.get()) {
    // The object outlives its cell while the removal component is attached. The new name no longer
    // starts with 'M', so further taps on it are refused.
    a->SetName("Dead0");
    a->AddComponent<MinifyDestroyObj>();
  }
  tile->SetName("Dead1");
  tile->AddComponent<MinifyDestroyObj>();
  // The cells must be empty before the columns shift, because ShiftDownStartup gathers every
  // occupied cell above a hole and would otherwise move a removed tile.
  first.Idx = second.Idx = -1;
  first.Type = second.Type = -1;
  if (SelInnoVate != 0) {
    // The higher hole is closed first. If 1 and 3 of one column were matched, the tile at 4 drops
    // to 3, then those at 2 and 3 drop to 1 and 2.
    if (y > TouchLocY0) {
      ShiftDownStartup(x, y, z);
      ShiftDownStartup(TouchLocX0, TouchLocY0, TouchLocZ0);
    } else {
      ShiftDownStartup(TouchLocX0, TouchLocY0, TouchLocZ0);
      ShiftDownStartup(x, y, z);
    }
  }
  HideMasks();
  SeledCount = 0;
  if (CardAmount != 0) {
    MaskCanbeSelectTime = 0.01f;
  } else {
    enPairAmounmt = 0;
    // Comes after the shift, which sets a BusyTime of only 0.1 s; the cleared board keeps input
    // locked for 2 s.
    BusyTime = 2.0f;
    FinalDelayTime = 0.5f;
  }
}

void MakeCube::DestroyHintMarkers() {
  World::Get().Destroy(childCubeHint0);
  World::Get().Destroy(childCubeHint1);
}

// Outlines the published pair and uses up one hint. Every refusal comes before the count is
// lowered, so a request that shows nothing costs nothing.
void MakeCube::SetHint(int /*rei*/) {
  if (BusyTime > 0.0f || enPairHitX1 < 0 || ShowHintTime > 0.0f || !Cells) return;
  // The pair may be stale (no count after a match that left one free tile): then nothing.
  auto stillThere = [&](int x, int y, int z, int idx) {
    // The bounds are tested before the grid is read. The TileAt test also guarantees the tile
    // pointer that is used below without another check.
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
    // Markers of an earlier hint go first, as their handles are about to be overwritten.
    World::Get().Destroy(*markers[k]);
    const Vec3 p = CellPosition(cells[k][0], cells[k][1], cells[k][2]);
    quatAng = QuatFromEuler({270.0f, 0.0f, 0.0f});
    ObjectHandle m =
        prefab ? Instantiate(prefab, p, quatAng) : World::Get().Create("MjCubeBox__mask");
    *markers[k] = m;
    hintTiles_[static_cast<size_t>(k)] = childCubeObj[static_cast<size_t>(cells[k][3])];
    GameObject* tile = childCubeObj[static_cast<size_t>(cells[k][3])].get();
    if (ObjectHandle sec = tile->transform().parent()) {
      m->transform().SetParent(sec, true);
      m->transform().SetLocalRotation(quatAng);
      m->transform().SetLocalPosition(p);
    }
  }
  hintAge_ = 0.0f;
  // Needs hintTiles_ and the reset age; it puts the new markers on their tiles at full opacity
  // straight away.
  UpdateHintMarkers();
  HideMasks();
  SeledCount = 0;
  // While this runs, SetHint refuses another hint; a tap on a free tile shortens it.
  ShowHintTime = 10.5f;
  BusyTime = 0.35f;
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdHint;
}

// Pays for a reshuffle and starts its timer; no face changes in this call. The 1.2 s lock outlasts
// the 0.5 s timer, and the selection and hint are dropped because they refer to the old faces.
void MakeCube::SetReshuffle(int /*rei*/) {
  if (BusyTime > 0.0f || PlayRequests::ReshuffleCount <= 0) return;
  PlayRequests::ReshuffleCount -= 1;
  RepTime = 0.5f;
  BusyTime = 1.2f;
  HideMasks();
  SeledCount = 0;
  DestroyHintMarkers();
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdReshuffle;
}

// Without showFaces the grid holds new faces while the tiles still wear the old ones, until
// ShowAllFaces is called.
void MakeCube::RandomStartup(bool showFaces) {
  if (!Cells || !tilesBuilt_) return;
  board_.PermuteFaces();
  if (showFaces) ShowAllFaces();
}

void MakeCube::ShowAllFaces() {
  if (!Cells || !tilesBuilt_) return;
  CellGrid& g = *Cells;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0)
          ChangeCubeMaterial(childCubeObj[static_cast<size_t>(g(x, y, z).Idx)], g(x, y, z).Type);
}

// Returns how many attempts were made and publishes pairs only if there were some. The tiles are
// not repainted here, so the caller has to do that.
int MakeCube::ReshuffleAttempts(int maxAttempts, bool stopAtPair) {
  if (!Cells || !tilesBuilt_) return 0;
  const int made = board_.ReshuffleAttempts(maxAttempts, stopAtPair);
  if (made > 0) PublishPairs();
  return made;
}

// Returns whether the board has a pair afterwards. The counters go up only for runs that reach the
// board.
bool MakeCube::AutoReshuffle() {
  // A reshuffle left pending by the previous level finds no tiles here and does nothing.
  if (!Cells || !tilesBuilt_) return false;
  ++AutoReshuffleRuns;
  const Board::AutoReshuffleResult r = board_.AutoReshuffle();
  if (r.swapped) ++TargetedSwaps;
  PublishPairs();
  // Only the last attempt is ever seen: the faces are put on the tiles once, at the end.
  ShowAllFaces();
  return r.paired;
}

}  // namespace ct
