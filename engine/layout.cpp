#include "engine/layout.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace ct {

namespace {
int g_width = 0, g_height = 0;
}  // namespace

void Relayout::CheckScreen() {
  if (Screen::width == g_width && Screen::height == g_height) return;
  const bool first = g_width == 0;
  g_width = Screen::width;
  g_height = Screen::height;
  if (first) return;
  // Hidden layers too, so that they show laid out for the screen they open on. An apply may
  // build and destroy objects (and Relayouts of its own scratch trees): the list is copied.
  for (Relayout* r : Instances())
    if (r->apply) r->apply();
}

void Relayout::Reset() {
  g_width = g_height = 0;
}

void CopyLayout(const GameObject& fresh, GameObject& live) {
  live.transform().SetLocalPosition(fresh.transform().localPosition());
  live.transform().SetLocalScale(fresh.transform().localScale());
  if (const auto* f = fresh.GetComponent<RectTransform>())
    if (auto* l = live.GetComponent<RectTransform>()) {
      l->sizeDelta = f->sizeDelta;
      l->pivot = f->pivot;
    }
  if (const auto* f = fresh.GetComponent<Text>())
    if (auto* l = live.GetComponent<Text>()) l->fontSize = f->fontSize;
  const auto& freshKids = fresh.transform().children();
  const auto& liveKids = live.transform().children();
  for (size_t i = 0; i < freshKids.size(); ++i) {
    const GameObject* f = freshKids[i].get();
    if (!f) continue;
    // Which of its name this child is among its siblings.
    int nth = 0;
    for (size_t j = 0; j < i; ++j)
      if (const GameObject* s = freshKids[j].get(); s && s->name() == f->name()) ++nth;
    for (const ObjectHandle& h : liveKids) {
      GameObject* l = h.get();
      if (!l || l->name() != f->name()) continue;
      if (nth-- == 0) {
        CopyLayout(*f, *l);
        break;
      }
    }
  }
}

void RelayoutFrom(GameObject& live, const std::function<void(ObjectHandle root)>& build) {
  World& w = World::Get();
  const ObjectHandle parent = live.transform().parent();
  ObjectHandle scratch = w.Create(live.name(), parent);
  // Inactive, so nothing built under it wakes: no Awake, no Start, no frame of its own.
  scratch->SetActive(false);
  scratch->transform().SetLocalPosition(live.transform().localPosition());
  build(scratch);
  CopyLayout(*scratch.get(), live);
  w.DestroyImmediate(scratch);
}

}  // namespace ct
