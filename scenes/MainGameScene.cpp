#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/board/BoardTestbed.h"
#include "game/board/MakeCube.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/PlayScript.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "scenes/PlayViewStart.h"

namespace ct {

namespace {

// The picture behind the board is drawn by its own camera far above the board, beyond the board
// camera's far plane, so neither camera ever sees the other's content.
constexpr Vec3 kBackdropAt{0.0f, 5000.0f, 0.0f};
constexpr float kBackdropHalfHeight = 5.0f;  // orthographic size of the backdrop camera
// And each camera draws only its own: the backdrop's layer is the backdrop camera's alone.
constexpr int kBackdropLayer = 1;

// Art sizes in pixels of the 1080-wide set (assets/manifest.json).
constexpr float kAidButton = 170.0f;    // PlayMenu/pb_hint, pb_reshuffle
constexpr float kSoundButton = 150.0f;  // PlayMenu/pb_sound_on|off (160, drawn a little smaller)
constexpr float kBadge[2] = {132.0f, 38.0f};  // label_center of the aid buttons, from the top left
constexpr float kEndButton = 190.0f;          // PlayMenu/pb_play_again, pb_leave
constexpr float kCard[2] = {900.0f, 560.0f};  // PlayMenu/final_en|zh
constexpr float kCardText[4] = {250.0f, 360.0f, 400.0f, 120.0f};  // its text_rect
constexpr float kBottom[2] = {1080.0f, 300.0f};                   // PlayMenu/play_bottom

const Vec4 kWhite{1.0f, 0.98f, 0.94f, 1.0f};
const Vec4 kSoft{0.74f, 0.86f, 0.83f, 1.0f};
const Vec4 kGold{0.97f, 0.78f, 0.33f, 1.0f};

Rect Centred(float cx, float cy, float w, float h) {
  return {cx - w / 2.0f, cy - h / 2.0f, w, h};
}

ObjectHandle UiNode(const std::string& name, ObjectHandle parent, const Rect& r) {
  ObjectHandle o = World::Get().Create(name, parent);
  auto& rt = o->AddComponent<RectTransform>();
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = {r.width, r.height};
  o->transform().SetPosition({r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f});
  return o;
}

Image& AddImage(ObjectHandle o, const char* sprite, bool takesPresses) {
  auto& img = o->AddComponent<Image>();
  img.sprite = Resources::Load<Sprite>(sprite);
  img.raycastTarget = takesPresses;
  return img;
}

Text& AddText(ObjectHandle o, float size, TextAnchor anchor, Vec4 colour) {
  auto& t = o->AddComponent<Text>();
  t.fontSize = std::max(10, static_cast<int>(size));
  t.alignment = anchor;
  t.color = colour;
  return t;
}

// A stretchable panel drawn as nine pieces of a bordered sprite, so its rounded corners keep
// their shape at any size. The pieces are siblings under `parent` (the HUD is shifted level by
// level on tall screens, so everything that must move together sits on one level).
void NineSlice(ObjectHandle parent, const std::string& name, const char* path, const Rect& r,
               float border, float scale, Vec4 colour) {
  const Sprite* whole = Resources::Load<Sprite>(path);
  if (!whole) return;
  const Vec2 px = whole->pixelSize;
  const float b = std::min({border * scale, r.width / 2.0f, r.height / 2.0f});
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y + r.height, r.y + r.height - b, r.y + b, r.y};  // top to bottom
  const float us[4] = {0.0f, border / px.x, 1.0f - border / px.x, 1.0f};
  const float vs[4] = {0.0f, border / px.y, 1.0f - border / px.y, 1.0f};  // from the top
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const std::string piece = std::string(path) + "#" + std::to_string(row * 3 + col);
      if (!Resources::Find(piece)) {
        auto s = std::make_shared<Sprite>(*whole);
        s->uvRect = {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
        Resources::Register(piece, s);
      }
      const Rect pr{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
      ObjectHandle o = UiNode(name + std::to_string(row * 3 + col), parent, pr);
      AddImage(o, piece.c_str(), true).color = colour;
    }
}

template <class Handler>
ObjectHandle AddButton(const std::string& name, ObjectHandle parent, const Rect& r,
                       const char* sprite, ObjectHandle controller, Handler handler) {
  ObjectHandle o = UiNode(name, parent, r);
  AddImage(o, sprite, true);
  auto& b = o->AddComponent<Button>();
  b.onClick.AddListener([controller, handler] {
    if (GameObject* c = controller.get())
      if (auto* play = c->GetComponent<PlayScript>()) handler(*play);
  });
  return o;
}

bool Chinese() {
  const std::string lang = Device::language ? Device::language : "";
  return lang.rfind("Chinese", 0) == 0;
}

const GUISkin& Skin() {
  static const GUISkin skin = [] {
    GUISkin s;
    s.label.textColor = kWhite;
    s.label.fontSize = 24;
    return s;
  }();
  return skin;
}

void BuildWorld(const PlayLayout& l) {
  World& w = World::Get();
  BuildBoardObjects();

  // The rig turns about the board's middle; the stacks rise from y = -2.
  ObjectHandle rig = w.Find("CameraRig");
  rig->transform().SetPosition({0.0f, -0.6f, 0.0f});
  ObjectHandle cam = w.Find("Main Camera");
  cam->SetTag("MainCamera");
  auto& camera = cam->AddComponent<Camera>();
  camera.fieldOfView = l.fieldOfView;
  camera.farClipPlane = 200.0f;
  camera.clearFlags = Camera::ClearFlags::Depth;  // over the backdrop
  camera.cullingMask = Camera::kEverything & ~Camera::LayerBit(kBackdropLayer);
  auto& look = rig->AddComponent<FreeLookCam>();
  look.autoTargetPlayer = false;
  look.turnSmoothing = 14.0f;  // a short glide after each drag; the intro spin stays smooth
  rig->AddComponent<ProtectCameraFromWallClip>();
  rig->AddComponent<PlayViewStart>();

  AddBoardLights();

  // The end effects hang here, around the board's middle.
  w.Create("Background")->transform().SetPosition({0.0f, -0.5f, 0.0f});

  // The aquarium's rising bubbles, which the board shows for that theme only.
  ObjectHandle bubbles = w.Find("MyBubleEffect");
  bubbles->transform().SetPosition({0.0f, -4.5f, 0.0f});
  auto& ps = bubbles->AddComponent<ParticleSystem>();
  ps.burstCount = 6;
  ps.emissionRate = 5.0f;
  ps.loop = true;
  ps.duration = 4.0f;
  ps.lifetime = 4.5f;
  ps.speed = 0.9f;
  ps.gravity = {0.0f, 0.35f, 0.0f};
  ps.startSize = 0.12f;
  ps.endSize = 0.32f;
  ps.startColor = {0.85f, 0.95f, 1.0f, 0.55f};
  ps.endColor = {0.85f, 0.95f, 1.0f, 0.0f};
  ps.additive = false;
  ps.seed = 7;

  // The themed picture: a sprite far away, filling its own camera's view.
  ObjectHandle back = w.Create("Backdrop Camera");
  back->transform().SetPosition(kBackdropAt + Vec3(0.0f, 0.0f, -10.0f));
  auto& bc = back->AddComponent<Camera>();
  bc.orthographic = true;
  bc.orthographicSize = kBackdropHalfHeight;
  bc.nearClipPlane = 1.0f;
  bc.farClipPlane = 20.0f;
  bc.depth = -1.0f;
  bc.backgroundColor = {0.06f, 0.22f, 0.18f, 1.0f};
  bc.cullingMask = Camera::LayerBit(kBackdropLayer);
  ObjectHandle pic = w.Create("mainmenu0");
  pic->SetLayer(kBackdropLayer);
  pic->transform().SetPosition(kBackdropAt);
  auto& sr = pic->AddComponent<SpriteRenderer>();
  sr.sprite = Resources::Load<Sprite>("Menu/mainmenu0");
  sr.sortingOrder = -100;
  if (sr.sprite) {
    // Cover the view and crop the rest, as the backgrounds are drawn for.
    const Vec2 size = sr.sprite->pixelSize / sr.sprite->pixelsPerUnit;
    const float aspect =
        static_cast<float>(Screen::width) / static_cast<float>(std::max(Screen::height, 1));
    const float k =
        std::max(2.0f * kBackdropHalfHeight / size.y, 2.0f * kBackdropHalfHeight * aspect / size.x);
    pic->transform().SetLocalScale({k, k, 1.0f});
  }
}

void BuildHud(const PlayLayout& l, ObjectHandle controller) {
  World& w = World::Get();
  const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
  const float u = l.unit;
  ObjectHandle canvas = w.Create("Canvas", w.Create("UiGroup"));
  canvas->AddComponent<Canvas>();
  ObjectHandle panel = UiNode("MenuPanel", canvas, {0.0f, 0.0f, W, H});

  AddImage(UiNode("BottomImage", panel, l.bottom), "PlayMenu/play_bottom", false);
  NineSlice(panel, "HudBack", "PlayMenu/hud_panel", l.hud, 44.0f, u, {1.0f, 1.0f, 1.0f, 0.92f});
  AddText(UiNode("LevelText", panel, l.levelText), 46.0f * u, TextAnchor::MiddleLeft, kWhite);
  AddText(UiNode("TilesText", panel, l.tilesText), 38.0f * u, TextAnchor::MiddleLeft, kSoft);
  AddText(UiNode("TimeText", panel, l.timeText), 58.0f * u, TextAnchor::MiddleRight, kWhite);
  AddText(UiNode("BestText", panel, l.bestText), 38.0f * u, TextAnchor::MiddleRight, kGold);

  auto badge = [&](ObjectHandle button) {
    const Vec3 c = button->transform().position();
    ObjectHandle t =
        UiNode("Text", button, Centred(c.x + l.badge.x, c.y + l.badge.y, 60.0f * u, 50.0f * u));
    AddText(t, 30.0f * u, TextAnchor::MiddleCenter, kWhite);
  };
  badge(AddButton("PbHint", panel, l.hint, "PlayMenu/pb_hint", controller,
                  [](PlayScript& p) { p.OnButtonHint(); }));
  badge(AddButton("PbReshuffle", panel, l.reshuffle, "PlayMenu/pb_reshuffle", controller,
                  [](PlayScript& p) { p.OnButtonReshuffle(); }));
  // The button shows the current state; pressing it switches to the other.
  AddButton("PbSoundOn", panel, l.sound, "PlayMenu/pb_sound_on", controller,
            [](PlayScript& p) { p.OnButtonSound(false); });
  AddButton("PbSoundOff", panel, l.sound, "PlayMenu/pb_sound_off", controller,
            [](PlayScript& p) { p.OnButtonSound(true); });

  // The final panel: a light veil (the end effects glow through it) and the card.
  ObjectHandle fin = UiNode("FinalPanel", canvas, {0.0f, 0.0f, W, H});
  auto& veil = fin->AddComponent<Image>();
  veil.color = {0.02f, 0.06f, 0.08f, 0.35f};
  veil.raycastTarget = false;  // the sound button below keeps working
  AddImage(UiNode("Card", fin, l.card), Chinese() ? "PlayMenu/final_zh" : "PlayMenu/final_en",
           true);
  AddText(UiNode("RecordText", fin, l.recordText), l.recordText.height * 0.66f,
          TextAnchor::MiddleCenter, kWhite);
  AddButton("PbPlayAgain", fin, l.playAgain, "PlayMenu/pb_play_again", controller,
            [](PlayScript& p) { p.OnButtonPlay(); });
  AddButton("PbLeave", fin, l.leave, "PlayMenu/pb_leave", controller,
            [](PlayScript& p) { p.OnButtonExit(); });
}

}  // namespace

PlayLayout ComputePlayLayout(int width, int height) {
  PlayLayout l;
  const float W = static_cast<float>(std::max(width, 1)),
              H = static_cast<float>(std::max(height, 1));
  // Phones scale the 1080-wide art by width; wide windows by height, so the HUD stays compact.
  const float u = std::min(W / 1080.0f, H / 1600.0f);
  l.unit = u;

  const float hudW = std::min(W - 72.0f * u, 1000.0f * u), hudH = 200.0f * u;
  l.hud = {(W - hudW) / 2.0f, H - 40.0f * u - hudH, hudW, hudH};
  const float pad = 52.0f * u, colW = hudW / 2.0f - pad;
  const float row1 = l.hud.y + hudH * 0.69f, row2 = l.hud.y + hudH * 0.31f;
  l.levelText = {l.hud.x + pad, row1 - 35.0f * u, colW, 70.0f * u};
  l.tilesText = {l.hud.x + pad, row2 - 35.0f * u, colW, 70.0f * u};
  l.timeText = {l.hud.x + hudW / 2.0f, row1 - 40.0f * u, colW, 80.0f * u};
  l.bestText = {l.hud.x + hudW / 2.0f, row2 - 35.0f * u, colW, 70.0f * u};

  // The three aids in a row over the bottom strip, their centres 340 art pixels apart.
  const float by = 340.0f * u, gap = std::min(340.0f * u, (W - 2.0f * kAidButton * u) / 2.0f);
  l.hint = Centred(W / 2.0f - gap, by, kAidButton * u, kAidButton * u);
  l.reshuffle = Centred(W / 2.0f, by, kAidButton * u, kAidButton * u);
  l.sound = Centred(W / 2.0f + gap, by, kSoundButton * u, kSoundButton * u);
  l.badge = {(kBadge[0] - kAidButton / 2.0f) * u, (kAidButton / 2.0f - kBadge[1]) * u};
  l.bottom = {0.0f, 0.0f, W, kBottom[1] * std::max(u, W / kBottom[0] * 0.5f)};

  const float k = std::min(u, (W - 40.0f) / kCard[0]);
  const float cx = W / 2.0f, cy = H * 0.56f;
  l.card = Centred(cx, cy, kCard[0] * k, kCard[1] * k);
  const float top = l.card.y + l.card.height;
  l.recordText = {l.card.x + kCardText[0] * k, top - (kCardText[1] + kCardText[3]) * k,
                  kCardText[2] * k, kCardText[3] * k};
  const float ey = l.card.y - 40.0f * u - kEndButton * u / 2.0f;
  l.playAgain = Centred(cx - 160.0f * u, ey, kEndButton * u, kEndButton * u);
  l.leave = Centred(cx + 160.0f * u, ey, kEndButton * u, kEndButton * u);

  // About eight board units across at the start distance on a phone; wide windows are bounded by
  // their height.
  const float aspect = W / H;
  const float tanHalf = std::max(0.27f / aspect, 0.36f);
  l.fieldOfView = 2.0f * std::atan(tanHalf) * 180.0f / kPi;
  return l;
}

void BuildMainGame() {
  const PlayLayout l = ComputePlayLayout(Screen::width, Screen::height);
  BuildWorld(l);
  World& w = World::Get();
  ObjectHandle controller = w.Create("PlayController");
  auto& play = controller->AddComponent<PlayScript>();
  controller->AddComponent<AudioSource>();
  play._camPlayer = ComponentRef<Camera>(w.Find("Main Camera"));
  for (const PlayScript::Sound& s : PlayScript::Sounds)
    play.AudioClips[static_cast<size_t>(s.id - 1)] = Resources::Load<AudioClip>(s.clip);
  play.skin = &Skin();
  BuildHud(l, controller);
}

bool SelectPlayLevel(const PlaySelection& s, std::string* error) {
  const int family = s.modern ? 1 : 0;
  const char* name = s.modern ? "Modern" : s.innovate ? "Innovate" : "Classic";
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (s.modern && s.innovate) return fail("a level is Modern or Innovate, not both");
  if (s.style < 0 || s.style > 3)
    return fail("no tile theme " + std::to_string(s.style) + " (themes are 0 to 3)");
  const int groups = LevelGroupCount(family);
  if (s.group < 0 || s.group >= groups)
    return fail(std::string(name) + " levels have groups 0 to " + std::to_string(groups - 1) +
                ", not " + std::to_string(s.group));
  const int levels = LevelCount(family, s.group);
  if (s.index < 0 || s.index >= levels)
    return fail(std::string(name) + " group " + std::to_string(s.group) + " has levels 0 to " +
                std::to_string(levels - 1) + ", not " + std::to_string(s.index));
  MenuScript::SelModernMode = family;
  MenuScript::SelInnoVate = s.innovate ? 1 : 0;
  MenuScript::SelThemes = s.group;
  MenuScript::SelLevel[s.group] = s.index;
  MenuScript::SelStyle = s.style;
  return true;
}

}  // namespace ct
