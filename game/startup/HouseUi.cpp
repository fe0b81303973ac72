/*
 * Small layout helpers that build an input-blocking backdrop, pick a picture's path by the current
 * language flag and measure a picture's shape.
 */
#include "game/startup/HouseUi.h"

#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/startup/StartScript.h"

namespace ct::house {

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
  // Checking the height also avoids dividing by zero; a 300 x 200 sprite gives 1.5.
  return s && s->pixelSize.y > 0.0f ? s->pixelSize.x / s->pixelSize.y : 1.0f;
}

}  // namespace ct::house
