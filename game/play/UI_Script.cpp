/*
 * Start finds the objects under /Canvas and places them by a 1080-wide design, scaled by screen
 * width and measured down from the top edge; OnGUI then copies the class-wide values into them.
 * Start empties the shared strings, so a text set before it is lost. Missing objects are skipped
 * one by one, except that without TextLevel the whole OnGUI pass is dropped.
 */
#include "game/play/UI_Script.h"

#include "engine/class_fields.h"
#include "engine/engine.h"
#include "engine/world.h"

namespace ct {

CT_CLASS_FIELDS(UI_Script, UI_ScriptClassWide, "UI_Script")

void UI_Script::Start() {
  // ProgressBarVal is not cleared here, so the bar keeps its class-wide length.
  UiTextLevelStr = UiTextTilesStr = UiTextTimeStr = UiTextBestStr = "";
  World& w = World::Get();
  TitleImage = w.Find("/Canvas/TitleImage");
  ProgressBarBack = w.Find("/Canvas/ProgressBarBack");
  ProgressBar = w.Find("/Canvas/ProgressBar");
  TextLevel = ComponentRef<Text>(w.Find("/Canvas/TextLevel"));
  TextTiles = ComponentRef<Text>(w.Find("/Canvas/TextTiles"));
  TextTime = ComponentRef<Text>(w.Find("/Canvas/TextTime"));
  TextBest = ComponentRef<Text>(w.Find("/Canvas/TextBest"));
  const float s = static_cast<float>(Screen::width) / 1080.0f;
  const auto h = static_cast<float>(Screen::height);
  ScaleRateX = s;
  if (GameObject* t = TitleImage.get()) {
    t->transform().SetLocalScale({s, s, 1.0f});
    t->transform().SetPosition({static_cast<float>(Screen::width / 2), h - 72.5f * s, 0.0f});
  }
  auto bar = [&](ObjectHandle obj, float y, float height) {
    GameObject* o = obj.get();
    if (!o) return;
    o->transform().SetLocalScale({1.0f, s, 2.0f});
    o->transform().SetPosition({35.0f * s, y, 0.0f});
    if (auto* r = o->GetComponent<RectTransform>()) r->sizeDelta = {900.0f * s, height * s};
  };
  bar(ProgressBarBack, h - 135.0f * s, 22.0f);
  // This is the same height as the back bar's: at s = 1 and h = 1920 both come to 1785.
  bar(ProgressBar, 10.0f * s - 145.0f * s + h, 20.0f);
  const ComponentRef<Text>* lines[4] = {&TextLevel, &TextTiles, &TextTime, &TextBest};
  for (size_t k = 0; k < 4; ++k) {
    Text* t = lines[k]->get();
    if (!t) continue;
    // Line k reads the pair at 2k and 2k + 1: TextTime (k = 2) at s = 0.5 lands at x 83.5, 62.5
    // below the top.
    t->transform().SetPosition({TextLocXY[2 * k] * s, h - TextLocXY[2 * k + 1] * s, 0.0f});
    t->fontSize = static_cast<int>(44.0f * s);
  }
}

void UI_Script::OnGUI() {
  if (!TextLevel) return;
  TextLevel->text = UiTextLevelStr;
  if (Text* t = TextTiles.get()) t->text = UiTextTilesStr;
  if (Text* t = TextTime.get()) t->text = UiTextTimeStr;
  if (Text* t = TextBest.get()) t->text = UiTextBestStr;
  // Replaces the whole scale set in Start; 0.5 gives half the bar's width.
  if (GameObject* b = ProgressBar.get()) b->transform().SetLocalScale({ProgressBarVal, 1.0f, 1.0f});
}

}  // namespace ct
