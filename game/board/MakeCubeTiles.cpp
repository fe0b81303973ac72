// MakeCube: the deal, the building of the tiles, cell geometry, face materials, the selection
// markers and the match effects.
#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"

namespace ct {

float MakeCube::CaleLocPointX(int rex, int /*rez*/, int /*check*/) const {
  return MasterStepX * static_cast<float>(rex - DefMaxX / 2);
}
float MakeCube::CaleLocPointY(int rey) const {
  return MasterStepY * static_cast<float>(rey - 1) - 2.0f;
}
float MakeCube::CaleLocPointZ(int rez) const {
  return MasterStepZ * (static_cast<float>(rez) - static_cast<float>(DefMaxZ) * 0.5f);
}
Vec3 MakeCube::CellPosition(int x, int y, int z) const {
  return {CaleLocPointX(x, z, 0), CaleLocPointY(y), CaleLocPointZ(z)};
}

void MakeCube::SetLevel0(int amount) {
  // ChooseFlowerFlag is cleared here too; nothing reads it.
  std::array<int, 34> list{};
  std::copy_n(TabDefInit.begin(), 34, list.begin());
  for (int k = 0; k < 200; ++k)
    std::swap(list[static_cast<size_t>(Random::Range(0, 34))],
              list[static_cast<size_t>(Random::Range(0, 34))]);
  const int n = amount;
  if (n < 0 || n > 272) return;  // no level comes near; the previous deal stays
  auto put = [&](int at, int face) { TabDefBuf[static_cast<size_t>(at)] = face; };
  if (n <= 136) {
    for (int i = 0; i < n / 4; ++i)
      for (int j = 0; j < 4; ++j) put(4 * i + j, list[static_cast<size_t>(i)]);
    if (n % 4 != 0) {
      int q = n / 4;
      put(4 * q, list[static_cast<size_t>(q)]);
      put(4 * q + 1, list[static_cast<size_t>(q)]);
    }
  } else {
    // Every face `base` times, then the first faces of the list twice more.
    const int base = n <= 204 ? 4 : 6;
    for (int i = 0; i < 34; ++i)
      for (int j = 0; j < base; ++j) put(base * i + j, list[static_cast<size_t>(i)]);
    const int filled = 34 * base;
    for (int i = 0; i < (n - filled) / 2; ++i) {
      put(filled + 2 * i, list[static_cast<size_t>(i)]);
      put(filled + 2 * i + 1, list[static_cast<size_t>(i)]);
    }
  }
  for (int k = 0; k < 500; ++k) {
    int a = Random::Range(0, n), b = Random::Range(0, n);
    if (n > 0) std::swap(TabDefBuf[static_cast<size_t>(a)], TabDefBuf[static_cast<size_t>(b)]);
  }
}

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
  r->SetMaterial(1, Resources::Load<Material>(name));
}

void MakeCube::CreateCube(int /*val*/) {
  CreateStorage();
  CellGrid& g = *Cells;
  for (int x = 0; x <= DefMaxX; ++x)
    for (int y = 0; y <= DefMaxY; ++y)
      for (int z = 0; z <= DefMaxZ; ++z) g(x, y, z).Idx = -1;
  tilesBuilt_ = true;

  const Prefab* prefab = Resources::Load<Prefab>("MjCube/MjCubeBoxBase");
  if (!prefab) Log::Error("MjCube/MjCubeBoxBase is missing: tiles are built without a look");
  const Quat turned = QuatFromEuler({270.0f, 0.0f, 0.0f});
  int i = 0;
  for (int y = 0; y < DefMaxY && i < CardDefAmount; ++y)
    for (int z = 0; z < DefMaxZ && i < CardDefAmount; ++z)
      for (int x = 0; x < DefMaxX && i < CardDefAmount; ++x) {
        CCells& c = g(x, y, z);
        if (c.Loc != '#' && (c.Loc < 'a' || c.Loc > 'n')) continue;
        if (i >= kMaxTiles) return;
        const int section = SectionOf(c.Loc);
        const Vec3 p = CellPosition(x, y, z);
        const int face = TabDefBuf[static_cast<size_t>(i)];
        ObjectHandle tile =
            prefab ? Instantiate(prefab, p, turned) : World::Get().Create("MjCubeBoxBase");
        childCubeObj[static_cast<size_t>(i)] = tile;
        quatAng = QuatIdentity();
        tile->SetName("MJ:" + std::to_string(i) + ":" + std::to_string(x) + ":" +
                      std::to_string(y) + ":" + std::to_string(z));
        tile->transform().SetParent(MjMastObjSec[static_cast<size_t>(section)], true);
        tile->transform().SetLocalEulerAngles({270.0f, 0.0f, 0.0f});
        tile->transform().SetLocalPosition(p);
        c.OrgPos = p;
        c.Type = face;
        c.Idx = i;
        c.Dist = 0.0f;
        childCubeSid[static_cast<size_t>(i)] = section;
        ChangeCubeMaterial(tile, face);
        ++i;
      }
}

void MakeCube::RenameTile(int idx, int x, int y, int z) {
  if (GameObject* t = childCubeObj[static_cast<size_t>(idx)].get())
    t->SetName("MJ:" + std::to_string(idx) + ":" + std::to_string(x) + ":" + std::to_string(y) +
               ":" + std::to_string(z));
}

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
    m->transform().SetParent(MjMastObj, true);
    m->SetActive(false);
    return m;
  };
  childCubeMask0 = make("MJMask0", QuatFromEuler({270.0f, 0.0f, 0.0f}));
  childCubeMask1 = make("MJMask1", QuatIdentity());
  quatAng = QuatIdentity();
}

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

void MakeCube::HideMaskCube0(int /*rei*/) {
  UpdateCubeMask0Flag = false;
  if (GameObject* m = childCubeMask0.get()) m->SetActive(false);
}

void MakeCube::HideMasks() {
  HideMaskCube0(0);
  if (GameObject* m = childCubeMask1.get()) m->SetActive(false);
}

void MakeCube::CreateExp(Vec3 p) {
  World::Get().Destroy(SeledExp);
  SeledExp = Instantiate(Resources::Load<Prefab>("Particles/MyShockwave"), p, quatAng);
}

void MakeCube::CreateExp1(Vec3 p) {
  World::Get().Destroy(SeledExp1);
  SeledExp1 = Instantiate(Resources::Load<Prefab>("Particles/MyShockwave"), p, quatAng);
}

}  // namespace ct
