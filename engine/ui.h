// The retained UI (Canvas, RectTransform, Image, Text, Button) and the immediate-mode GUI labels
// drawn in the GUI pass. UI objects live under a Canvas; their transform positions are screen
// pixels (bottom-left origin) of their pivot. GUI rectangles use the GUI convention: top-left
// origin, y down. The engine routes pointer presses to buttons before the frame's updates; the
// renderer draws canvases over the 3D view, then the GUI labels.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace ct {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Marks the root of a UI tree drawn over every camera.
class Canvas : public Component, public Registered<Canvas> {
 public:
  // Canvases from this order up are overlays (ads, forms): they draw over the GUI labels too.
  static constexpr int kOverlayOrder = 1000;
  int sortingOrder = 0;  // canvases draw lowest first
};

class RectTransform : public Component {
 public:
  Vec2 sizeDelta{100.0f, 30.0f};  // pixels, before the object's scale
  Vec2 pivot{0.5f, 0.5f};         // where in the rectangle the transform position sits (0..1)
  // The rectangle on screen in pixels, bottom-left origin, scaled by the object's world scale.
  Rect ScreenRect() const;
};

// Anything a canvas draws: a rectangle with a colour.
class Graphic : public Component {
 public:
  Vec4 color{1.0f};
  bool raycastTarget = true;  // takes pointer presses (blocks buttons below)
  // The rectangle of the object's RectTransform, or an empty one without it.
  Rect ScreenRect() const;
};

class Image : public Graphic {
 public:
  const Sprite* sprite = nullptr;  // none: a plain colour
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 28;  // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  Text() { raycastTarget = false; }
};

class Button : public Component {
 public:
  bool interactable = true;
  Vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
  struct ClickEvent {
    std::vector<std::function<void()>> handlers;
    void AddListener(std::function<void()> f) { handlers.push_back(std::move(f)); }
    void RemoveAllListeners() { handlers.clear(); }
    void Invoke() const {
      auto copy = handlers;  // a handler may change the list (or load a scene)
      for (const auto& h : copy) h();
    }
  } onClick;
  bool pressed() const { return pressed_; }

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

// Marks a full-screen dialog (an ad, a consent form) as modal: while its object is active, the
// game gets no pointer, touch or key input (Input::captured) and only the UI takes presses, so
// the dialog's own buttons work. It should cover the screen with an element that takes presses,
// so that no button under it is hit either.
class ModalPanel : public Component, public Registered<ModalPanel> {};

// Pointer presses on the retained UI.
class EventSystem {
 public:
  // Engine side, once per frame after input: a press on a button and its release over the same
  // button clicks it.
  static void Process();
  // Whether the primary pointer is over a UI element that takes presses (the game ignores taps
  // there).
  static bool IsPointerOverGameObject();
  // Whether the primary pointer is over an active button (or an element inside one): a press
  // there is the button's, while one on a panel or picture may still reach the game.
  static bool IsPointerOverButton();
  // The topmost element under a screen point, in draw order, or an empty handle.
  static ObjectHandle Raycast(Vec2 screen);
  // Whether an active ModalPanel is on screen.
  static bool IsModalShown();
  static void Reset();
};

// Canvases and their drawable elements in draw order (parents before children, siblings in
// order), for the renderer and for hit testing.
std::vector<Graphic*> CanvasDrawList();
// The same into *out, reusing its storage (the renderer and the pointer test call it each frame).
// *overlays, when given, gets the index of the first element of an overlay canvas (out->size()
// when there is none).
void CanvasDrawList(std::vector<Graphic*>* out, size_t* overlays = nullptr);

struct GUIStyle {
  Vec4 textColor{1.0f};
  int fontSize = 20;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GUISkin {
  GUIStyle label;
};

// Immediate-mode labels, valid during OnGUI. Each GUI pass starts with an empty list; the labels'
// storage is kept from pass to pass, so a steady pass of the same labels allocates nothing.
class GUI {
 public:
  struct LabelCommand {
    Rect rect;  // GUI coordinates: top-left origin, pixels
    std::string text;
    GUIStyle style;
    ObjectHandle owner;  // the object whose OnGUI drew it
  };
  static inline GUISkin skin;
  static void Label(Rect position, std::string_view text);
  static void Label(Rect position, std::string_view text, const GUIStyle& style);
  // This pass's labels, in submission order.
  static std::span<const LabelCommand> Commands();
  // Engine side: before the GUI pass, and before each component's OnGUI (whose object the labels
  // it draws belong to).
  static void BeginPass();
  static void SetOwner(ObjectHandle owner);
};

}  // namespace ct
