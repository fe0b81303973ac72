// The runner's interface, the same for every backend: platform/glfw (a native GLFW window with an
// OpenGL ES 3 context), platform/web (the page's canvas with WebGL2) and platform/headless (no
// window at all, for a run that only needs the game's logic). The build links the GLFW or the web
// backend; the native one hands a headless run to platform/headless. A runner owns the window,
// the GL context, the renderer and the sound, feeds the player's input and calls the frame step
// (engine/frame.h) once per displayed frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ct {

class InputScript;

// What the renderer drew in one frame.
struct FrameCounts {
  int drawCalls = 0;
  int meshInstances = 0;  // meshes, sprites and particles drawn
  int cameras = 0;
  // What the renderer holds after it: textures, their bytes, shader programs compiled.
  int textures = 0;
  int64_t textureBytes = 0;
  int programs = 0;
};

struct WindowRun {
  int width = 540;
  int height = 960;
  // The size was chosen (--width, --height, a script's screen): the window opens at it. Else it
  // opens at it only where it fits the screen, and smaller (same aspect) where it does not.
  bool sizeGiven = true;
  bool fullscreen = false;
  // No window, no drawing, no sound: `frames` frames of a fixed 1/60 s with the scripted input.
  // The web build has no such backend and refuses it.
  bool headless = false;
  int frames = 0;  // 0: until the window closes; otherwise stop after N frames
  // Scripted and measured runs step a fixed 1/60 s so they reproduce; play uses real time.
  bool fixedStep = false;
  // Replayed natively; the web runner outlives the caller's stack and ignores it.
  const InputScript* input = nullptr;
  std::string screenshot;  // PNG of the last frame, when set
  std::string assetsRoot;
  // The settings folder; the web runner keeps it in the browser's storage.
  std::string dataDir;
  std::string title = "cubetiles";
  // Meshes in one colour (the renderer's floor shader): `bench render --floor`.
  bool floorShader = false;
  // With floorShader: the frames switch between the game's look and the one colour every
  // floorBlock frames, the game's first (`bench render --against-floor`); 0: one colour
  // throughout.
  int floorBlock = 0;
  // The world drawn at this fraction (0.25 to 1) of the window's pixels and stretched over it, the
  // canvases and labels at full size (`--scene-scale`). 0: the runner's choice, all the pixels
  // natively, fewer on the web's dense screens (platform/web).
  float sceneScale = 0.0f;
  // Once the window and (on the web) the browser storage are ready, before the first frame:
  // where the settings store opens and the first scene loads.
  std::function<void()> onReady;
  // After each frame: its number, the seconds from the previous frame's start to this one's
  // (update, drawing and swap of the previous frame; 0 for the first), and what was drawn.
  // Return false to stop.
  std::function<bool(int frame, double seconds, const FrameCounts&)> afterFrame;
};

// Natively: runs until closed, quit or N frames, and returns 0, or 1 when no window could be
// opened or the screenshot could not be written. On the web it returns at once (1 without
// WebGL2) and the browser runs the frames.
int RunWindow(const WindowRun& run);

}  // namespace ct
