#include "scenes/MenuScene.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/layout.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/board/KeptGame.h"
#include "game/menu/ImageFadeoutScript.h"
#include "game/menu/MenuAniProc.h"
#include "game/menu/MenuScript.h"
#include "game/play/PlayScript.h"
#include "game/startup/BannerBand.h"
#include "game/startup/StartScript.h"
#include "scenes/scenes.h"

namespace ct {

namespace {

// The backdrop is drawn by its own camera far above the view, on a layer the view leaves out.
constexpr int kBackdropLayer = 1;
constexpr Vec3 kBackdropAt{0.0f, 5000.0f, 0.0f};
constexpr float kBackdropHalfHeight = 5.0f;
// The view starts below and in front of its target, looking at it, as the swing begins.
constexpr Vec3 kViewOffset{0.0f, -3.5f, -3.5f};

// Picture aspect ratios (width / height) of the menu's art.
constexpr float kTitleAspect = 1000.0f / 340.0f;
constexpr float kModeAspect = 640.0f / 170.0f;
constexpr float kGroupAspect = 560.0f / 150.0f;
constexpr float kHintAspect = 900.0f / 220.0f;
constexpr float kHelpAspect = 1000.0f / 1560.0f;
constexpr float kRewardAspect = 900.0f / 620.0f;
constexpr float kSwitchAspect = 640.0f / 130.0f;
// The line under Continue (the level, its tiles, its time) is at least this tall in screen
// pixels: its letters, 0.8 of it, stay readable on the smallest screens.
constexpr float kResumeInfoMin = 15.0f;

const Vec4 kShade{0.02f, 0.04f, 0.07f, 0.86f};
const Vec4 kWarning{1.0f, 0.66f, 0.56f, 1.0f};

// The largest rectangle of that aspect inside r, centred.
Rect Fit(const Rect& r, float aspect) {
  float w = r.width, h = w / aspect;
  if (h > r.height) {
    h = r.height;
    w = h * aspect;
  }
  return Centred(r.x + r.width / 2.0f, r.y + r.height / 2.0f, w, h);
}

float Top(const Rect& r) {
  return r.y + r.height;
}

// Button height and gap for `count` buttons of the aspect in a column at most `width` wide that
// fits between top and bottom, with gaps of about a seventh of a button.
struct ColumnSize {
  float h, gap;
};
ColumnSize FitColumn(int count, float top, float bottom, float width, float aspect) {
  float h = width / aspect;
  float gap = h * 0.14f;
  const float room = top - bottom;
  const float need = static_cast<float>(count) * h + static_cast<float>(count - 1) * gap;
  if (need > room) {
    const float k = room / need;
    h *= k;
    gap *= k;
  }
  return {h, gap};
}

// The buttons of a column centred at cx, from `top` down.
template <size_t N>
void Column(std::array<Rect, N>* out, size_t from, int count, float cx, float top, ColumnSize c,
            float aspect) {
  const float w = c.h * aspect;
  for (int i = 0; i < count; ++i)
    (*out)[from + static_cast<size_t>(i)] = {
        cx - w / 2.0f, top - static_cast<float>(i + 1) * c.h - static_cast<float>(i) * c.gap, w,
        c.h};
}

float ColumnHeight(int count, ColumnSize c) {
  return static_cast<float>(count) * c.h + static_cast<float>(count - 1) * c.gap;
}

// Shows each follower exactly while its leader is shown: the dark shade behind the help page,
// which the menu opens and closes by the page alone.
class ShowWith : public Component {
 public:
  std::vector<std::pair<ObjectHandle, ObjectHandle>> pairs;  // leader, follower
  void LateUpdate() override {
    for (auto& [leader, follower] : pairs)
      if (GameObject* l = leader.get())
        if (GameObject* f = follower.get())
          if (f->activeSelf() != l->activeSelf()) f->SetActive(l->activeSelf());
  }
};

ObjectHandle Shade(const std::string& name, ObjectHandle parent) {
  ObjectHandle o =
      UiNode(name, parent,
             {0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
  auto& img = o->AddComponent<Image>();
  img.color = kShade;
  img.raycastTarget = true;  // takes the presses meant for what is under it
  return o;
}

const char* Lang(const char* en, const char* zh) {
  return StartScript::LangZhFlag ? zh : en;
}

// A screen rectangle as a camera's viewport (fractions of the screen).
Rect ViewportOf(const Rect& r) {
  const float W = static_cast<float>(std::max(Screen::width, 1)),
              H = static_cast<float>(std::max(Screen::height, 1));
  return {r.x / W, r.y / H, r.width / W, r.height / H};
}

// Gives the swinging view the open middle of what shows: the main layer's, or the room between
// the columns of group buttons while a layer of them is open (on a phone there is none, and the
// view steps aside), and fits the view to it.
class ViewFollowsLayer : public Component {
 public:
  MenuLayout layout;
  ObjectHandle view;
  std::vector<ObjectHandle> groupLayers;
  void LateUpdate() override { Apply(false); }
  // Lays the view out for `layout` now, or (always false) only when the layer changed.
  void Apply(bool always) {
    bool grouped = false;
    for (const ObjectHandle& h : groupLayers)
      if (const GameObject* g = h.get(); g && g->activeSelf()) grouped = true;
    if (!always && applied_ && grouped == grouped_) return;
    applied_ = true;
    grouped_ = grouped;
    GameObject* v = view.get();
    Camera* cam = v ? v->GetComponent<Camera>() : nullptr;
    if (!cam) return;
    const Rect& r = grouped ? layout.groupView : layout.view;
    const bool shown = r.width >= 1.0f && r.height >= 1.0f;
    cam->SetEnabled(shown);
    if (!shown) return;
    cam->rect = ViewportOf(r);
    if (auto* swing = v->GetComponent<MenuAniProc>()) swing->FitView();
  }

 private:
  bool grouped_ = false, applied_ = false;
};

void BuildBackdrop() {
  AddBackdropCamera(kBackdropAt, kBackdropHalfHeight, kBackdropLayer, {0.03f, 0.10f, 0.14f, 1.0f});
  AddBackdropPicture("menu_bg", "Menu/menu_bg", kBackdropAt, kBackdropHalfHeight, kBackdropLayer);
}

// The swinging view of the tile stack, in the open middle of the screen.
void BuildView(const MenuLayout& l) {
  World& w = World::Get();
  // The swing's centre; the view's swing component takes it as its target.
  ObjectHandle target = w.Create("MenuTarget");
  ObjectHandle cam = w.Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(kViewOffset);
  cam->transform().LookAt({0.0f, 0.0f, 0.0f});
  auto& c = cam->AddComponent<Camera>();
  c.rect = ViewportOf(l.view);
  c.fieldOfView = 36.0f;  // the stack fills most of the open middle
  c.farClipPlane = 100.0f;
  c.clearFlags = Camera::ClearFlags::Depth;  // over the backdrop
  c.cullingMask = Camera::kEverything & ~Camera::LayerBit(kBackdropLayer);
  // Places the view around the target, builds the stack and swings.
  cam->AddComponent<MenuAniProc>(target);
  AddBoardLights();
}

template <class Handler>
ObjectHandle MenuButton(const std::string& name, ObjectHandle parent, const Rect& r,
                        const char* sprite, ObjectHandle menu, Handler h) {
  return AddButton<MenuScript>(name, parent, r, sprite, menu, h);
}

const char* const kClassicPictures[2][5] = {
    {"Menu/pb_classic_1_en", "Menu/pb_classic_2_en", "Menu/pb_classic_3_en", "Menu/pb_classic_4_en",
     "Menu/pb_classic_5_en"},
    {"Menu/pb_classic_1_zh", "Menu/pb_classic_2_zh", "Menu/pb_classic_3_zh", "Menu/pb_classic_4_zh",
     "Menu/pb_classic_5_zh"}};
const char* const kModernPictures[2][3] = {
    {"Menu/pb_modern_1_en", "Menu/pb_modern_2_en", "Menu/pb_modern_3_en"},
    {"Menu/pb_modern_1_zh", "Menu/pb_modern_2_zh", "Menu/pb_modern_3_zh"}};
const char* const kInnovatePictures[2][5] = {
    {"Menu/pb_innovate_1_en", "Menu/pb_innovate_2_en", "Menu/pb_innovate_3_en",
     "Menu/pb_innovate_4_en", "Menu/pb_innovate_5_en"},
    {"Menu/pb_innovate_1_zh", "Menu/pb_innovate_2_zh", "Menu/pb_innovate_3_zh",
     "Menu/pb_innovate_4_zh", "Menu/pb_innovate_5_zh"}};
const char* const kStyleNames[4] = {"mahjong", "fruit", "aquarium", "flower"};

// One Innovate layer: the five group buttons under "ClassicGroup" and the return button. The
// plain layer carries the fading hint; the bonus-day layer its gold look and a caption instead.
void BuildInnovateLayer(const char* name, ObjectHandle canvas, ObjectHandle menu,
                        const MenuLayout& l, bool bonus) {
  const int zh = StartScript::LangZhFlag ? 1 : 0;
  ObjectHandle layer = World::Get().Create(name, canvas);
  ObjectHandle group = World::Get().Create("ClassicGroup", layer);
  for (int g = 0; g < 5; ++g) {
    ObjectHandle b = MenuButton("PbInnovate" + std::to_string(g + 1), group,
                                l.innovateGroups[static_cast<size_t>(g)], kInnovatePictures[zh][g],
                                menu, [g](MenuScript& m) { m.OnButtonInnovateSub(g); });
    if (bonus) {
      // A gift beside each button marks the day's bonus: on its right, or on its left where the
      // screen ends.
      const Rect& r = l.innovateGroups[static_cast<size_t>(g)];
      const float s = r.height * 0.62f;
      float x = r.x + r.width + s * 0.62f;
      if (x + s / 2.0f > static_cast<float>(Screen::width)) x = r.x - s * 0.62f;
      AddImage(UiNode("Gift", b, Centred(x, r.y + r.height / 2.0f, s, s)), "Menu/pb_reward", false);
    }
  }
  if (bonus) {
    // What the day's reward gives, in the hint's place: a picture, as the menu's font has no
    // Chinese letters.
    AddImage(UiNode("BonusCaption", group, l.hint), zh ? "Menu/bonus_day_zh" : "Menu/bonus_day_en",
             false);
  } else {
    const std::pair<const char*, const char*> hints[] = {{"HintAdsEnDialog", "Menu/hint_ads_en"},
                                                         {"HintAdsZhDialog", "Menu/hint_ads_zh"}};
    for (const auto& [hintName, picture] : hints) {
      ObjectHandle o = UiNode(hintName, group, l.hint);
      AddImage(o, picture, false);
      o->AddComponent<ImageFadeoutScript>();
    }
  }
  MenuButton("PbReturn", layer, l.ret, "Menu/pb_return", menu,
             [](MenuScript& m) { m.OnButtonReturn(); });
}

}  // namespace

MenuLayout ComputeMenuLayout(int width, int height, bool withContinue) {
  MenuLayout l;
  const float W = static_cast<float>(std::max(width, 16)),
              H = static_cast<float>(std::max(height, 16));
  l.bandHeight = static_cast<float>(BannerBandHeight(width, height));
  const float bottom0 = l.bandHeight;
  if (W > H * 1.1f) {
    // Wide screens: the title on top, the mode buttons in a column on the left, the themes in a
    // 2 x 2 grid on the right, the view between them.
    const float m = 0.03f * H, g = 0.025f * H;
    const float r = std::min(0.11f * H, 0.08f * W);
    float th = 0.2f * H, tw = th * kTitleAspect;
    if (tw > 0.46f * W) {
      tw = 0.46f * W;
      th = tw / kTitleAspect;
    }
    l.title = {W / 2.0f - tw / 2.0f, H - m - th, tw, th};
    const float cornerY = H - m - r / 2.0f;
    l.help = Centred(m + r / 2.0f, cornerY, r, r);
    l.privacy = Centred(m + 1.5f * r + g, cornerY, r, r);
    l.reward = Centred(W - m - r / 2.0f, cornerY, r, r);
    l.ret = l.help;
    const float top = l.title.y - m, bottom = bottom0 + m;
    const float leftX = 0.19f * W, rightX = 0.81f * W, colW = std::min(0.3f * W, 2.6f * H);
    // The four mode buttons in one column, centred in its height.
    float mh = std::min(colW / kModeAspect, (top - bottom - 3.0f * g) / 4.0f);
    const float mw = mh * kModeAspect;
    const float mid = (top + bottom) / 2.0f;
    const float step = mh + g;
    l.standard = Centred(leftX, mid + 1.5f * step, mw, mh);
    l.innovate = Centred(leftX, mid + 0.5f * step, mw, mh);
    l.challenge = Centred(leftX, mid - 0.5f * step, mw, mh);
    l.randomTile = Centred(leftX, mid - 1.5f * step, mw, mh);
    // Themes.
    const float s = std::min({0.11f * W, (top - bottom - g) / 2.0f, (colW - g) / 2.0f});
    for (int i = 0; i < 4; ++i) {
      const float dx = (i % 2 == 0 ? -1.0f : 1.0f) * (s + g) / 2.0f;
      const float dy = (i < 2 ? 1.0f : -1.0f) * (s + g) / 2.0f;
      l.styles[static_cast<size_t>(i)] = Centred(rightX + dx, mid + dy, s, s);
    }
    // The solvable-deals switch under the themes, as wide as their grid.
    const float sw = std::min(colW, 2.0f * s + g), sh = sw / kSwitchAspect;
    l.solvable = {rightX - sw / 2.0f, mid - (s + g) / 2.0f - s / 2.0f - 1.5f * g - sh, sw, sh};
    const float viewL = leftX + colW / 2.0f, viewR = rightX - colW / 2.0f;
    l.view = {viewL, bottom0, viewR - viewL, l.title.y - bottom0};
    if (withContinue) {
      // At the foot of the view, between the two columns.
      const float cw = std::min(0.9f * (viewR - viewL), mw), ch = cw / kModeAspect;
      l.resume = Centred(W / 2.0f, bottom + ch / 2.0f, cw, ch);
      l.resumeInfo = {l.resume.x, Top(l.resume) + 0.2f * m, cw,
                      std::max(0.32f * ch, kResumeInfoMin)};
      const float viewBottom = Top(l.resumeInfo) + 0.5f * m;
      l.view = {viewL, viewBottom, viewR - viewL, l.title.y - viewBottom};
    }
    l.notice = {viewL, l.title.y - r, viewR - viewL, r};
    // Standard: Classic on the left, Modern on the right, in buttons of one size.
    const ColumnSize five = FitColumn(5, top, bottom, colW, kGroupAspect);
    const float rowsTop = (top + bottom) / 2.0f + ColumnHeight(5, five) / 2.0f;
    Column(&l.classic, 0, 5, leftX, rowsTop, five, kGroupAspect);
    Column(&l.modern, 0, 3, rightX, rowsTop, five, kGroupAspect);
    // Innovate: groups 1-3 on the left, 4-5 and the hint on the right, rows level.
    std::array<Rect, 5> rows{};
    Column(&rows, 0, 5, leftX, rowsTop, five, kGroupAspect);
    for (int i = 0; i < 3; ++i)
      l.innovateGroups[static_cast<size_t>(i)] = rows[static_cast<size_t>(i)];
    for (int i = 0; i < 2; ++i) {
      Rect q = rows[static_cast<size_t>(i)];
      q.x += rightX - leftX;
      l.innovateGroups[static_cast<size_t>(3 + i)] = q;
    }
    const Rect& last = l.innovateGroups[4];
    const float gap = rows[0].y - Top(rows[1]);
    l.hint =
        Fit({rightX - colW / 2.0f, last.y - gap - last.height * 1.2f, colW, last.height * 1.2f},
            kHintAspect);
    // Between the group buttons' columns, which are wider than the mode buttons.
    const float inner = l.classic[0].x + l.classic[0].width;
    const float outer = std::min({l.modern[0].x, l.innovateGroups[3].x, l.hint.x});
    const float viewW = outer - inner - 2.0f * m;
    if (viewW > 0.12f * W) l.groupView = {inner + m, bottom0, viewW, l.title.y - bottom0};
  } else {
    // Phones: the title on top, the themes in a row above the banner, the two mode buttons
    // over them, the view in the middle with the small buttons in its corners.
    const float m = 0.03f * W, g = 0.025f * W;
    const float r = std::min(0.14f * W, 0.08f * H);
    float tw = 0.82f * W, th = tw / kTitleAspect;
    if (th > 0.17f * H) {
      th = 0.17f * H;
      tw = th * kTitleAspect;
    }
    l.title = {W / 2.0f - tw / 2.0f, H - m - th, tw, th};
    const float s = std::min((W - 2.0f * m - 3.0f * g) / 4.0f, 0.11f * H);
    const float rowW = 4.0f * s + 3.0f * g;
    for (int i = 0; i < 4; ++i)
      l.styles[static_cast<size_t>(i)] = {W / 2.0f - rowW / 2.0f + static_cast<float>(i) * (s + g),
                                          bottom0 + m, s, s};
    // The four mode buttons two by two: Standard and Innovate over the two page families.
    const float mw = std::min((W - 2.0f * m - g) / 2.0f, 0.09f * H * kModeAspect),
                mh = mw / kModeAspect;
    const float leftX = W / 2.0f - g / 2.0f - mw / 2.0f, rightX = W / 2.0f + g / 2.0f + mw / 2.0f;
    const float lowY = Top(l.styles[0]) + m + mh / 2.0f, highY = lowY + mh + 0.6f * m;
    l.challenge = Centred(leftX, lowY, mw, mh);
    l.randomTile = Centred(rightX, lowY, mw, mh);
    l.standard = Centred(leftX, highY, mw, mh);
    l.innovate = Centred(rightX, highY, mw, mh);
    // The solvable-deals switch over the mode buttons, the view above it.
    const float sw = std::min(W - 2.0f * m, 1.3f * mw), sh = sw / kSwitchAspect;
    l.solvable = Centred(W / 2.0f, Top(l.standard) + 0.6f * m + sh / 2.0f, sw, sh);
    float viewBottom = Top(l.solvable) + m / 2.0f;
    if (withContinue) {
      // Over the switch, as wide as the two columns of mode buttons.
      const float cw = std::min(2.0f * mw + g, 0.09f * H * kModeAspect), ch = cw / kModeAspect;
      l.resume = Centred(W / 2.0f, Top(l.solvable) + 0.6f * m + ch / 2.0f, cw, ch);
      l.resumeInfo = {l.resume.x, Top(l.resume) + 0.2f * m, cw,
                      std::max(0.3f * ch, kResumeInfoMin)};
      viewBottom = Top(l.resumeInfo) + m / 2.0f;
    }
    l.view = {0.0f, viewBottom, W, l.title.y - viewBottom};
    const float cornerY = l.title.y - m / 2.0f - r / 2.0f;
    l.help = Centred(m + r / 2.0f, cornerY, r, r);
    l.privacy = Centred(m + r / 2.0f, cornerY - r - g, r, r);
    l.reward = Centred(W - m - r / 2.0f, cornerY, r, r);
    l.notice = {m + r + g, cornerY - r / 2.0f, W - 2.0f * (m + r + g), r};
    l.ret = Centred(m + r / 2.0f, bottom0 + m + r / 2.0f, r, r);
    const float top = l.title.y - m, bottom = Top(l.ret) + m;
    const float colW = (W - 2.0f * m - g) / 2.0f;
    const ColumnSize five = FitColumn(5, top, bottom, colW, kGroupAspect);
    const float rowsTop = (top + bottom) / 2.0f + ColumnHeight(5, five) / 2.0f;
    Column(&l.classic, 0, 5, m + colW / 2.0f, rowsTop, five, kGroupAspect);
    Column(&l.modern, 0, 3, W - m - colW / 2.0f, rowsTop, five, kGroupAspect);
    const float hw = std::min(0.86f * W, 0.14f * H * kHintAspect);
    l.hint = {W / 2.0f - hw / 2.0f, top - hw / kHintAspect, hw, hw / kHintAspect};
    Column(&l.innovateGroups, 0, 5, W / 2.0f, l.hint.y - m,
           FitColumn(5, l.hint.y - m, bottom, 0.64f * W, kGroupAspect), kGroupAspect);
  }
  // The pages over everything: help, and the reward offer with its two answers below it.
  const float m = 0.03f * std::min(W, H);
  const Rect free{m, bottom0 + m, W - 2.0f * m, H - bottom0 - 2.0f * m};
  l.helpPage = Fit(free, kHelpAspect);
  const float rr = std::min(0.17f * std::min(W, H), 0.12f * H);
  const Rect imageArea{free.x, free.y + rr + 2.0f * m, free.width,
                       std::min(free.height - rr - 2.0f * m, 0.55f * H)};
  l.rewardImage =
      Fit({imageArea.x, imageArea.y, std::min(imageArea.width, 0.9f * W), imageArea.height},
          kRewardAspect);
  l.rewardImage.x = W / 2.0f - l.rewardImage.width / 2.0f;
  const float answerY = l.rewardImage.y - m - rr / 2.0f;
  l.rewardYes = Centred(W / 2.0f - rr * 0.8f, answerY, rr, rr);
  l.rewardNo = Centred(W / 2.0f + rr * 0.8f, answerY, rr, rr);
  return l;
}

namespace {
// Everything on the menu's canvas, laid out by l: at the build and again, into a scratch tree
// whose geometry goes onto the live one, whenever the screen changes size. `kept` is the level
// left unfinished, which the menu offers first.
void BuildMenuCanvas(ObjectHandle canvas, ObjectHandle menu, const MenuLayout& l,
                     const std::optional<KeptGame>& kept) {
  const int zh = StartScript::LangZhFlag ? 1 : 0;
  World& w = World::Get();

  // The English pictures stand by default; the menu puts in the Chinese title and help page.
  AddImage(UiNode("title", canvas, l.title), "Menu/title_en", false);

  ObjectHandle main = w.Create("MainMenu", canvas);
  MenuButton("PbStandard", main, l.standard, Lang("Menu/pb_standard_en", "Menu/pb_standard_zh"),
             menu, [](MenuScript& m) { m.OnButtonStandard(); });
  MenuButton("PbInnovate", main, l.innovate, Lang("Menu/pb_innovate_en", "Menu/pb_innovate_zh"),
             menu, [](MenuScript& m) { m.OnButtonInnovate(); });
  MenuButton("PbChallenge", main, l.challenge, Lang("Menu/pb_challenge_en", "Menu/pb_challenge_zh"),
             menu, [](MenuScript& m) { m.OnButtonChallenge(); });
  MenuButton("PbRandomTile", main, l.randomTile,
             Lang("Menu/pb_randomtile_en", "Menu/pb_randomtile_zh"), menu,
             [](MenuScript& m) { m.OnButtonRandomTile(); });
  // The switch shows its state once the menu has read the store.
  MenuButton("PbSolvable", main, l.solvable,
             Lang("Menu/pb_solvable_off_en", "Menu/pb_solvable_off_zh"), menu,
             [](MenuScript& m) { m.OnButtonSolvable(); });
  MenuButton("PbHelp", main, l.help, "Menu/pb_help", menu, [](MenuScript& m) { m.OnButtonHelp(); });
  MenuButton("PbPrivacy", main, l.privacy, "Menu/pb_privacy", menu,
             [](MenuScript& m) { m.OnButtonPrivacy(); });
  MenuButton("PbReward", main, l.reward, "Menu/pb_reward", menu,
             [](MenuScript& m) { m.OnButtonReward(); });
  if (kept) {
    MenuButton("PbContinue", main, l.resume, Lang("Menu/pb_continue_en", "Menu/pb_continue_zh"),
               menu, [](MenuScript& m) { m.OnButtonContinue(); });
    // The level, its tiles left and its time: "SC 1-3  |  84  |  02:15".
    Text& info = AddText(UiNode("ContinueInfo", main, l.resumeInfo), l.resumeInfo.height * 0.8f,
                         TextAnchor::MiddleCenter, {1.0f, 0.98f, 0.94f, 1.0f});
    info.text = kept->Name() + "  |  " + std::to_string(kept->TilesLeft()) + "  |  " +
                PlayScript::TimeText(kept->seconds);
  }

  ObjectHandle styles = w.Create("StyleMenu", canvas);
  for (int look = 0; look < 2; ++look)
    for (int t = 0; t < 4; ++t) {
      const std::string name = std::string(look ? "pb_stylesel_" : "pb_style_") + kStyleNames[t];
      const std::string sprite = "Menu/" + name;
      MenuButton(name, styles, l.styles[static_cast<size_t>(t)], sprite.c_str(), menu,
                 [t](MenuScript& m) { m.OnSelStyle(t); });
    }

  ObjectHandle standard = w.Create("StdMenu", canvas);
  for (int g = 0; g < 5; ++g)
    MenuButton("PbClassic" + std::to_string(g + 1), standard, l.classic[static_cast<size_t>(g)],
               kClassicPictures[zh][g], menu, [g](MenuScript& m) { m.OnButtonClassicSub(g); });
  for (int g = 0; g < 3; ++g)
    MenuButton("PbModern" + std::to_string(g + 1), standard, l.modern[static_cast<size_t>(g)],
               kModernPictures[zh][g], menu, [g](MenuScript& m) { m.OnButtonModernSub(g); });
  MenuButton("PbReturn", standard, l.ret, "Menu/pb_return", menu,
             [](MenuScript& m) { m.OnButtonReturn(); });

  BuildInnovateLayer("InnMenu", canvas, menu, l, false);
  BuildInnovateLayer("InnAdsMenu", canvas, menu, l, true);

  // Help: any press closes it (the menu watches the pointer), the shade keeps the press off the
  // buttons under it.
  // Said once, where the player looks first: the store keeps nothing of this run.
  if (const std::string notice = PlayScript::UnsavedNotice(); !notice.empty()) {
    // Two lines; a long reason takes a smaller size (a letter is about half as wide as high).
    const size_t longest = std::max(notice.find('\n'), notice.size() - notice.find('\n') - 1);
    const float size =
        std::min(l.notice.height * 0.3f, l.notice.width / (0.52f * static_cast<float>(longest)));
    AddText(UiNode("UnsavedNotice", canvas, l.notice), size, TextAnchor::MiddleCenter, kWarning)
        .text = notice;
  }

  ObjectHandle helpShade = Shade("HelpShade", canvas);
  ObjectHandle help = UiNode("HelpDialog", canvas, l.helpPage);
  AddImage(help, "Menu/help_en", true);
  canvas->AddComponent<ShowWith>().pairs.emplace_back(help, helpShade);
  helpShade->SetActive(false);

  ObjectHandle reward = Shade("RewardMenu", canvas);
  AddImage(UiNode("ImageEn", reward, l.rewardImage), "Menu/reward_en", false);
  AddImage(UiNode("ImageZh", reward, l.rewardImage), "Menu/reward_zh", false);
  MenuButton("PbYes", reward, l.rewardYes, "Menu/pb_reward_yes", menu,
             [](MenuScript& m) { m.OnButtonRewardYes(); });
  MenuButton("PbNo", reward, l.rewardNo, "Menu/pb_reward_no", menu,
             [](MenuScript& m) { m.OnButtonRewardNo(); });
}
}  // namespace

void BuildMenu() {
  // A level left unfinished is offered first.
  const std::optional<KeptGame> kept = KeptGame::Load();
  const MenuLayout l = ComputeMenuLayout(Screen::width, Screen::height, kept.has_value());
  World& w = World::Get();
  BuildBackdrop();
  BuildView(l);

  ObjectHandle menu = w.Create("MenuGroup");
  menu->AddComponent<MenuScript>();
  ObjectHandle canvas = w.Create("Canvas", menu);
  canvas->AddComponent<Canvas>();
  BuildMenuCanvas(canvas, menu, l, kept);
  auto& follow = menu->AddComponent<ViewFollowsLayer>();
  follow.layout = l;
  follow.view = w.Find("Main Camera");
  for (const char* layer : {"StdMenu", "InnMenu", "InnAdsMenu"})
    follow.groupLayers.push_back(canvas->transform().Find(layer));
  menu->AddComponent<Relayout>().apply = [canvas, menu, kept] {
    const MenuLayout now = ComputeMenuLayout(Screen::width, Screen::height, kept.has_value());
    if (GameObject* c = canvas.get())
      RelayoutFrom(*c, [&](ObjectHandle root) { BuildMenuCanvas(root, menu, now, kept); });
    if (GameObject* m = menu.get())
      if (auto* follow = m->GetComponent<ViewFollowsLayer>()) {
        follow->layout = now;
        follow->Apply(true);
      }
  };
}

}  // namespace ct
