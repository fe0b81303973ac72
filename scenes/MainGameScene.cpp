#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/board/MakeCube.h"
#include "game/bots/BoardTestbed.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/MenuScript.h"
#include "game/play/FreeLookCam.h"
#include "game/play/KeepScreenAwake.h"
#include "game/play/PlayScript.h"
#include "game/play/PlayViewStart.h"
#include "game/play/ProtectCameraFromWallClip.h"
#include "game/startup/BannerBand.h"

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
constexpr float kBonusMark = 76.0f;           // PlayMenu/bonus_mark
constexpr float kEndButton = 190.0f;          // PlayMenu/pb_play_again, pb_leave
constexpr float kEndGap = 36.0f;              // between the card and its buttons
constexpr float kEndCaption = 64.0f;          // the line under each of them
constexpr float kMinCaption = 13.5f;          // screen pixels: the lowest that line may be
constexpr float kMinReadable = 12.0f;         // screen pixels: the smallest letters
constexpr float kMinPress = 44.0f;            // screen pixels: the smallest button
constexpr float kSmallButton = 120.0f;        // PlayMenu/pb_undo, pb_redo, pb_pause
constexpr float kPill[2] = {560.0f, 150.0f};  // PlayMenu/pb_same_deal_en ...
constexpr float kPausedSign[2] = {640.0f, 200.0f};
constexpr float kCard[2] = {900.0f, 560.0f};                      // PlayMenu/final_en|zh
constexpr float kCardText[4] = {250.0f, 360.0f, 400.0f, 120.0f};  // its text_rect
// The card is stretched by kCardExtra below its text_rect: rows kCardCut[0]..kCardCut[1] of the
// picture (plain card colour) fill the added height, and the two lines sit there (from its top).
constexpr float kCardExtra = 170.0f;
constexpr float kCardCut[2] = {486.0f, 496.0f};
constexpr float kBestLine[2] = {500.0f, 76.0f};
constexpr float kNewBestLine[2] = {590.0f, 70.0f};
constexpr float kBottom[2] = {1080.0f, 300.0f};  // PlayMenu/play_bottom

const Vec4 kWhite{1.0f, 0.98f, 0.94f, 1.0f};
const Vec4 kSoft{0.74f, 0.86f, 0.83f, 1.0f};
const Vec4 kGold{0.97f, 0.78f, 0.33f, 1.0f};
const Vec4 kWarning{1.0f, 0.66f, 0.56f, 1.0f};

// A stretchable panel drawn as nine pieces of a bordered sprite, so its rounded corners keep
// their shape at any size. The pieces are siblings under `parent`.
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

// The final card as three bands of its picture: everything down to below its time box, one plain
// band stretched to the added height, and its rounded foot, so the card grows without its
// corners or its text stretching.
void CardPieces(ObjectHandle parent, const PlayLayout& l, const char* path) {
  const Sprite* whole = Resources::Load<Sprite>(path);
  if (!whole) return;
  const float k = l.cardBack.width / kCard[0];
  const float top = l.cardBack.y + l.cardBack.height, bottom = l.cardBack.y;
  const float foot = kCard[1] - kCardCut[1];
  const struct {
    const char* name;
    float v0, v1;  // rows of the picture, from its top
    float y0, y1;  // screen rows
  } pieces[3] = {{"Card", 0.0f, kCardCut[0], top - kCardCut[0] * k, top},
                 {"CardFill", kCardCut[0], kCardCut[1], bottom + foot * k, top - kCardCut[0] * k},
                 {"CardFoot", kCardCut[1], kCard[1], bottom, bottom + foot * k}};
  for (const auto& p : pieces) {
    const std::string key = std::string(path) + "#" + p.name;
    if (!Resources::Find(key)) {
      auto s = std::make_shared<Sprite>(*whole);
      s->uvRect = {0.0f, p.v0 / kCard[1], 1.0f, (p.v1 - p.v0) / kCard[1]};
      Resources::Register(key, s);
    }
    AddImage(UiNode(p.name, parent, {l.cardBack.x, p.y0, l.cardBack.width, p.y1 - p.y0}),
             key.c_str(), true);
  }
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

  // The rig turns about the board's middle until PlayViewStart moves it to the middle of the
  // level's tiles; the stacks rise from y = -2.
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
  rig->AddComponent<PlayViewStart>().band = l.band;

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
  AddBackdropCamera(kBackdropAt, kBackdropHalfHeight, kBackdropLayer, {0.06f, 0.22f, 0.18f, 1.0f});
  AddBackdropPicture("mainmenu0", "Menu/mainmenu0", kBackdropAt, kBackdropHalfHeight,
                     kBackdropLayer);
}

