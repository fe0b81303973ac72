#include "scenes/assets.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/graphics.h"
#include "engine/log.h"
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

// An effect entry as a prefab: one particle burst shaped after its emitters.
std::shared_ptr<Prefab> EffectPrefab(const std::string& path, const nlohmann::json& e) {
  struct Look {
    int burstCount = 24;
    float emissionRate = 0.0f, duration = 1.0f, lifetime = 0.8f, speed = 2.0f, startSize = 0.25f, endSize = 0.05f;
    bool loop = false, ring = false, additive = true;
    Vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
  } look;
  const nlohmann::json emitters = e.value("emitters", nlohmann::json::array());
  int count = 0;
  for (const auto& em : emitters) count += em.value("count", 0);
  if (!emitters.empty()) {
    const nlohmann::json& first = emitters.back();  // the sparks or bubbles, not the flash
    look.burstCount = std::max(count, 1);
    look.lifetime = first.value("lifetime", look.lifetime);
    if (first.contains("size") && first["size"].size() == 2) {
      look.startSize = first["size"][0].get<float>();
      look.endSize = first["size"][1].get<float>();
    }
    if (first.contains("speed") && first["speed"].size() == 2) look.speed = first["speed"][1].get<float>();
    const nlohmann::json alpha = first.value("alpha", nlohmann::json::array({1.0, 0.0}));
    look.startColor = Colour(first.value("color", nlohmann::json()), alpha.size() > 0 ? alpha[0].get<float>() : 1.0f);
    look.endColor = Colour(first.value("color", nlohmann::json()), alpha.size() > 1 ? alpha[1].get<float>() : 0.0f);
    look.ring = first.value("direction", "") == "radial";
    look.loop = e.value("loop", false);
  }
  look.duration = e.value("duration", look.duration);
  look.additive = e.value("blend", "additive") == "additive";
  const std::string name = path.substr(path.rfind('/') + 1);
  return std::make_shared<Prefab>([name, look] {
    ObjectHandle o = World::Get().Create(name);
    ParticleSystem& p = o->AddComponent<ParticleSystem>();
    p.burstCount = look.burstCount;
    p.emissionRate = look.emissionRate;
    p.duration = look.duration;
    p.loop = look.loop;
    p.lifetime = look.lifetime;
    p.speed = look.speed;
    p.startSize = look.startSize;
    p.endSize = look.endSize;
    p.startColor = look.startColor;
    p.endColor = look.endColor;
    p.ring = look.ring;
    p.additive = look.additive;
    return o;
  });
}

}  // namespace

bool RegisterAssets(const std::string& root) {
  RegisterBoardPrefabs();
  std::ifstream in(root + "/manifest.json");
  if (!in) {
    Log::Error("assets: no manifest.json under " + root + "; the game runs without pictures and sounds");
    return false;
  }
  nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  if (!m.is_object()) {
    Log::Error("assets: manifest.json is not a JSON object");
    return false;
  }
  for (const auto& [path, e] : m.items()) {
    const std::string kind = e.value("kind", ""), file = e.value("file", "");
    if (kind == "face" && e.contains("rect")) {
      int w = 0, h = 0, n = 0;
      if (!stbi_info((root + "/" + file).c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
        Log::Error("assets: cannot read " + file + " for " + path);
        continue;
      }
      auto mat = std::make_shared<Material>();
      mat->texture = file;
      const auto& r = e["rect"];
      mat->uvRect = {r[0].get<float>() / w, r[1].get<float>() / h, r[2].get<float>() / w, r[3].get<float>() / h};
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
      if (!Resources::Find(path)) Resources::Register(path, TilePrefab(path));
    } else if (kind == "sprite") {
      auto sprite = std::make_shared<Sprite>();
      sprite->texture = file;
      if (e.contains("size") && e["size"].size() == 2) sprite->pixelSize = {e["size"][0].get<float>(), e["size"][1].get<float>()};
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
