// PlayScript, the "MainGame" scene's controller around the board: it names the level, sets the
// aid allowances, tells the board which level to build, spins the camera while the tiles arrive,
// runs the timer, turns taps, drags, pinches, the wheel and keys into board messages and camera
// input, serves the sound requests, keeps the HUD texts, stores the record of a cleared level
// and plays the end sequence. Its class-wide fields are how the board and the controller talk.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/board/Board.h"
#include "game/board/KeptGame.h"
#include "game/board/PlayRequests.h"
#include "game/levels/Families.h"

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
  // The longest the final panel waits for the store to keep the clear's record
  // (SettingsStore::WritesPending: the browser's storage), past its own delay.
  static constexpr float kRecordWaitLimit = 5.0f;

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
  bool StartRunFlag = false;
  float CurrentRunTime = 0.0f;
  std::string FinalTimeFormatted;
  std::string RecordTimeFormatted;  // "mm:ss" of the level's best time
  float RecordTime = 0.0f;          // the level's best time in seconds (under 5: none yet)
  int RecordCount = 0;              // how often the level was cleared
  bool NewRecord = false;           // this clear set the best time
  bool RecordStored = false;        // every write of this clear reached the store's file
  int SelLevel0 = 0, SelStyle = 0, SelThemes0 = 0, SelModernMode = 0, SelInnoVate = 0;
  int SelFamily = 0;  // Selection::SelFamily when the scene started: which page chose the level
  bool ChangedSetting = false;   // the sound flag differs from the store
  bool ChangedShowFree = false;  // the free-tiles setting differs from the store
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
  // A press inside the lock-outs, taken when they end (kTapWait seconds at most).
  static constexpr float kTapWait = 1.0f;
  bool TapWaiting = false;
  Vec2 TapWaitingAt{0.0f};
  float TapWaitingAge = 0.0f;
  // The press met no tile: its release lets go of the selection, unless it was a drag.
  bool PressMissed = false;
  Vec2 PressAt{0.0f};
  // Whether the pointer is further from `from` than a tap strays (2 % of the shorter side).
  static bool Strayed(Vec2 from);

  // ---- HUD and final panel ----
  static constexpr float kNoneLeftAlpha = 0.5f;  // an aid's count with none left
  ComponentRef<Text> LevelObjText, TilesObjText, TimeObjText, BestObjText, HintObjText,
      ReshuffleObjText;
  ComponentRef<Text> PairsObjText, ClearsObjText;  // free pairs, clears of the level
  // The pictures beside the figures: tiles left, free pairs, best time, clears.
  ObjectHandle TilesIcon, PairsIcon, BestIcon, ClearsIcon;
  // An aid button's picture and its two looks: [0] some left, [1] none left (greyed; a press
  // still reaches the handler, which does nothing then).
  struct AidLook {
    ComponentRef<Image> image;
    const Sprite* sprite[2] = {nullptr, nullptr};
  };
  AidLook HintLook, ReshuffleLook;
  // Started on a rewarded day: the aids hold the day's extra hint and reshuffle, and each aid
  // button wears the reward's gift for the whole level.
  bool BonusLevel = false;
  ObjectHandle HintBonusMark, ReshuffleBonusMark;
  ObjectHandle PbObjectSoundOn, PbObjectSoundOff;
  ComponentRef<Image> ShowFreeImage;                     // the free-tiles switch, showing its state
  const Sprite* ShowFreeSprite[2] = {nullptr, nullptr};  // [0] off, [1] on
  float RateWH = 0.0f;
  ObjectHandle LevelGroupObject, FinalDialogObject;
  ComponentRef<Text> FinalMessagetext;
  ComponentRef<Text> FinalBestText;     // the best time under the clear's, and "New best!"
  ComponentRef<Text> FinalUnsavedText;  // why the clear could not be kept, when it could not
  Quat quatAng{0.0f, 0.0f, 0.0f, 0.0f};
  // "Board cleared!" over the empty board from the clear to the final panel, fading in.
  ComponentRef<Text> ClearedBanner;
  float ClearedAge = -1.0f;  // seconds it has shown; < 0 hidden
  static constexpr float kBannerFadeIn = 0.35f;
  void ShowClearedBanner(bool on);

  // ---- The kept game, pause, undo and the in-level menu ----
  bool Paused = false;  // the clock stands and taps wait; the veil with its menu says so
  ObjectHandle PauseVeil;
  AidLook UndoLook, RedoLook;         // [1]: nothing to walk
  int KeptSteps = -1;                 // PlayRequests::BoardSteps when the game was last kept
  bool Resumed = false;               // this level continues a kept game
  std::optional<KeptGame> StartFrom;  // what this level started from (a kept game, the same deal)

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

  // ---- Buttons ----
  void OnButtonHint();
  void OnButtonReshuffle();
  void OnButtonSound(bool flag);  // the new sound state: true = on
  void OnButtonShowFree();        // switches the free-tiles setting
  void OnButtonPlay();            // play again: this level, a new deal
  void OnButtonExit();            // leave to the level page (the level in play is kept)
  void OnButtonUndo();
  void OnButtonRedo();
  // Stops the clock under the veil, whose menu offers the same deal again, a new deal and going
  // on; a tap anywhere else or a key goes on too.
  void OnButtonPause();
  void OnButtonSameDeal();  // this level again from its deal
  void OnButtonGoOn();      // lifts the veil

  // ---- The kept game ----
  // Whether there is a level in play to keep: its tiles built, not cleared.
  bool LevelInPlay() const;
  // The level in play as it stands (its board, time and aids).
  KeptGame Kept() const;
  // Hands it to the kept game's writer.
  void KeepGame();

  // ---- Input ----
  // Keys, in every GUI pass: H hint, R reshuffle, S sound, P pause, Z (or Ctrl+Z) undo, Y (or
  // Ctrl+Shift+Z) redo, Escape (the back key) leaves, Space or Return plays again while the final
  // panel shows, each through its button's handler so the same lock-outs hold; PageUp / PageDown
  // zoom only where the taps are read.
  void CheckKeyboard();
  // The board by keys, during the run (game/play/PlayKeys.cpp): the arrows move the key cursor
  // to the nearest tile that way on screen, PageUp / PageDown or ] / [ change its layer, Tab
  // goes to the next free tile, Enter or Space take its tile as a tap would; + and - zoom; F6
  // puts the focus ring on the HUD's buttons and back.
  void CheckBoardKeys();
  // After the taps: Shift+arrows and a pad's right stick turn the camera; when the cursor went
  // to a tile that shows no face, the rig turns until it does.
  void CheckCameraKeys();
  bool BoardTakesKeys() const;
  // Whether a ray from the camera meets the tile first at its centre or a face turned to it.
  bool TileSeen(const GameObject& tile) const;
  void MoveCursorOnScreen(Vec2 dir);
  void CursorMoved();
  // Says the cursor's tile (always, or when it changed); a match with what is left.
  void AnnounceCursor(bool always);
  void AnnounceProgress();
  // Whether a ray from `eye` to the centre of a face of the tile turned towards it (its normal
  // within acos(least) of the way to the eye) meets that tile first.
  static bool FaceSeenFrom(const GameObject& tile, Vec3 eye, float least);
  // A hint was shown: plans the turn of the rig (yaw, and tilt when no yaw will do) after which
  // both its tiles show the camera a face; the turn runs in CheckCameraKeys.
  void AimAtHint();
  int HintSightFrames = 0;  // frames left to turn the rig towards the hinted pair
  int HintLooks = 0;        // looks again left while the hint shows (HintSightFrames at 0)
  static constexpr int kHintLooks = 6;
  float HintYaw = 0.0f, HintTilt = 0.0f;  // the rig's look and tilt angles that show it
  bool HudFocus = false;                  // F6: the keys are the focus ring's, on the HUD
  int SightFrames = 0;                    // frames left to turn the rig for the cursor's tile
  float KeySelectTime = 0.0f;             // > 0: Enter takes no tile yet
  int AnnouncedCursor = -1;
  int AnnouncedTiles = 0;

  // In the GUI pass during the run: taps, drags and the wheel, the pinch.
  void Checkray();
  void CheckMouse();
  void CheckTouch();

  // ---- Records and settings ----
  void ReadSetting();
  void WriteSetting();
  void ReadRecord(int ret, int rel);
  // Stores a clear of val seconds: the best time when it beats the stored one (NewRecord), and
  // one more clear. RecordTime and RecordCount then hold what is stored.
  void WriteRecord(int ret, int rel, float val);
  // Two lines, "Records cannot be saved" and the system's reason, while the settings store keeps
  // nothing; empty while it does. The menu and the final panel show it.
  static std::string UnsavedNotice();
  // "mm:ss" of a time in seconds (minutes include the hours), as the HUD shows it.
  static std::string TimeText(float seconds);
  // The family of the level in play, from the selection copied at the start.
  Family PlayFamily() const;
  // The record keys of a level for the current family: {time key, count key}. The challenge map
  // keeps no clear count: its count key is empty.
  std::pair<std::string, std::string> RecordKeys(int ret, int rel) const;
  // A cleared challenge level opens the next one: "RunMaxLevelB" rises to rel + 1, never falls.
  using ClearWrites = std::vector<std::pair<std::string, SettingsStore::Value>>;
  void UnlockNextChallenge(int rel, ClearWrites& writes);
  // Whether the level came from one of the two page families.
  bool PageFamily() const;

  // ---- HUD, end of level, sound ----
  void InitSprite();
  void InitMenu();
  void ShowUI();
  void SetSoundStatus();
  void SetShowFreeStatus();
  void InitFinalDialog();
  void ShowFinalDialog();
  // The final panel's line under the time: "New best! mm:ss", "Best mm:ss" or nothing.
  std::string FinalBestLine() const;
  void CreateExpFinal(int rec);
  void CheckPlaySound();
  // Volume scale of a sound id from Sounds (0 when the id plays nothing).
  static float VolumeOf(int id);

 private:
  // A tap, a touch or a key (not the back key) in this frame.
  static bool AnyPress();
  int64_t pausedAt_ = -1;    // the frame the veil came
  float recordWait_ = 0.0f;  // seconds the final panel has waited for the record to be kept
  std::array<Board::CursorCandidate, Board::kMaxTiles> cursorCandidates_{};
  void UpdateRunTimer();
  void ShowAidLook(AidLook& look, const ComponentRef<Text>& badge, int left);
  ComponentRef<Text> FindText(const char* path) const;
};

}  // namespace ct