// ---- HUD figures: pictures beside the numbers, the final panel's best line, the free-tiles
// switch. Everything sits inside the layout's rectangles, whose figures it splits into slots. ----

// Width of the HUD font's digits as a fraction of its size: its digits share one advance, so a
// slot of n digits fits any number of n digits.
constexpr float kDigit = 0.6f;
constexpr float kColon = 0.35f;

void Place(GameObject& o, const Rect& r) {
  if (auto* rt = o.GetComponent<RectTransform>()) rt->sizeDelta = {r.width, r.height};
  o.transform().SetPosition({r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f});
}

// A picture of `size` at x, centred on the row of r.
void Icon(ObjectHandle panel, const char* name, const char* sprite, const Rect& r, float x,
          float size) {
  AddImage(UiNode(name, panel, {x, r.y + (r.height - size) / 2.0f, size, size}), sprite, false);
}

Text& TextLike(ObjectHandle panel, const char* name, const Text& like, const Rect& r) {
  Text& t = AddText(UiNode(name, panel, r), static_cast<float>(like.fontSize), like.alignment,
                    like.color);
  t.fontSize = like.fontSize;
  return t;
}

void AddHudFigures(const PlayLayout& l, ObjectHandle panel, ObjectHandle fin,
                   ObjectHandle controller) {
  GameObject* tiles = panel->transform().Find("TilesText").get();
  GameObject* best = panel->transform().Find("BestText").get();
  if (!tiles || !best) return;
  const Text& tilesText = *tiles->GetComponent<Text>();
  const Text& bestText = *best->GetComponent<Text>();

  // Left, from its left end: [tiles] 123  [pairs] 45
  {
    const Rect& r = l.tilesText;
    const float f = static_cast<float>(tilesText.fontSize), icon = 1.1f * f, gap = 0.25f * f;
    const float digits3 = 3.0f * kDigit * f;
    float x = r.x;
    Icon(panel, "TilesIcon", "PlayMenu/icon_tiles", r, x, icon);
    x += icon + gap;
    Place(*tiles, {x, r.y, digits3, r.height});
    x += digits3 + 0.6f * f;
    Icon(panel, "PairsIcon", "PlayMenu/icon_pairs", r, x, icon);
    x += icon + gap;
    TextLike(panel, "PairsText", tilesText,
             {x, r.y, std::max(r.x + r.width - x, digits3), r.height});
  }
  // Right, ending at its right end: [best] mm:ss  [clears] 12
  {
    const Rect& r = l.bestText;
    const float f = static_cast<float>(bestText.fontSize), icon = 1.1f * f, gap = 0.25f * f;
    const float digits2 = 2.0f * kDigit * f, time = (4.0f * kDigit + kColon) * f;
    float x = r.x + r.width - digits2;
    TextLike(panel, "ClearsText", bestText, {x, r.y, digits2, r.height}).alignment =
        TextAnchor::MiddleLeft;
    x -= gap + icon;
    Icon(panel, "ClearsIcon", "PlayMenu/icon_clears", r, x, icon);
    x -= 0.6f * f;
    Place(*best, {x - time, r.y, time, r.height});
    Icon(panel, "BestIcon", "PlayMenu/icon_best", r, x - time - gap - icon, icon);
  }

  // The final panel: the best time (or "New best!") on the line under the clear's time.
  AddText(UiNode("BestLine", fin, l.bestLine), l.bestLine.height * 0.6f, TextAnchor::MiddleCenter,
          kSoft);

  AddButton<PlayScript>("ShowFreeButton", panel, l.freeTiles, "PlayMenu/pb_show_free_off",
                        controller, [](PlayScript& p) { p.OnButtonShowFree(); });
}

