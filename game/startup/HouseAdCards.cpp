/*
 * Builds each card as a tree of UI nodes under one canvas and keeps its root in a slot chosen by
 * the card's enum value. Show destroys and rebuilds the card, which is also how Update refits it
 * to a resized window. Taps, frames and focus changes go to the owner through a weak pointer, so
 * they are dropped once it is gone. The reward countdown is changed in place by looking nodes up
 * by name, so the names in Build and SetRewardCountdown must agree.
 */
#include "game/startup/HouseAdCards.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/graphics.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/ui_nodes.h"
#include "engine/world.h"
#include "game/startup/BannerBand.h"
#include "game/startup/HouseUi.h"

namespace ct {

using house::Aspect;
using house::Localised;

namespace {

// The four themes' buttons of the main menu stand for the themes on every card.
constexpr const char* kThemes[4] = {"Menu/pb_style_mahjong", "Menu/pb_style_fruit",
                                    "Menu/pb_style_aquarium", "Menu/pb_style_flower"};

// Height over width of the full-screen cards (their back picture, HouseAds/card).
constexpr float kCardAspect = 1.42f;

// The enum's values 0 to 3 are the slots of cards_, so another kind of card needs a larger array.
int Index(HouseCard c) {
  return static_cast<int>(c);
}

}  // namespace

const char* HouseCardName(HouseCard card) {
  switch (card) {
    case HouseCard::Banner:
      return "Banner";
    case HouseCard::Interstitial:
      return "Interstitial";
    case HouseCard::Rewarded:
      return "Rewarded";
    case HouseCard::AppOpen:
      return "AppOpen";
  }
  return "";
}

// Build hangs the cards under this canvas, so it has to exist before the first Show.
void HouseAdCards::Awake() {
  canvas_ = World::Get().Create("Canvas", handle());
  canvas_->AddComponent<Canvas>().sortingOrder = kSortingOrder;
}

void HouseAdCards::Update() {
  // A resized window gets its cards laid out again (a banner keeps to the band).
  if (Screen::width != laidOutW_ || Screen::height != laidOutH_) {
    // The stored size starts at 0 x 0, so the first frame comes here too unless Show has already
    // recorded the size.
    laidOutW_ = Screen::width;
    laidOutH_ = Screen::height;
    for (HouseCard c :
         {HouseCard::Banner, HouseCard::Interstitial, HouseCard::Rewarded, HouseCard::AppOpen})
      if (Shown(c)) Show(c);
  }
  // The owner runs after the new layout, so a countdown it sets lands on the rebuilt card.
  if (auto o = owner.lock()) o->OnFrame();
}

void HouseAdCards::OnApplicationFocus(bool hasFocus) {
  if (auto o = owner.lock()) o->OnFocus(hasFocus);
}

// The old card goes first; otherwise its handle would be overwritten and the object left on the
// canvas. The size is recorded before Build because the banner's height is computed from it.
void HouseAdCards::Show(HouseCard card) {
  Hide(card);
  laidOutW_ = Screen::width;
  laidOutH_ = Screen::height;
  cards_[Index(card)] = Build(card, {static_cast<float>(laidOutW_), static_cast<float>(laidOutH_)});
  if (card == HouseCard::Rewarded) {
    // New nodes carry no number yet. Without this flag a card rebuilt at 3 seconds would stay
    // blank until 2, because SetRewardCountdown ignores an unchanged number.
    fresh_ = true;
    SetRewardCountdown(countdown_);
  }
}

// The slot is emptied even if the object is already gone, so hiding twice does no harm.
void HouseAdCards::Hide(HouseCard card) {
  if (GameObject* o = cards_[Index(card)].get()) World::Get().DestroyImmediate(o->handle());
  cards_[Index(card)] = {};
}

bool HouseAdCards::Shown(HouseCard card) const {
  return static_cast<bool>(cards_[Index(card)]);
}

void HouseAdCards::SetRewardCountdown(int seconds) {
  // Asked every frame while the card shows: only a new number changes the card.
  if (seconds == countdown_ && !fresh_) return;
  fresh_ = false;
  countdown_ = seconds;
  GameObject* card = cards_[Index(HouseCard::Rewarded)].get();
  // With no card up the number is only stored. HouseAds::Core::Present relies on that: it sets the
  // full count first, and Show then draws it.
  if (!card) return;
  const bool earned = seconds <= 0;
  if (GameObject* close = card->transform().Find("PbClose").get()) {
    // Build fills rewardSprites_ before Show puts the card into its slot, so a card found here has
    // had its pictures looked up.
    close->GetComponent<Image>()->sprite = earned ? rewardSprites_[1] : rewardSprites_[0];
    if (GameObject* count = close->transform().Find("Count").get())
      count->GetComponent<Text>()->text = earned ? "" : std::to_string(seconds);
  }
  if (GameObject* note = card->transform().Find("Body/Note").get())
    note->GetComponent<Image>()->sprite = earned ? rewardSprites_[3] : rewardSprites_[2];
}

ObjectHandle HouseAdCards::Build(HouseCard card, Vec2 screen) {
  // A screen side of zero counts as one pixel, which keeps the sizes derived from it positive.
  // Aspect gives width over height, the reverse of kCardAspect.
  const float W = std::max(screen.x, 1.0f), H = std::max(screen.y, 1.0f);
  // The listeners keep this copy of the weak pointer, so owner must be set before a card is built.
  // They hold neither the cards nor the owner alive.
  std::weak_ptr<Owner> to = owner;
  auto tapped = [to, card](bool close) {
    return [to, card, close] {
      if (auto o = to.lock()) close ? o->OnCloseTapped(card) : o->OnBodyTapped(card);
    };
  };

  if (card == HouseCard::Banner) {
    // The band along the bottom: the title, the four themes and, where it fits, a play button;
    // the whole strip is the ad's body.
    const float band = static_cast<float>(BannerBandHeight(laidOutW_, laidOutH_));
    // A 1080 x 1920 screen gives a band of min(168, 192) = 168 pixels.
    ObjectHandle root = UiNode("Banner", canvas_, {0.0f, 0.0f, W, band});
    root->AddComponent<Image>().color = {0.06f, 0.12f, 0.19f, 0.97f};
    AddImage(UiNode("Rim", root, {0.0f, band - 2.0f, W, 2.0f}), "", false).color = {0.93f, 0.69f,
                                                                                    0.16f, 1.0f};
    root->AddComponent<Button>().onClick.AddListener(tapped(false));
    const float m = band * 0.1f, cy = band / 2.0f;
    const std::string title = Localised("Menu/title");
    const float th = band * 0.8f, tw = th * Aspect(title);
    AddImage(UiNode("Title", root, Centred(m + tw / 2.0f, cy, tw, th)), title, false);
    float right = W - m;
    const std::string play = Localised("HouseAds/pb_play");
    const float ph = band * 0.62f, pw = ph * Aspect(play);
    const float tile = band * 0.62f, tiles = 4.0f * tile + 3.0f * m * 0.4f;
    // With a band of 168, m is 16.8 and the four tiles take 436.8. A title 300 wide and a button
    // 200 wide then need 1004 pixels, so the button fits a width of 1080.
    if (m + tw + tiles + pw + 3.0f * m <= W) {
      AddImage(UiNode("Play", root, Centred(right - pw / 2.0f, cy, pw, ph)), play, false);
      right -= pw + m;
    }
    const float left = m + tw + m + band * 0.4f;  // after the title and the tag
    // The themes get what the button leaves, all four or none. In the same example left is 400.8
    // and right 846.4, so the row fits and starts at 405.2.
    if (right - left >= tiles) {
      const float x0 = (left + right - tiles) / 2.0f;
      for (int i = 0; i < 4; ++i)
        AddImage(
            UiNode("Theme", root,
                   {x0 + static_cast<float>(i) * (tile + m * 0.4f), cy - tile / 2.0f, tile, tile}),
            kThemes[i], false);
    }
    AddImage(UiNode("AdTag", root, {m + tw + m * 0.3f, band * 0.62f, band * 0.4f, band * 0.2f}),
             Localised("HouseAds/ad_tag"), false);
    return root;
  }

  // Full screen: a modal veil (opaque for the app-open splash) and a card in the middle.
  ObjectHandle root = UiNode(HouseCardName(card), canvas_, {0.0f, 0.0f, W, H});
  house::ModalBackdrop(root, card == HouseCard::AppOpen ? Vec4{0.05f, 0.09f, 0.15f, 1.0f}
                                                        : Vec4{0.01f, 0.02f, 0.05f, 0.78f});
  // The card takes at most nine tenths of either side: 1080 x 1920 gives a width of 972, limited
  // by the screen's width, while 1920 x 1080 gives about 684, limited by its height.
  const float pw = std::min(W * 0.9f, H * 0.9f / kCardAspect), ph = pw * kCardAspect;
  // Fixed sizes below are for a card 486 wide; at 972 k is 2, so a margin of 20 becomes 40 pixels.
  const float k = pw / 486.0f;
  const Rect panel = Centred(W / 2.0f, H / 2.0f, pw, ph);
  const float top = panel.y + panel.height, cx = W / 2.0f;
  ObjectHandle body = UiNode("Body", root, panel);
  AddImage(body, "HouseAds/card", true);
  body->AddComponent<Button>().onClick.AddListener(tapped(false));
  AddImage(UiNode("AdTag", body,
                  {panel.x + 20.0f * k, top - 20.0f * k - 30.0f * k, 60.0f * k, 30.0f * k}),
           Localised("HouseAds/ad_tag"), false);

  // The pieces from the top down, spread evenly between the close button's row and the bottom.
  const std::string title = Localised("Menu/title"), tagline = Localised("HouseAds/tagline"),
                    note = Localised("HouseAds/reward_note"), play = Localised("HouseAds/pb_play");
  // Widths are fixed shares of the card and heights follow from the pictures, so a language with
  // other proportions changes the heights and the gaps.
  const float tw = pw * 0.8f, th = tw / Aspect(title);
  const float tile = pw * 0.205f, gap = pw * 0.025f, row = 4.0f * tile + 3.0f * gap;
  const float gw = pw * 0.86f, gh = gw / Aspect(tagline), nh = gw / Aspect(note);
  const float bw = pw * 0.6f, bh = bw / Aspect(play);
  const bool rewarded = card == HouseCard::Rewarded;
  const float used = th + tile + gh + (rewarded ? nh : 0.0f) + bh;
  const float from = top - 70.0f * k, until = panel.y + 30.0f * k;
  // Four pieces have three gaps, and the reward note adds a fifth piece and a fourth gap. With
  // 1180 pixels free and pieces of 880 in all, three gaps get 100 each. The minimum keeps pieces
  // apart when they are too tall, at the price of running below until.
  const float space = std::max((from - until - used) / (rewarded ? 4.0f : 3.0f), 8.0f * k);
  float y = from;  // the top of the next piece
  AddImage(UiNode("Title", body, Centred(cx, y - th / 2.0f, tw, th)), title, false);
  y -= th + space;
  // A tile's rectangle starts at its lower left corner, hence y - tile, while the centred pieces
  // use y less half their height.
  for (int i = 0; i < 4; ++i)
    AddImage(UiNode("Theme", body,
                    {cx - row / 2.0f + static_cast<float>(i) * (tile + gap), y - tile, tile, tile}),
             kThemes[i], false);
  y -= tile + space;
  AddImage(UiNode("Families", body, Centred(cx, y - gh / 2.0f, gw, gh)), tagline, false);
  y -= gh + space;
  if (rewarded) {
    // The pictures the countdown switches between, looked up once.
    rewardSprites_[0] = Resources::Load<Sprite>("HouseAds/pb_countdown");
    rewardSprites_[1] = Resources::Load<Sprite>("HouseAds/pb_close");
    // Both notes are looked up again with each build, so they match the language the card is built
    // in.
    rewardSprites_[2] = Resources::Load<Sprite>(note);
    rewardSprites_[3] = Resources::Load<Sprite>(Localised("HouseAds/reward_done"));
    AddImage(UiNode("Note", body, Centred(cx, y - nh / 2.0f, gw, nh)), note, false);
    y -= nh + space;
  }
  AddImage(UiNode("Play", body, Centred(cx, y - bh / 2.0f, bw, bh)), play, true);

  // The close button, at the card's top right corner, no smaller than a fingertip.
  const float cs = std::max(60.0f * k, 44.0f);
  // The minimum of 44 takes over when the card is narrower than about 356 pixels. The button hangs
  // on the root, not on the body, because SetRewardCountdown looks for it directly under the card.
  ObjectHandle close =
      UiNode("PbClose", root,
             Centred(panel.x + pw - 10.0f * k - cs / 2.0f, top - 10.0f * k - cs / 2.0f, cs, cs));
  AddImage(close, card == HouseCard::Rewarded ? "HouseAds/pb_countdown" : "HouseAds/pb_close",
           true);
  // Taps count during the countdown too: HouseAds::Core then closes the ad and drops the unearned
  // reward.
  close->AddComponent<Button>().onClick.AddListener(tapped(true));
  if (card == HouseCard::Rewarded) {
    // The number covers the button's own rectangle and stays empty until Show calls
    // SetRewardCountdown.
    auto& count = UiNode("Count", close, close->GetComponent<RectTransform>()->ScreenRect())
                      ->AddComponent<Text>();
    count.fontSize = static_cast<int>(cs * 0.45f);
    count.alignment = TextAnchor::MiddleCenter;
    count.color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
  return root;
}

}  // namespace ct
