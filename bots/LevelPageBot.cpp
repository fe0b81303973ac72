/*
 * Drives a whole level run by feeding input into stepped frames: wait for the level page, press
 * the preview, clear the board, leave, and read the page again. BotHand carries the frame count
 * through all the steps, and LevelPageBotResult collects what each one found. The steps depend on
 * their order, since each expects the scene that the one before it opened. A step that fails
 * writes its reason to the result's error, and PlayFromLevelPage then skips the rest.
 */
#include "bots/LevelPageBot.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/board/MakeCube.h"
#include "game/levelselect/LevelPage.h"
#include "game/menu/MenuScript.h"
#include "game/play/PlayScript.h"
#include "game/previews/QuickShowModernProc.h"
#include "game/previews/QuickShowProc.h"
#include "scenes/LevelScene.h"

namespace ct {

namespace {

// The page the play scene goes back to when the level is left.
const char* ReturnPage(const PlaySelection& level) {
  // The family is tested first, so level.modern decides only for levels outside these two
  // families.
  if (level.family == MenuScript::kFamilyChallenge) return "LevelChallenge";
  if (level.family == MenuScript::kFamilyRandomTile) return "LevelRand";
  return LevelPageScene(level.modern);
}

// The label the page's GUI pass drew for slot s in the last frame.
std::string DrawnLabel(const LevelPage& page, int s) {
  GameObject* o = page.SlotObject(s).get();
  if (!o) return {};
  float x = 0.0f, y = 0.0f;
  if (const auto* p = o->GetComponent<QuickShowProc>())
    x = p->GuiLabelStartX, y = p->GuiLabelStartY;
  else if (const auto* m = o->GetComponent<QuickShowModernProc>())
    x = m->GuiLabelStartX, y = m->GuiLabelStartY;
  else
    return {};
  // The label is recognised by position alone, compared exactly, so it must have been drawn at
  // precisely the stored start. With no such label the result is empty.
  for (const GUI::LabelCommand& c : GUI::Commands())
    if (c.rect.x == x && c.rect.y == y) return c.text;
  return {};
}

}  // namespace

void BotHand::Idle() {
  StepFrame(frameTime_);
  ++frames;
}

void BotHand::Down(Vec2 p) {
  ++pointerPresses;
  StepFrame(frameTime_, [&] {
    Input::PointerMove(p);
    Input::PointerButton(0, true);
  });
  ++frames;
}

void BotHand::Up() {
  StepFrame(frameTime_, [] { Input::PointerButton(0, false); });
  ++frames;
}

void BotHand::Tap(Vec2 p) {
  Down(p);
  Up();
}

void BotHand::Press(KeyCode key) {
  ++keyPresses;
  // Down and up go into separate frames, so one press adds two to frames but only one to
  // keyPresses.
  StepFrame(frameTime_, [&] { Input::Key(key, true); });
  StepFrame(frameTime_, [&] { Input::Key(key, false); });
  frames += 2;
}

bool BotHand::Activate(const FocusItem& item, Vec2 centre) {
  if (!keys_) {
    Tap(centre);
    return true;
  }
  // Looks before each Tab, so an item that already has the ring costs no Tab. The ring must also
  // be showing: being the current item is not enough for Return.
  for (int k = 0; k <= Focus::kMaxItems; ++k) {
    const std::optional<FocusItem> at = Focus::Current();
    if (at && *at == item && Focus::RingRect()) {
      Press(KeyCode::Return);
      return true;
    }
    Press(KeyCode::Tab);
  }
  return false;
}

void BotHand::Drag(Vec2 from, Vec2 step, int count) {
  Down(from);
  for (int i = 0; i < count; ++i) {
    // Moves before the first step frame, so the release comes at from + count * step. With a step
    // of 10 pixels and a count of 40, that is 400 pixels over 42 frames, press and release
    // included.
    from += step;
    StepFrame(frameTime_, [&] { Input::PointerMove(from); });
    ++frames;
  }
  Up();
}

LevelPage* ShownLevelPage() {
  GameObject* c = World::Get().Find("PageController").get();
  return c ? c->GetComponent<LevelPage>() : nullptr;
}

LevelPage* AwaitLevelPage(BotHand& hand, int limit) {
  for (int i = 0; i < limit; ++i) {
    // Looked up again on every pass, as the frame just run may have changed the scene. A page that
    // is ready at once costs no frame.
    LevelPage* page = ShownLevelPage();
    if (page && page->StepCount < 0.0f && page->BusyTime <= 0.0f) return page;
    hand.Idle();
  }
  return nullptr;
}

bool TapPreview(BotHand& hand, LevelPage& p, const PlaySelection& level, LevelPageBotResult& out) {
  // Four previews to a page: index 6 is slot 2 of page 1, both counted from zero.
  const int slot = level.index % 4, page = level.index / 4;
  if (p.SelPage != page) {
    out.error = "the page opened at page " + std::to_string(p.SelPage);
    return false;
  }
  const Vec2 at{p.LCamPosX[static_cast<size_t>(slot)] + p.LCamPosWidth / 2.0f,
                p.LCamPosY[static_cast<size_t>(slot)] + p.LCamPosHeight / 2.0f};
  if (!hand.Activate({p.gameObject().handle(), PageMachine::EncodeHit(PageMachine::SlotHit(slot))},
                     at)) {
    out.error = "the focus ring did not reach the level's preview";
    return false;
  }
  // No frames are run to wait for the load: the scene must have changed by the time Activate
  // returns.
  if (SceneManager::ActiveSceneName() != Scenes::MainGame ||
      MenuScript::SelLevel[level.group] != level.index) {
    out.error = "the tap on the preview did not open the level";
    return false;
  }
  out.tapped = true;
  return true;
}

bool ClearAndLeave(BotHand& hand, const PlaySelection& level, const PlaySceneBotOptions& options,
                   LevelPageBotResult& out) {
  PlaySceneBotResult& r = out.play;
  const char* pageScene = ReturnPage(level);
  GameObject* controller = World::Get().Find("PlayController").get();
  GameObject* scripts = World::Get().Find("Scripts").get();
  PlayScript* play = controller ? controller->GetComponent<PlayScript>() : nullptr;
  MakeCube* cube = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
  auto fail = [&](std::string why) {
    out.error = std::move(why);
    return false;
  };
  if (!play || !cube) return fail("the MainGame scene has no controller or board");
  // ClearPlayScene steps frames without the hand, so its count is added here to keep the total
  // whole.
  hand.frames += ClearPlayScene(*play, *cube, options, r);
  // Read while the play scene is still loaded, and before the check below, so that an unfinished
  // run reports its outcome too.
  ReadPlaySceneOutcome(level, *play, *cube, r);
  if (!r.finished) return fail("the final panel never came up");

  // Leave through the panel's button, once its lock-out is over.
  for (int i = 0; i < 120 && play->KeyBusyTime > 0.0f; ++i) hand.Idle();
  GameObject* leave = World::Get().Find("UiGroup/Canvas/FinalPanel/PbLeave").get();
  const auto* rt = leave ? leave->GetComponent<RectTransform>() : nullptr;
  if (!rt) return fail("the final panel has no leave button");
  const Rect lr = rt->ScreenRect();
  if (!hand.Activate({leave->handle(), -1}, {lr.x + lr.width / 2.0f, lr.y + lr.height / 2.0f}))
    return fail("the focus ring did not reach the final panel's leave button");
  if (SceneManager::ActiveSceneName() != pageScene)
    return fail(std::string("leaving did not open the ") + pageScene + " page");
  return true;
}

bool ReadReturnedPage(BotHand& hand, const PlaySelection& level, LevelPageBotResult& out) {
  LevelPage* p = AwaitLevelPage(hand, 600);
  if (!p) {
    out.error = "the page did not come back";
    return false;
  }
  hand.Idle();  // one more GUI pass with every preview built
  out.returned = true;
  // A different page is not an error here; the label is then that of the same slot on the page
  // shown.
  out.page = p->SelPage;
  out.label = DrawnLabel(*p, level.index % 4);
  return true;
}

LevelPageBotResult PlayFromLevelPage(const PlaySelection& level, uint64_t seed,
                                     const PlaySceneBotOptions& options) {
  LevelPageBotResult out;
  PlaySceneBotResult& r = out.play;
  StartPlaySceneRun(level, seed, options, r);
  // The page is selected only once the level has been accepted. A refusal by either returns before
  // any scene is loaded.
  if (!SelectPlayLevel(level, &out.error) ||
      !SelectLevelPage({level.modern, level.innovate, level.group, level.index / 4, level.style},
                       &out.error)) {
    out.refused = true;
    return out;
  }
  PlayScript::PlayAudioIndex = 0;
  const char* pageScene = LevelPageScene(level.modern);
  SceneManager::LoadScene(pageScene);
  // Applies the load at once, so the hand's first frame already runs in the page scene.
  SceneManager::ApplyPendingLoad();
  BotHand hand(options.frameTime, options.keysOnly);
  LevelPage* p = AwaitLevelPage(hand, 600);
  if (!p) out.error = std::string("the ") + pageScene + " page never became ready";
  if (p && TapPreview(hand, *p, level, out) && ClearAndLeave(hand, level, options, out))
    ReadReturnedPage(hand, level, out);
  // Replaces the board's own count with the frames of the whole run, page visits included; a
  // failed run gets this too.
  r.board.frames = hand.frames;
  Engine::Reset();
  return out;
}

std::string LevelPageBotJson(const LevelPageBotResult& r) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(PlaySceneBotJson(r.play));
  j["page"] = r.page;
  j["label"] = r.label;
  return j.dump();
}

}  // namespace ct
