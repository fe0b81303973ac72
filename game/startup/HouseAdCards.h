// The kept object "HouseAds": its canvas draws the house ads' cards over the game (banner in the
// bottom band, the three full-screen cards modal), and its Update delivers the house ads'
// queued callbacks. The cards promote the game: its four tile themes and three families, in
// English or Chinese (StartScript::LangZhFlag at the time a card is shown).
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace ct {

class Sprite;

enum class HouseCard { Banner, Interstitial, Rewarded, AppOpen };
// "Banner", "Interstitial", "Rewarded", "AppOpen": the card's object under "HouseAds/Canvas".
const char* HouseCardName(HouseCard card);

class HouseAdCards : public Component {
 public:
  // What the cards report to (the house ads' session).
  class Owner {
   public:
    virtual ~Owner() = default;
    virtual void OnFrame() = 0;
    virtual void OnFocus(bool hasFocus) = 0;
    virtual void OnBodyTapped(HouseCard card) = 0;
    virtual void OnCloseTapped(HouseCard card) = 0;
  };
  std::weak_ptr<Owner> owner;

  static constexpr int kSortingOrder = Canvas::kOverlayOrder;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Builds the card afresh (in the language of the moment) and shows it; Hide takes it away.
  void Show(HouseCard card);
  void Hide(HouseCard card);
  bool Shown(HouseCard card) const;
  // The rewarded card's close button: seconds still to watch (a countdown), or 0 once the reward
  // is earned (a cross, and the note says so).
  void SetRewardCountdown(int seconds);

 private:
  ObjectHandle Build(HouseCard card, Vec2 screen);
  ObjectHandle canvas_;
  ObjectHandle cards_[4];
  int countdown_ = -1;
  bool fresh_ = false;
  // The rewarded card's pictures: countdown, close, note, note once earned.
  const class Sprite* rewardSprites_[4] =
      {};  // the rewarded card was just built: its countdown is not drawn yet
  int laidOutW_ = 0, laidOutH_ = 0;
};

}  // namespace ct
