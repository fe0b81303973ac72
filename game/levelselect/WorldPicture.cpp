/*
 * Creates one sprite object per call and hands its handle to the caller; no record of it is kept
 * here.
 */
#include "game/levelselect/WorldPicture.h"

#include <string>

#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace ct {

ObjectHandle PutWorldPicture(std::string_view path, Vec3 at, float scale, float alpha) {
  // A path without a slash becomes the name as it is, while "Level/fr__blue" gives "fr__blue".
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

}  // namespace ct
