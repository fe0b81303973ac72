// MakeCube: the free-tile rule and the scans, taps (selection and matching), hints and
// reshuffles.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/board/MinifyDestroyObj.h"
#include "game/play/PlayRequests.h"

namespace ct {

int MakeCube::CheckOneCanbeSelect(int x, int y, int z, int /*selc*/) const {
  const CellGrid& g = *Cells;
  if (g(x, y, z - 1).Type > 0 && g(x, y, z + 1).Type > 0) return -2;
  if (g(x - 1, y, z).Type > 0 && g(x + 1, y, z).Type > 0) return -1;
  return 0;
}

int MakeCube::MaskCanbeSelect() {
  CellGrid& g = *Cells;
  for (int x = 0; x < DefMaxX; ++x)
    for (int y = 0; y < DefMaxY; ++y)
      for (int z = 0; z < DefMaxZ; ++z) {
        g(x, y, z).EnChk = 0;
        g(x, y, z).TempB = 0;
      }
  int free = 0;
  for (int z = 1; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0 && CheckOneCanbeSelect(x, y, z, 0) == 0) {
          g(x, y, z).EnChk = 1;
          ++free;
        }
  return free;
}

bool MakeCube::CheckGropEnPair(int sx, int sy, int sz) {
  CellGrid& g = *Cells;
  CCells& self = g(sx, sy, sz);
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x) {
        if (x == sx && y == sy && z == sz) continue;
        CCells& c = g(x, y, z);
        if (c.TempB == 1 || c.EnChk == 0 || c.Idx < 0 || c.Type != self.Type) continue;
        c.TempB = 1;
        self.TempB = 1;
        enPairObjIdx1 = c.Idx;
        enPairObjIdx2 = self.Idx;
        enPairHitX1 = x, enPairHitY1 = y, enPairHitZ1 = z;
        enPairHitX2 = sx, enPairHitY2 = sy, enPairHitZ2 = sz;
        return true;
      }
  return false;
}

int MakeCube::CheckAllEnPair() {
  CellGrid& g = *Cells;
  int n = 0;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0 && g(x, y, z).EnChk != 0 && n < kMaxTiles)
          freeCells_[static_cast<size_t>(n++)] = {x, y, z};
  return CountPairs(freeCells_.data(), n);
}

int MakeCube::CountPairs(const TileCell* cells, int n) {
  enPairHitX1 = enPairHitY1 = enPairHitZ1 = enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
  // Each free tile pairs with the next unpaired free tile of its face in scan order, so one walk
  // over the free tiles, holding the unpaired one of each face, finds what a partner search per
  // tile would. The hint pair is the one whose earlier tile comes last in scan order.
  CellGrid& g = *Cells;
  std::array<int, 256> waiting;  // index into `cells` of the unpaired tile of each face, or -1
  waiting.fill(-1);
  int pairs = 0;
  for (int i = 0; i < n; ++i) {
    const TileCell& t = cells[i];
    CCells& c = g(t.x, t.y, t.z);
    if (c.Type < 0 || c.Type >= static_cast<int>(waiting.size()))
      continue;  // no face: never paired
    int& w = waiting[static_cast<size_t>(c.Type)];
    if (w < 0) {
      w = i;
      continue;
    }
    const TileCell& f = cells[w];
    CCells& first = g(f.x, f.y, f.z);
    first.TempB = c.TempB = 1;
    ++pairs;
    // In the per-tile walk this pair formed when its earlier tile came up; keep the latest.
    if (enPairHitX2 < 0 ||
        std::tie(f.z, f.y, f.x) > std::tie(enPairHitZ2, enPairHitY2, enPairHitX2)) {
      enPairObjIdx1 = c.Idx;
      enPairObjIdx2 = first.Idx;
      enPairHitX1 = t.x, enPairHitY1 = t.y, enPairHitZ1 = t.z;
      enPairHitX2 = f.x, enPairHitY2 = f.y, enPairHitZ2 = f.z;
    }
    w = -1;
  }
  enPairAmounmt = pairs;
  return pairs;
}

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
    if (!digit(c + 1)) return false;
    *out = s[c + 1] - '0';
    if (digit(c + 2)) *out = *out * 10 + (s[c + 2] - '0');
    return true;
  };
  return number(colon[1], &TouchLocXR) && number(colon[2], &TouchLocYR) &&
         number(colon[3], &TouchLocZR);
}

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
  if (rule != 0) {
    CreateShakeCube(g(x, y, z).Idx, rule);
    PlayRequests::PlayAudioIndex = PlayRequests::AudioIdNoPair;
    return;
  }
  if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;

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
    a->SetName("Dead0");
    a->AddComponent<MinifyDestroyObj>();
  }
  tile->SetName("Dead1");
  tile->AddComponent<MinifyDestroyObj>();
  first.Idx = second.Idx = -1;
  first.Type = second.Type = -1;
  if (SelInnoVate != 0) {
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
    BusyTime = 2.0f;
    FinalDelayTime = 0.5f;
  }
}

