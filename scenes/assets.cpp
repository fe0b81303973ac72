#include "scenes/assets.h"

#include <cstdio>
#include <memory>

#include "engine/audio.h"
#include "engine/graphics.h"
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
    for (int n = 1; n <= 9; ++n) Face(std::string("Cells/Mahjong/mjpng_") + suits[s] + std::to_string(n), s, n);
  const char* honours[] = {"ee", "ss", "ww", "nn", "cc", "ff", "bb"};
  for (int i = 0; i < 7; ++i) Face(std::string("Cells/Mahjong/mjpng_") + honours[i], 3, i + 1);
  struct Theme {
    const char* prefix;
    int count;
  };
  for (Theme t : {Theme{"Cells/Fruit/frpng_", 39}, Theme{"Cells/Aquarium/aqpng_", 40}, Theme{"Cells/Plant/plmat_", 42}})
    for (int i = 1; i <= t.count; ++i) {
      char num[16];
      std::snprintf(num, sizeof num, "%02d", i);
      Face(t.prefix + std::string(num), ((i - 1) / 9) % 4, (i - 1) % 9 + 1);
    }
}

}  // namespace

void RegisterAssets(const std::string& /*assetsRoot*/) { PlaceholderFaces(); }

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
