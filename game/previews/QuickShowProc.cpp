/*
 * Shows one level of the classic page as a stack of tiles in front of a slot camera, with a label.
 * CreateLevel finds the level string and ShowLevel does the rest: it clears the slot, lets Parse
 * fill the grid, lets BuildTiles create the tiles and bake them into one mesh, then reads the
 * records and composes the label that OnGUI draws. The tiles hang directly under the stack object,
 * which Start finds by the slot number in the camera's name. childCubeObj and cells_ run in
 * parallel, and the bake relies on that.
 */
#include "game/previews/QuickShowProc.h"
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
#include "game/previews/PreviewStack.h"

namespace ct {

QuickShowProc::QuickShowProc() {
  Receive(PreviewMessages::CreateLevel, &QuickShowProc::CreateLevel);
  Receive(PreviewMessages::RemoveCube, &QuickShowProc::RemoveCube);
}

void QuickShowProc::Awake() {
  childCubeObj.assign(kMaxTiles, ObjectHandle{});
  childCubeObjLoc.assign(kGrid * kGrid * kGrid, 0);
  // Holds the grid cell of the tile at the same index in childCubeObj.
  cells_.assign(kMaxTiles, glm::ivec3(0));
}

void QuickShowProc::LayOut() {
  LayOutPreviewLabel(*this);
}

void QuickShowProc::Start() {
  smallFont.textColor = {0.0f, 0.0f, 0.0f, 1.0f};
  LayOut();
  const std::string& own = gameObject().name();
  // Subtracting 48, the code of '0', turns the name's second character into the slot number; a
  // name of one character gives slot 0.
  Sid = own.size() > 1 ? own[1] - 48 : 0;
  MjMastObj = World::Get().Find("MjMastObj" + std::to_string(Sid));
  SelThemes = Selection::SelThemes;
  faces_ = ThemeFaces(Selection::SelStyle);
  if (GameObject* t = target.get()) {
    const Vec3 p = t->transform().position();
    // Places the camera 19 units above the anchor and 30 behind it along z. Without a target it
    // stays where the scene put it.
    transform().SetPosition({p.x, p.y + 10.0f + 9.0f, p.z - 10.0f - 20.0f});
  }
}

void QuickShowProc::Parse(std::string_view level) {
  std::fill(childCubeObjLoc.begin(), childCubeObjLoc.end(), 0);
  bool fits = true;
  const LevelBox box = WalkLevelTiles(
      level, LevelGrammar::Classic, {}, 1,
      [&](int x, int y, int z, char ch) {
        // An outside tile is not stored but remembered in `fits`, which rejects the whole level
        // after the walk.
        if (x < kGrid && y < kGrid && z < kGrid)
          Loc(x, y, z) = ch;
        else
          fits = false;
        return true;
      },
      [](std::string_view) { return true; });
  if (!fits) {
    // Nothing in the tables comes near the grid's edge; a level that does is not drawn at all
    // rather than drawn in part.
    Log::Error("QuickShowProc: a level does not fit the 20-cell grid; the preview stays empty");
    std::fill(childCubeObjLoc.begin(), childCubeObjLoc.end(), 0);
    CardDefAmount = 0;
    // A box of one cell goes with the emptied grid, and the tile count of 0 keeps BuildTiles from
    // creating anything.
    DefMaxX = DefMaxY = DefMaxZ = 1;
    return;
  }
  CardDefAmount = box.tiles;
  DefMaxY = box.maxY;
  DefMaxZ = box.maxZ;
  DefMaxX = box.maxX;
  // Cells outside the live box are not the level's.
  for (int x = 0; x < kGrid; ++x)
    for (int y = 0; y < kGrid; ++y)
      for (int z = 0; z < kGrid; ++z)
        if (x >= DefMaxX || y >= DefMaxY || z >= DefMaxZ) Loc(x, y, z) = 0;
}

// Goes through rows, then layers, then columns, and numbers the tiles in that order. The number
// picks the slot and, together with Level1, the face.
void QuickShowProc::BuildTiles() {
  const Prefab* box = Resources::Load<Prefab>("Level/Cube_Box");
  GameObject* anchor = target.get();
  const Vec3 at = anchor ? anchor->transform().position() : Vec3(0.0f);
  const Quat turned = QuatFromEuler({270.0f, 0.0f, 0.0f});
  const int layer = Sid;
  int built = 0;
  // More tiles than slots cannot come from the tables; the rest would have nowhere to go.
  const int count = std::min(CardDefAmount, kMaxTiles);
  const int maxX = std::min(DefMaxX, kGrid), maxY = std::min(DefMaxY, kGrid),
            maxZ = std::min(DefMaxZ, kGrid);
  for (int r = 0; r < maxZ && built < count; ++r)
    for (int y = 0; y < maxY && built < count; ++y)
      for (int x = 0; x < maxX && built < count; ++x) {
        const int code = Loc(x, y, r);
        if (code != '#' && code != '@') continue;
        // x - DefMaxX / 2 is whole-number division, the row's half is not: 4 columns or 4 rows
        // both run from -2 to 1 steps, while 5 columns run from -2 to 2 and 5 rows from -2.5 to
        // 1.5.
        const Vec3 p{MasterStepX * static_cast<float>(x - DefMaxX / 2) + TarPos.x + at.x,
                     MasterStepY * static_cast<float>(y - 1) - 2.0f + TarPos.y + at.y,
                     MasterStepZ * (static_cast<float>(r) - static_cast<float>(DefMaxZ) * 0.5f) +
                         TarPos.z + at.z};
        ObjectHandle& slot = childCubeObj[static_cast<size_t>(built)];
        // A slot rebuilt without "RemoveCube" first would otherwise leave its old tile behind.
        if (slot) World::Get().Destroy(slot);
        slot = Instantiate(box, p, turned, MjMastObj);
        if (GameObject* tile = slot.get()) DressPreviewTile(*tile, faces_, built, Level1, layer);
        // The bake looks up neighbours by these cells to leave out touching faces, so each entry
        // must match the tile in the same slot.
        cells_[static_cast<size_t>(built)] = {x, y, r};
        ++built;
      }
  // The slot camera circles the stack from high above: the undersides never show.
  if (GameObject* stack = MjMastObj.get())
    BakePreviewStack(*stack, childCubeObj, cells_, built, true);
}

void QuickShowProc::CreateLevel(int val) {
  // A negative index skips the lookup; the empty view it passes on is not read, because ShowLevel
  // returns first.
  ShowLevel(val, val < 0
                     ? std::string_view()
                     : LookupLevel(0, Selection::SelThemes, Selection::SelInnoVate, val).string);
}

void QuickShowProc::ShowLevel(int val, std::string_view level) {
  if (val < 0) {
    Level1 = -1;
    label_.clear();
    return;
  }
  // A new level replaces whatever the slot still shows.
  RemoveCube(0);
  // Set before BuildTiles, which deals the faces by it. Index 0 becomes level 1, so a positive
  // Level1 means that a level is shown.
  Level1 = val + 1;
  SelThemes = Selection::SelThemes;
  Parse(level);
  BuildTiles();
  const size_t i = static_cast<size_t>(val);
  // Past the end of the records both values fall back to 0, and the label then names just the
  // level.
  RecordCount = i < LevelScriptShared::RecordCount.size() ? LevelScriptShared::RecordCount[i] : 0;
  RecordTime = i < LevelScriptShared::RecordTime.size() ? LevelScriptShared::RecordTime[i] : 0.0f;
  FinalTimeFormatted = PreviewTimeText(RecordTime);
  LayOut();
  label_ = PreviewLabel(SelThemes + 1, Level1, RecordTime, RecordCount);
}

void QuickShowProc::RemoveCube(int /*val*/) {
  // The baked mesh sits on the stack object's own renderer, so destroying the tiles alone would
  // leave the old picture standing.
  if (GameObject* stack = MjMastObj.get()) ClearPreviewStack(*stack);
  // Every slot, not only the last level's count: nothing of an earlier level may stay.
  for (ObjectHandle& h : childCubeObj)
    if (h) {
      World::Get().Destroy(h);
      h = ObjectHandle{};
    }
}

void QuickShowProc::OnGUI() {
  if (skin) GUI::skin = *skin;
  // Level1 is -1 for an empty slot, which then draws no label.
  if (Level1 > 0)
    GUI::Label({GuiLabelStartX, GuiLabelStartY, labelSize_.x, labelSize_.y}, label_, smallFont);
}

}  // namespace ct
