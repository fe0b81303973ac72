#include "render/renderer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include <GLES3/gl3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "render/drawn.h"

// stb_image, stb_image_resize and stb_truetype are compiled in stb_impl.cpp.
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_truetype.h>

#include "render/font_file.h"

namespace ct::render {

namespace {

// Lighting is worked out per vertex: the tile and the cube have flat sides, so the diffuse term
// is the same as per pixel, and the highlight varies little across a side. The vertex also works
// out where both pictures are read (each is a linear map of the mesh's uvs) and lights the two
// colours, and a tile's rounded rim is in its body picture's alpha (PutTileRim): a software
// rasteriser then shades a fragment with its two picture reads and a few multiplies, without a
// branch.
const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor0;
layout(location = 8) in vec4 iColor1;
layout(location = 9) in vec4 iUv0;
layout(location = 10) in vec4 iUv1;
uniform mat4 uViewProj;
uniform vec3 uLightDir[2];
uniform vec3 uLightColor[2];
uniform int uLightCount;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uUnlit;
out vec4 vColor0;
out vec4 vColor1;
out vec3 vShine;
out vec4 vUvs;
out vec2 vFace;
// Pictures are addressed from their top-left corner; mesh uvs from the bottom left.
vec2 Pic(vec4 r, vec2 uv) { return r.xy + vec2(uv.x, 1.0 - uv.y) * r.zw; }
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vec3 light = vec3(1.0);
  vec3 shine = vec3(0.0);
  if (uUnlit == 0) {
    vec3 n = normalize(transpose(inverse(mat3(m))) * aNormal);
    vec3 v = normalize(uCamPos - w.xyz);
    light = uAmbient;
    for (int i = 0; i < 2; ++i) {
      if (i >= uLightCount) break;
      vec3 l = -uLightDir[i];
      light += uLightColor[i] * max(dot(n, l), 0.0);
      // x^40 as x^32 * x^8 by squaring.
      float x = max(dot(n, normalize(l + v)), 0.0);
      float x2 = x * x;
      float x4 = x2 * x2;
      float x8 = x4 * x4;
      float x16 = x8 * x8;
      shine += uLightColor[i] * (x16 * x16 * x8 * 0.25);
    }
  }
  vColor0 = vec4(iColor0.rgb * light, iColor0.a);
  vColor1 = vec4(iColor1.rgb * light, iColor1.a);
  vShine = shine;
  // The face picture spans the middle 0.8 of the side.
  vFace = (aUv - 0.5) / 0.80 + 0.5;
  vUvs = vec4(Pic(iUv0, aUv), Pic(iUv1, vFace));
  gl_Position = uViewProj * w;
}
)";

// uTileLook: the body's alpha is the rim's shade over kRimShadeMax, and the tile is opaque. A mesh
// without a face has a transparent face colour.
const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec4 vColor0;
in vec4 vColor1;
in vec3 vShine;
in highp vec4 vUvs;
in vec2 vFace;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform float uTileLook;
out vec4 fragColor;
void main() {
  vec4 body = texture(uTex0, vUvs.xy);
  vec4 face = texture(uTex1, vUvs.zw);
  vec2 inside = step(vec2(0.0), vFace) * step(vFace, vec2(1.0));
  vec3 c = mix(vColor0.rgb * body.rgb, vColor1.rgb * face.rgb,
               vColor1.a * face.a * inside.x * inside.y);
  float shade = mix(1.0, body.a * 1.1, uTileLook);
  fragColor = vec4((c + vShine) * shade, vColor0.a * mix(body.a, 1.0, uTileLook));
}
)";

// The floor of a frame's cost (`bench render --floor`): the same geometry in one colour.
const char* kFloorFs = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.8, 0.8, 0.8, 1.0); }
)";

const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iRect;
layout(location = 2) in vec4 iUv;
layout(location = 3) in vec4 iColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec2 p = iRect.xy + aCorner * iRect.zw;
  vUv = iUv.xy + vec2(aCorner.x, 1.0 - aCorner.y) * iUv.zw;
  vColor = iColor;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color0, color1, uv0, uv1;
};

struct UiInstance {
  glm::vec4 rect, uv, color;
};

enum class Blend { Opaque, Alpha, Additive };

// How a picture is drawn: in the world, whole and mipmapped (Whole); in the world on meshes whose
// size on screen the renderer knows (Shrunk: mipmapped, the levels finer than the nearest one
// shows left out); on the screen's canvases at a known size (Screen: kept at that size, no
// mipmaps).
struct Use {
  enum Kind { Whole, Shrunk, Screen } kind = Whole;
  float showW = 0, showH = 0;  // Shrunk, Screen: the whole picture's size on screen in pixels
  bool rim = false;            // a tile's body: its rim put in its alpha (PutTileRim)
};

// A picture's name among the textures: a tile body's version with its rim is kept apart.
constexpr std::string_view kRimKey = "rim:";
std::string TextureKey(const std::string& name, bool rim) {
  return rim ? std::string(kRimKey) + name : name;
}
// The picture's name in a key.
std::string_view PictureName(std::string_view key) {
  return key.rfind(kRimKey, 0) == 0 ? key.substr(kRimKey.size()) : key;
}

struct Texture {
  GLuint id = 0;
  Use use;                            // what it was last stored for
  int width = 1, height = 1;          // as stored
  int fullWidth = 1, fullHeight = 1;  // the picture's own size
  int64_t bytes = 0;                  // mipmap levels included
  bool mipmapped = false;
  bool fitted() const { return width < fullWidth || height < fullHeight; }
};

// A mesh's GL buffers. Built-in meshes keep theirs; a renderer's own mesh (MeshRenderer::ownMesh)
// lets them go after a frame that did not draw it, as its mesh may be gone by then.
struct MeshGl {
  GLuint vao = 0, vbo = 0, ibo = 0, faceVbo = 0;
  GLsizei count = 0;
  uint32_t serial = 0;
  bool own = false, used = false;
};

struct Item {
  const Mesh* mesh;
  GLuint tex0, tex1;
  bool unlit;
  Blend blend;
  int order;    // sprites: sorting order
  float depth;  // distance from the camera, for translucent sorting
  MeshInstance inst;
};

auto Key(const Item& i) {
  return std::make_tuple(i.mesh, i.tex0, i.tex1, i.unlit);
}

// The shaders compile and link without a status query: on the web every query waits for the
// browser's GPU process, so the status, the logs and the uniform locations are read once, when
// the programs are needed (with KHR_parallel_shader_compile, once they are done).
GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  return s;
}

struct PendingProgram {
  const char* name = "";
  GLuint program = 0, vs = 0, fs = 0;
  bool done = false;  // the driver said so: not asked again
};

PendingProgram StartProgram(const char* name, const char* vs, const char* fs) {
  PendingProgram p{name, glCreateProgram(), Compile(GL_VERTEX_SHADER, vs),
                   Compile(GL_FRAGMENT_SHADER, fs)};
  glAttachShader(p.program, p.vs);
  glAttachShader(p.program, p.fs);
  glLinkProgram(p.program);
  return p;
}

#ifndef GL_COMPLETION_STATUS_KHR
#define GL_COMPLETION_STATUS_KHR 0x91B1
#endif

// Without blocking: whether the driver is done with the program (always, without the extension).
// Each question is a round trip to the browser's GPU process, so a finished one is not asked again.
bool ProgramDone(PendingProgram& p, bool parallel) {
  if (!parallel || p.done) return true;
  GLint done = 0;
  glGetProgramiv(p.program, GL_COMPLETION_STATUS_KHR, &done);
  p.done = done != 0;
  return p.done;
}

