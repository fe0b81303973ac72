/*
 * Creates sprite objects in the world and arranges them as a page's title and bar. PutWorldBar
 * builds the objects and stores their handles through the caller's pointers; MoveWorldBar later
 * repositions those same objects. Both take positions and scales from BarPieces, so a moved bar
 * matches a newly built one.
 */
#include "game/levelselect/WorldPicture.h"

#include <array>
#include <string>

#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/levels/Families.h"

namespace ct {

ObjectHandle PutWorldPicture(std::string_view path, Vec3 at, float scale, float alpha) {
  // The object is named after the last part of the path: "Level/pblv_left" gives "pblv_left", and
  // a path without a slash is used whole.
  const size_t slash = path.rfind('/');
  ObjectHandle o = World::Get().Create(
      std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  o->SetLayer(kPageLayer);
  o->transform().SetPosition(at);
  o->transform().SetLocalScale({scale, scale, scale});
  auto& sr = o->AddComponent<SpriteRenderer>();
  sr.sprite = Resources::Load<Sprite>(path);
  sr.color.a = alpha;
  return o;
}

namespace {
struct Piece {
  // Null when the page has no such piece; both bar functions then skip it.
  ObjectHandle* object;
  const char* picture;
  Vec3 at;
  float scale;
};
std::array<Piece, 4> BarPieces(const WorldBar& bar, const WorldBarPieces& p) {
  return {{{p.left, "Level/pblv_left", bar.left, 1.0f},
           {p.right, "Level/pblv_right", bar.right, 1.0f},
           {p.home, "Level/pblv_menu", bar.home, 1.0f},
           {p.random, "Level/pblv_random", bar.random, 1.0f}}};
}
// An empty handle is ignored, so moving a bar before it is built does nothing.
void Move(const ObjectHandle& o, Vec3 at, float scale) {
  if (GameObject* g = o.get()) {
    g->transform().SetPosition(at);
    g->transform().SetLocalScale({scale, scale, scale});
  }
}
}  // namespace

void PutWorldBar(const WorldBar& bar, std::string_view titleBase, const WorldBarPieces& pieces) {
  World& w = World::Get();
  // Old objects are destroyed first, so a second call replaces the bar instead of doubling it. The
  // title pointer is used unchecked and must not be null.
  if (*pieces.title) w.Destroy(*pieces.title);
  *pieces.title = PutWorldPicture(WorldTitlePicture(titleBase), bar.title, bar.titleScale, 1.0f);
  for (const Piece& p : BarPieces(bar, pieces)) {
    if (!p.object) continue;
    if (*p.object) w.Destroy(*p.object);
    *p.object = PutWorldPicture(p.picture, p.at, p.scale, 1.0f);
  }
}

void MoveWorldBar(const WorldBar& bar, const WorldBarPieces& pieces) {
  Move(*pieces.title, bar.title, bar.titleScale);
  for (const Piece& p : BarPieces(bar, pieces))
    if (p.object) Move(*p.object, p.at, p.scale);
}

// The language is read when the title is built, so MoveWorldBar keeps the picture chosen then.
std::string WorldTitlePicture(std::string_view base) {
  return std::string(base) + (SpeaksChinese() ? "_zh" : "_en");
}

}  // namespace ct
