#include "game/menu/MenuAniProc.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/board/Board.h"
#include "game/levels/LevelTables.h"

namespace ct {

void MenuAniProc::Awake() {
  childCubeObj.fill(ObjectHandle{});
  for (auto& column : childCubeObjLoc)
    for (auto& row : column) std::fill(std::begin(row), std::end(row), 0);
  GameObject* t = target.get();
  TarPos = t ? t->transform().position() : Vec3(0.0f);
  transform().SetPosition(TarPos + kViewOffset);
  transform().LookAt(TarPos);
  startRotation_ = transform().rotation();
}

void MenuAniProc::Start() {
  CreateLevel(1);
  FitView();
  transform().RotateAround(TarPos, {0.0f, 0.0f, -1.0f}, kStartTurn);
  CamRotRTime = kSwingTime;
}

void MenuAniProc::Update() {
  const float dt = Time::deltaTime;
  if (CamRotRTime > 0.0f) {
    CamRotRTime -= dt;
    if (CamRotRTime <= 0.0f) CamRotLTime = kSwingTime;
    transform().RotateAround(TarPos, {0.0f, 0.0f, 1.0f}, kSwingSpeed * dt);
  }
  if (CamRotLTime > 0.0f) {
    CamRotLTime -= dt;
    if (CamRotLTime <= 0.0f) CamRotRTime = kSwingTime;
    transform().RotateAround(TarPos, {0.0f, 0.0f, -1.0f}, kSwingSpeed * dt);
  }
}

void MenuAniProc::CreateLevel(int val) {
  const auto& table = LevelTable0::TabDef0;
  if (val < 0 || static_cast<size_t>(val) >= table.size()) {
    RemoveStack();
    return;
  }
  BuildStack(table[static_cast<size_t>(val)]);
}

void MenuAniProc::RemoveStack() {
  for (ObjectHandle& h : childCubeObj)
    if (h) {
      World::Get().Destroy(h);
      h = ObjectHandle{};
    }
  built_ = 0;
}

void MenuAniProc::BuildStack(std::string_view level) {
  RemoveStack();
  for (auto& column : childCubeObjLoc)
    for (auto& row : column) std::fill(std::begin(row), std::end(row), 0);
  DefMaxX = DefMaxY = DefMaxZ = CardDefAmount = 0;

  // A reader that splits layers at '+' finds no layer in our level strings (each layer ends with
  // '/'), so the stack is read by the board's own parser: it sees a table as play does.
  RandomSource unused;  // the parse draws nothing
  auto board = std::make_unique<Board>(unused);
  if (!board->ParseClassic(level)) {
    Log::Error("MenuAniProc: level refused: " + board->LastParseError());
    return;
  }
  // The board lifts low stacks to a starting layer; the stack here counts layers from its lowest.
  const CellGrid& cells = board->Cells();
  int lowest = board->MaxY(), highest = -1, columns = 0, rows = 0;
  int first = board->MaxX(), top = board->MaxZ();  // the first column and row with a tile
  for (int x = 0; x < board->MaxX(); ++x)
    for (int y = 0; y < board->MaxY(); ++y)
      for (int z = 0; z < board->MaxZ(); ++z)
        if (cells(x, y, z).Loc == '#' || cells(x, y, z).Loc == '@') {
          lowest = std::min(lowest, y);
          highest = std::max(highest, y);
          columns = std::max(columns, x);
          rows = std::max(rows, z);
          first = std::min(first, x);
          top = std::min(top, z);
        }
  if (highest < 0) return;
  const int layers = highest - lowest + 1;
  if (columns >= kColumns || rows >= kRows || layers > kLayers) {
    Log::Error("MenuAniProc: the level is larger than the stack's buffer");
    return;
  }
  for (int x = 1; x <= columns; ++x)
    for (int z = 1; z <= rows; ++z)
      for (int i = 0; i < layers; ++i) childCubeObjLoc[x][z][i] = cells(x, lowest + i, z).Loc;
  DefMaxX = columns + 1;
  DefMaxY = rows + 1;
  DefMaxZ = layers + 1;
  CardDefAmount = std::min(board->TileCount(), kMaxTiles);

  // Columns run along x, rows down the view's vertical (the level's first row on top) and layers
  // towards the view, the axis it swings about: the view looks down onto the stack as a player
  // does onto a board. The stack's middle sits on TarPos.
  const Vec3 tileScale =
      Vec3(MasterStepX, MasterStepY, MasterStepZ) * (kTileFill / Mesh::kTileSide);
  const float midX = static_cast<float>(first + columns) * 0.5f;
  const float midRow = static_cast<float>(top + rows) * 0.5f;
  const float midLayer = static_cast<float>(layers - 1) * 0.5f;
  for (int i = 0; i < layers && built_ < CardDefAmount; ++i)
    for (int row = rows; row >= 1 && built_ < CardDefAmount; --row)
      for (int x = 1; x <= columns && built_ < CardDefAmount; ++x) {
        const int code = childCubeObjLoc[x][row][i];
        if (code != '#' && code != '@') continue;
        const int r = Random::Range(0, kTileKinds);
        const std::string path = "MjBox/" + std::string(TabDefName[static_cast<size_t>(r)]);
        const float half = code == '@' ? 0.5f : 0.0f;
        const Vec3 offset{(static_cast<float>(x) - midX - half) * MasterStepX,
                          (midRow - static_cast<float>(row)) * MasterStepY,
                          (midLayer - static_cast<float>(i)) * MasterStepZ};
        ObjectHandle tile =
            Instantiate(Resources::Load<Prefab>(path), TarPos + offset, QuatIdentity());
        if (GameObject* o = tile.get()) o->transform().SetLocalScale(tileScale);
        childCubeObj[static_cast<size_t>(built_++)] = tile;
      }
}

float MenuAniProc::FieldOfViewFor(float aspect) const {
  constexpr float kPlain = 36.0f;  // with no stack
  const Vec3 half = Vec3(MasterStepX, MasterStepY, MasterStepZ) * (kTileFill * 0.5f);
  float tanX = 0.0f, tanY = 0.0f;
  // The view swings about the target's z axis from kStartTurn to one side through the length
  // of a swing; a point v seen from swing angle a is the point turned by -a seen from the start.
  const float from = -kStartTurn, to = from + kSwingSpeed * kSwingTime;
  const Quat toView = glm::conjugate(startRotation_);
  for (float a = from; a <= to + 0.01f; a += 5.0f) {
    const Quat back = AngleAxis(-a, {0.0f, 0.0f, 1.0f});
    for (int k = 0; k < built_; ++k) {
      const GameObject* tile = childCubeObj[static_cast<size_t>(k)].get();
      if (!tile) continue;
      const Vec3 c = tile->transform().position() - TarPos;
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 d{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                     corner & 4 ? half.z : -half.z};
        const Vec3 p = toView * (back * (c + d) - kViewOffset);
        if (p.z <= 0.01f) continue;  // behind the eye: never, for this stack
        tanX = std::max(tanX, std::abs(p.x) / p.z);
        tanY = std::max(tanY, std::abs(p.y) / p.z);
      }
    }
  }
  if (tanX <= 0.0f || tanY <= 0.0f) return kPlain;
  const float tanHalf = std::max(tanY, tanX / std::max(aspect, 0.05f)) * 1.08f;
  return std::clamp(2.0f * std::atan(tanHalf) * 180.0f / kPi, 10.0f, 120.0f);
}

void MenuAniProc::FitView() {
  if (auto* cam = gameObject().GetComponent<Camera>()) {
    const Rect r = cam->pixelRect();
    if (r.width > 0.0f && r.height > 0.0f) cam->fieldOfView = FieldOfViewFor(r.width / r.height);
  }
}

}  // namespace ct
