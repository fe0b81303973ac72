// The key cursor of MakeCube: the core keeps where it stands, the board draws it.
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"

namespace ct {

namespace {
bool InPlay(int step) {
  return step == MakeCube::kClassicInPlay || step == MakeCube::kModernInPlay;
}
}  // namespace

// Takes a packed cell and unpacks it for the core. Before the tiles are built the call is dropped,
// so the cursor is neither moved nor marked as shown.
void MakeCube::CursorTo(int cell) {
  if (!tilesBuilt_) return;
  const Board::CellPos c = UnpackCell(cell);
  board_.SetCursor(c);
  cursorShown_ = true;
}

// The cursor is seated before it moves, so the layer step starts from the place SeatCursor leaves
// it.
void MakeCube::CursorLayer(int dy) {
  if (!tilesBuilt_) return;
  board_.SeatCursor();
  board_.CursorToLayer(dy);
  cursorShown_ = true;
}

void MakeCube::CursorNextFree() {
  if (!tilesBuilt_) return;
  board_.CursorToNextFree();
  cursorShown_ = true;
}

// Returns the tile index under the cursor, or -1 when the board is not built, no cursor is set
// even after seating, the cell is empty, or the tile's object is gone.
int MakeCube::CursorTile() {
  if (!tilesBuilt_ || !Cells) return -1;
  board_.SeatCursor();
  if (!board_.CursorSet()) return -1;
  const Board::CellPos c = board_.Cursor();
  const int idx = (*Cells)(c.x, c.y, c.z).Idx;
  // The sign test comes first because a negative Idx cast to size_t would index far outside the
  // array.
  return idx >= 0 && childCubeObj[static_cast<size_t>(idx)] ? idx : -1;
}

// Being const, this does not seat the cursor; UpdateCursorMarker does that just before calling it.
GameObject* MakeCube::CursorObject() const {
  if (!tilesBuilt_ || !board_.CursorSet()) return nullptr;
  const Board::CellPos c = board_.Cursor();
  return TileAt(c.x, c.y, c.z);
}

namespace {
// Puts a marker on a tile's place, turn and size.
void Follow(GameObject& m, const GameObject& tile) {
  if (!m.activeSelf()) m.SetActive(true);
  Transform& t = m.transform();
  t.SetPosition(tile.transform().position());
  t.SetRotation(tile.transform().rotation());
  // World scale goes into local scale, so the sizes match only while no parent scales the marker.
  t.SetLocalScale(tile.transform().lossyScale());
}

// Without the prefab a bare named object stands in, so callers can still use the handle. The
// identity turn is provisional: Follow sets the real one.
ObjectHandle MakeMarker(const char* path, const char* name, const GameObject& tile) {
  const Prefab* prefab = Resources::Load<Prefab>(path);
  ObjectHandle m = prefab ? Instantiate(prefab, tile.transform().position(), QuatIdentity())
                          : World::Get().Create(name);
  m->SetName(name);
  return m;
}
}  // namespace

void MakeCube::UpdateCursorMarker() {
  // The selection's frame goes with the selection's glow.
  const GameObject* glow = childCubeMask0.get();
  GameObject* selected = glow && glow->activeSelf() ? SeledObj0.get() : nullptr;
  if (selected) {
    if (!childCubeSelFrame)
      childCubeSelFrame = MakeMarker("MjCube/MjCubeBox__selframe", "MJSelFrame", *selected);
    Follow(*childCubeSelFrame.get(), *selected);
  } else if (GameObject* f = childCubeSelFrame.get(); f && f->activeSelf()) {
    f->SetActive(false);
  }

  // Leaving play hides the marker but keeps cursorShown_, so it comes back when RunStep returns to
  // an in-play step.
  const bool show = cursorShown_ && tilesBuilt_ && InPlay(RunStep);
  if (show) board_.SeatCursor();
  GameObject* tile = show ? CursorObject() : nullptr;
  if (!tile) {
    if (GameObject* m = childCubeCursor.get(); m && m->activeSelf()) m->SetActive(false);
    return;
  }
  if (!childCubeCursor) childCubeCursor = MakeMarker("MjCube/MjCubeBox__cursor", "MJCursor", *tile);
  Follow(*childCubeCursor.get(), *tile);
}

}  // namespace ct
