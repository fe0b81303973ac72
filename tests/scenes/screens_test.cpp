// Every screen a player meets, at phone, tablet and desktop sizes, in both languages, as the UI
// dump shows it: every text and button inside the screen, no two texts and no two buttons on top
// of each other, nothing of the other language, no Latin letters in a Chinese text, and every
// Chinese character one the game's Chinese font holds.
#include <gtest/gtest.h>

#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/scene.h"
#include "engine/ui_dump.h"
#include "game/startup/StartScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

struct ScreenCase {
  const char* scene;
  int w, h;
  bool chinese;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.scene << " " << c.w << "x" << c.h << (c.chinese ? " zh" : " en");
}

using Json = nlohmann::json;

struct Box {
  double x, y, w, h;
};
Box BoxOf(const Json& e) {
  return {e["rect"][0].get<double>(), e["rect"][1].get<double>(), e["rect"][2].get<double>(),
          e["rect"][3].get<double>()};
}
bool Overlap(const Box& a, const Box& b) {
  // Touching edges (and rounding) are no overlap.
  return a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 &&
         b.y < a.y + a.h - 0.5;
}

// The code points of a UTF-8 text outside ASCII.
std::vector<int> WideCodePoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    if (n == 0) {
      ++i;
      continue;
    }
    int cp = c & (0x3F >> n);
    for (int k = 1; k <= n && i + static_cast<size_t>(k) < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

class Screens : public test::EngineTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(test::SourceDir() / "assets/fonts/game_zh.ttf", std::ios::binary);
    zhFont_.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(!zhFont_.empty() && stbtt_InitFont(&zh_, zhFont_.data(), 0))
        << "assets/fonts/game_zh.ttf cannot be read";
  }
  static inline std::vector<unsigned char> zhFont_;
  static inline stbtt_fontinfo zh_;
};

TEST_P(Screens, EverythingFitsApartAndSpeaksTheOneLanguage) {
  const ScreenCase& c = GetParam();
  Device::language = c.chinese ? "ChineseSimplified" : "English";
  StartScript::ReadDeviceLanguage();
  RegisterScenes(test::SourceDir().string() + "/assets");
  const std::string scene = c.scene;
  if (scene == "MainGame") {
    ASSERT_TRUE(SelectPlayLevel({}, nullptr));
  }
  if (scene == "Level" || scene == "LevelModern") {
    PageSelection p;
    p.modern = scene == "LevelModern";
    ASSERT_TRUE(SelectLevelPage(p, nullptr));
  }
  Screen::width = c.w;
  Screen::height = c.h;
  SceneManager::LoadScene(scene);
  SceneManager::ApplyPendingLoad();
  for (int i = 0; i < 120; ++i) StepFrame(1.0f / 60.0f);
  ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
  const Json d = Json::parse(DumpUi(scene, c.chinese ? "zh" : "en"));
  const Json& all = d["elements"];
  ASSERT_FALSE(all.empty());
  const std::string own = c.chinese ? "zh" : "en";
  std::vector<const Json*> texts, buttons;
  for (const Json& e : all) {
    const std::string path = e["path"], kind = e["kind"];
    const Box b = BoxOf(e);
    // Pictures may run off the screen (a backdrop covers it); what one reads or presses may not.
    if (kind != "image") {
      EXPECT_TRUE(b.x >= -0.5 && b.y >= -0.5 && b.x + b.w <= c.w + 0.5 && b.y + b.h <= c.h + 0.5)
          << path << " " << e["rect"].dump() << " leaves the screen";
    }
    if (!e["lang"].is_null()) {
      EXPECT_EQ(e["lang"], own) << path << " " << e.value("text", "");
    }
    if (kind == "text") {
      const std::string text = e["text"];
      if (c.chinese) {
        EXPECT_EQ(std::string(TextLanguage(text)) == "en", false)
            << path << ": Latin letters in a Chinese text: " << text;
        for (int cp : WideCodePoints(text))
          EXPECT_NE(stbtt_FindGlyphIndex(&zh_, cp), 0)
              << path << ": the Chinese font has no U+" << std::hex << cp << " of " << text;
      }
      texts.push_back(&e);
    }
    if (kind == "button") buttons.push_back(&e);
  }
  for (const auto* set : {&texts, &buttons})
    for (size_t i = 0; i < set->size(); ++i)
      for (size_t j = i + 1; j < set->size(); ++j)
        EXPECT_FALSE(Overlap(BoxOf(*(*set)[i]), BoxOf(*(*set)[j])))
            << (*(*set)[i])["path"] << " " << (*(*set)[i])["rect"].dump() << " overlaps "
            << (*(*set)[j])["path"] << " " << (*(*set)[j])["rect"].dump();
}

std::vector<ScreenCase> Cases() {
  std::vector<ScreenCase> out;
  for (const char* s :
       {"Menu", "MenuSub", "Level", "LevelModern", "LevelRand", "LevelChallenge", "MainGame"})
    for (auto [w, h] : {std::pair{320, 480}, {540, 960}, {960, 540}, {1280, 800}, {2560, 1440}})
      for (bool zh : {false, true}) out.push_back({s, w, h, zh});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Screens, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace ct
