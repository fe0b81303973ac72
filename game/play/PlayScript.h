// PlayScript, the "MainGame" scene's controller around the board: it names the level, sets the
// aid allowances, tells the board which level to build, spins the camera while the tiles arrive,
// runs the timer, turns taps, drags, pinches, the wheel and keys into board messages and camera
// input, serves the sound requests, keeps the HUD texts, stores the record of a cleared level
// and plays the end sequence. Its class-wide fields are how the board and the controller talk.
#pragma once

#include <array>
#include <string>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/board/PlayRequests.h"

namespace ct {

class PlayScript : public Component, public PlayRequests {
 public:
  // Sound ids (AudioIdPaired ...), the sound request and the aid allowances: see
  // game/play/PlayRequests.h.

  // Every sound in one row: its id, the clip the scene loads for it and its volume scale. Row i
  // holds id i + 1, so AudioClips[id - 1] is the clip of the row.
  struct Sound {
    int id;
    const char* clip;
    float volume;
  };
  static constexpr std::array<Sound, 11> Sounds{{
      {AudioIdPaired, "Audio/AudioPaired", 0.5f},
      {AudioIdDick, "Audio/AudioDick", 1.0f},
      {AudioIdReshuffle, "Audio/AudioReshuffle", 1.1f},
      {AudioIdCompleted, "Audio/AudioCompleted", 0.1f},
      {AudioIdGameOver, "Audio/AudioGameOver", 1.0f},
      {AudioIdGood, "Audio/AudioGood", 1.0f},
      {AudioIdFail, "Audio/AudioFail", 1.0f},
      {AudioIdStart, "Audio/AudioStart", 1.1f},
      {AudioIdHint, "Audio/AudioHint", 1.0f},
      {AudioIdNoPair, "Audio/AudioNoPair", 0.0f},  // a blocked tile stays silent
      {AudioIdSiii, "Audio/AudioSiii", 0.08f},
  }};

  // The states of RunStep, the frame step of a level; the gaps in the numbers are unused.
  static constexpr int RunStepStartBoard = 1000;    // tell the board which level to build
  static constexpr int RunStepIntroSpin = 1001;     // spin the camera while the tiles arrive
  static constexpr int RunStepAwaitBoard = 1006;    // wait until the board has laid its tiles
  static constexpr int RunStepPlaying = 1007;       // the run: the timer runs, input is read
  static constexpr int RunStepStoreRecord = 10000;  // cleared: freeze the time, store the record
  static constexpr int RunStepCelebrate = 10001;    // the first end effect and its sound
  static constexpr int RunStepShowPanel = 10002;    // the final panel and the second effect
  static constexpr int RunStepCompleted = 10003;    // the completion sound
  static constexpr int RunStepFinished = 10004;     // the panel waits for play again or leave

  // ---- Set in the scene ----
  ComponentRef<Camera> _camPlayer;  // the camera whose view turns a tap into a ray
  // Clips of the sound ids, index id - 1, loaded from the paths of Sounds.
  std::array<const AudioClip*, Sounds.size()> AudioClips{};
  const GUISkin* skin = nullptr;

  // ---- State (see the frame step) ----
  ObjectHandle CubeManager;
  float KeyBusyTime = 2.5f;
  float BusyTime = 0.5f;
  int GameOverType = 0;
  bool ShowUpInfoFlag = false;
  float StartRunTime = 0.0f;
  bool StartRunFlag = false;
  float CurrentRunTime = 0.0f;
  std::string FinalTimeFormatted;
  std::string RecordTimeFormatted;
  float RecordTime = 0.0f;
  int SelLevel0 = 0, SelStyle = 0, SelThemes0 = 0, SelModernMode = 0, SelInnoVate = 0;
  bool ChangedSetting = false;
  std::string LevelName;
  float StepCount = 0.0f;
  int RunStep = RunStepStartBoard;
  float RotXStepVal = 0.0f;

  // ---- Input ----
  Ray _ray;
  RaycastHit _rayhit;
  float _fDistance = 200.0f;
  float CheckRayTime = 0.0f;
  float CheckTouchTime = 0.0f;
  float CheckTouchTime1 = 3.0f;
  float MoveEnableVal = 0.5f;
  Touch ScrTouch0, ScrTouch1;
  float ScrTouchDistanceo = 0.0f;
  Vec3 initialTouch0Position{0.0f}, initialTouch1Position{0.0f};
  bool ScrZoom = false;
  bool MouseDownFlag = false;
  float MouseDownTime = 0.0f;

  // ---- HUD and final panel ----
  ComponentRef<Text> LevelObjText, TilesObjText, TimeObjText, BestObjText, HintObjText,
      ReshuffleObjText;
  ObjectHandle PbObjectSoundOn, PbObjectSoundOff;
  float RateWH = 0.0f;
  ObjectHandle LevelGroupObject, FinalDialogObject;
  ComponentRef<Text> FinalMessagetext;
  Quat quatAng{0.0f, 0.0f, 0.0f, 0.0f};

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

  // ---- Buttons ----
  void OnButtonHint();
  void OnButtonReshuffle();
  void OnButtonSound(bool flag);  // the new sound state: true = on
  void OnButtonPlay();            // play again
  void OnButtonExit();            // leave to the level page

  // ---- Input, in the GUI pass during the run ----
  void CheckKeyboard();
  void Checkray();
  void CheckMouse();
  void CheckTouch();

  // ---- Records and settings ----
  void ReadSetting();
  void WriteSetting();
  void ReadRecord(int ret, int rel);
  void WriteRecord(int ret, int rel, float val);
  // "mm:ss" of a time in seconds (minutes include the hours), as the HUD shows it.
  static std::string TimeText(float seconds);
  // The record keys of a level for the current family: {time key, count key}.
  std::pair<std::string, std::string> RecordKeys(int ret, int rel) const;

  // ---- HUD, end of level, sound ----
  void InitSprite();
  void InitMenu();
  void ShowUI();
  void SetSoundStatus();
  void InitFinalDialog();
  void ShowFinalDialog();
  void CreateExpFinal(int rec);
  void CheckPlaySound();
  // Volume scale of a sound id from Sounds (0 when the id plays nothing).
  static float VolumeOf(int id);

 private:
  void UpdateRunTimer();
  ComponentRef<Text> FindText(const char* path) const;
};

}  // namespace ct
