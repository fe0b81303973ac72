#include "game/startup/HouseUi.h"

#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/startup/StartScript.h"

namespace ct::house {

ObjectHandle Node(const char* name, ObjectHandle parent, const Rect& r) {
  ObjectHandle o = World::Get().Create(name, parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.sizeDelta = {r.width, r.height};
  o->transform().SetPosition({r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f});
  return o;
}

Image& Picture(ObjectHandle o, const std::string& sprite, bool takesPresses) {
  auto& img = o->AddComponent<Image>();
  img.sprite = Resources::Load<Sprite>(sprite);
  img.raycastTarget = takesPresses;
  return img;
}

void ModalBackdrop(ObjectHandle o, Vec4 colour) {
  auto& veil = o->AddComponent<Image>();
  veil.color = colour;
  veil.raycastTarget = true;
  o->AddComponent<ModalPanel>();
}

std::string Localised(const char* base) {
  return std::string(base) + (StartScript::LangZhFlag ? "_zh" : "_en");
}

float Aspect(const std::string& sprite) {
  const Sprite* s = Resources::Load<Sprite>(sprite);
  return s && s->pixelSize.y > 0.0f ? s->pixelSize.x / s->pixelSize.y : 1.0f;
}

}  // namespace ct::house
