/*
 * Computes the rectangles and draw order of the retained UI, turns pointer presses into button
 * clicks, and collects the immediate-mode labels. CanvasDrawList flattens the active canvases into
 * one back-to-front list, and Raycast walks the same list backwards, so what is hit agrees with
 * what is drawn. Process remembers the pressed button in g_pressed from press to release. Labels
 * build up between one BeginPass and the next, each tagged with the owner set last.
 */
#include "engine/ui.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/world.h"

namespace ct {

// The pivot is a fraction of the scaled size: position (400, 300), sizeDelta (100, 30), scale 2
// and pivot (0.5, 0.5) give a 200 by 60 rectangle at (300, 270).
Rect RectTransform::ScreenRect() const {
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  Vec2 size = sizeDelta * Vec2(s.x, s.y);
  return {p.x - pivot.x * size.x, p.y - pivot.y * size.y, size.x, size.y};
}

Rect Graphic::ScreenRect() const {
  if (auto* r = gameObject().GetComponent<RectTransform>()) return r->ScreenRect();
  return {0, 0, 0, 0};
}

namespace {
// An inactive object cuts off its whole subtree. An object's own graphics go in before its
// children's, so children draw on top and are hit first.
void Collect(GameObject* o, std::vector<Graphic*>& out) {
  if (!o || !o->activeSelf()) return;
  for (const auto& c : o->components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (const auto& h : o->transform().children()) Collect(h.get(), out);
}

ObjectHandle g_pressed;
}  // namespace

void CanvasDrawList(std::vector<Graphic*>* out, size_t* overlays) {
  static std::vector<Canvas*> canvases;  // kept: the list is asked for every frame
  canvases.clear();
  Canvas::ForEach([&](Canvas& c) {
    if (c.isActiveAndEnabled()) canvases.push_back(&c);
  });
  InsertionSort(canvases,
                [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  out->clear();
  size_t firstOverlay = 0;
  bool overlay = false;
  for (Canvas* c : canvases) {
    // The canvases are sorted by now, so the first one at kOverlayOrder or above starts the
    // overlay tail. With orders 0, 5 and 1000, where the first two hold 3 and 4 elements,
    // *overlays becomes 7.
    if (!overlay && c->sortingOrder >= Canvas::kOverlayOrder) {
      overlay = true;
      firstOverlay = out->size();
    }
    Collect(&c->gameObject(), *out);
  }
  if (overlays) *overlays = overlay ? firstOverlay : out->size();
}

std::vector<Graphic*> CanvasDrawList() {
  std::vector<Graphic*> out;
  CanvasDrawList(&out);
  return out;
}

ObjectHandle EventSystem::Raycast(Vec2 screen) {
  static std::vector<Graphic*> list;  // kept: a press asks once or twice a frame
  CanvasDrawList(&list);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->raycastTarget && (*it)->ScreenRect().Contains(screen)) return (*it)->handle();
  return {};
}

bool EventSystem::IsPointerOverGameObject() {
  return static_cast<bool>(Raycast(Input::mousePosition()));
}

namespace {
// The button that owns a hit element: the element itself or its nearest ancestor with one.
Button* ButtonOf(ObjectHandle h) {
  // The nearest Button decides even when it is disabled: the result is then null, and a button
  // further up does not take the press.
  for (GameObject* o = h.get(); o; o = o->transform().parent().get())
    if (auto* b = o->GetComponent<Button>()) return b->isActiveAndEnabled() ? b : nullptr;
  return nullptr;
}
}  // namespace

bool EventSystem::IsPointerOverButton() {
  return ButtonOf(Raycast(Input::mousePosition())) != nullptr;
}

void EventSystem::Process() {
  Vec2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    Button* b = ButtonOf(Raycast(p));
    if (b && b->interactable) {
      b->pressed_ = true;
      g_pressed = b->handle();
    }
  }
  // Not an else: a press and release that arrive in the same frame still make a click.
  if (Input::GetMouseButtonUp(0)) {
    GameObject* o = g_pressed.get();
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    // The shared state and the button's pressed flag are cleared before Invoke, because a handler
    // may load a scene; b is not touched after the handlers have run.
    g_pressed = {};
    if (b) {
      b->pressed_ = false;
      if (b->interactable && b->isActiveAndEnabled() && ButtonOf(Raycast(p)) == b)
        b->onClick.Invoke();
    }
  }
}

bool EventSystem::IsModalShown() {
  bool shown = false;
  ModalPanel::ForEach([&](ModalPanel& m) { shown = shown || m.isActiveAndEnabled(); });
  return shown;
}

void EventSystem::Reset() {
  g_pressed = {};
}

namespace {
// Every label slot ever used; the first `g_labelCount` are this pass's. Slots are overwritten,
// not freed, so their strings keep their storage.
std::vector<GUI::LabelCommand>& Labels() {
  static std::vector<GUI::LabelCommand> l;
  return l;
}
size_t g_labelCount = 0;
ObjectHandle g_labelOwner;
}  // namespace

void GUI::Label(Rect position, std::string_view text) {
  Label(position, text, skin.label);
}
void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
  auto& labels = Labels();
  if (g_labelCount == labels.size()) labels.emplace_back();
  GUI::LabelCommand& l = labels[g_labelCount++];
  l.rect = position;
  l.text.assign(text);
  l.style = style;
  l.owner = g_labelOwner;
}
void GUI::SetOwner(ObjectHandle owner) {
  g_labelOwner = owner;
}
std::span<const GUI::LabelCommand> GUI::Commands() {
  // The span points into the label storage, so a later Label call that grows the vector
  // invalidates it.
  return {Labels().data(), g_labelCount};
}
void GUI::BeginPass() {
  g_labelCount = 0;
}

}  // namespace ct
