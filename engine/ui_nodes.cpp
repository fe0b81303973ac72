/*
 * Builds UI objects from screen rectangles: UiNode makes the placed object, and AddImage and
 * AddText put a graphic on it.
 */
#include "engine/ui_nodes.h"

#include <algorithm>

#include "engine/resources.h"
#include "engine/world.h"

namespace ct {

ObjectHandle UiNode(const std::string& name, ObjectHandle parent, const Rect& r) {
  ObjectHandle o = World::Get().Create(name, parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = {r.width, r.height};
  // With a centred pivot the position is the middle of r: {10, 20, 100, 40} gives (60, 40).
  o->transform().SetPosition({r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f});
  return o;
}

Image& AddImage(ObjectHandle o, std::string_view sprite, bool takesPresses) {
  auto& img = o->AddComponent<Image>();
  img.sprite = Resources::Load<Sprite>(sprite);
  img.raycastTarget = takesPresses;
  return img;
}

Text& AddText(ObjectHandle o, float size, TextAnchor anchor, Vec4 colour) {
  auto& t = o->AddComponent<Text>();
  // The cast drops the fraction before the minimum applies: 12.9 gives 12, 7.5 gives 10.
  t.fontSize = std::max(10, static_cast<int>(size));
  t.alignment = anchor;
  t.color = colour;
  return t;
}

}  // namespace ct
