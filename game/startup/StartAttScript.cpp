/*
 * Counts StartTime down by frame time and loads the start-up scene when it runs out.
 */
#include "game/startup/StartAttScript.h"

#include "engine/scene.h"
#include "engine/time.h"
#include "game/SceneNames.h"

namespace ct {

void StartAttScript::Start() {
  StartTime = 0.1f;
}

void StartAttScript::Update() {
  // A finished countdown stays at or below zero, so Start1 runs once.
  if (StartTime <= 0.0f) return;
  StartTime -= Time::deltaTime;
  if (StartTime <= 0.0f) Start1();
}

void StartAttScript::Start1() {
  SceneManager::LoadScene(Scenes::Start);
}

}  // namespace ct