// The linked program, or 0 after an error line that names the shader and gives the driver's log.
GLuint FinishProgram(PendingProgram& p) {
  GLint ok = 0;
  glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    for (GLuint s : {p.vs, p.fs}) {
      GLint compiled = 0;
      glGetShaderiv(s, GL_COMPILE_STATUS, &compiled);
      if (compiled) continue;
      log[0] = 0;
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      Log::Error(std::string("render: the ") + p.name + (s == p.vs ? " vertex" : " fragment") +
                 " shader does not compile: " + log);
    }
    log[0] = 0;
    glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
    Log::Error(std::string("render: the ") + p.name + " shaders do not link: " + log);
    glDeleteProgram(p.program);
    p.program = 0;
  }
  glDeleteShader(p.vs);
  glDeleteShader(p.fs);
  p.vs = p.fs = 0;
  return p.program;
}

struct Font {
  static constexpr int kBakeSize = 48;
  static constexpr int kAtlas = 512;
  bool ok = false;
  Texture tex;
  stbtt_bakedchar chars[96];
  float ascent = 0, descent = 0;
  // The Chinese characters the game writes, from fonts/game_zh.ttf: its own atlas, the code
  // points it holds in ascending order and their glyphs, packed at the same size.
  static constexpr int kZhAtlas = 1024;
  Texture zhTex;
  std::vector<uint32_t> zhCodes;
  std::vector<stbtt_packedchar> zhChars;
};

// The code point of the UTF-8 sequence at s[*i], and *i moved past it; a broken sequence reads
// as one byte of U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t* i) {
  const auto c = static_cast<unsigned char>(s[*i]);
  if (c < 0x80) {
    ++*i;
    return c;
  }
  const int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
  if (n == 0 || *i + static_cast<size_t>(n) >= s.size()) {
    ++*i;
    return 0xFFFD;
  }
  uint32_t cp = c & (0x3Fu >> n);
  for (int k = 1; k <= n; ++k) {
    const auto d = static_cast<unsigned char>(s[*i + static_cast<size_t>(k)]);
    if ((d & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3Fu);
  }
  *i += static_cast<size_t>(n) + 1;
  return cp;
}

// Each renderer's serial marks the textures it kept on materials and sprites (engine TextureRef),
// so a second renderer (a new GL context) never uses the first one's.
uint32_t g_lastSerial = 0;

}  // namespace

struct Renderer::Impl {
  uint32_t serial = ++g_lastSerial;
  std::string root;
  bool fontRefused = false;
  GLuint meshProgram = 0, uiProgram = 0, floorProgram = 0;
  bool floor = false;        // meshes in one colour (SetFloorShader)
  bool floorWanted = false;  // the one-colour program compiled (floor at Init)
  // Drawing in one colour: asked for, and its program there.
  bool OneColour() const { return floor && floorProgram != 0; }
  GLint floorViewProj = -1;
  GLuint instanceVbo = 0, uiVao = 0, uiQuadVbo = 0, uiInstanceVbo = 0;
  std::map<const Mesh*, MeshGl> meshVaos;
  std::map<std::string, Texture> textures;
  Texture white;
  GLuint disc = 0;      // the particles' picture, made on first use
  GLuint plainRim = 0;  // the body of a tile without a picture, made on first use
  Font font;
  FrameStats stats;
  // Kept across frames so that a steady frame reuses their storage.
  std::vector<Camera*> cameras;
  std::vector<Graphic*> graphics;
  std::vector<Item> items;
  std::vector<Item*> opaque, translucent;
  std::vector<MeshInstance> batch;
  std::vector<UiInstance> uiBatch;
  struct {
    GLint viewProj, tex0, tex1, tileLook, unlit, lightDir, lightColor, lightCount, ambient, camPos;
  } mu{};
  struct {
    GLint screen, tex, alphaOnly;
  } uu{};
  enum class Shaders { Pending, Ready, Failed } shaders = Shaders::Pending;
  PendingProgram pendingMesh, pendingUi, pendingFloor;
  bool parallelCompile = false;
  int programs = 0;  // compiled so far

  void StartShaders() {
#ifdef __EMSCRIPTEN__
    // The browser compiles beside the page's start-up; the program's status is then polled.
    parallelCompile =
        EM_ASM_INT({ return GLctx.getExtension('KHR_parallel_shader_compile') ? 1 : 0; });
#endif
    // The one-colour program only when a benchmark asks for it: every program compiled costs
    // the driver's compiler memory that a player's run has no use for.
    pendingMesh = StartProgram("mesh", kMeshVs, kMeshFs);
    pendingUi = StartProgram("UI", kUiVs, kUiFs);
    floorWanted = floor;
    if (floorWanted) pendingFloor = StartProgram("one-colour", kMeshVs, kFloorFs);
    programs = floorWanted ? 3 : 2;
  }

  // False while the programs are still being built, and for good once they failed.
  bool ShadersReady() {
    if (shaders != Shaders::Pending) return shaders == Shaders::Ready;
    if (!ProgramDone(pendingMesh, parallelCompile) || !ProgramDone(pendingUi, parallelCompile) ||
        (floorWanted && !ProgramDone(pendingFloor, parallelCompile)))
      return false;
    meshProgram = FinishProgram(pendingMesh);
    uiProgram = FinishProgram(pendingUi);
    if (floorWanted) floorProgram = FinishProgram(pendingFloor);
    if (!meshProgram || !uiProgram || (floorWanted && !floorProgram)) {
      shaders = Shaders::Failed;
      return false;
    }
    ReadUniformLocations();
    shaders = Shaders::Ready;
    return true;
  }

  void ReadUniformLocations() {
    auto u = [&](const char* n) { return glGetUniformLocation(meshProgram, n); };
    mu = {u("uViewProj"), u("uTex0"),       u("uTex1"),       u("uTileLook"), u("uUnlit"),
          u("uLightDir"), u("uLightColor"), u("uLightCount"), u("uAmbient"),  u("uCamPos")};
    uu = {glGetUniformLocation(uiProgram, "uScreen"), glGetUniformLocation(uiProgram, "uTex"),
          glGetUniformLocation(uiProgram, "uAlphaOnly")};
    if (floorProgram) floorViewProj = glGetUniformLocation(floorProgram, "uViewProj");
  }

  // Into t's texture (made when it has none, so the ids kept on materials stay good when a
  // picture is stored again at another size).
  void Upload(Texture& t, int w, int h, const uint8_t* pixels, bool mipmaps,
              bool oneChannel = false) {
    t.width = w;
    t.height = h;
    t.mipmapped = mipmaps;
    t.bytes = static_cast<int64_t>(w) * h * (oneChannel ? 1 : 4);
    if (mipmaps) t.bytes += t.bytes / 3;
    if (!t.id) glGenTextures(1, &t.id);
    if (t.id >= boundFrame.size()) {
      boundFrame.resize(t.id + 64, 0);
      parked.resize(t.id + 64, 0);
    }
    parked[t.id] = 0;
    glBindTexture(GL_TEXTURE_2D, t.id);
    if (oneChannel) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps && t.use.rim) {
      UploadRimLevels(t, pixels);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else if (mipmaps) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
  }

  // A tile body's levels (Use::rim), each with the rim worked out at its own pixels: an average
  // of the finer level's would blur the rim's dark edge away on a side seen at a slant, whose
  // level the long way across picks.
  void UploadRimLevels(const Texture& t, const uint8_t* pixels) {
    std::vector<uint8_t> level(pixels, pixels + static_cast<size_t>(t.width) * t.height * 4), next;
    int w = t.width, h = t.height;
    for (GLint i = 0;; ++i) {
      PutTileRim(level.data(), w, h);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      if (w == 1 && h == 1) break;
      HalvePicture(level, w, h, &next);
      level.swap(next);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
    }
  }

  Texture Made(int w, int h, const uint8_t* pixels, bool mipmaps, bool oneChannel = false) {
    Texture t;
    t.fullWidth = w;
    t.fullHeight = h;
    Upload(t, w, h, pixels, mipmaps, oneChannel);
    return t;
  }

