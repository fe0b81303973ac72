// Small helpers the house ads' cards and the consent form lay their pieces out with: UI objects
// over a rectangle of screen pixels (bottom-left origin) and their pictures.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace ct::house {

inline Rect Centred(float cx, float cy, float w, float h) {
  return {cx - w / 2.0f, cy - h / 2.0f, w, h};
}

// An object under `parent` whose RectTransform covers r.
ObjectHandle Node(const char* name, ObjectHandle parent, const Rect& r);
// A picture on it (a plain colour when the sprite is not registered).
Image& Picture(ObjectHandle o, const std::string& sprite, bool takesPresses);
// A full-screen backdrop of one colour that takes every press (and, modal, all input).
void ModalBackdrop(ObjectHandle o, Vec4 colour);
// A picture's path in the language of the moment: base + "_zh" or "_en".
std::string Localised(const char* base);
// Width over height of a registered sprite (1 when it is unknown).
float Aspect(const std::string& sprite);

}  // namespace ct::house
