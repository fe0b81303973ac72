/*
 * Turns a random-tile level string into a small stack of tiles in front of the slot's camera, with
 * a caption above it. CreateLevelRandom looks the string up and hands it to ShowLevel, which
 * clears the old tiles and then runs Parse, BuildTiles and LayOut in that order, as each needs the
 * cells, extents or TileCount left by the one before. With Level1 at -1, LayOut returns early and
 * the GUI pass draws no label.
 */
#include "game/previews/QuickShowRandomProc.h"
#include "game/levels/Families.h"
#include "game/levels/LevelReader.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/Selection.h"
#include "game/previews/PageRecordsRand.h"
#include "game/previews/PreviewLook.h"

namespace ct {

QuickShowRandomProc::QuickShowRandomProc() {
  Receive(RandomPreviewMessages::CreateLevelRandom, &QuickShowRandomProc::CreateLevelRandom);
  Receive(RandomPreviewMessages::RemoveCube, &QuickShowRandomProc::RemoveCube);
}

void QuickShowRandomProc::Awake() {
  // BuildTiles indexes these slots directly, so they must exist before the first level is shown.
  childCubeObj.assign(kMaxTiles, ObjectHandle{});
  cells_.reserve(kMaxTiles);
}

void QuickShowRandomProc::Start() {
  // The theme is read once, here; a level shown before Start would be dressed with an empty face
  // list.
  faces_ = ThemeFaces(Selection::SelStyle);
  font_.textColor = {0.05f, 0.12f, 0.16f, 1.0f};
}

void QuickShowRandomProc::Parse(std::string_view level) {
  cells_.clear();
  width_ = rows_ = layers_ = 0;
  // The classic grammar: '#' a tile and '@' a tile the deal may leave out.
  int a = 0, layer = 0, row = 0;
  ReadLevel(level, LevelGrammar::Classic, [&](const LevelToken& t) {
    switch (t.kind) {
      case LevelToken::Cell:
        if (t.ch == '#' || t.ch == '@') {
          // Cells past the 500th are dropped, which keeps BuildTiles inside childCubeObj; they
          // still count towards the extent below.
          if (static_cast<int>(cells_.size()) < kMaxTiles)
            cells_.push_back({a, layer, row, t.ch == '@'});
          width_ = std::max(width_, a + 1);
          rows_ = std::max(rows_, row + 1);
          layers_ = std::max(layers_, layer + 1);
        }
        // Blank cells advance the column too, so gaps in a row keep their width.
        ++a;
        break;
      case LevelToken::RowEnd:
        ++row;
        a = 0;
        break;
      case LevelToken::LayerEnd:
        ++layer;
        row = 0;
        a = 0;
        break;
      case LevelToken::End:
      case LevelToken::Header:
        break;
    }
    return true;
  });
  // The minima start at the far edge and come down to the first used column and row; without cells
  // they stay 0.
  minX_ = width_;
  minRow_ = rows_;
  for (const Cell& c : cells_) {
    minX_ = std::min(minX_, c.x);
    minRow_ = std::min(minRow_, c.row);
  }
}

void QuickShowRandomProc::BuildTiles() {
  const Prefab* box = Resources::Load<Prefab>("Level/Cube_Box");
  const Vec3 at = target ? target->transform().position() : Vec3(0.0f);
  const Quat turned = QuatFromEuler({270.0f, 0.0f, 0.0f});
  // Centred on the anchor every way, so the slot camera, aimed at the anchor, frames it.
  const float cx = 0.5f * static_cast<float>(minX_ + width_ - 1),
              cz = 0.5f * static_cast<float>(minRow_ + rows_ - 1),
              cy = 0.5f * static_cast<float>(layers_ - 1);
  TileCount = MaybeCount = 0;
  for (const Cell& c : cells_) {
    // With columns 2 to 5 in use, minX_ is 2, width_ is 6 and cx is 3.5, so the x offsets run from
    // -1.2 to 1.2.
    const Vec3 p{kStep * (static_cast<float>(c.x) - cx), kStep * (static_cast<float>(c.layer) - cy),
                 kStep * (static_cast<float>(c.row) - cz)};
    ObjectHandle& slot = childCubeObj[static_cast<size_t>(TileCount)];
    if (slot) World::Get().Destroy(slot);
    slot = Instantiate(box, at + p, turned, target);
    if (GameObject* tile = slot.get()) {
      DressPreviewTile(*tile, faces_, TileCount, Level1, layer);
      if (c.maybe)
        if (auto* r = tile->GetComponent<MeshRenderer>()) {
          r->tint = kMaybeTint;
          r->translucent = true;
        }
    }
    // Counted even when no object came back, so slots and cells stay in step.
    ++TileCount;
    if (c.maybe) ++MaybeCount;
  }
}

void QuickShowRandomProc::CreateLevelRandom(int val) {
  ShowLevel(val, val < 0 ? std::string_view() : LookupRandomTileLevel(val).string);
}

void QuickShowRandomProc::ShowLevel(int val, std::string_view level) {
  RemoveCube(0);
  // An empty slot is not drawn at all: the page's backdrop shows there.
  Camera* cam = gameObject().GetComponent<Camera>();
  if (cam) cam->SetEnabled(val >= 0);
  if (val < 0) {
    Level1 = -1;
    TileCount = MaybeCount = 0;
    label_.clear();
    return;
  }
  Level1 = val + 1;
  Parse(level);
  BuildTiles();
  const auto i = static_cast<size_t>(val);
  // A level beyond the end of the record lists gets time 0 and count 0, and so no best line.
  RecordTime =
      i < LevelRandScriptShared::RecordTime.size() ? LevelRandScriptShared::RecordTime[i] : 0.0f;
  RecordCount =
      i < LevelRandScriptShared::RecordCount.size() ? LevelRandScriptShared::RecordCount[i] : 0;
  label_ = HudPrefix(Family::RandomTile) + std::to_string(Level1);
  if (RecordTime > 0.0f)
    label_ += (SpeaksChinese() ? "\n最佳 " : "\nbest ") + PreviewTimeText(RecordTime);
  LayOut();
}

void QuickShowRandomProc::LayOut() {
  Camera* cam = gameObject().GetComponent<Camera>();
  if (!cam || Level1 <= 0) return;
  const Rect r = cam->pixelRect();
  // The whole stack in view however it turns and however tall it is (the sphere round its
  // box) across the slot's narrower side, with room along the top for the label.
  const float d =
      target ? glm::length(transform().position() - target->transform().position()) : 0.0f;
  if (d > 1.0f && TileCount > 0) {
    const Vec3 box{static_cast<float>(width_ - minX_), static_cast<float>(layers_),
                   static_cast<float>(rows_ - minRow_)};
    // Half the box's diagonal plus one cell, in world units. A 2 x 1 x 2 box has diagonal 3, so
    // the radius is 1.6; at distance 8 in a slot half as wide as tall, tanHalf is 0.2 * 2 * 1.08 =
    // 0.432, a field of view of about 47 degrees.
    const float radius = 0.5f * kStep * (glm::length(box) + 1.0f);
    const float aspect = r.width / std::max(r.height, 1.0f);
    const float tanHalf = radius / d * std::max(1.0f, 1.0f / aspect) * 1.08f;
    cam->fieldOfView = 2.0f * std::atan(tanHalf) * 180.0f / kPi;
  }
  // The label along the top of the slot's viewport, in GUI coordinates (top-left origin).
  font_.fontSize = PreviewLabelFont(r, kRandomLabelLetters);
  labelAt_ = PreviewLabelRect(r, kRandomLabelLetters, Screen::height);
}

void QuickShowRandomProc::RemoveCube(int /*val*/) {
  // Handles are cleared as well as destroyed, so a second call finds nothing to do. Level1 and the
  // label stay until ShowLevel changes them.
  for (ObjectHandle& h : childCubeObj)
    if (h) {
      World::Get().Destroy(h);
      h = ObjectHandle{};
    }
}

void QuickShowRandomProc::OnGUI() {
  if (skin) GUI::skin = *skin;
  if (Level1 > 0) GUI::Label(labelAt_, label_, font_);
}

}  // namespace ct
