// What the house ads' cards and the consent form lay their pieces out with besides
// engine/ui_nodes.h: a modal backdrop, pictures in the language of the moment, a picture's shape.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace ct::house {

// A full-screen backdrop of one colour that takes every press (and, modal, all input).
void ModalBackdrop(ObjectHandle o, Vec4 colour);
// A picture's path in the language of the moment: base + "_zh" or "_en".
std::string Localised(const char* base);
// Width over height of a registered sprite (1 when it is unknown).
float Aspect(const std::string& sprite);

}  // namespace ct::house
