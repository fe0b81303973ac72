// MakeCube: the deal (the core's), the building of the tiles on the core's cells, cell geometry,
// face materials, the selection markers, the hint outlines, the free-tile dimming and the match
// effects.
#include <cmath>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/board/PlayRequests.h"

namespace ct {

// Column DefMaxX / 2 lies at 0 and the next one at MasterStepX. The integer division puts the
// centre on a whole column even when DefMaxX is odd.
float MakeCube::CaleLocPointX(int rex, int /*rez*/, int /*check*/) const {
  return MasterStepX * static_cast<float>(rex - DefMaxX / 2);
}
// Row 1 is the lowest row in use and lies at -2; row 2 lies at MasterStepY - 2.
float MakeCube::CaleLocPointY(int rey) const {
  return MasterStepY * static_cast<float>(rey - 1) - 2.0f;
}
// Halved as a float, unlike the columns: with an odd DefMaxZ the zero point falls midway between
// two layers.
float MakeCube::CaleLocPointZ(int rez) const {
  return MasterStepZ * (static_cast<float>(rez) - static_cast<float>(DefMaxZ) * 0.5f);
}
// The result is in the space of the tile's section, so it belongs in SetLocalPosition once the
// object has its parent.
Vec3 MakeCube::CellPosition(int x, int y, int z) const {
  return {CaleLocPointX(x, z, 0), CaleLocPointY(y), CaleLocPointZ(z)};
}

// CreateCube passes the same TabDefBuf to PlaceTiles, so the deal has to be made before the tiles
// are built.
void MakeCube::SetLevel0(int amount) {
  // ChooseFlowerFlag is cleared here too; nothing reads it.
  board_.Deal(amount, TabDefBuf);
}

// The face's place in TabDefInit is its place in every style's table: a face found at position 5
// takes entry 5 of the chosen style. The start value 34 stands for "not found" and gives an empty
// name when the table has no entry there.
std::string MakeCube::FaceMaterialName(int rei) const {
  int k = 34;
  for (int i = 0; i < 34; ++i)
    if (TabDefInit[static_cast<size_t>(i)] == rei) {
      k = i;
      break;
    }
  const std::vector<std::string>* table = nullptr;
  const char* folder = "";
  switch (SelStyle) {
    case 0:
      table = &TabMahjongMats, folder = "Cells/Mahjong/";
      break;
    case 1:
      table = &TabFruitMats, folder = "Cells/Fruit/";
      break;
    case 2:
      table = &TabAquariumMats, folder = "Cells/Aquarium/";
      break;
    case 3:
      table = &TabPlantMats, folder = "Cells/Plant/";
      break;
    default:
      return "";
  }
  if (k >= static_cast<int>(table->size())) return "";
  return folder + (*table)[static_cast<size_t>(k)];
}

void MakeCube::ChangeCubeMaterial(ObjectHandle tile, int rei) {
  GameObject* t = tile.get();
  if (!t) return;
  auto* r = t->GetComponent<MeshRenderer>();
  if (!r) return;
  std::string name = FaceMaterialName(rei);
  if (name.empty() && SelStyle >= 0 && SelStyle <= 3) return;  // no such entry: the old face stays
  // Material slot 1 carries the face; the tile's other slots are left alone.
  r->SetMaterial(1, Resources::Load<Material>(name));
}

// The order matters: storage, then the deal placed on the cells, then a kept state loaded over it,
// and only then the objects, built from whatever the cells hold. Because the deal is placed first,
// a refused state still leaves a level to play.
void MakeCube::CreateCube(int /*val*/) {
  CreateStorage();
  const int placed = board_.PlaceTiles(TabDefBuf, CardDefAmount);
  tilesBuilt_ = true;

  if (startFrom_) {
    // A kept game or the same deal again: the board as it stood, not the deal.
    std::string why;
    if (board_.LoadState(startFrom_->Current(), &why)) {
      // The whole history is taken over, not just its current board, so undo can reach back past
      // the point where the game was resumed.
      history_ = std::move(*startFrom_);
      resumed_ = true;
      CardAmount = board_.TilesLeft();
    } else {
      startRefused_ = why;
      Log::Warning("the kept level does not fit its level (" + why + "): it is dealt anew");
    }
    // Dropped whether it was accepted or not, so a kept state is tried only once.
    startFrom_.reset();
  }
  // A fresh deal becomes the first history entry, the board that undo can finally return to.
  if (!resumed_)
    history_.Start([&] {
      Board::TileState s;
      board_.SaveState(s);
      return s;
    }());

  const Prefab* prefab = Resources::Load<Prefab>("MjCube/MjCubeBoxBase");
  if (!prefab) Log::Error("MjCube/MjCubeBoxBase is missing: tiles are built without a look");
  const CellGrid& g = *Cells;
  // In building order; a new deal has tile k on the k-th cell.
  for (int k = 0; k < placed; ++k) {
    const auto [x, y, z] = board_.BuiltCell(k);
    const CCells& c = g(x, y, z);
    // In a kept game the cells of tiles already taken have a negative Idx and get no object.
    if (c.Idx >= 0) MakeTile(prefab, c.Idx, x, y, z, c.Type);
  }
}

// Builds the object for tile idx and stores it in the slot of the same number. The caller must
// pass a cell that holds this tile, because the section is read from that cell's Loc.
void MakeCube::MakeTile(const Prefab* prefab, int idx, int x, int y, int z, int face) {
  const Quat turned = QuatFromEuler({270.0f, 0.0f, 0.0f});
  const auto i = static_cast<size_t>(idx);
  const int section = SectionOf((*Cells)(x, y, z).Loc);
  const Vec3 p = CellPosition(x, y, z);
  ObjectHandle tile =
      prefab ? Instantiate(prefab, p, turned) : World::Get().Create("MjCubeBoxBase");
  childCubeObj[i] = tile;
  // quatAng is shared: CreateExp and CreateExp1 spawn their effects with whatever rotation was
  // stored last.
  quatAng = QuatIdentity();
  // Tile 7 on cell (3, 2, 1) is named "MJ:7:3:2:1".
  tile->SetName("MJ:" + std::to_string(idx) + ":" + std::to_string(x) + ":" + std::to_string(y) +
                ":" + std::to_string(z));
  tile->transform().SetParent(MjMastObjSec[static_cast<size_t>(section)], true);
  // Rotation and position are set again after the parenting, now as local values, so the tile
  // lines up with its section however that is turned.
  tile->transform().SetLocalEulerAngles({270.0f, 0.0f, 0.0f});
  tile->transform().SetLocalPosition(p);
  moves_[i] = {p, 0.0f};
  childCubeSid[i] = section;
  ChangeCubeMaterial(tile, face);
}

// Changes the name only; the object stays where it is.
void MakeCube::RenameTile(int idx, int x, int y, int z) {
  if (GameObject* t = childCubeObj[static_cast<size_t>(idx)].get())
    t->SetName("MJ:" + std::to_string(idx) + ":" + std::to_string(x) + ":" + std::to_string(y) +
               ":" + std::to_string(z));
}

// Null covers a cell outside the grid, an empty cell and a tile whose object is gone, so callers
// need just one test.
GameObject* MakeCube::TileAt(int x, int y, int z) const {
  if (!Cells || !CellGrid::Inside(x, y, z)) return nullptr;
  int idx = (*Cells)(x, y, z).Idx;
  return idx >= 0 && idx < kMaxTiles ? childCubeObj[static_cast<size_t>(idx)].get() : nullptr;
}

void MakeCube::CreateMaskCube() {
  const Prefab* prefab = Resources::Load<Prefab>("MjCube/MjCubeBox__hint");
  const Vec3 p = CellPosition(0, 0, 0);
  auto make = [&](const char* name, Quat rot) {
    ObjectHandle m = prefab ? Instantiate(prefab, p, rot) : World::Get().Create(name);
    m->SetName(name);
    // The masks hang under the master object, not under a section, which is why ShowMaskCube0 has
    // to copy the section's rotation.
    m->transform().SetParent(MjMastObj, true);
    m->SetActive(false);
    return m;
  };
  childCubeMask0 = make("MJMask0", QuatFromEuler({270.0f, 0.0f, 0.0f}));
  childCubeMask1 = make("MJMask1", QuatIdentity());
  quatAng = QuatIdentity();
}

// Here p is a world position, as TapCell reads it from the tile, not a CellPosition value. Setting
// the flag lets UpdateShowMaskCube0 keep the mask on the tile while it moves.
void MakeCube::ShowMaskCube0(Vec3 p) {
  GameObject* m = childCubeMask0.get();
  if (!m) return;
  if (GameObject* sec = SeledParentObj.get())
    m->transform().SetLocalRotation(sec->transform().localRotation());
  m->transform().SetPosition(p);
  m->SetActive(true);
  UpdateCubeMask0Flag = true;
}

void MakeCube::UpdateShowMaskCube0() {
  if (!UpdateCubeMask0Flag) return;
  GameObject* m = childCubeMask0.get();
  GameObject* tile = SeledObj0.get();
  if (!m || !tile) return;
  if (GameObject* sec = SeledParentObj.get())
    m->transform().SetLocalRotation(sec->transform().localRotation());
  m->transform().SetPosition(tile->transform().position());
}

// Clearing the flag stops the following as well; hiding the object alone would leave
// UpdateShowMaskCube0 moving it.
void MakeCube::HideMaskCube0(int /*rei*/) {
  UpdateCubeMask0Flag = false;
  if (GameObject* m = childCubeMask0.get()) m->SetActive(false);
}

void MakeCube::HideMasks() {
  HideMaskCube0(0);
  if (GameObject* m = childCubeMask1.get()) m->SetActive(false);
}

// Swings 1.5 times per unit of age between 1 and kHintAlphaMin: age 0 gives 1, age 1/3 gives
// kHintAlphaMin and age 2/3 gives 1 again.
float MakeCube::HintPulse(float age) {
  const float wave = 0.5f + 0.5f * std::cos(2.0f * kPi * 1.5f * age);
  return kHintAlphaMin + (1.0f - kHintAlphaMin) * wave;
}

void MakeCube::UpdateHintMarkers() {
  const ObjectHandle markers[2] = {childCubeHint0, childCubeHint1};
  for (size_t k = 0; k < 2; ++k) {
    GameObject* m = markers[k].get();
    if (!m) continue;
    GameObject* tile = hintTiles_[k].get();
    if (!tile) {
      m->SetActive(false);  // the tile is gone
      continue;
    }
    Transform& t = m->transform();
    t.SetPosition(tile->transform().position());
    t.SetRotation(tile->transform().rotation());
    const Vec3 parentScale = t.parent() ? t.parent()->transform().lossyScale() : Vec3(1.0f);
    // Dividing by the parent's scale gives the marker the tile's world size: a tile at 0.5 under a
    // parent at 0.25 needs a local scale of 2. The lower limit keeps a zero parent scale from
    // dividing by zero.
    t.SetLocalScale(tile->transform().lossyScale() / glm::max(parentScale, Vec3(1e-6f)));
    if (auto* r = m->GetComponent<MeshRenderer>()) {
      r->tint = Vec4(1.0f, 1.0f, 1.0f, HintPulse(hintAge_));
      // However small the tiles show, the outline's strips stay kHintLinePixels wide.
      const Camera* cam = Camera::main();
      const float scale = t.lossyScale().x;
      if (cam && scale > 1e-3f) {
        const Vec3 at = t.position();
        const Vec3 a = cam->WorldToScreenPoint(at);
        const Vec3 b = cam->WorldToScreenPoint(at + cam->transform().right());
        // Two points one world unit apart across the view show how many pixels a unit covers. At
        // 80 pixels per unit and a marker scale of 0.5, one pixel is 1 / 80 / 0.5 = 0.025 in mesh
        // units. Points behind the camera are skipped.
        const float perUnit = glm::distance(Vec2(a), Vec2(b));
        if (a.z > 0.0f && perUnit > 1e-3f)
          r->ownMesh = Mesh::TileOutlineOfWidth(kHintLinePixels / perUnit / scale);
      }
    }
  }
}

void MakeCube::ShowFreeMarks() {
  if (!Cells || !tilesBuilt_) return;
  const bool dim =
      PlayRequests::ShowFreeTiles && (RunStep == kClassicInPlay || RunStep == kModernInPlay);
  // After dimming is switched off, one more pass still runs to give every tile its full colour
  // back; from then on this returns at once.
  if (!dim && !freeMarksShown_) return;
  const CellGrid& g = *Cells;
  for (int z = 0; z < DefMaxZ; ++z)
    for (int y = 0; y < DefMaxY; ++y)
      for (int x = 0; x < DefMaxX; ++x) {
        const CCells& c = g(x, y, z);
        if (c.Idx < 0) continue;
        if (GameObject* t = childCubeObj[static_cast<size_t>(c.Idx)].get())
          if (auto* r = t->GetComponent<MeshRenderer>())
            r->tint = dim && c.EnChk == 0 ? kBlockedTint : Vec4(1.0f);
      }
  freeMarksShown_ = dim;
}

void MakeCube::FlashBlocked(const ObjectHandle& tile) {
  // Zeroing the time sends ShowBlockedFlash into its ending branch, which needs blockedFlashTile_
  // still to name the old tile, so the new one is stored afterwards. Tapping the same tile again
  // just restarts its flash.
  if (blockedFlashTile_ != tile) {
    blockedFlash_ = 0.0f;
    ShowBlockedFlash();  // the tile flashed before gets its own colour back
  }
  blockedFlashTile_ = tile;
  blockedFlash_ = kBlockedFlashTime;
}

void MakeCube::ShowBlockedFlash() {
  GameObject* tile = blockedFlashTile_.get();
  auto* r = tile ? tile->GetComponent<MeshRenderer>() : nullptr;
  if (!r) return;
  // Over the free marks' dimming of a blocked tile, when they show.
  const Vec4 base = freeMarksShown_ ? kBlockedTint : Vec4(1.0f);
  if (blockedFlash_ <= 0.0f) {
    r->tint = base;
    blockedFlashTile_ = {};
    return;
  }
  // Falls from 1 to 0 as the time runs out, so the flash starts at full strength and fades evenly;
  // at half time the tint is half mixed in.
  const float k = blockedFlash_ / kBlockedFlashTime;
  r->tint = base * glm::mix(Vec4(1.0f), kBlockedFlashTint, k);
  blockedFlash_ -= Time::deltaTime;
}

void MakeCube::CreateExp(Vec3 p) {
  // The effect of the match before is removed first. The two tiles of a match use separate
  // handles, so both can show together.
  World::Get().Destroy(SeledExp);
  SeledExp = Instantiate(Resources::Load<Prefab>("Particles/MyShockwave"), p, quatAng);
}

void MakeCube::CreateExp1(Vec3 p) {
  World::Get().Destroy(SeledExp1);
  SeledExp1 = Instantiate(Resources::Load<Prefab>("Particles/MyShockwave"), p, quatAng);
}

}  // namespace ct
