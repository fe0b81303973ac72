#include "scenes/assets.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/board/BoardPrefabs.h"

namespace ct {

namespace {

// A resource the engine only needs to find by path (the HUD font).
class FileAsset : public Resource {
 public:
  std::string kind, file;
};

Vec4 Colour(const nlohmann::json& rgb, float alpha) {
  if (!rgb.is_array() || rgb.size() < 3) return {1.0f, 1.0f, 1.0f, alpha};
  return {rgb[0].get<float>(), rgb[1].get<float>(), rgb[2].get<float>(), alpha};
}

// Shapes a particle burst after an effect entry's emitters; the component's own values stand
// for whatever the entry leaves out.
void ShapeEffect(const nlohmann::json& e, ParticleSystem& p) {
  const nlohmann::json emitters = e.value("emitters", nlohmann::json::array());
  if (!emitters.empty()) {
    int count = 0;
    for (const auto& em : emitters) count += em.value("count", 0);
    const nlohmann::json& main = emitters.back();  // the sparks or bubbles, not the flash
    p.burstCount = std::max(count, 1);
    p.lifetime = main.value("lifetime", p.lifetime);
    if (main.contains("size") && main["size"].size() == 2) {
      p.startSize = main["size"][0].get<float>();
      p.endSize = main["size"][1].get<float>();
    }
    if (main.contains("speed") && main["speed"].size() == 2)
      p.speed = main["speed"][1].get<float>();
    const nlohmann::json alpha = main.value("alpha", nlohmann::json::array({1.0, 0.0}));
    const nlohmann::json colour = main.value("color", nlohmann::json());
    p.startColor = Colour(colour, alpha.size() > 0 ? alpha[0].get<float>() : 1.0f);
    p.endColor = Colour(colour, alpha.size() > 1 ? alpha[1].get<float>() : 0.0f);
    p.ring = main.value("direction", "") == "radial";
    p.up = main.value("direction", "") == "up";
    if (main.contains("area") && main["area"].size() == 3)
      p.area = {main["area"][0].get<float>(), main["area"][1].get<float>(),
                main["area"][2].get<float>()};
    // An emitter with a rate keeps giving particles for the effect's duration, a quarter of its
    // count at once: the sparks rise over the stack's place instead of bursting from one point.
    if (const float rate = main.value("rate", 0.0f); rate > 0.0f) {
      p.emissionRate = rate;
      p.burstCount = std::max(main.value("count", 0) / 4, 1);
    }
    p.loop = e.value("loop", false);
  }
  p.duration = e.value("duration", p.duration);
  p.additive = e.value("blend", "additive") == "additive";
}

std::shared_ptr<Prefab> EffectPrefab(const std::string& path, const nlohmann::json& e) {
  const std::string name = path.substr(path.rfind('/') + 1);
  return std::make_shared<Prefab>([name, e] {
    ObjectHandle o = World::Get().Create(name);
    ShapeEffect(e, o->AddComponent<ParticleSystem>());
    return o;
  });
}

// A tile that always shows one face (the menu's decorative "MjBox/" tiles).
std::shared_ptr<Prefab> FacedTilePrefab(const std::string& path, const std::string& face) {
  std::shared_ptr<Prefab> plain = TilePrefab(path);
  return std::make_shared<Prefab>([plain, face] {
    ObjectHandle o = plain->Build();
    if (auto* r = o->GetComponent<MeshRenderer>())
      r->SetMaterial(1, Resources::Load<Material>(face));
    return o;
  });
}

// The files of every manifest entry, and the scenes' lists, as the last RegisterAssets read them.
std::map<std::string, std::vector<std::string>, std::less<>>& EntryFiles() {
  static std::map<std::string, std::vector<std::string>, std::less<>> files;
  return files;
}
nlohmann::json& SceneTable() {
  static nlohmann::json table = nlohmann::json::object();
  return table;
}

// A whole file at once: nlohmann's parser reads a string many times faster than a stream, which
// counts on the web, where the manifest is read before the first frame.
bool ReadWhole(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  out.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(in) || out.empty();
}

std::vector<std::string> FilesOf(const nlohmann::json& e) {
  std::vector<std::string> out;
  if (e.contains("file") && e["file"].is_string()) out.push_back(e["file"].get<std::string>());
  for (const auto& em : e.value("emitters", nlohmann::json::array()))
    if (em.contains("texture") && em["texture"].is_string())
      out.push_back(em["texture"].get<std::string>());
  return out;
}

void ReadScenes(const std::string& root) {
  SceneTable() = nlohmann::json::object();
  std::string text;
  if (!ReadWhole(root + "/scenes.json", text)) {
    Log::Error("assets: no scenes.json under " + root + "; no scene knows what it shows");
    return;
  }
  nlohmann::json t = nlohmann::json::parse(text, nullptr, false);
  if (!t.is_object()) {
    Log::Error("assets: scenes.json is not a JSON object");
    return;
  }
  SceneTable() = std::move(t);
}

// "X/" covers every path below X/; any other entry covers itself.
bool Covers(const nlohmann::json& list, std::string_view path) {
  if (!list.is_array()) return false;
  for (const auto& p : list) {
    if (!p.is_string()) continue;
    const std::string& s = p.get_ref<const std::string&>();
    if (s == path || (!s.empty() && s.back() == '/' && path.substr(0, s.size()) == s)) return true;
  }
  return false;
}

}  // namespace

bool SceneShows(std::string_view scene, int theme, std::string_view path) {
  const nlohmann::json& t = SceneTable();
  auto it = t.find(std::string(scene));
  if (it == t.end() || !it->is_object()) return false;
  // Looked at in place: SceneFiles asks once for every manifest entry.
  const auto all = it->find("all");
  if (all != it->end() && Covers(*all, path)) return true;
  const auto themes = it->find("themes");
  return theme >= 0 && themes != it->end() && themes->is_array() &&
         static_cast<size_t>(theme) < themes->size() &&
         Covers((*themes)[static_cast<size_t>(theme)], path);
}

std::vector<std::string> ResourceFiles(std::string_view path) {
  auto it = EntryFiles().find(path);
  return it == EntryFiles().end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> SceneFiles(std::string_view scene, int theme) {
  std::set<std::string> files;
  for (const auto& [path, f] : EntryFiles())
    if (SceneShows(scene, theme, path)) files.insert(f.begin(), f.end());
  return {files.begin(), files.end()};
}

void UseSceneFiles(std::string_view scene, int theme) {
  Resources::UseFiles(SceneFiles(scene, theme));
}

bool RegisterAssets(const std::string& root) {
  RegisterBoardPrefabs();
  EntryFiles().clear();
  ReadScenes(root);
  std::string text;
  if (!ReadWhole(root + "/manifest.json", text)) {
    Log::Error("assets: no manifest.json under " + root +
               "; the game runs without pictures and sounds");
    return false;
  }
  nlohmann::json m = nlohmann::json::parse(text, nullptr, false);
  if (!m.is_object()) {
    Log::Error("assets: manifest.json is not a JSON object");
    return false;
  }
  for (const auto& [path, e] : m.items()) {
    const std::string kind = e.value("kind", ""), file = e.value("file", "");
    EntryFiles()[path] = FilesOf(e);
    if (kind == "face" && e.contains("rect")) {
      // The atlas's size from the manifest: the atlas itself is read when a tile first shows it
      // (on the web it may not have arrived yet). Older manifests: from the file's header.
      int w = 0, h = 0, n = 0;
      const nlohmann::json size = e.value("atlas_size", nlohmann::json::array());
      if (size.size() == 2 && size[0].is_number_integer() && size[1].is_number_integer()) {
        w = size[0].get<int>();
        h = size[1].get<int>();
      } else if (!stbi_info((root + "/" + file).c_str(), &w, &h, &n)) {
        w = h = 0;
      }
      if (w <= 0 || h <= 0) {
        Log::Error("assets: cannot read " + file + " for " + path);
        continue;
      }
      auto mat = std::make_shared<Material>();
      mat->texture = file;
      const auto& r = e["rect"];
      mat->uvRect = {r[0].get<float>() / w, r[1].get<float>() / h, r[2].get<float>() / w,
                     r[3].get<float>() / h};
      Resources::Register(path, mat);
    } else if (kind == "sound") {
      auto clip = std::make_shared<AudioClip>();
      clip->file = file;
      Resources::Register(path, clip);
    } else if (kind == "tile") {
      // The look of a tile prefab; the prefab itself stays under the path.
      auto mat = std::make_shared<Material>();
      mat->texture = file;
      Resources::Register(path + "/Look", mat);
      if (!Resources::Find(path))
        Resources::Register(path, e.contains("face") && e["face"].is_string()
                                      ? FacedTilePrefab(path, e["face"].get<std::string>())
                                      : TilePrefab(path));
    } else if (kind == "sprite") {
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = file;
      if (e.contains("size") && e["size"].size() == 2)
        sprite->pixelSize = {e["size"][0].get<float>(), e["size"][1].get<float>()};
      // A piece placed in the world: its world size at scale 1 sets the pixels per unit.
      if (e.contains("world_size") && e["world_size"].size() == 2 &&
          e["world_size"][0].get<float>() > 0.0f)
        sprite->pixelsPerUnit = sprite->pixelSize.x / e["world_size"][0].get<float>();
      Resources::Register(path, sprite);
    } else if (kind == "effect") {
      Resources::Register(path, EffectPrefab(path, e));
    } else {
      auto asset = std::make_shared<FileAsset>();
      asset->kind = kind;
      asset->file = file;
      Resources::Register(path, asset);
    }
  }
  return true;
}

}  // namespace ct