void MakeCube::DestroyHintMarkers() {
  World::Get().Destroy(childCubeHint0);
  World::Get().Destroy(childCubeHint1);
}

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
    World::Get().Destroy(*markers[k]);
    const Vec3 p = CellPosition(cells[k][0], cells[k][1], cells[k][2]);
    quatAng = QuatFromEuler({270.0f, 0.0f, 0.0f});
    ObjectHandle m =
        prefab ? Instantiate(prefab, p, quatAng) : World::Get().Create("MjCubeBox__mask");
    *markers[k] = m;
    GameObject* tile = childCubeObj[static_cast<size_t>(cells[k][3])].get();
    if (ObjectHandle sec = tile->transform().parent()) {
      m->transform().SetParent(sec, true);
      m->transform().SetLocalRotation(quatAng);
      m->transform().SetLocalPosition(p);
    }
  }
  HideMasks();
  SeledCount = 0;
  ShowHintTime = 10.5f;
  BusyTime = 0.35f;
  PlayRequests::PlayAudioIndex = PlayRequests::AudioIdHint;
}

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

void MakeCube::RandomStartup(bool showFaces) {
  if (!Cells || !tilesBuilt_) return;
  CellGrid& g = *Cells;
  std::array<int, kMaxTiles> faces{};
  int n = 0;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0 && n < kMaxTiles) faces[static_cast<size_t>(n++)] = g(x, y, z).Type;
  if (n == 0) return;
  for (int k = 0; k < 300; ++k)
    std::swap(faces[static_cast<size_t>(Random::Range(0, n))],
              faces[static_cast<size_t>(Random::Range(0, n))]);
  int k = 0;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0 && k < n) g(x, y, z).Type = faces[static_cast<size_t>(k++)];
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

int MakeCube::ReshuffleAttempts(int maxAttempts, bool stopAtPair) {
  if (!Cells || !tilesBuilt_) return 0;
  CellGrid& g = *Cells;
  liveCount_ = 0;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x)
        if (g(x, y, z).Idx >= 0 && liveCount_ < kMaxTiles)
          liveCells_[static_cast<size_t>(liveCount_++)] = {x, y, z};
  // Which tiles are free depends on where tiles stand, not on their faces, so one scan serves
  // every attempt; only the pairing marks start afresh.
  MaskCanbeSelect();
  int freeCount = 0;
  for (int k = 0; k < liveCount_; ++k) {
    const TileCell& t = liveCells_[static_cast<size_t>(k)];
    if (g(t.x, t.y, t.z).EnChk != 0) freeCells_[static_cast<size_t>(freeCount++)] = t;
  }
  std::array<int, kMaxTiles> faces{};
  const int n = liveCount_;
  int made = 0;
  while (made < maxAttempts) {
    ++made;
    if (n > 0) {
      // The same draws, in the same order, as RandomStartup.
      for (int k = 0; k < n; ++k) {
        const TileCell& t = liveCells_[static_cast<size_t>(k)];
        faces[static_cast<size_t>(k)] = g(t.x, t.y, t.z).Type;
      }
      for (int k = 0; k < 300; ++k)
        std::swap(faces[static_cast<size_t>(Random::Range(0, n))],
                  faces[static_cast<size_t>(Random::Range(0, n))]);
      for (int k = 0; k < n; ++k) {
        const TileCell& t = liveCells_[static_cast<size_t>(k)];
        g(t.x, t.y, t.z).Type = faces[static_cast<size_t>(k)];
        g(t.x, t.y, t.z).TempB = 0;
      }
    }
    if (CountPairs(freeCells_.data(), freeCount) > 0 && stopAtPair) break;
  }
  return made;
}

bool MakeCube::TargetedSwap() {
  // The marks of the last scan are current. Put the face of one free tile onto a second free
  // tile by swapping that tile's face with another tile of the first one's face.
  CellGrid& g = *Cells;
  std::vector<CCells*> free, all;
  for (int z = 1; z < DefMaxZ; ++z)
    for (int y = 1; y < DefMaxY; ++y)
      for (int x = 1; x < DefMaxX; ++x) {
        CCells& c = g(x, y, z);
        if (c.Idx < 0) continue;
        all.push_back(&c);
        if (c.EnChk == 1) free.push_back(&c);
      }
  if (free.size() < 2) return false;
  for (CCells* keep : free) {
    for (CCells* other : all) {
      if (other == keep || other->Type != keep->Type) continue;
      CCells* change = free[0] == keep ? free[1] : free[0];
      if (other == change) return true;
      std::swap(change->Type, other->Type);
      return true;
    }
  }
  return false;
}

bool MakeCube::AutoReshuffle() {
  // A reshuffle left pending by the previous level finds no tiles here and does nothing.
  if (!Cells || !tilesBuilt_) return false;
  ++AutoReshuffleRuns;
  // Only the last attempt is ever seen: the faces are put on the tiles once, at the end.
  ReshuffleAttempts(kReshuffleAttempts);
  bool paired = enPairAmounmt > 0;
  // Random attempts can all miss (few free tiles among many faces); with no reshuffle left the
  // player would be stuck, so make a pair on purpose.
  if (!paired && TargetedSwap()) {
    ++TargetedSwaps;
    MaskCanbeSelect();
    paired = CheckAllEnPair() > 0;
  }
  ShowAllFaces();
  return paired;
}

}  // namespace ct