// The HUD and the final panel on the canvas, laid out by l: at the build and again, into a scratch
// tree whose geometry goes onto the live one, whenever the screen changes size.
void BuildHudCanvas(ObjectHandle canvas, const PlayLayout& l, ObjectHandle controller) {
  const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
  const float u = l.unit;
  ObjectHandle panel = UiNode("MenuPanel", canvas, {0.0f, 0.0f, W, H});

  AddImage(UiNode("BottomImage", panel, l.bottom), "PlayMenu/play_bottom", false);
  NineSlice(panel, "HudBack", "PlayMenu/hud_panel", l.hud, 44.0f, u, {1.0f, 1.0f, 1.0f, 0.92f});
  AddText(UiNode("LevelText", panel, l.levelText), 46.0f * u, TextAnchor::MiddleLeft, kWhite);
  AddText(UiNode("TilesText", panel, l.tilesText), 38.0f * u, TextAnchor::MiddleLeft, kSoft);
  AddText(UiNode("TimeText", panel, l.timeText), 58.0f * u, TextAnchor::MiddleRight, kWhite);
  AddText(UiNode("BestText", panel, l.bestText), 38.0f * u, TextAnchor::MiddleRight, kGold);

  auto badge = [&](ObjectHandle button) {
    const Vec3 c = button->transform().position();
    // No smaller than a count can be read at.
    const float f = std::max(30.0f * u, kMinReadable);
    ObjectHandle t =
        UiNode("Text", button, Centred(c.x + l.badge.x, c.y + l.badge.y, 2.0f * f, 1.66f * f));
    AddText(t, f, TextAnchor::MiddleCenter, kWhite);
  };
  // The gift of a rewarded day on the aid buttons, opposite the count; the controller shows it on
  // a level started that day.
  auto bonusMark = [&](ObjectHandle button, const Rect& r) {
    // Scaled with the button, which may be larger than its art on a small screen.
    const float k = r.width / kAidButton;
    const float dx = (kBadge[0] - kAidButton / 2.0f) * k, dy = (kAidButton / 2.0f - kBadge[1]) * k;
    ObjectHandle m = UiNode("BonusMark", button,
                            Centred(r.x + r.width / 2.0f - dx, r.y + r.height / 2.0f - dy,
                                    kBonusMark * k, kBonusMark * k));
    AddImage(m, "PlayMenu/bonus_mark", false);
    m->SetActive(false);
    return button;
  };
  badge(bonusMark(AddButton<PlayScript>("PbHint", panel, l.hint, "PlayMenu/pb_hint", controller,
                                        [](PlayScript& p) { p.OnButtonHint(); }),
                  l.hint));
  badge(bonusMark(AddButton<PlayScript>("PbReshuffle", panel, l.reshuffle, "PlayMenu/pb_reshuffle",
                                        controller, [](PlayScript& p) { p.OnButtonReshuffle(); }),
                  l.reshuffle));
  // The button shows the current state; pressing it switches to the other.
  AddButton<PlayScript>("PbSoundOn", panel, l.sound, "PlayMenu/pb_sound_on", controller,
                        [](PlayScript& p) { p.OnButtonSound(false); });
  AddButton<PlayScript>("PbSoundOff", panel, l.sound, "PlayMenu/pb_sound_off", controller,
                        [](PlayScript& p) { p.OnButtonSound(true); });

  // Over the empty board while the final panel waits: the clear said in large letters.
  {
    const Rect& b = l.band;
    const float h = std::min(0.22f * b.height, 0.16f * b.width);
    AddText(UiNode("ClearedBanner", canvas, {b.x, b.y + (b.height - h) / 2.0f, b.width, h}),
            0.62f * h, TextAnchor::MiddleCenter, kGold)
        .gameObject()
        .SetActive(false);
  }

  // The final panel: a light veil (the end effects glow through it) and the card.
  ObjectHandle fin = UiNode("FinalPanel", canvas, {0.0f, 0.0f, W, H});
  auto& veil = fin->AddComponent<Image>();
  veil.color = {0.02f, 0.06f, 0.08f, 0.35f};
  veil.raycastTarget = false;  // the sound button below keeps working
  CardPieces(fin, l, Chinese() ? "PlayMenu/final_zh" : "PlayMenu/final_en");
  AddText(UiNode("RecordText", fin, l.recordText), l.recordText.height * 0.66f,
          TextAnchor::MiddleCenter, kWhite);
  // Two lines, sized for a reason of some 34 letters across the card.
  AddText(UiNode("UnsavedLine", fin, l.unsavedLine), l.unsavedLine.height * 0.34f,
          TextAnchor::MiddleCenter, kWarning);
  AddButton<PlayScript>("PbPlayAgain", fin, l.playAgain, "PlayMenu/pb_play_again", controller,
                        [](PlayScript& p) { p.OnButtonPlay(); });
  AddButton<PlayScript>("PbLeave", fin, l.leave, "PlayMenu/pb_leave", controller,
                        [](PlayScript& p) { p.OnButtonExit(); });
  AddButton<PlayScript>("PbSameDeal", fin, l.sameDeal, "PlayMenu/pb_same_deal", controller,
                        [](PlayScript& p) { p.OnButtonSameDeal(); });
  // The two ways to play again look alike: each says what it does, and so does the way out.
  {
    const bool zh = Chinese();
    const char* words[3] = {zh ? "重新发牌" : "New deal", zh ? "再玩这一局" : "Same deal",
                            zh ? "离开" : "Leave"};
    // The longest in letters of the language's width (a Latin letter about 0.6 of the size, a
    // Chinese character the whole size).
    const float across = zh ? 5.0f : 9.0f * 0.6f;
    for (int i = 0; i < 3; ++i) {
      const Rect& r = l.endCaptions[static_cast<size_t>(i)];
      AddText(UiNode(std::string("EndCaption") + std::to_string(i), fin, r),
              std::max(std::min(0.62f * r.height, 0.94f * r.width / across), kMinReadable),
              TextAnchor::MiddleCenter, kWhite)
          .text = words[i];
    }
  }
  AddHudFigures(l, panel, fin, controller);

  // The row under the HUD bar.
  AddButton<PlayScript>("PbLeaveHud", panel, l.leaveHud, "PlayMenu/pb_leave_small", controller,
                        [](PlayScript& p) { p.OnButtonExit(); });
  AddButton<PlayScript>("PbUndo", panel, l.undo, "PlayMenu/pb_undo_off", controller,
                        [](PlayScript& p) { p.OnButtonUndo(); });
  AddButton<PlayScript>("PbRedo", panel, l.redo, "PlayMenu/pb_redo_off", controller,
                        [](PlayScript& p) { p.OnButtonRedo(); });
  AddButton<PlayScript>("PbPause", panel, l.pause, "PlayMenu/pb_pause", controller,
                        [](PlayScript& p) { p.OnButtonPause(); });

  // The pause veil: the board dimmed under the sign and the in-level menu; a tap anywhere else,
  // or a key, goes on.
  const char* lang = Chinese() ? "zh" : "en";
  ObjectHandle menu = UiNode("PauseVeil", canvas, {0.0f, 0.0f, W, H});
  menu->AddComponent<Image>().color = {0.02f, 0.05f, 0.07f, 0.72f};
  AddImage(UiNode("Sign", menu, l.pausedSign), std::string("PlayMenu/paused_") + lang, false);
  const std::string sameDeal = std::string("PlayMenu/pb_same_deal_") + lang;
  const std::string newDeal = std::string("PlayMenu/pb_new_deal_") + lang;
  const std::string goOn = std::string("PlayMenu/pb_go_on_") + lang;
  AddButton<PlayScript>("PbMenuSameDeal", menu, l.menuSameDeal, sameDeal.c_str(), controller,
                        [](PlayScript& p) { p.OnButtonSameDeal(); });
  AddButton<PlayScript>("PbMenuNewDeal", menu, l.menuNewDeal, newDeal.c_str(), controller,
                        [](PlayScript& p) { p.OnButtonPlay(); });
  AddButton<PlayScript>("PbMenuGoOn", menu, l.menuGoOn, goOn.c_str(), controller,
                        [](PlayScript& p) { p.OnButtonGoOn(); });
  menu->SetActive(false);
}

