// Laying a screen out again when the screen changes size (a resized window, a turned phone, a
// script's "resize" line). A scene's builder puts a Relayout on the objects whose look depends on
// the screen's size; the engine runs every one of them at the start of the first frame that sees
// the new size, before that frame's presses reach the buttons.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace ct {

class Relayout : public Component, public Registered<Relayout> {
 public:
  // Lays its part of the scene out for Screen::width x Screen::height.
  std::function<void()> apply;

  // Engine side, once per frame: runs every Relayout (hidden ones too) when the screen's size
  // differs from the one the last frame had. The first frame only takes note of the size.
  static void CheckScreen();
  static void Reset();
};

// Copies the geometry of `fresh`, a tree just built for the current screen, onto `live`, the tree
// the same builder made earlier: local position and scale, the RectTransform's size and pivot and
// a Text's font size, child by child, a child matched by its name (the n-th of a name to the n-th
// of that name). Objects only one of the trees has are left alone; nothing else is touched (what
// is shown, a text's words, a picture chosen at run time).
void CopyLayout(const GameObject& fresh, GameObject& live);

// Builds what `build` makes under a scratch root made for it, copies its geometry onto `live`
// (CopyLayout) and destroys the scratch tree at once. The scratch root is inactive, so nothing
// under it wakes. `build` must make the same objects it made for `live`, under the root it is
// given, and find what it needs through that root, not by a path from the world's roots.
void RelayoutFrom(GameObject& live, const std::function<void(ObjectHandle root)>& build);

}  // namespace ct
