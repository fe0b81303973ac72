/*
 * Turns a level index sent to a slot camera into a small model of that level with a text label.
 * CreateLevel looks the level string up and passes it to ShowLevel, which clears the slot, makes
 * new sections and runs Parse, BuildTiles and PlaceSections in that order: the grid and the
 * section headers must be filled before tiles are hung, and the tiles must hang before their
 * sections are turned. OnGUI draws the stored label while Level1 is positive. Awake has to size
 * the vectors before a level is shown.
 */
#include "game/previews/QuickShowModernProc.h"
#include "game/levels/LevelReader.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/Selection.h"
#include "game/previews/PageRecords.h"
#include "game/previews/PreviewLook.h"
#include "game/previews/PreviewMessages.h"

namespace ct {

namespace {
// Reads n characters from `at` as an unsigned decimal, so "045" gives 45. Nothing is checked here:
// the caller makes sure that at + n stays within s.
int Digits(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (s[at + i] - '0');
  return v;
}
bool IsTile(int c) {
  return c == '#' || (c >= 'a' && c <= 'n');
}
}  // namespace

QuickShowModernProc::QuickShowModernProc() {
  Receive(PreviewMessages::CreateLevel, &QuickShowModernProc::CreateLevel);
  Receive(PreviewMessages::RemoveCube, &QuickShowModernProc::RemoveCube);
}

void QuickShowModernProc::Awake() {
  childCubeObj.assign(kMaxTiles, ObjectHandle{});
  childCubeObjLoc.assign(kGrid * kGrid * kGrid, 0);
  MjMastObjSec.assign(kSections, ObjectHandle{});
  MjMastObjSecRot.assign(kSections, Vec3(0.0f));
  MjMastObjSecPos.assign(kSections, Vec3(0.0f));
  MjMastObjSecCenPos.assign(kSections, Vec3(0.0f));
}

void QuickShowModernProc::LayOut() {
  LayOutPreviewLabel(*this);
}

void QuickShowModernProc::Start() {
  smallFont.textColor = {0.0f, 0.0f, 0.0f, 1.0f};
  LayOut();
  const std::string& own = gameObject().name();
  // The second character of the camera's name is the slot digit ('0' is 48): a 3 there gives Sid 3
  // and the stack "MjMastObj3". Sid is also the drawing layer of the sections and tiles.
  Sid = own.size() > 1 ? own[1] - 48 : 0;
  MjMastObj = World::Get().Find("MjMastObj" + std::to_string(Sid));
  SelThemes = Selection::SelThemes;
  // The faces are fetched just here, so a style chosen later does not reach a preview that has
  // already started.
  faces_ = ThemeFaces(Selection::SelStyle);
  if (GameObject* t = target.get()) {
    const Vec3 p = t->transform().position();
    transform().SetPosition({p.x, p.y + 8.0f, p.z + 10.0f});
  }
}

void QuickShowModernProc::Parse(std::string_view level) {
  std::fill(childCubeObjLoc.begin(), childCubeObjLoc.end(), 0);
  bool fits = true;
  const LevelBox box = WalkLevelTiles(
      level, LevelGrammar::Modern, LevelWalk{9002}, 1,
      [&](int x, int y, int z, char ch) {
        // The character itself is stored, because BuildTiles derives the tile's section from it.
        if (x < kGrid && y < kGrid && z < kGrid)
          Loc(x, y, z) = ch;
        else
          fits = false;
        return true;
      },
      [&](std::string_view piece) {
        // A header too short to hold its numbers places nothing.
        if (piece.size() < 17) return true;
        // '@' heads section 0, 'A' section 1. After it comes one character that is not read, then
        // three angles of three digits (from 2, 5 and 8) and three offsets of two digits (from 11,
        // 13 and 15), which makes the 17 characters asked for above.
        const size_t s = static_cast<size_t>(piece[0] - '@');
        MjMastObjSecRot[s] = {static_cast<float>(Digits(piece, 2, 3)),
                              static_cast<float>(Digits(piece, 5, 3)),
                              static_cast<float>(Digits(piece, 8, 3))};
        // Offsets are quarter steps counted from 50, so two digits can point either way: 54 gives
        // 0.8 * 4 * 0.25 = 0.8 units, 50 gives none and 46 gives -0.8.
        MjMastObjSecPos[s] = {MasterStepX * static_cast<float>(Digits(piece, 11, 2) - 50) * 0.25f,
                              MasterStepY * static_cast<float>(Digits(piece, 13, 2) - 50) * 0.25f,
                              MasterStepZ * static_cast<float>(Digits(piece, 15, 2) - 50) * 0.25f};
        return true;
      });
  if (!fits) {
    Log::Error(
        "QuickShowModernProc: a level does not fit the 20-cell grid; the preview stays empty");
    std::fill(childCubeObjLoc.begin(), childCubeObjLoc.end(), 0);
    // With a count of 0 the loops in BuildTiles end before their first cell, so the sections stay
    // empty.
    CardDefAmount = 0;
    DefMaxX = DefMaxY = DefMaxZ = 1;
    return;
  }
  CardDefAmount = box.tiles;
  DefMaxX = box.maxX;
  DefMaxY = box.maxY;
  DefMaxZ = box.maxZ;
  for (int x = 0; x < kGrid; ++x)
    for (int yy = 0; yy < kGrid; ++yy)
      for (int z = 0; z < kGrid; ++z)
        if (x >= DefMaxX || yy >= DefMaxY || z >= DefMaxZ) Loc(x, yy, z) = 0;
}

void QuickShowModernProc::BuildTiles() {
  const Prefab* box = Resources::Load<Prefab>("Level/Cube_Box");
  GameObject* anchor = target.get();
  const Vec3 at = anchor ? anchor->transform().position() : Vec3(0.0f);
  const Quat turned = QuatFromEuler({270.0f, 0.0f, 0.0f});
  int n = 0;
  // Tile n goes to slot n + 1, so a level of 600 tiles is cut to 499 and the last one lands in
  // slot 499, the end of the vector.
  const int count = std::min(CardDefAmount, kMaxTiles - 1);  // slot 0 stays empty
  const int maxX = std::min(DefMaxX, kGrid), maxY = std::min(DefMaxY, kGrid),
            maxZ = std::min(DefMaxZ, kGrid);
  for (int r = 0; r < maxZ && n < count; ++r)
    for (int y = 0; y < maxY && n < count; ++y)
      for (int x = 0; x < maxX && n < count; ++x) {
        const int code = Loc(x, y, r);
        if (!IsTile(code)) continue;
        // The column is centred with a whole-number half, the row with a true half: in a 5 x 5
        // level column 2 lies at 0, but row 2 lies half a step before it. Layer 1 lies 2 units
        // below the anchor.
        const Vec3 offset{
            MasterStepX * static_cast<float>(x - DefMaxX / 2),
            MasterStepY * static_cast<float>(y - 1) - 2.0f,
            MasterStepZ * (static_cast<float>(r) - static_cast<float>(DefMaxZ) * 0.5f)};
        ObjectHandle& slot = childCubeObj[static_cast<size_t>(n + 1)];
        if (slot) World::Get().Destroy(slot);
        slot = Instantiate(box, at + offset, turned);
        if (GameObject* tile = slot.get()) {
          tile->SetName("MJ:" + std::to_string(n) + ":" + std::to_string(x) + ":" +
                        std::to_string(y) + ":" + std::to_string(r));
          // 'a' is 97, so it gives section 1 and 'n' gives 14. No tile code leads to section 15.
          const size_t section = code == '#' ? 0 : static_cast<size_t>(code - 96);
          // The tile gets its pose while the section still stands unturned at the anchor.
          // PlaceSections moves the section afterwards and the tile follows as its child.
          tile->transform().SetParent(MjMastObjSec[section], true);
          tile->transform().SetRotation(turned);
          tile->transform().SetLocalPosition(offset);
          // Level1 must already be that of the new level, since it shifts the pattern of faces.
          DressPreviewTile(*tile, faces_, n, Level1, Sid);
        }
        ++n;
      }
}

// Works in three passes: move the sections by their header offsets, work out the pivots, then
// turn. Section 0 is neither moved nor turned, whatever its header says.
void QuickShowModernProc::PlaceSections() {
  for (int s = 1; s < kSections; ++s)
    if (GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get())
      sec->transform().SetPosition(sec->transform().position() +
                                   MjMastObjSecPos[static_cast<size_t>(s)]);
  GameObject* anchor = target.get();
  const Vec3 at = anchor ? anchor->transform().position() : Vec3(0.0f);
  for (int s = 0; s < kSections; ++s) {
    GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get();
    Vec3 sum{0.0f};
    int k = 0;
    if (sec)
      for (const ObjectHandle& c : sec->transform().children())
        if (GameObject* child = c.get()) {
          sum += child->transform().localPosition();
          // Tiles at local x 0.8 and 1.6 sum to 2.4, and 2.4 / 3 puts the pivot at 0.8 from the
          // anchor instead of their mean 1.2. An empty section divides by 1 and gets the anchor
          // itself.
          ++k;
        }
    // k + 1: the pivot leans towards the anchor, as the board's does.
    MjMastObjSecCenPos[static_cast<size_t>(s)] = at + sum / static_cast<float>(k + 1);
  }
  for (int s = 1; s < kSections; ++s) {
    GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get();
    if (!sec) continue;
    const Vec3 pivot = MjMastObjSecCenPos[static_cast<size_t>(s)];
    const Vec3 rot = MjMastObjSecRot[static_cast<size_t>(s)];
    // The three turns share one pivot but do not commute: another order of x, y and z would leave
    // the section in a different pose.
    sec->transform().RotateAround(pivot, {1.0f, 0.0f, 0.0f}, rot.x);
    sec->transform().RotateAround(pivot, {0.0f, 1.0f, 0.0f}, rot.y);
    sec->transform().RotateAround(pivot, {0.0f, 0.0f, 1.0f}, rot.z);
  }
}

void QuickShowModernProc::CreateLevel(int val) {
  ShowLevel(val,
            val < 0 ? std::string_view() : LookupLevel(1, Selection::SelThemes, 0, val).string);
}

void QuickShowModernProc::ShowLevel(int val, std::string_view level) {
  // An empty slot just loses its label here; tiles still standing are taken away by RemoveCube.
  if (val < 0) {
    Level1 = -1;
    label_.clear();
    return;
  }
  // A new level replaces whatever the slot still shows.
  RemoveCube(0);
  Level1 = val + 1;
  SelThemes = Selection::SelThemes;
  GameObject* anchor = target.get();
  const Vec3 at = anchor ? anchor->transform().position() : Vec3(0.0f);
  for (int i = 0; i < kSections; ++i) {
    ObjectHandle& sec = MjMastObjSec[static_cast<size_t>(i)];
    // Sections of a level shown before without "RemoveCube" go with their tiles.
    if (sec) World::Get().Destroy(sec);
    sec = World::Get().Create("MjMastObjSec" + std::to_string(i), MjMastObj);
    sec->SetLayer(Sid);
    sec->transform().SetPosition(at);
    // Must come before Parse: a section without a header in this level would otherwise keep the
    // turn and offset of the level shown before.
    MjMastObjSecRot[static_cast<size_t>(i)] = Vec3(0.0f);
    MjMastObjSecPos[static_cast<size_t>(i)] = Vec3(0.0f);
  }
  Parse(level);
  BuildTiles();
  PlaceSections();
  // An index past the record arrays counts as never cleared. A time of 0 is below the 5 s
  // PreviewLabel asks for, so the label then has one line.
  const size_t i = static_cast<size_t>(val);
  RecordTime = i < LevelModernScriptShared::RecordTime.size()
                   ? LevelModernScriptShared::RecordTime[i]
                   : 0.0f;
  RecordCount =
      i < LevelModernScriptShared::RecordCount.size() ? LevelModernScriptShared::RecordCount[i] : 0;
  FinalTimeFormatted = PreviewTimeText(RecordTime);
  LayOut();
  // Group and level are shown from 1: SelThemes 0 and val 11 give "Level 1-12".
  label_ = PreviewLabel(SelThemes + 1, Level1, RecordTime, RecordCount);
}

void QuickShowModernProc::RemoveCube(int /*val*/) {
  for (ObjectHandle& h : childCubeObj)
    if (h) {
      // Handles are emptied as their objects go, so a second call finds nothing to destroy.
      World::Get().Destroy(h);
      h = ObjectHandle{};
    }
  for (ObjectHandle& s : MjMastObjSec)
    if (s) {
      World::Get().Destroy(s);
      s = ObjectHandle{};
    }
}

void QuickShowModernProc::OnGUI() {
  if (skin) GUI::skin = *skin;
  if (Level1 > 0)
    GUI::Label({GuiLabelStartX, GuiLabelStartY, labelSize_.x, labelSize_.y}, label_, smallFont);
}

}  // namespace ct