  // Whether t, as stored, serves the use: the world wants the whole picture with its mipmaps; the
  // screen a size at least as large as it shows, and mipmaps of no use there are no fault.
  static bool Serves(const Texture& t, const Use& use) {
    switch (use.kind) {
      case Use::Whole:
        return !t.fitted() && t.mipmapped;
      case Use::Shrunk:
        return t.mipmapped &&
               ShrunkServes({t.width, t.height}, {t.fullWidth, t.fullHeight}, use.showW, use.showH);
      case Use::Screen:
        break;
    }
    return KeptSharp({t.width, t.height}, {t.fullWidth, t.fullHeight}, use.showW, use.showH);
  }

  // The picture's texture for the use, read (again) when it has none or one too small for it.
  const Texture& GetTexture(const std::string& name, const Use& use = {}) {
    if (name.empty()) return white;
    const std::string key = TextureKey(name, use.rim);
    auto it = textures.find(key);
    if (it != textures.end() && (it->second.id == white.id || Serves(it->second, use)))
      return it->second;
    Texture t = it != textures.end() ? it->second : white;
    if (t.id == white.id) t = Texture{};
    Use wanted = use;
    if (t.id && use.kind != Use::Whole) {
      // Shown larger than kept (a button that grows): room to grow more without another read.
      wanted.showW *= 1.25f;
      wanted.showH *= 1.25f;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (name.rfind("generated:", 0) == 0) {
      if (GeneratePicture(name, &w, &h, &px)) StorePicture(t, w, h, px.data(), wanted);
    } else {
      int n = 0;
      std::string path = root + "/" + name;
      if (uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4)) {
        StorePicture(t, w, h, data, wanted);
        stbi_image_free(data);  // the driver has its copy: the decoded file goes at once
      } else {
        Log::Warning("render: no picture at " + path + "; drawn in its colour");
      }
    }
    if (!t.id) t = white;
    return textures.insert_or_assign(key, t).first->second;
  }

  // A decoded picture into t: whole with mipmaps for the world; for the screen, shrunk to the
  // size it shows (with a filter that weighs every pixel it covers) and without mipmaps.
  void StorePicture(Texture& t, int w, int h, const uint8_t* rgba, const Use& use) {
    t.use = use;
    t.fullWidth = w;
    t.fullHeight = h;
    if (use.kind == Use::Whole) {
      Upload(t, w, h, rgba, true);
      return;
    }
    if (use.kind == Use::Shrunk) {
      // The mipmap chain from the level the nearest instance shows: each level halves the last
      // with a 2 x 2 average, as the driver makes mipmaps, so what is drawn is what it was.
      const int drop = MipLevelsUnseen({w, h}, use.showW, use.showH);
      if (drop == 0) {
        Upload(t, w, h, rgba, true);
        return;
      }
      std::vector<uint8_t> level(rgba, rgba + static_cast<size_t>(w) * h * 4), next;
      int lw = w, lh = h;
      for (int i = 0; i < drop; ++i) {
        HalvePicture(level, lw, lh, &next);
        level.swap(next);
        lw = std::max(1, lw / 2);
        lh = std::max(1, lh / 2);
      }
      Upload(t, lw, lh, level.data(), true);
      return;
    }
    // A picture that the world shows too (mipmapped) keeps its mipmaps.
    const bool mipmaps = t.mipmapped;
    const PictureSize fit = FitPicture(w, h, use.showW, use.showH);
    if (fit.width >= w && fit.height >= h) {
      Upload(t, w, h, rgba, mipmaps);
      return;
    }
    std::vector<uint8_t> small(static_cast<size_t>(fit.width) * fit.height * 4);
    stbir_resize_uint8_srgb(rgba, w, h, 0, small.data(), fit.width, fit.height, 0, 4, 3, 0);
    Upload(t, fit.width, fit.height, small.data(), mipmaps);
  }

  // After a scene switch: the pictures of files the new scene does not list go. Their ids may be
  // kept on materials and sprites, so the renderer takes a new serial: every kept id is looked up
  // by name again, once.
  uint32_t filesInUseSerial = 0;
  void FreeUnusedPictures() {
    if (Resources::FilesInUseSerial() == filesInUseSerial) return;
    filesInUseSerial = Resources::FilesInUseSerial();
    const std::vector<std::string>& keep = Resources::FilesInUse();
    bool freed = false;
    for (auto it = textures.begin(); it != textures.end();) {
      const std::string_view name = PictureName(it->first);
      const bool generated = name.rfind("generated:", 0) == 0;
      const bool missing = it->second.id == white.id;  // tried again: on the web it may have come
      if (generated || (!missing && std::binary_search(keep.begin(), keep.end(), name))) {
        ++it;
        continue;
      }
      if (!missing) {
        if (it->second.id < parked.size()) parked[it->second.id] = 0;
        glDeleteTextures(1, &it->second.id);
      }
      it = textures.erase(it);
      freed = true;
    }
    if (freed) serial = ++g_lastSerial;
  }

  // The texture of a material's or sprite's picture in the world: looked up by name once, then
  // kept on it.
  // `rim`: a tile's body picture, with the rim in its alpha; a tile without a picture gets a
  // plain one with it.
  GLuint TextureOf(const TextureRef& ref, bool rim = false) {
    if (ref.empty() && rim) {
      if (!plainRim) plainRim = GetTexture("generated:plain", Use{Use::Whole, 0, 0, true}).id;
      return plainRim;
    }
    if (ref.empty()) return white.id;
    if (GLuint kept = ref.Cached(serial, rim); kept && ref.cachedFitWidth() == 0) return kept;
    const Texture& t = GetTexture(ref.path(), Use{Use::Whole, 0, 0, rim});
    ref.Cache(serial, t.id, 0, 0, rim);
    return t.id;
  }

  // The texture of a picture on a mesh whose nearest instance shows the whole picture at showW x
  // showH pixels (0: not known, the whole picture): kept on the material with the size it holds.
  GLuint ShrunkTextureOf(const TextureRef& ref, float showW, float showH, bool rim = false) {
    if (ref.empty() || !(showW > 0.0f) || !(showH > 0.0f)) return TextureOf(ref, rim);
    return FittedTextureOf(ref, Use{Use::Shrunk, showW, showH, rim});
  }

  // The texture of a canvas image's picture, whole on screen at showW x showH pixels: kept on the
  // image as TextureOf does, with the size it holds, and stored again only when shown larger.
  GLuint ScreenTextureOf(const TextureRef& ref, float showW, float showH) {
    return FittedTextureOf(ref, Use{Use::Screen, showW, showH});
  }

  // The two above: the kept texture while its size serves the use, else the picture stored anew.
  GLuint FittedTextureOf(const TextureRef& ref, const Use& use) {
    if (ref.empty()) return white.id;
    if (GLuint kept = ref.Cached(serial, use.rim)) {
      const int fw = ref.cachedFitWidth(), fh = ref.cachedFitHeight();
      const auto serves = use.kind == Use::Shrunk ? ShrunkServes : KeptSharp;
      if (fw == 0 || serves({fw, fh}, {INT_MAX, INT_MAX}, use.showW, use.showH)) return kept;
    }
    const Texture& t = GetTexture(ref.path(), use);
    if (t.fitted())
      ref.Cache(serial, t.id, t.width, t.height, use.rim);
    else
      ref.Cache(serial, t.id, 0, 0, use.rim);
    return t.id;
  }

