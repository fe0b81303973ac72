/*
 * Lets the player pick a level group on the page between the main menu and the level pages. Start
 * copies the mode chosen in the menu and hides the other mode's group; OnGotoLevel stores the
 * group and loads that mode's page. CheckRayTime locks input on arrival and after each accepted
 * press, and Update counts it down.
 */
#include "game/menu/MenuSubScript.h"
#include "game/levels/Families.h"

#include "engine/class_fields.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/SceneNames.h"
#include "game/menu/MenuScript.h"
#include "game/startup/StartScript.h"

namespace ct {

CT_CLASS_FIELDS(MenuSubScript, MenuSubScriptClassWide, "MenuSubScript")

namespace {
void Show(ObjectHandle h, bool on) {
  if (GameObject* o = h.get()) o->SetActive(on);
}
}  // namespace

void MenuSubScript::Start() {
  LangZhFlag = StartScript::LangZhFlag;
  SelModernMode = MenuScript::SelModernMode;
  World& w = World::Get();
  DialogMenuSubObjecttitleZh = w.Find("Canvas/title_zh");
  DialogMenuSubObjecttitleEn = w.Find("Canvas/title_en");
  GroupClassic = w.Find("Canvas/MenuSubGroupC");
  GroupModern = w.Find("Canvas/MenuSubGroupM");
  // Only the group that does not fit is hidden; the other keeps the state the scene gave it.
  if (SelModernMode != 0)
    Show(GroupClassic, false);
  else
    Show(GroupModern, false);
  Show(DialogMenuSubObjecttitleZh, LangZhFlag);
  Show(DialogMenuSubObjecttitleEn, !LangZhFlag);
  CheckRayTime = kStartLock;
  SelPage = 0;
  RunStep = 0;
}

void MenuSubScript::Update() {
  if (CheckRayTime > 0.0f) CheckRayTime -= Time::deltaTime;
  if (RunStep == 0) RunStep = 1;
}

void MenuSubScript::OnGUI() {
  // The back key obeys the same lock as the buttons, so it does nothing just after arrival.
  if (CheckRayTime <= 0.0f && Input::GetKeyDown(KeyCode::Escape)) {
    CheckRayTime = kBackKeyLock;
    SceneManager::LoadScene(Scenes::Menu);
  }
}

void MenuSubScript::OnGotoLevel(int group) {
  if (CheckRayTime > 0.0f) return;
  CheckRayTime = kPressLock;
  StartScript::BannerViewReloadFlag = true;
  // The group goes into MenuScript's shared selection before the load, while the mode comes from
  // the copy taken in Start.
  MenuScript::SelThemes = group;
  SelPage = 0;
  SceneManager::LoadScene(Info(MenuFamily(SelModernMode != 0, false)).pageScene);
}

void MenuSubScript::OnGotoExit() {
  if (CheckRayTime > 0.0f) return;
  CheckRayTime = kPressLock;
  SceneManager::LoadScene(Scenes::Menu);
}

}  // namespace ct