void BuildHud(const PlayLayout& l, ObjectHandle controller) {
  World& w = World::Get();
  ObjectHandle canvas = w.Create("Canvas", w.Create("UiGroup"));
  canvas->AddComponent<Canvas>();
  BuildHudCanvas(canvas, l, controller);
  canvas->AddComponent<Relayout>().apply = [canvas, controller] {
    const PlayLayout now = ComputePlayLayout(Screen::width, Screen::height);
    if (GameObject* c = canvas.get())
      RelayoutFrom(*c, [&](ObjectHandle root) { BuildHudCanvas(root, now, controller); });
    if (GameObject* rig = World::Get().Find("CameraRig").get())
      if (auto* view = rig->GetComponent<PlayViewStart>()) view->Reframe(now.band, now.fieldOfView);
  };
}

}  // namespace

PlayLayout ComputePlayLayout(int width, int height) {
  PlayLayout l;
  const float W = static_cast<float>(std::max(width, 1)),
              H = static_cast<float>(std::max(height, 1));
  const float aspect = W / H;
  // Phones scale the 1080-wide art by width; wide windows by height, so the HUD stays compact.
  const float u = std::min(W / 1080.0f, H / 1600.0f);
  l.unit = u;
  const float margin = 24.0f * u;
  // Tall phones keep the top clear for the camera notch.
  const float notch = aspect < 0.51f ? 2.0f * static_cast<float>((height * 44) / 2436) : 0.0f;

  const float hudH = 200.0f * u;
  // The small controls: the way out, undo, redo and pause. On a phone two stand on each side of
  // the HUD bar, one over the other; on a wide screen they line its row.
  const bool wide = aspect >= 1.25f;
  const float smallS =
      wide ? std::max(kSmallButton * u, kMinPress)
           : std::max(kMinPress, std::min(kSmallButton * u, (hudH - margin) / 2.0f));
  const float smallStep = smallS + 0.4f * margin;
  const float sides = wide ? 0.0f : 2.0f * (smallS + 0.5f * margin);
  const float hudW = std::min(W - 2.0f * margin - sides, 1000.0f * u);
  l.hud = {(W - hudW) / 2.0f, H - notch - 40.0f * u - hudH, hudW, hudH};
  const float pad = 52.0f * u, colW = hudW / 2.0f - pad;
  const float row1 = l.hud.y + hudH * 0.69f, row2 = l.hud.y + hudH * 0.31f;
  l.levelText = {l.hud.x + pad, row1 - 35.0f * u, colW, 70.0f * u};
  l.tilesText = {l.hud.x + pad, row2 - 35.0f * u, colW, 70.0f * u};
  l.timeText = {l.hud.x + hudW / 2.0f, row1 - 40.0f * u, colW, 80.0f * u};
  l.bestText = {l.hud.x + hudW / 2.0f, row2 - 35.0f * u, colW, 70.0f * u};
  l.badge = {(kBadge[0] - kAidButton / 2.0f) * u, (kAidButton / 2.0f - kBadge[1]) * u};

  float bandTop = l.hud.y;  // lowered when the small controls reach below the bar
  if (wide) {
    const float y = l.hud.y + l.hud.height / 2.0f;
    l.leaveHud = Centred(l.hud.x - margin - smallS / 2.0f, y, smallS, smallS);
    const float x1 = l.hud.x + l.hud.width + margin + smallS / 2.0f;
    l.undo = Centred(x1, y, smallS, smallS);
    l.redo = Centred(x1 + smallStep, y, smallS, smallS);
    l.pause = Centred(x1 + 2.0f * smallStep, y, smallS, smallS);
  } else {
    const float lx = l.hud.x - 0.5f * margin - smallS / 2.0f;
    const float rx = l.hud.x + l.hud.width + 0.5f * margin + smallS / 2.0f;
    const float y1 = l.hud.y + l.hud.height - smallS / 2.0f;
    const float y2 = y1 - smallS - 0.25f * margin;
    l.leaveHud = Centred(lx, y1, smallS, smallS);
    l.undo = Centred(lx, y2, smallS, smallS);
    l.pause = Centred(rx, y1, smallS, smallS);
    l.redo = Centred(rx, y2, smallS, smallS);
    // On a small phone they reach below the bar: the band starts half a margin under them.
    bandTop = std::min(bandTop, l.undo.y + 0.5f * margin);
  }

  // No smaller than a fingertip, however small the screen.
  const float aid = std::max(kAidButton * u, kMinPress),
              small = std::max(kSoundButton * u, kMinPress);
  // Wide enough that two columns of aids leave the HUD bar and a square band between them.
  l.sideColumns = wide;
  if (l.sideColumns) {
    // Hint and reshuffle on the left, the free-tiles toggle and the sound on the right, about
    // the middle of the height, where the thumbs rest on a tablet held sideways.
    const float left = margin + aid / 2.0f + 16.0f * u, right = W - left;
    const float mid = H * 0.45f, step = aid / 2.0f + 70.0f * u;
    l.hint = Centred(left, mid + step, aid, aid);
    l.reshuffle = Centred(left, mid - step, aid, aid);
    l.freeTiles = Centred(right, mid + step, small, small);
    l.sound = Centred(right, mid - step, small, small);
    l.bottom = {0.0f, 0.0f, W, 0.0f};
    const float x0 = left + aid / 2.0f + margin;
    l.band = {x0, margin, W - 2.0f * x0, bandTop - 2.0f * margin};
  } else {
    // Four in a row over the bottom strip, their centres up to 270 art pixels apart.
    const float by = 340.0f * u;
    const float gap = std::min(270.0f * u, (W - 2.0f * margin - aid) / 3.0f);
    l.hint = Centred(W / 2.0f - 1.5f * gap, by, aid, aid);
    l.reshuffle = Centred(W / 2.0f - 0.5f * gap, by, aid, aid);
    l.freeTiles = Centred(W / 2.0f + 0.5f * gap, by, small, small);
    l.sound = Centred(W / 2.0f + 1.5f * gap, by, small, small);
    l.bottom = {0.0f, 0.0f, W, kBottom[1] * std::max(u, W / kBottom[0] * 0.5f)};
    const float y0 = by + aid / 2.0f + margin;
    l.band = {margin, y0, W - 2.0f * margin, bandTop - margin - y0};
  }

  // The final panel, centred in the band: the card stretched below its time to hold two more
  // lines, then its buttons.
  // The play scene reloads the banner when the level is cleared: the panel keeps above its band.
  Rect fb = l.band;
  const float lift = static_cast<float>(BannerBandHeight(width, height)) + margin - fb.y;
  if (lift > 0.0f) fb = {fb.x, fb.y + lift, fb.width, fb.height - lift};
  const float cardH = kCard[1] + kCardExtra,
              groupH = cardH + kEndGap + kEndButton + 1.1f * kEndCaption;
  float k = std::min({u, fb.width / kCard[0], fb.height / groupH});
  const float end = std::max(kEndButton * k, kMinPress);
  const float caption = std::max(kEndCaption * k, kMinCaption), under = 1.1f * caption;
  k = std::min(k, (fb.height - end - under) / (cardH + kEndGap));
  const float cx = fb.x + fb.width / 2.0f;
  const float top = fb.y + fb.height / 2.0f + ((cardH + kEndGap) * k + end + under) / 2.0f;
  l.cardBack = {cx - kCard[0] * k / 2.0f, top - cardH * k, kCard[0] * k, cardH * k};
  l.card = {l.cardBack.x, top - kCard[1] * k, kCard[0] * k, kCard[1] * k};
  auto line = [&](float fromTop, float h) {
    return Rect{l.card.x + kCardText[0] * k, top - (fromTop + h) * k, kCardText[2] * k, h * k};
  };
  l.recordText = line(kCardText[1], kCardText[3]);
  l.bestLine = line(kBestLine[0], kBestLine[1]);
  l.newBestLine = line(kNewBestLine[0], kNewBestLine[1]);
  {
    const float bottom = l.cardBack.y + 0.03f * l.cardBack.height;
    l.unsavedLine = {l.cardBack.x + 0.06f * l.cardBack.width, bottom, 0.88f * l.cardBack.width,
                     l.newBestLine.y + l.newBestLine.height - bottom};
  }
  const float ey = l.cardBack.y - kEndGap * k - end / 2.0f;
  // Far enough apart for the words under them.
  const float apart = std::max({250.0f * k, end + 8.0f, 84.0f});
  l.playAgain = Centred(cx - apart, ey, end, end);
  l.sameDeal = Centred(cx, ey, end, end);
  l.leave = Centred(cx + apart, ey, end, end);
  for (int i = 0; i < 3; ++i) {
    const float w = apart - 6.0f;
    l.endCaptions[static_cast<size_t>(i)] =
        Centred(cx + static_cast<float>(i - 1) * apart, ey - end / 2.0f - under + caption / 2.0f, w,
                caption);
  }

  // The veil's sign and the menu's buttons, at the art's size where the band allows.
  {
    const Rect& b = l.band;
    const float bx = b.x + b.width / 2.0f, by = b.y + b.height / 2.0f;
    // The sign over the three buttons: some 5.2 button heights in all.
    const float k = std::min(
        {u * 1.2f, 0.9f * b.width / kPausedSign[0], b.height / (kPausedSign[1] + 3.9f * kPill[1])});
    const float ph = kPill[1] * k, step = ph * 1.15f, sh = kPausedSign[1] * k;
    const float top = by + (sh + 0.5f * ph + 3.0f * step) / 2.0f;
    l.pausedSign = {bx - kPausedSign[0] * k / 2.0f, top - sh, kPausedSign[0] * k, sh};
    const float first = top - sh - 0.5f * ph - 0.5f * ph;
    l.menuSameDeal = Centred(bx, first, kPill[0] * k, ph);
    l.menuNewDeal = Centred(bx, first - step, kPill[0] * k, ph);
    l.menuGoOn = Centred(bx, first - 2.0f * step, kPill[0] * k, ph);
  }

  // The view before the level's stack is fitted to the band (PlayViewStart).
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
  controller->AddComponent<KeepScreenAwake>();
  play._camPlayer = ComponentRef<Camera>(w.Find("Main Camera"));
  for (const PlayScript::Sound& s : PlayScript::Sounds)
    play.AudioClips[static_cast<size_t>(s.id - 1)] = Resources::Load<AudioClip>(s.clip);
  play.skin = &Skin();
  BuildHud(l, controller);
}