  const MeshGl& GetMesh(const Mesh* m) {
    auto it = meshVaos.find(m);
    if (it != meshVaos.end() && it->second.serial == m->serial) {
      it->second.used = true;
      return it->second;
    }
    if (it != meshVaos.end()) {
      FreeMesh(it->second);  // an earlier mesh at the same address
      meshVaos.erase(it);
    }
    MeshGl g;
    g.serial = m->serial;
    g.count = static_cast<GLsizei>(m->indices.size());
    g.own = true;
    for (BuiltinMesh b : {BuiltinMesh::Cube, BuiltinMesh::Tile, BuiltinMesh::Quad,
                          BuiltinMesh::Outline, BuiltinMesh::BoldOutline, BuiltinMesh::Corners})
      if (Mesh::Builtin(b) == m) g.own = false;
    g.used = true;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)),
                 m->vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint16_t)), m->indices.data(),
                 GL_STATIC_DRAW);
    // Per-instance attributes read the shared instance buffer; pointers are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (GLuint a = 3; a <= 10; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    if (HasFaceRects(m)) {
      // The face picture's rect comes per vertex instead (the instance's is not read).
      glGenBuffers(1, &g.faceVbo);
      glBindBuffer(GL_ARRAY_BUFFER, g.faceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->faceRects.size() * sizeof(Vec4)),
                   m->faceRects.data(), GL_STATIC_DRAW);
      glVertexAttribPointer(kFaceRectAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
      glVertexAttribDivisor(kFaceRectAttribute, 0);
    }
    glBindVertexArray(0);
    return meshVaos.insert_or_assign(m, g).first->second;
  }

  static constexpr GLuint kFaceRectAttribute = 10;  // iUv1
  static bool HasFaceRects(const Mesh* m) {
    return !m->faceRects.empty() && m->faceRects.size() == m->vertices.size();
  }

  static void FreeMesh(const MeshGl& g) {
    glDeleteVertexArrays(1, &g.vao);
    const GLuint buffers[3] = {g.vbo, g.ibo, g.faceVbo};
    glDeleteBuffers(g.faceVbo ? 3 : 2, buffers);
  }

  // After the frame: the buffers of renderers' own meshes that no camera drew go.
  void DropUndrawnMeshes() {
    for (auto it = meshVaos.begin(); it != meshVaos.end();) {
      if (it->second.own && !it->second.used) {
        FreeMesh(it->second);
        it = meshVaos.erase(it);
      } else {
        it->second.used = false;
        ++it;
      }
    }
  }

  // False when the font found cannot be used (damaged, cut short): the texts would be wrong or
  // the reader would run past the file, so the program stops and names the file.
  bool LoadFont() {
    std::vector<std::string> candidates;
    // The bundled font first; the system's only where it is installed (native builds).
    for (const char* f : {"fonts/DejaVuSans-Bold.ttf", "fonts/game.ttf"})
      candidates.push_back(root + "/" + f);
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    std::vector<unsigned char> ttf;
    std::string path, why;
    for (const auto& c : candidates) {
      // The first that is there is the font: a damaged one is not passed over for another.
      std::FILE* f = std::fopen(c.c_str(), "rb");
      if (!f) continue;
      path = c;
      unsigned char buf[1 << 14];
      size_t n = 0;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) ttf.insert(ttf.end(), buf, buf + n);
      if (std::ferror(f)) why = std::string("cannot read it: ") + std::strerror(errno);
      std::fclose(f);
      break;
    }
    if (path.empty()) {
      Log::Warning("render: no font found; texts are not drawn");
      return true;
    }
    auto refuse = [&](const std::string& why) {
      Log::Error("render: the font " + path + " cannot be used: " + why);
      fontRefused = true;
      return false;
    };
    if (!why.empty() || !CheckFontFile(ttf, &why)) return refuse(why);
    std::vector<unsigned char> alpha(Font::kAtlas * Font::kAtlas);
    if (stbtt_BakeFontBitmap(ttf.data(), 0, Font::kBakeSize, alpha.data(), Font::kAtlas,
                             Font::kAtlas, 32, 96, font.chars) <= 0)
      return refuse("its characters do not fit the atlas");
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), 0)) return refuse("the font reader refuses it");
    int a, d, g;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    float s = stbtt_ScaleForPixelHeight(&info, Font::kBakeSize);
    font.ascent = static_cast<float>(a) * s;
    font.descent = static_cast<float>(d) * s;
    // One channel: the UI shader reads the glyphs' coverage from red alone.
    font.tex = Made(Font::kAtlas, Font::kAtlas, alpha.data(), false, true);
    font.ok = true;
    return LoadChineseFont();
  }

  // The Chinese characters, when their font is there; without it Chinese texts show no glyphs.
  bool LoadChineseFont() {
    const std::string path = root + "/fonts/game_zh.ttf";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;
    std::vector<unsigned char> ttf;
    unsigned char buf[1 << 14];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) ttf.insert(ttf.end(), buf, buf + n);
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    auto refuse = [&](const std::string& why) {
      Log::Error("render: the font " + path + " cannot be used: " + why);
      fontRefused = true;
      return false;
    };
    std::string why;
    if (readError) return refuse(std::string("cannot read it: ") + std::strerror(errno));
    if (!CheckFontFile(ttf, &why)) return refuse(why);
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), 0)) return refuse("the font reader refuses it");
    // The CJK blocks and the full-width forms: what the game's Chinese texts are written in.
    std::vector<int> codes;
    for (uint32_t c = 0x2000; c < 0x10000; ++c)
      if (c >= 0x3000 || c < 0x2070)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0)
          codes.push_back(static_cast<int>(c));
    if (codes.empty()) return true;
    std::vector<unsigned char> alpha(Font::kZhAtlas * Font::kZhAtlas);
    std::vector<stbtt_packedchar> chars(codes.size());
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), Font::kZhAtlas, Font::kZhAtlas, 0, 1, nullptr))
      return refuse("its characters do not fit the atlas");
    stbtt_pack_range range{};
    // By the em, not the line: a CJK font's lines are far taller than its characters, which
    // would come out smaller than the Latin letters beside them.
    range.font_size = STBTT_POINT_SIZE(0.9f * Font::kBakeSize);
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = static_cast<int>(codes.size());
    range.chardata_for_range = chars.data();
    const int packed = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (!packed) return refuse("its characters do not fit the atlas");
    font.zhTex = Made(Font::kZhAtlas, Font::kZhAtlas, alpha.data(), false, true);
    font.zhCodes.assign(codes.begin(), codes.end());
    font.zhChars = std::move(chars);
    return true;
  }

  // The packed glyph of a Chinese character, or null when the font has none.
  const stbtt_packedchar* ZhGlyph(uint32_t cp) const {
    const auto it = std::lower_bound(font.zhCodes.begin(), font.zhCodes.end(), cp);
    if (it == font.zhCodes.end() || *it != cp) return nullptr;
    return &font.zhChars[static_cast<size_t>(it - font.zhCodes.begin())];
  }

  // ---- 3D ----
  // Pixels on screen per world unit at a distance of one unit (perspective) or at any distance
  // (orthographic), for the camera being drawn into a viewport `heightPx` high.
  float pixelsPerUnit = 0.0f;
  bool orthographicView = false;
  void SetView(const Camera& cam, float heightPx) {
    orthographicView = cam.orthographic;
    pixelsPerUnit =
        cam.orthographic
            ? heightPx / std::max(2.0f * cam.orthographicSize, 1e-6f)
            : heightPx / std::max(2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f), 1e-6f);
  }

  // How many pixels a side of a built-in mesh spans on screen at its nearest to the camera, or 0
  // where that is not known (a mesh of its own, a camera inside it).
  float PixelsAcross(const Mesh* mesh, const Mat4& model, float depth) const {
    float side = 0.0f;
    if (mesh == Mesh::Builtin(BuiltinMesh::Tile))
      side = Mesh::kTileSide;
    else if (mesh == Mesh::Builtin(BuiltinMesh::Cube) || mesh == Mesh::Builtin(BuiltinMesh::Quad))
      side = 1.0f;
    if (side == 0.0f) return 0.0f;
    const float scale = std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float across = side * scale;
    if (orthographicView) return across * pixelsPerUnit;
    const float nearest = depth - across;  // a corner may be nearer than the centre
    if (nearest < 0.05f) return 0.0f;
    return across * pixelsPerUnit / nearest;
  }

  void Collect(const Camera& cam) {
    items.clear();
    Vec3 camPos = cam.transform().position();
    Vec3 camFwd = cam.transform().forward();
    // Particles face the camera.
    Quat face = cam.transform().rotation();
    ForEachDrawn(
        cam,
        [&](MeshRenderer& r) {
          if (r.overlay) return;  // drawn over the finished scene: DrawOverlays
          const Material* m0 = r.material(0);
          const Material* m1 = r.material(1);
          Item it{};
          it.mesh = Mesh::Of(r);
          Mat4 model = r.transform().localToWorldMatrix();
          it.inst.model = model;
          it.inst.color0 = (m0 ? m0->color : Vec4(1.0f)) * r.tint;
          it.inst.uv0 = m0 ? m0->uvRect : Vec4(0, 0, 1, 1);
          it.depth = glm::dot(Vec3(model[3]) - camPos, camFwd);
          // A built-in mesh's side on screen, where it is nearest the camera: its pictures need
          // no finer mipmap level than that shows (0 for a mesh of its own: the whole picture).
          const float side = PixelsAcross(it.mesh, model, it.depth);
          const bool tile = it.mesh->look == Mesh::Look::Tile;
          if (m0)
            it.tex0 = ShrunkTextureOf(m0->texture, side / std::max(std::fabs(m0->uvRect.z), 1e-4f),
                                      side / std::max(std::fabs(m0->uvRect.w), 1e-4f), tile);
          else
            it.tex0 = tile ? TextureOf(TextureRef(), true) : white.id;
          it.inst.color1 = m1 ? m1->color * r.tint : Vec4(0.0f);
          it.inst.uv1 = m1 ? m1->uvRect : Vec4(0, 0, 1, 1);
          // The face picture spans 0.8 of the side (the mesh shader's face rectangle).
          if (m1)
            it.tex1 =
                ShrunkTextureOf(m1->texture, 0.8f * side / std::max(std::fabs(m1->uvRect.z), 1e-4f),
                                0.8f * side / std::max(std::fabs(m1->uvRect.w), 1e-4f));
          else
            it.tex1 = white.id;
          it.blend = r.translucent || it.inst.color0.a < 0.999f ? Blend::Alpha : Blend::Opaque;
          items.push_back(it);
        },
        [&](SpriteRenderer& s) {
          Item it{};
          it.mesh = Mesh::Quad();
          Vec2 size = s.sprite->pixelSize / std::max(s.sprite->pixelsPerUnit, 1e-3f);
          Mat4 model =
              s.transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(size, 1.0f));
          it.inst = {model, s.color, Vec4(0.0f), s.sprite->uvRect, Vec4(0, 0, 1, 1)};
          if (cam.orthographic) {
            // Under an orthographic camera (the backdrops) a sprite's size on screen is fixed: its
            // picture is kept at that size, as a canvas image's is.
            const Vec4 uv = s.sprite->uvRect;
            const float perUnit =
                cam.pixelRect().height / std::max(2.0f * cam.orthographicSize, 1e-6f);
            it.tex0 = ScreenTextureOf(
                s.sprite->texture,
                glm::length(Vec3(model[0])) * perUnit / std::max(std::fabs(uv.z), 1e-4f),
                glm::length(Vec3(model[1])) * perUnit / std::max(std::fabs(uv.w), 1e-4f));
          } else {
            it.tex0 = TextureOf(s.sprite->texture);
          }
          it.tex1 = white.id;
          it.unlit = true;
          it.blend = Blend::Alpha;
          it.order = s.sortingOrder;
          it.depth = glm::dot(Vec3(model[3]) - camPos, camFwd);
          items.push_back(it);
        },
        [&](ParticleSystem& ps) {
          if (!disc) disc = GetTexture("generated:disc").id;
          for (const auto& p : ps.particles()) {
            float k = p.life > 0.0f ? glm::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
            Item it{};
            it.mesh = Mesh::Quad();
            Mat4 model = TRS(p.position, face, Vec3(p.size));
            it.inst = {model, glm::mix(ps.startColor, ps.endColor, k), Vec4(0.0f), Vec4(0, 0, 1, 1),
                       Vec4(0, 0, 1, 1)};
            it.tex0 = disc;
            it.tex1 = white.id;
            it.unlit = true;
            it.blend = ps.additive ? Blend::Additive : Blend::Alpha;
            it.order = 1000;  // effects over sprites
            it.depth = glm::dot(p.position - camPos, camFwd);
            items.push_back(it);
          }
        });
  }

  void SetBlend(Blend b) {
    if (b == Blend::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, b == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
  }

  // Draws the batch's instances of one mesh with the textures and uniforms in place, and empties
  // it.
  void DrawBatch(const Mesh* mesh) {
    const MeshGl& g = GetMesh(mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(MeshInstance)),
                 batch.data(), GL_STREAM_DRAW);
    const GLuint last = g.faceVbo ? kFaceRectAttribute - 1 : kFaceRectAttribute;
    for (GLuint a = 3; a <= last; ++a)
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<void*>((a - 3) * 16));
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.size()));
    stats.drawCalls++;
    stats.meshInstances += static_cast<int>(batch.size());
    batch.clear();
  }

  void Flush(const Item& k) {
    if (batch.empty()) return;
    Bound(k.tex0);
    Bound(k.tex1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, k.tex0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, k.tex1);
    if (!OneColour()) {
      glUniform1f(mu.tileLook, k.mesh->look == Mesh::Look::Tile ? 1.0f : 0.0f);
      glUniform1i(mu.unlit, k.unlit ? 1 : 0);
    }
    // Sprites and particles are seen from either side.
    if (k.unlit)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    DrawBatch(k.mesh);
  }

  void DrawItems(std::vector<Item*>& list) {
    const Item* current = nullptr;
    for (Item* it : list) {
      if (current && (Key(*current) != Key(*it) || current->blend != it->blend)) Flush(*current);
      if (!current || current->blend != it->blend) SetBlend(it->blend);
      current = it;
      batch.push_back(it->inst);
    }
    if (current) Flush(*current);
  }

  void SetLights(const Camera& cam) {
    Vec3 camPos = cam.transform().position();
    glUniform3fv(mu.camPos, 1, glm::value_ptr(camPos));
    glUniform3fv(mu.ambient, 1, glm::value_ptr(RenderSettings::ambientLight));
    glUniform1i(mu.tex0, 0);
    glUniform1i(mu.tex1, 1);
    Vec3 dirs[2], cols[2];
    int n = 0;
    Light::ForEach([&](Light& l) {
      if (n < 2 && l.isActiveAndEnabled()) {
        dirs[n] = glm::normalize(l.transform().forward());
        cols[n] = l.color * l.intensity;
        ++n;
      }
    });
    if (n == 0) {
      dirs[0] = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
      cols[0] = Vec3(0.8f);
      n = 1;
    }
    glUniform3fv(mu.lightDir, n, glm::value_ptr(dirs[0]));
    glUniform3fv(mu.lightColor, n, glm::value_ptr(cols[0]));
    glUniform1i(mu.lightCount, n);
  }

  // A camera that only paints a picture (the play scene's backdrop): it clears to a colour and
  // draws blended items alone, which leave the depth buffer as cleared. When its items, view and
  // viewport are the same as last frame, its pixels are copied from the last frame's instead
  // of shaded again, a full screen of fragments a software rasteriser saves. Only where the
  // window has no multisampling: GLES 3 cannot blit into a multisampled framebuffer.
  struct PictureCache {
    const Camera* cam = nullptr;
    GLuint fbo = 0, color = 0;
    GLsizei texW = 0, texH = 0;
    GLint x = 0, y = 0;
    GLsizei w = 0, h = 0;
    Mat4 vp{1.0f};
    Vec4 background{0.0f};
    std::vector<Item> items;
    bool valid = false;
    bool used = false;  // by a camera this frame; the others' cameras are gone
    int steady = 0;     // frames in a row restored unchanged
  };
  std::vector<PictureCache> pictures;
  bool singleSampled = false;  // the default framebuffer has no multisampling

  // The world's drawing at a fraction of the window's pixels (SetSceneScale): the cameras draw
  // into this target, which is then stretched over the window before the canvases and labels
  // are drawn at the window's own size.
  float sceneScale = 1.0f;
  GLuint target = 0;  // where the cameras draw: 0 (the window) or sceneFbo
  GLuint sceneFbo = 0, sceneDepth = 0;
  Texture sceneColor;

  void ReadySceneTarget(int w, int h) {
    if (!sceneFbo) {
      glGenFramebuffers(1, &sceneFbo);
      glGenRenderbuffers(1, &sceneDepth);
      glGenTextures(1, &sceneColor.id);
    }
    if (sceneColor.width == w && sceneColor.height == h && sceneColor.bytes > 0) return;
    glBindTexture(GL_TEXTURE_2D, sceneColor.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    sceneColor.width = w;
    sceneColor.height = h;
    sceneColor.bytes = static_cast<int64_t>(w) * h * 8;  // colour and depth
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void FreeSceneTarget() {
    if (!sceneFbo) return;
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteTextures(1, &sceneColor.id);
    sceneFbo = sceneDepth = 0;
    sceneColor = Texture{};
    sceneColor.id = 0;
  }

  // The world's drawing over the whole window, filtered, with nothing to blend with.
  void StretchScene(int fbW, int fbH) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbW, fbH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(uiProgram);
    glUniform2f(uu.screen, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    glUniform1i(uu.tex, 0);
    // The texture's rows start at the bottom, a picture's at the top: v runs upwards.
    uiBatch.push_back(
        {Vec4(0.0f, 0.0f, static_cast<float>(Screen::width), static_cast<float>(Screen::height)),
         Vec4(0.0f, 1.0f, 1.0f, -1.0f), Vec4(1.0f)});
    FlushUi(sceneColor.id, false);
  }

  static bool SameItem(const Item& a, const Item& b) {
    return a.mesh == b.mesh && a.tex0 == b.tex0 && a.tex1 == b.tex1 && a.unlit == b.unlit &&
           a.blend == b.blend && a.order == b.order && a.inst.model == b.inst.model &&
           a.inst.color0 == b.inst.color0 && a.inst.color1 == b.inst.color1 &&
           a.inst.uv0 == b.inst.uv0 && a.inst.uv1 == b.inst.uv1;
  }

  PictureCache* PictureOf(const Camera& cam) {
    if ((!singleSampled && target == 0) || cam.clearFlags != Camera::ClearFlags::SolidColor)
      return nullptr;
    for (const Item& it : items)
      if (it.blend == Blend::Opaque) return nullptr;
    for (PictureCache& p : pictures)
      if (p.cam == &cam) {
        p.used = true;
        return &p;
      }
    PictureCache& p = pictures.emplace_back();
    p.cam = &cam;
    p.used = true;
    return &p;
  }

  // A kept picture that has stood still for half a second needs its pictures no more until it
  // changes: their textures are parked (their storage given back, their ids kept on the
  // materials), and read from their files again at the next draw that binds them. The play
  // scene's and the menu's backdrops hold the window's size in pixels twice over otherwise.
  static constexpr int kParkAfter = 30;
  std::vector<uint32_t> boundFrame;  // by texture id: the frame that last bound it
  std::vector<uint8_t> parked;       // by texture id
  uint32_t frameNumber = 0;

  void Bound(GLuint id) {
    if (id >= parked.size()) return;  // made elsewhere (the font, the blank, the scene target)
    if (parked[id]) Unpark(id);
    boundFrame[id] = frameNumber;
  }

  Texture* RecordOf(GLuint id, const std::string** name) {
    for (auto& [n, t] : textures)
      if (t.id == id) {
        *name = &n;
        return &t;
      }
    return nullptr;
  }

  void Park(GLuint id) {
    if (id == white.id || id >= parked.size() || parked[id] || boundFrame[id] == frameNumber)
      return;
    const std::string* name = nullptr;
    Texture* t = RecordOf(id, &name);
    if (!t || PictureName(*name).rfind("generated:", 0) == 0) return;
    glBindTexture(GL_TEXTURE_2D, id);
    // Every level emptied (a level left as it was would keep the storage it shares), then one
    // pixel, so the texture stays complete.
    for (int level = 1; (t->width >> level) > 0 || (t->height >> level) > 0; ++level)
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    t->bytes = 4;
    parked[id] = 1;
  }

  void Unpark(GLuint id) {
    const std::string* name = nullptr;
    Texture* t = RecordOf(id, &name);
    parked[id] = 0;
    if (!t) return;
    int w = 0, h = 0, n = 0;
    const std::string path = root + "/" + std::string(PictureName(*name));
    if (uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4)) {
      StorePicture(*t, w, h, data, t->use);
      stbi_image_free(data);
    }
  }

  void ParkSteadyPictures() {
    for (PictureCache& p : pictures) {
      if (!p.valid || p.steady < kParkAfter) continue;
      for (const Item& it : p.items) {
        Park(it.tex0);
        Park(it.tex1);
      }
    }
  }

  void DropUnusedPictures() {
    for (size_t i = pictures.size(); i-- > 0;) {
      PictureCache& p = pictures[i];
      if (!p.used) {
        glDeleteFramebuffers(1, &p.fbo);
        glDeleteRenderbuffers(1, &p.color);
        pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        p.used = false;
      }
    }
  }

  static bool Unchanged(const PictureCache& p, const std::vector<Item>& now, GLint x, GLint y,
                        GLsizei w, GLsizei h, const Mat4& vp, Vec4 background) {
    if (!p.valid || p.x != x || p.y != y || p.w != w || p.h != h || p.vp != vp ||
        p.background != background || p.items.size() != now.size())
      return false;
    for (size_t i = 0; i < now.size(); ++i)
      if (!SameItem(p.items[i], now[i])) return false;
    return true;
  }

  void KeepPicture(PictureCache& p, GLint x, GLint y, GLsizei w, GLsizei h, const Mat4& vp,
                   Vec4 background) {
    if (!p.fbo) {
      glGenFramebuffers(1, &p.fbo);
      glGenRenderbuffers(1, &p.color);
    }
    if (p.texW != w || p.texH != h) {
      glBindRenderbuffer(GL_RENDERBUFFER, p.color);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.color);
      p.texW = w;
      p.texH = h;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p.fbo);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    p.valid = glGetError() == GL_NO_ERROR;
    p.x = x, p.y = y, p.w = w, p.h = h;
    p.vp = vp;
    p.background = background;
    p.items = items;  // the same count each steady frame: no allocation
  }

  void RestorePicture(const PictureCache& p) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, p.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, p.w, p.h, p.x, p.y, p.x + p.w, p.y + p.h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    stats.drawCalls++;
    stats.meshInstances += static_cast<int>(p.items.size());
  }

  void DrawCamera(const Camera& cam, int fbW, int fbH) {
    Rect r = cam.pixelRect();
    float sx = static_cast<float>(fbW) / static_cast<float>(std::max(Screen::width, 1));
    float sy = static_cast<float>(fbH) / static_cast<float>(std::max(Screen::height, 1));
    GLint x = static_cast<GLint>(r.x * sx), y = static_cast<GLint>(r.y * sy);
    GLsizei w = static_cast<GLsizei>(r.width * sx), h = static_cast<GLsizei>(r.height * sy);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (cam.clearFlags == Camera::ClearFlags::SolidColor) {
      Vec4 c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == Camera::ClearFlags::Depth) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    stats.cameras++;

    SetView(cam, static_cast<float>(h));
    Collect(cam);
    Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    PictureCache* picture = PictureOf(cam);
    if (picture && Unchanged(*picture, items, x, y, w, h, vp, cam.backgroundColor)) {
      RestorePicture(*picture);
      ++picture->steady;
      return;
    }
    if (picture) picture->steady = 0;
    if (OneColour()) {
      glUseProgram(floorProgram);
      glUniformMatrix4fv(floorViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    } else {
      glUseProgram(meshProgram);
      glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
      SetLights(cam);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The world is left-handed and the view flips z, so front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    opaque.clear();
    translucent.clear();
    for (auto& it : items) (it.blend == Blend::Opaque ? opaque : translucent).push_back(&it);
    // Within a batch, nearest first: the depth test then rejects hidden tile faces before
    // they are shaded, which is most of a software rasteriser's frame.
    std::sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
      if (Key(*a) != Key(*b)) return Key(*a) < Key(*b);
      return a->depth < b->depth;
    });
    // Ties keep the collection order (the items' order in memory): a stable sort without the
    // buffer std::stable_sort would allocate every frame.
    std::sort(translucent.begin(), translucent.end(), [](const Item* a, const Item* b) {
      if (a->order != b->order) return a->order < b->order;
      if (a->depth != b->depth) return a->depth > b->depth;
      return a < b;
    });
    DrawItems(opaque);
    DrawItems(translucent);
    DrawOverlays(cam);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (picture) KeepPicture(*picture, x, y, w, h, vp, cam.backgroundColor);
  }

  // The overlays (MeshRenderer::overlay, the hint outline) over this camera's finished scene,
  // blended and unlit, with back faces culled so only the sides turned to the camera show, each
  // where its layer is in the camera's mask. First
  // without the depth test, a little faded, so a tile hidden behind others still shows where it
  // is; then with it at full strength, so the parts in plain sight stand out from the hidden.
  // Expects the mesh program and this camera's uniforms in place.
  void DrawOverlays(const Camera& cam) {
    SetBlend(Blend::Alpha);
    glUniform1f(mu.tileLook, 0.0f);
    glUniform1i(mu.unlit, 1);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, white.id);
    const Mesh* mesh = nullptr;
    GLuint tex = 0;
    auto flush = [&] {
      if (batch.empty()) return;
      Bound(tex);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
      DrawBatch(mesh);
    };
    for (bool hidden : {true, false}) {
      if (hidden)
        glDisable(GL_DEPTH_TEST);
      else
        glEnable(GL_DEPTH_TEST);
      const Vec4 fade(1.0f, 1.0f, 1.0f, hidden ? 0.8f : 1.0f);
      MeshRenderer::ForEach([&](MeshRenderer& r) {
        if (!r.overlay || !r.isActiveAndEnabled() || !cam.Sees(r.gameObject().layer())) return;
        const Material* m0 = r.material(0);
        const Mesh* itMesh = Mesh::Of(r);
        const GLuint itTex = m0 ? TextureOf(m0->texture) : white.id;
        if (itMesh != mesh || itTex != tex) flush();
        mesh = itMesh;
        tex = itTex;
        batch.push_back({r.transform().localToWorldMatrix(),
                         (m0 ? m0->color : Vec4(1.0f)) * r.tint * fade, Vec4(0.0f),
                         m0 ? m0->uvRect : Vec4(0, 0, 1, 1), Vec4(0, 0, 1, 1)});
      });
      flush();
    }
  }

  // ---- Canvases and labels ----
  void UiQuad(GLuint tex, bool alphaOnly, GLuint* currentTex, bool* currentAlpha, UiInstance q) {
    if (!uiBatch.empty() && (tex != *currentTex || alphaOnly != *currentAlpha))
      FlushUi(*currentTex, *currentAlpha);
    *currentTex = tex;
    *currentAlpha = alphaOnly;
    uiBatch.push_back(q);
  }

  void FlushUi(GLuint tex, bool alphaOnly) {
    if (uiBatch.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiInstanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBatch.size() * sizeof(UiInstance)),
                 uiBatch.data(), GL_STREAM_DRAW);
    Bound(tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(uu.alphaOnly, alphaOnly ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(uiBatch.size()));
    stats.drawCalls++;
    uiBatch.clear();
  }

  float TextWidth(std::string_view s, float scale) const {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
      const uint32_t cp = NextCodePoint(s, &i);
      if (cp >= 32 && cp < 128)
        w += font.chars[cp - 32].xadvance * scale;
      else if (const stbtt_packedchar* g = ZhGlyph(cp))
        w += g->xadvance * scale;
    }
    return w;
  }

  // Lays the text out in rect r (bottom-left origin) by its anchor, one line per '\n'.
  void Text(std::string_view text, Rect r, int size, TextAnchor a, Vec4 color, GLuint* tex,
            bool* alpha) {
    if (!font.ok || text.empty()) return;
    float scale = static_cast<float>(size) / Font::kBakeSize;
    float lineH = (font.ascent - font.descent) * scale;
    const std::string_view all = text;
    const size_t lineCount = static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
    int ai = static_cast<int>(a);
    int col = ai % 3, row = ai / 3;
    float blockH = lineH * static_cast<float>(lineCount);
    float top = row == 0   ? r.y + r.height
                : row == 1 ? r.y + (r.height + blockH) * 0.5f
                           : r.y + blockH;
    size_t start = 0;
    for (size_t li = 0; li < lineCount; ++li) {
      const size_t end = std::min(all.find('\n', start), all.size());
      const std::string_view line = all.substr(start, end - start);
      start = end + 1;
      float w = TextWidth(line, scale);
      float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
      float baseline = top - static_cast<float>(li) * lineH - font.ascent * scale;
      for (size_t i = 0; i < line.size();) {
        const uint32_t ch = NextCodePoint(line, &i);
        if (ch >= 128) {
          const stbtt_packedchar* g = ZhGlyph(ch);
          if (!g) continue;
          constexpr float inv = 1.0f / Font::kZhAtlas;
          // Packed glyphs give their box from the pen position, y down from the baseline.
          const float gx = x + g->xoff * scale, gyTop = baseline - g->yoff * scale;
          const float gw = (g->xoff2 - g->xoff) * scale, gh = (g->yoff2 - g->yoff) * scale;
          UiQuad(font.zhTex.id, true, tex, alpha,
                 {Vec4(gx, gyTop - gh, gw, gh),
                  Vec4(g->x0 * inv, g->y0 * inv, (g->x1 - g->x0) * inv, (g->y1 - g->y0) * inv),
                  color});
          x += g->xadvance * scale;
          continue;
        }
        if (ch < 32) continue;
        const stbtt_bakedchar& b = font.chars[ch - 32];
        float gw = static_cast<float>(b.x1 - b.x0) * scale,
              gh = static_cast<float>(b.y1 - b.y0) * scale;
        float gx = x + b.xoff * scale;
        float gyTop = baseline - b.yoff * scale;  // yoff is down from the baseline to the top
        constexpr float inv = 1.0f / Font::kAtlas;
        UiQuad(font.tex.id, true, tex, alpha,
               {Vec4(gx, gyTop - gh, gw, gh),
                Vec4(b.x0 * inv, b.y0 * inv, (b.x1 - b.x0) * inv, (b.y1 - b.y0) * inv), color});
        x += b.xadvance * scale;
      }
    }
  }

  void DrawUi(int fbW, int fbH) {
    glViewport(0, 0, fbW, fbH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uu.screen, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    glUniform1i(uu.tex, 0);
    GLuint tex = 0;
    bool alpha = false;
    size_t overlays = 0;
    CanvasDrawList(&graphics, &overlays);
    // The game's canvases, then the GUI labels, then the overlays (ads, forms) over both.
    DrawGraphics(0, overlays, &tex, &alpha);
    float H = static_cast<float>(Screen::height);
    for (const auto& l : GUI::Commands()) {
      Rect r{l.rect.x, H - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
      Text(l.text, r, l.style.fontSize, l.style.alignment, l.style.textColor, &tex, &alpha);
    }
    DrawGraphics(overlays, graphics.size(), &tex, &alpha);
    if (const std::optional<Rect> ring = Focus::RingRect()) DrawFocusRing(*ring, &tex, &alpha);
    FlushUi(tex, alpha);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  // The keyboard focus: a white frame inside a dark one, standing off the control by a few
  // pixels, so it reads on light and dark pictures alike and in greyscale; white, not the gold
  // the menu marks its chosen theme with.
  void DrawFocusRing(Rect r, GLuint* tex, bool* alpha) {
    const float unit = std::max(2.0f, std::round(static_cast<float>(Screen::height) / 320.0f));
    auto frame = [&](float out, float width, Vec4 colour) {
      const float x = r.x - out, y = r.y - out, w = r.width + 2.0f * out, h = r.height + 2.0f * out;
      const Vec4 edges[4] = {{x, y, w, width},
                             {x, y + h - width, w, width},
                             {x, y + width, width, h - 2.0f * width},
                             {x + w - width, y + width, width, h - 2.0f * width}};
      for (const Vec4& e : edges)
        UiQuad(white.id, false, tex, alpha, {e, Vec4(0, 0, 1, 1), colour});
    };
    frame(4.0f * unit, 2.0f * unit, Vec4(0.02f, 0.02f, 0.05f, 0.95f));
    frame(2.0f * unit, 1.5f * unit, Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  }

  // The size an image is laid out at on screen, in pixels: its rectangle before any scale below
  // 1 (a panel that pops in from nothing would otherwise be stored as a dot), with the scales
  // above 1.
  static Vec2 ShownSize(const Image& img, const Rect& drawn) {
    const auto* rt = img.gameObject().GetComponent<RectTransform>();
    if (!rt) return {drawn.width, drawn.height};
    const Vec3 s = img.transform().lossyScale();
    return {std::fabs(rt->sizeDelta.x) * std::max(std::fabs(s.x), 1.0f),
            std::fabs(rt->sizeDelta.y) * std::max(std::fabs(s.y), 1.0f)};
  }

  void DrawGraphics(size_t from, size_t to, GLuint* tex, bool* alpha) {
    for (size_t i = from; i < to; ++i) {
      Graphic* g = graphics[i];
      Rect r = g->ScreenRect();
      if (auto* img = dynamic_cast<Image*>(g)) {
        Vec4 c = img->color;
        if (auto* b = img->gameObject().GetComponent<Button>(); b && b->pressed())
          c *= b->pressedTint;
        if (img->sprite) {
          const Vec4 uv = img->sprite->uvRect;
          const Vec2 shown = ShownSize(*img, r);
          const GLuint t =
              ScreenTextureOf(img->sprite->texture, shown.x / std::max(std::fabs(uv.z), 1e-4f),
                              shown.y / std::max(std::fabs(uv.w), 1e-4f));
          UiQuad(t, false, tex, alpha, {Vec4(r.x, r.y, r.width, r.height), img->sprite->uvRect, c});
        } else {
          UiQuad(white.id, false, tex, alpha,
                 {Vec4(r.x, r.y, r.width, r.height), Vec4(0, 0, 1, 1), c});
        }
      } else if (auto* t = dynamic_cast<ct::Text*>(g)) {
        Text(t->text, r, t->fontSize, t->alignment, t->color, tex, alpha);
      }
    }
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init(const std::string& assetsRoot) {
  Impl& m = *impl_;
  m.root = assetsRoot;
  m.StartShaders();
#ifndef __EMSCRIPTEN__
  // A desktop driver answers at once: a shader that fails stops the start here.
  if (!m.ShadersReady()) return false;
#endif
  glGenBuffers(1, &m.instanceVbo);
  const uint8_t white[4] = {255, 255, 255, 255};
  m.white = m.Made(1, 1, white, false);

  // The UI quad: four corners as a strip, instanced per rectangle.
  glGenVertexArrays(1, &m.uiVao);
  glBindVertexArray(m.uiVao);
  const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenBuffers(1, &m.uiQuadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.uiQuadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glGenBuffers(1, &m.uiInstanceVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.uiInstanceVbo);
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(UiInstance),
                          reinterpret_cast<void*>((a - 1) * 16));
  }
  glBindVertexArray(0);
  if (!m.LoadFont()) return false;
  GLint samples = 0;
#ifdef __EMSCRIPTEN__
  // A GL query waits for the browser's GPU process; the context's attributes say it at once.
  samples = EM_ASM_INT({ return GLctx.getContextAttributes().antialias ? 1 : 0; });
#else
  glGetIntegerv(GL_SAMPLES, &samples);
#endif
  m.singleSampled = samples == 0;
  return true;
}

void Renderer::Render(int fbWidth, int fbHeight) {
  Impl& m = *impl_;
  m.stats = {};
  const bool ready = m.ShadersReady();  // the web: still compiling, or failed with an error line
  const bool scaled = ready && m.sceneScale < 0.999f;
  int sceneW = fbWidth, sceneH = fbHeight;
  if (scaled) {
    sceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(fbWidth) * m.sceneScale)));
    sceneH =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fbHeight) * m.sceneScale)));
    m.ReadySceneTarget(sceneW, sceneH);
    m.target = m.sceneFbo;
  } else {
    m.FreeSceneTarget();
    m.target = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m.target);
  glViewport(0, 0, sceneW, sceneH);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ready) return;
  m.FreeUnusedPictures();
  Camera::allCameras(&m.cameras);
  for (Camera* c : m.cameras) m.DrawCamera(*c, sceneW, sceneH);
  m.DropUnusedPictures();
  m.DropUndrawnMeshes();
  if (scaled) m.StretchScene(fbWidth, fbHeight);
  m.target = 0;
  m.DrawUi(fbWidth, fbHeight);
  m.ParkSteadyPictures();
  ++m.frameNumber;
  CountHeld(&m.stats);
}

