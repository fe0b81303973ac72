// The pieces screens are laid out with (the scene builders, the house ads' cards and the consent
// form): rectangles in screen pixels from the bottom left, made into UI objects under a canvas.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/ui.h"

namespace ct {

inline Rect Centred(float cx, float cy, float w, float h) {
  return {cx - w / 2.0f, cy - h / 2.0f, w, h};
}

// An object whose RectTransform covers r.
ObjectHandle UiNode(const std::string& name, ObjectHandle parent, const Rect& r);

// A picture on the object (a plain colour when the sprite is not registered).
Image& AddImage(ObjectHandle o, std::string_view sprite, bool takesPresses);

// Sizes below 10 pixels are drawn at 10.
Text& AddText(ObjectHandle o, float size, TextAnchor anchor, Vec4 colour);

// A button with its picture that calls handler(Controller&) on the controller object's
// component, if both are still there.
template <class Controller, class Handler>
ObjectHandle AddButton(const std::string& name, ObjectHandle parent, const Rect& r,
                       const char* sprite, ObjectHandle controller, Handler handler) {
  ObjectHandle o = UiNode(name, parent, r);
  AddImage(o, sprite, true);
  auto& b = o->AddComponent<Button>();
  b.onClick.AddListener([controller, handler] {
    if (GameObject* c = controller.get())
      if (auto* target = c->GetComponent<Controller>()) handler(*target);
  });
  return o;
}

}  // namespace ct
