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

namespace ct {

class PlayScript : public Component {
 public:
  // Sound ids for PlayAudioIndex; 0 means no request.
  static constexpr int AudioIdPaired = 1;
  static constexpr int AudioIdDick = 2;
  static constexpr int AudioIdReshuffle = 3;
  static constexpr int AudioIdCompleted = 4;
  static constexpr int AudioIdGameOver = 5;
  static constexpr int AudioIdGood = 6;
  static constexpr int AudioIdFail = 7;
  static constexpr int AudioIdStart = 8;
  static constexpr int AudioIdHint = 9;
  static constexpr int AudioIdNoPair = 10;
  static constexpr int AudioIdSiii = 11;

  // ---- Class-wide ----
  static inline int PlayAudioIndex = 0;
  static inline int HintCount = 0;
  static inline int ReshuffleCount = 0;

  // ---- Set in the scene ----
  ComponentRef<Camera> _camPlayer;  // the camera whose view turns a tap into a ray
  // Clips of the eleven sound ids, index id - 1 (AudioPaired ... AudioSiii).
  std::array<const AudioClip*, 11> AudioClips{};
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
  int RunStep = 1000;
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
  // Volume scale of a sound id (0 when the id plays nothing).
  static float VolumeOf(int id);

 private:
  void UpdateRunTimer();
  ComponentRef<Text> FindText(const char* path) const;
};

}  // namespace ct