bool CheckFamilyGroup(bool modern, bool innovate, int style, int group, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (modern && innovate) return fail("a level is Modern or Innovate, not both");
  if (style < 0 || style > 3)
    return fail("no tile theme " + std::to_string(style) + " (themes are 0 to 3)");
  const int groups = LevelGroupCount(modern ? 1 : 0);
  if (group < 0 || group >= groups)
    return fail(std::string(FamilyName(modern, innovate)) + " levels have groups 0 to " +
                std::to_string(groups - 1) + ", not " + std::to_string(group));
  return true;
}

namespace {
// A level of the challenge map or the random-tile page.
bool SelectPageFamilyLevel(const PlaySelection& s, std::string* error) {
  const bool challenge = s.family == MenuScript::kFamilyChallenge;
  const int levels = challenge ? kChallengeLevelCount : kRandomTileLevelCount;
  std::string why;
  if (s.style < 0 || s.style > 3)
    why = "no tile theme " + std::to_string(s.style) + " (themes are 0 to 3)";
  else if (s.index < 0 || s.index >= levels)
    why = std::string(challenge ? "challenge" : "random-tile") + " levels are 0 to " +
          std::to_string(levels - 1) + ", not " + std::to_string(s.index);
  if (!why.empty()) {
    if (error) *error = std::move(why);
    return false;
  }
  MenuScript::SelFamily = s.family;
  MenuScript::SelModernMode = 0;
  MenuScript::SelInnoVate = 0;
  (challenge ? MenuScript::SelLevelB : MenuScript::SelLevelC) = s.index;
  MenuScript::SelStyle = s.style;
  return true;
}
}  // namespace

bool SelectPlayLevel(const PlaySelection& s, std::string* error) {
  if (s.family == MenuScript::kFamilyChallenge || s.family == MenuScript::kFamilyRandomTile)
    return SelectPageFamilyLevel(s, error);
  if (!CheckFamilyGroup(s.modern, s.innovate, s.style, s.group, error)) return false;
  const int family = s.modern ? 1 : 0;
  const char* name = FamilyName(s.modern, s.innovate);
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const int levels = LevelCount(family, s.group);
  if (s.index < 0 || s.index >= levels)
    return fail(std::string(name) + " group " + std::to_string(s.group) + " has levels 0 to " +
                std::to_string(levels - 1) + ", not " + std::to_string(s.index));
  MenuScript::SelFamily = MenuScript::kFamilyMenu;
  MenuScript::SelModernMode = family;
  MenuScript::SelInnoVate = s.innovate ? 1 : 0;
  MenuScript::SelThemes = s.group;
  MenuScript::SelLevel[s.group] = s.index;
  MenuScript::SelStyle = s.style;
  return true;
}

}  // namespace ct