void Renderer::SetSceneScale(float scale) {
  impl_->sceneScale = std::clamp(scale, 0.25f, 1.0f);
}

void Renderer::SetFloorShader(bool on) {
  if (on == impl_->floor) return;
  impl_->floor = on;
  // A kept picture is in the other look.
  for (auto& p : impl_->pictures) p.valid = false;
}

void Renderer::CountHeld(FrameStats* s) const {
  const Impl& m = *impl_;
  s->textures = 0;
  s->textureBytes = 0;
  auto add = [s](const Texture& t) {
    ++s->textures;
    s->textureBytes += t.bytes;
  };
  add(m.white);
  if (m.font.ok) add(m.font.tex);
  for (const auto& [name, t] : m.textures)
    if (t.id != m.white.id) add(t);
  for (const auto& p : m.pictures) s->textureBytes += static_cast<int64_t>(p.texW) * p.texH * 4;
  if (m.sceneFbo) add(m.sceneColor);
  s->programs = m.programs;
}

int ChooseSamples(std::string_view glRenderer, const char* override) {
  if (override && *override) return std::max(0, std::atoi(override));
  // Software rasterisers shade every sample: 4x doubles their frame.
  for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "swiftshader"})
    if (glRenderer.find(soft) != std::string_view::npos) return 0;
  return 4;
}

bool Renderer::assetRefused() const {
  return impl_->fontRefused;
}

const FrameStats& Renderer::stats() const {
  return impl_->stats;
}

bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>* rgba) const {
  rgba->assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  if (glGetError() != GL_NO_ERROR) return false;
  // GL rows start at the bottom.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba->data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba->data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < rgba->size(); i += 4) (*rgba)[i] = 255;
  return true;
}

}  // namespace ct::render
