/*
 * Writes what the UI currently shows as one line of JSON, with a path, kind, rectangle, text and
 * language per element. DumpUi gathers from three sources in turn: world sprites projected through
 * orthographic cameras, the canvas draw list, and the labels of the current GUI pass. Rectangles
 * with a bottom-left origin are flipped by TopLeft, so all of them share a top-left origin.
 * Elements that are nearly transparent are left out.
 */
#include "engine/ui_dump.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace ct {

namespace {

// Climbs to the root, putting each parent's name in front, which gives paths such as
// "Canvas/Panel/Play".
std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.transform().parent().get(); p; p = p->transform().parent().get())
    path = p->name() + "/" + path;
  return path;
}

// The nearest Button settles it, as for pointer presses: inside a disabled one the answer is
// false, whatever lies further up.
bool InButton(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->transform().parent().get())
    if (const auto* b = p->GetComponent<Button>()) return b->isActiveAndEnabled();
  return false;
}

// The language of a picture drawn for one: its file's name ends in _en or _zh.
nlohmann::ordered_json PictureLanguage(const std::string& file) {
  // "play_en.png" has the stem "play_en" and gives "en". A name without a dot is taken whole, and
  // an empty name or one with neither ending gives JSON null.
  const size_t dot = file.rfind('.');
  const std::string stem = file.substr(0, dot);
  if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_en") == 0) return "en";
  if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_zh") == 0) return "zh";
  return nullptr;
}

nlohmann::ordered_json LanguageOf(std::string_view text) {
  const std::string_view l = TextLanguage(text);
  if (l.empty()) return nullptr;
  return std::string(l);
}

// A screen rectangle (bottom-left origin) from the top left, rounded to hundredths.
nlohmann::ordered_json TopLeft(const Rect& r) {
  auto round = [](float v) { return static_cast<double>(static_cast<long>(v * 100.0f)) / 100.0; };
  // The flip needs the rectangle's top edge: on a screen 720 high, y 20 with height 30 becomes 720
  // - 20 - 30 = 670.
  return {round(r.x), round(static_cast<float>(Screen::height) - r.y - r.height), round(r.width),
          round(r.height)};
}

}  // namespace

// The first CJK character settles the answer, even after Latin letters, so mixed text counts as
// "zh". Latin letters alone give "en"; digits and punctuation such as "12:30" give an empty
// result.
std::string_view TextLanguage(std::string_view s) {
  bool latin = false;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) latin = true;
      ++i;
      continue;
    }
    // A three-byte sequence: the CJK blocks lie in U+2E80..U+9FFF and U+F900..U+FAFF.
    if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      // The three bytes carry 4, 6 and 6 bits: E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = U+4E2D,
      // which lies in the first range.
      const unsigned cp = ((c & 0x0Fu) << 12) |
                          ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                          (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF)) return "zh";
      i += 3;
      continue;
    }
    ++i;
  }
  return latin ? "en" : "";
}

std::string DumpUi(std::string_view scene, std::string_view lang) {
  nlohmann::ordered_json elements = nlohmann::ordered_json::array();
  // Pictures a page lays out in the world for a flat camera to show (the random-tile page and the
  // challenge map draw their frames, numbers and arrows so), where that camera puts them;
  // backdrops (drawn behind everything) are no part of the UI.
  SpriteRenderer::ForEach([&](const SpriteRenderer& sr) {
    const GameObject& o = sr.gameObject();
    if (!sr.sprite || !sr.isActiveAndEnabled() || sr.sortingOrder <= -100 || sr.color.a <= 0.01f)
      return;
    // Each matching camera adds its own element, so a sprite seen by two is listed twice and one
    // seen by none is absent.
    Camera::ForEach([&](const Camera& cam) {
      if (!cam.orthographic || !cam.isActiveAndEnabled() || !cam.Sees(o.layer())) return;
      // World size before the object's transform: 200 pixels at 100 per unit are 2 units. The
      // floor of 0.001 keeps a zero pixelsPerUnit from dividing by zero.
      const Vec2 size = sr.sprite->pixelSize / std::max(sr.sprite->pixelsPerUnit, 1e-3f);
      const Mat4 m = o.transform().localToWorldMatrix();
      // The bounds start inside out so that the first corner replaces both. All four corners are
      // projected, so a rotated sprite gets the upright box that encloses it.
      Vec2 lo{1e30f}, hi{-1e30f};
      for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f}) {
          const Vec3 s = cam.WorldToScreenPoint(Vec3(m * Vec4(x * size.x, y * size.y, 0.0f, 1.0f)));
          lo = glm::min(lo, Vec2(s));
          hi = glm::max(hi, Vec2(s));
        }
      const std::string file = sr.sprite->texture.path();
      elements.push_back({{"path", PathOf(o)},
                          {"kind", "image"},
                          {"rect", TopLeft({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y})},
                          {"text", ""},
                          {"lang", PictureLanguage(file)},
                          {"sprite", file}});
    });
  });
  std::vector<Graphic*> list;
  CanvasDrawList(&list);
  for (const Graphic* g : list) {
    const GameObject& o = g->gameObject();
    if (!o.activeInHierarchy() || g->color.a <= 0.01f) continue;
    const Rect r = g->ScreenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    // The inner pair starts with a string, which makes the json library build an object here and
    // not an array.
    nlohmann::ordered_json e = {{"path", PathOf(o)}};
    if (const auto* t = dynamic_cast<const Text*>(g)) {
      if (t->text.empty()) continue;
      e["kind"] = "text";
      e["rect"] = TopLeft(r);
      e["text"] = t->text;
      e["lang"] = LanguageOf(t->text);
      e["fontSize"] = t->fontSize;
    } else {
      const auto* img = dynamic_cast<const Image*>(g);
      const std::string file = img && img->sprite ? img->sprite->texture.path() : std::string();
      // Within an active button only elements that take presses count as "button"; a decoration
      // with raycastTarget off stays an "image".
      e["kind"] = InButton(o) && g->raycastTarget ? "button" : "image";
      e["rect"] = TopLeft(r);
      e["text"] = "";
      e["lang"] = PictureLanguage(file);
      e["sprite"] = file;
    }
    elements.push_back(std::move(e));
  }
  const auto labels = GUI::Commands();
  for (size_t i = 0; i < labels.size(); ++i) {
    const GUI::LabelCommand& l = labels[i];
    if (l.text.empty() || l.style.textColor.a <= 0.01f) continue;
    const GameObject* owner = l.owner.get();
    // GUI rectangles are from the top left already.
    auto round = [](float v) { return static_cast<double>(static_cast<long>(v * 100.0f)) / 100.0; };
    // The number is the label's place among all submitted labels, skipped ones included, so
    // leaving out an empty label does not renumber the rest. A label without a living owner is
    // listed as, for example, "GUI#label2".
    elements.push_back(
        {{"path", (owner ? PathOf(*owner) : std::string("GUI")) + "#label" + std::to_string(i)},
         {"kind", "text"},
         {"rect", {round(l.rect.x), round(l.rect.y), round(l.rect.width), round(l.rect.height)}},
         {"text", l.text},
         {"lang", LanguageOf(l.text)},
         {"fontSize", l.style.fontSize}});
  }
  nlohmann::ordered_json out = {{"scene", std::string(scene)},
                                {"screen", {Screen::width, Screen::height}},
                                {"lang", std::string(lang)},
                                {"elements", std::move(elements)}};
  // Keys keep the order they were added in, as ordered_json does. The texts must be valid UTF-8,
  // since dump() throws on anything else.
  return out.dump() + "\n";
}

}  // namespace ct
