#include "scenes/assets.h"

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

namespace ct {

namespace {

void Face(const std::string& path, int family, int count) {
  auto m = std::make_shared<Material>();
  m->texture = "generated:pips/" + std::to_string(family) + "/" + std::to_string(count);
  Resources::Register(path, m);
}

void PlaceholderFaces() {
  const char* suits = "wct";
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 9; ++n)
      Face(std::string("Cells/Mahjong/mjpng_") + suits[s] + std::to_string(n), s, n);
  const char* honours[] = {"ee", "ss", "ww", "nn", "cc", "ff", "bb"};
  for (int i = 0; i < 7; ++i) Face(std::string("Cells/Mahjong/mjpng_") + honours[i], 3, i + 1);
  struct Theme {
    const char* prefix;
    int count;
  };
  for (Theme t : {Theme{"Cells/Fruit/frpng_", 39}, Theme{"Cells/Aquarium/aqpng_", 40},
                  Theme{"Cells/Plant/plmat_", 42}})
    for (int i = 1; i <= t.count; ++i) {
      char num[16];
      std::snprintf(num, sizeof num, "%02d", i);
      Face(t.prefix + std::string(num), ((i - 1) / 9) % 4, (i - 1) % 9 + 1);
    }
}

// Faces and sounds from assets/manifest.json (format: tools/art/README.md). False when there is
// no manifest.
bool ManifestAssets(const std::string& root) {
  std::ifstream in(root + "/manifest.json");
  if (!in) return false;
  nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  if (!m.is_object()) {
    Log::Error("assets: manifest.json is not a JSON object");
    return false;
  }
  for (const auto& [path, e] : m.items()) {
    std::string kind = e.value("kind", ""), file = e.value("file", "");
    if (kind == "face" && e.contains("rect")) {
      int w = 0, h = 0, n = 0;
      if (!stbi_info((root + "/" + file).c_str(), &w, &h, &n) || w <= 0 || h <= 0) continue;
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
    }
  }
  return true;
}

}  // namespace

void RegisterAssets(const std::string& assetsRoot) {
  PlaceholderFaces();  // then the real pictures, where there are some
  ManifestAssets(assetsRoot);
}

void RegisterLooks() {
  Resources::Register("Particles/MyShockwave", std::make_shared<Prefab>([] {
                        ObjectHandle o = World::Get().Create("MyShockwave");
                        auto& p = o->AddComponent<ParticleSystem>();
                        p.ring = true;
                        p.burstCount = 28;
                        p.speed = 2.2f;
                        p.lifetime = 0.5f;
                        p.startSize = 0.22f;
                        p.endSize = 0.04f;
                        return o;
                      }));
}

}  // namespace ct
