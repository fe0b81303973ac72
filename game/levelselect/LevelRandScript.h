// LevelRandScript, the controller of the "LevelRand" scene: the random-tile level-select page, on
// the page machine. It shows the 50 random-tile levels nine at a time in the previews of its slot
// objects, pages through them with world-space arrows, and starts "MainGame" on the level whose
// slot is touched (or on a random one). Presses are hit-tested in world units through the page's
// orthographic main camera. Its class-wide records are in game/previews/PageRecordsRand.h, where
// the previews read them.
#pragma once

#include <array>

#include "engine/math.h"
#include "game/levelselect/PageMachine.h"
#include "game/levelselect/WorldPicture.h"
#include "game/previews/PageRecordsRand.h"

namespace ct {

class LevelRandScript : public PageMachine, public LevelRandScriptShared {
 public:
  LevelRandScript();

  // The slots' centres and half sizes on a phone held upright.
  static constexpr std::array<Vec2, 9> kSlotAt = {{{-2.0f, 2.0f},
                                                   {0.0f, 2.0f},
                                                   {2.0f, 2.0f},
                                                   {-2.0f, -0.4f},
                                                   {0.0f, -0.4f},
                                                   {2.0f, -0.4f},
                                                   {-2.0f, -2.7f},
                                                   {0.0f, -2.7f},
                                                   {2.0f, -2.7f}}};
  static constexpr Vec2 kSlotHalf{0.85f, 1.0f};

  int LCamPosMax = 9;
  std::array<Vec2, 9> LCamPos = kSlotAt;
  float LCamWidth2 = kSlotHalf.x, LCamHeight2 = kSlotHalf.y;
  std::array<ObjectHandle, 10> LCamManager{};
  float FrameWidth = 1.5f, FrameHeight = 0.75f;
  ObjectHandle MenuNameObj, MenuLeftObj, MenuRightObj, MenuHomeObj, MenuRandomObj;

  // Where the bar objects stand.
  static constexpr Vec3 kTitleAt{0.0f, 4.1f, -2.7f};
  static constexpr Vec3 kLeftAt{-2.0f, -4.7f, -2.9f};
  static constexpr Vec3 kRightAt{2.0f, -4.7f, -2.9f};
  static constexpr Vec3 kHomeAt{0.5f, -4.7f, -2.9f};
  static constexpr Vec3 kRandomAt{-0.5f, -4.7f, -2.9f};
  // Where they stand on this screen (the scene sets it for a wide one).
  WorldBar bar{kTitleAt, kLeftAt, kRightAt, kHomeAt, kRandomAt, 1.0f};
  // Moves the title and the bar pieces to where `bar` now says.
  void PlaceBar();
  // Spreads the slots' columns `stretch` times as far apart and widens them as much (a wide
  // screen's cards); 1 is the upright phone's grid.
  void SpreadSlots(float stretch);

  void Awake() override;
  void Start() override;

  // Levels of the group shown. Only group 0 has a count; any other group is served as group 0.
  int LevelCount() const override;
  void ReadRecord(int g);
  // What world point (tx, ty) hits: a slot, a bar object or nothing.
  Hit HitTest(float tx, float ty) const;
  // The press at screen point p, converted by the main camera at depth 0.
  Hit HitAt(Vec2 screen) const override;
  int FocusTargets(std::span<Target> out) const override;

 protected:
  int PageCount() const override;
  void Prepare() override;
  void ShowPage(int page) override;
  void ClearPage() override;
  void Choose(int level, bool random) override;
  void PageTurned() override;

 private:
  void MakeBarObjects();
};

}  // namespace ct
