// The OpenGL ES 3.0 / WebGL2 renderer: draws every camera's view of the scene (meshes with
// their material slots, sprites, particles), then the canvases and the GUI labels on top. Tiles
// and other repeated meshes are drawn instanced: one draw call per mesh and texture set.
// The window runners (platform/glfw, platform/web) own the GL context; their shared frame loop
// (platform/shared) calls Render() once per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ct::render {

struct FrameStats {
  int drawCalls = 0;
  int meshInstances = 0;  // meshes, sprites and particles drawn
  int cameras = 0;
  // What the renderer holds after the frame: textures (pictures, the font, the blank), their
  // bytes as stored (mipmap levels included), and the shader programs it has compiled so far.
  int textures = 0;
  int64_t textureBytes = 0;
  int programs = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  // Needs a current GL context. Pictures, fonts and the font are read below assetsRoot.
  bool Init(const std::string& assetsRoot);
  // After Init failed: whether it was for an asset that cannot be used (a damaged font), said
  // with its name, rather than for the GL context.
  bool assetRefused() const;
  // Draws the frame into the default framebuffer of fbWidth x fbHeight pixels.
  void Render(int fbWidth, int fbHeight);
  // Meshes in one colour instead of their lit, textured look: the same frames with the
  // cheapest fragment shader, the floor the benchmark compares against. Its program is compiled
  // only when this is on at Init; after it, the frames can switch between the two looks.
  void SetFloorShader(bool on);
  // The world's cameras draw at this fraction (0.25 to 1) of the framebuffer's width and height,
  // stretched over it; the canvases and labels keep every pixel. 1: drawn straight into it.
  void SetSceneScale(float scale);
  const FrameStats& stats() const;
  // The pixels of the frame just drawn (before the buffer swap), rows from the top.
  bool ReadPixels(int width, int height, std::vector<uint8_t>* rgba) const;

 private:
  void CountHeld(FrameStats* s) const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The multisampling for a context whose GL_RENDERER (or, on the web, the unmasked renderer) is
// glRenderer: none on software rasterisers (llvmpipe, softpipe, SwiftShader), 4x elsewhere. A
// non-empty override (the window's $CT_MSAA) wins.
int ChooseSamples(std::string_view glRenderer, const char* override);

// Writes RGBA pixels (rows from the top) as a PNG file, through a symbolic link to the file it
// names. False with the reason in *why when any write or the close fails.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* why);

// A picture of fullW x fullH pixels that the screen shows at most showW x showH pixels large is
// kept at that size (the aspect kept, rounded up), never larger than the file: a screen-filling
// backdrop on a small window holds the window's pixels, not the file's, and needs no mipmaps.
struct PictureSize {
  int width = 0, height = 0;
};
PictureSize FitPicture(int fullW, int fullH, float showW, float showH);
// Whether a picture kept at kept (from a file of full) still shows sharp at showW x showH: it is
// the whole file, or at least as large as shown, give or take 2% (no new upload for a button
// that swells a little when pressed).
bool KeptSharp(PictureSize kept, PictureSize full, float showW, float showH);

// How many of the finest mipmap levels of a full-sized picture a mesh never shows when its nearest
// instance shows the whole picture showW x showH pixels large: each level halves the one before
// (at least 1 pixel), and the first level kept is the smallest still as large as shown.
int MipLevelsUnseen(PictureSize full, float showW, float showH);
// Whether a picture kept at kept (its finest levels left out) still serves a mesh shown at showW x
// showH: the whole picture, or a finest level at least 90% of the size shown.
bool ShrunkServes(PictureSize kept, PictureSize full, float showW, float showH);
// One mipmap level down: each pixel the average of 2 x 2 (rows and columns past an odd end are
// left out), of RGBA pixels.
void HalvePicture(const std::vector<uint8_t>& rgba, int width, int height,
                  std::vector<uint8_t>* out);

// A tile's rounded rim without the triangles: darker towards the edges of each side, with a
// highlight band just inside them, as a shade of the lit colour at (u, v) on a side (0 to 1
// across), from 0.55 in a corner to kRimShadeMax on the band. PutTileRim writes it into the alpha
// of a tile's body picture (which spans a side, and is opaque), as shade / kRimShadeMax: the mesh
// shader reads the rim with the body's colour instead of working it out for every fragment.
constexpr float kRimShadeMax = 1.1f;
float TileRimShade(float u, float v);
void PutTileRim(uint8_t* rgba, int width, int height);

// The placeholder pictures that stand in for art not yet made: "generated:pips/F/N" draws N
// pips in the colour of family F (0..3) on a transparent square; "generated:disc" a soft disc;
// "generated:plain" a white square (the body of a tile that has no picture, with its rim).
bool GeneratePicture(const std::string& name, int* width, int* height, std::vector<uint8_t>* rgba);

}  // namespace ct::render
