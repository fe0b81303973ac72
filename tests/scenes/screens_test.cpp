// Every screen a player meets, at phone, tablet and desktop sizes, in both languages, as the UI
// dump shows it: the scenes, the menu's layers and dialogs, the final panel, the consent form and
// the warning that records cannot be saved. Every text and button inside the screen, no two texts
// and no two buttons on top of each other, nothing of the other language, no Latin letters in a
// Chinese text, every Chinese character one the game's Chinese font holds and no text too small
// to read; the menu's swinging stack inside its view and clear of every button; the level pages'
// previews taking the screen with their labels along their tops and the page's number shown;
// nothing of the screen under a dialog's buttons; each screen's title in the player's language;
// and the final panel's buttons each saying what they do.
#include <gtest/gtest.h>

#include <stb/stb_truetype.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frame.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/ui_dump.h"
#include "engine/world.h"
#include "game/board/KeptGame.h"
#include "game/menu/MenuAniProc.h"
#include "game/menu/MenuScript.h"
#include "game/startup/BannerBand.h"
#include "game/startup/StartScript.h"
#include "scenes/LevelScene.h"
#include "scenes/MainGameScene.h"
#include "scenes/scenes.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// What a case opens on its scene before it looks, as a player opens it.
enum class Shows {
  kScene,          // the scene as it opens
  kStandardLayer,  // the menu's Standard button pressed
  kInnovateLayer,  // the menu's Innovate button pressed
  kHelp,           // the menu's help button pressed
  kRewardOffer,    // the daily bonus's offer (its button shows only with an ad ready)
  kUnsaved,        // the menu on a settings folder that cannot be used
  kFinalPanel,     // the play scene's panel, as at the end of a level
  kConsentForm,    // the launch with consent asked for: the form over the start screen
  kContinue,       // the menu with a level left unfinished, kept while the game spoke English
};

struct View {
  const char* name;
  const char* scene;
  Shows shows;
  bool innovate = false;
};

struct ScreenCase {
  View view;
  int w, h;
  bool chinese;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.view.name << " " << c.w << "x" << c.h << (c.chinese ? " zh" : " en");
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
bool Inside(const Box& in, const Box& out) {
  return in.x >= out.x - 0.5 && in.y >= out.y - 0.5 && in.x + in.w <= out.x + out.w + 0.5 &&
         in.y + in.h <= out.y + out.h + 0.5;
}
std::string Show(const Box& b) {
  return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) +
         ", " + std::to_string(b.h) + "]";
}

// A camera's viewport in the dump's terms: pixels from the top left.
Box ViewOf(const Camera& c) {
  const Rect r = c.pixelRect();
  return {r.x, static_cast<double>(Screen::height) - r.y - r.height, r.width, r.height};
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

// "3 / 37": a page of pages.
bool IsPageNumber(const std::string& s) {
  const size_t slash = s.find(" / ");
  auto digits = [](const std::string& part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  };
  return slash != std::string::npos && digits(s.substr(0, slash)) && digits(s.substr(slash + 3));
}

std::string FirstPart(const std::string& path) {
  return path.substr(0, path.find('/'));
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

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) StepFrame(1.0f / 60.0f);
  }
  static GameObject* Shown(const char* path) {
    GameObject* o = World::Get().Find(path).get();
    return o && o->activeInHierarchy() ? o : nullptr;
  }
};

// The swinging stack all through its first swing: every tile's corners inside the view, and no
// button over the box they take on the screen.
void ExpectStackInsideItsViewAndClear(const ScreenCase& c,
                                      const std::vector<const Json*>& buttons) {
  GameObject* view = World::Get().Find("Main Camera").get();
  ASSERT_NE(view, nullptr);
  const Camera* cam = view->GetComponent<Camera>();
  const MenuAniProc* swing = view->GetComponent<MenuAniProc>();
  ASSERT_TRUE(cam && swing && swing->TilesBuilt() > 0) << "no stack on the menu";
  if (!cam->isActiveAndEnabled()) return;
  const Rect r = cam->pixelRect();
  const float half = 0.5f * std::max({swing->MasterStepX, swing->MasterStepY, swing->MasterStepZ});
  for (int frame = 0; frame <= MenuAniProc::kSwingTime * 60; frame += 30) {
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (const ObjectHandle& h : swing->childCubeObj) {
      const GameObject* t = h.get();
      if (!t) continue;
      const Vec3 at = t->transform().position();
      for (int k = 0; k < 8; ++k) {
        const Vec3 s = cam->WorldToScreenPoint(
            at + Vec3(k & 1 ? half : -half, k & 2 ? half : -half, k & 4 ? half : -half));
        lowX = std::min(lowX, s.x);
        highX = std::max(highX, s.x);
        lowY = std::min(lowY, s.y);
        highY = std::max(highY, s.y);
      }
    }
    EXPECT_TRUE(lowX >= r.x && highX <= r.x + r.width && lowY >= r.y && highY <= r.y + r.height)
        << "at " << c.w << "x" << c.h << ", " << frame
        << " frames into the swing the stack spans x " << lowX << ".." << highX << ", y " << lowY
        << ".." << highY << ": its view is x " << r.x << ".." << r.x + r.width << ", y " << r.y
        << ".." << r.y + r.height;
    const Box stack{lowX, c.h - highY, highX - lowX, highY - lowY};
    for (const Json* b : buttons) {
      EXPECT_FALSE(Overlap(stack, BoxOf(*b)))
          << (*b)["path"] << " " << (*b)["rect"].dump() << " lies over the stack " << Show(stack)
          << ", " << frame << " frames into the swing";
    }
    for (int i = 0; i < 30; ++i) StepFrame(1.0f / 60.0f);
  }
}

TEST_P(Screens, EverythingFitsApartReadsAndSpeaksTheOneLanguage) {
  const ScreenCase& c = GetParam();
  const View& v = c.view;
  RegisterScenes(test::SourceDir().string() + "/assets");
  Screen::width = c.w;
  Screen::height = c.h;
  if (v.shows == Shows::kContinue) {
    // A level played in English, kept, and the game then switched to the case's language.
    Device::language = "English";
    StartScript::ReadDeviceLanguage();
    ASSERT_TRUE(SelectPlayLevel({}, nullptr));
    SceneManager::LoadScene("MainGame");
    SceneManager::ApplyPendingLoad();
    for (int i = 0; i < 1200 && !KeptGame::Load(); ++i) Frames(1);
    KeptGame::Flush();
    ASSERT_TRUE(KeptGame::Load()) << "the level in play was not kept";
  }
  Device::language = c.chinese ? "ChineseSimplified" : "English";
  StartScript::ReadDeviceLanguage();
  const std::string scene = v.scene;
  if (scene == "MainGame") {
    ASSERT_TRUE(SelectPlayLevel({}, nullptr));
  }
  if (scene == "Level" || scene == "LevelModern") {
    PageSelection p;
    p.modern = scene == "LevelModern";
    p.innovate = v.innovate;
    ASSERT_TRUE(SelectLevelPage(p, nullptr));
  }
  test::TempDir dir;
  if (v.shows == Shows::kUnsaved) {
    // A folder where a file stands: the store cannot be opened there.
    std::ofstream(dir.path() / "file") << "";
    ASSERT_FALSE(Settings::Store().Open(dir.path() / "file" / "data"));
  }
  if (v.shows == Shows::kConsentForm) Settings::SetInt("ConsentRegion", 1);
  SceneManager::LoadScene(scene);
  SceneManager::ApplyPendingLoad();
  Frames(60);
  switch (v.shows) {
    case Shows::kStandardLayer:
      test::PressButton("MenuGroup/Canvas/MainMenu/PbStandard");
      break;
    case Shows::kInnovateLayer:
      test::PressButton("MenuGroup/Canvas/MainMenu/PbInnovate");
      break;
    case Shows::kHelp:
      test::PressButton("MenuGroup/Canvas/MainMenu/PbHelp");
      break;
    case Shows::kRewardOffer:
      World::Get().Find("MenuGroup")->GetComponent<MenuScript>()->OnButtonReward();
      break;
    case Shows::kFinalPanel:
      World::Get().Find("UiGroup/Canvas/FinalPanel")->SetActive(true);
      break;
    default:
      break;
  }
  Frames(60);
  if (v.shows == Shows::kConsentForm) {
    for (int i = 0; i < 600 && !Shown("ConsentForm/Canvas/Form"); ++i) Frames(1);
    ASSERT_NE(Shown("ConsentForm/Canvas/Form"), nullptr) << "the consent form never showed";
  } else {
    ASSERT_EQ(SceneManager::ActiveSceneName(), scene);
  }
  const char* opened[] = {nullptr,
                          "MenuGroup/Canvas/StdMenu",
                          "MenuGroup/Canvas/InnMenu",
                          "MenuGroup/Canvas/HelpDialog",
                          "MenuGroup/Canvas/RewardMenu",
                          "MenuGroup/Canvas/UnsavedNotice",
                          "UiGroup/Canvas/FinalPanel",
                          "ConsentForm/Canvas/Form",
                          "MenuGroup/Canvas/MainMenu/PbContinue"};
  if (const char* what = opened[static_cast<int>(v.shows)]) {
    ASSERT_NE(Shown(what), nullptr) << what << " does not show";
  }

  const Json d = Json::parse(DumpUi(SceneManager::ActiveSceneName(), c.chinese ? "zh" : "en"));
  const Json& all = d["elements"];
  ASSERT_FALSE(all.empty());
  const std::string own = c.chinese ? "zh" : "en";
  // What a dialog's veil (a picture over the whole screen) covers is under it, not beside what
  // the dialog shows: texts and buttons are kept apart on the top layer only.
  size_t top = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const Box b = BoxOf(all[i]);
    if (all[i]["kind"] == "image" && b.x <= 0.5 && b.y <= 0.5 && b.x + b.w >= c.w - 0.5 &&
        b.y + b.h >= c.h - 0.5)
      top = i;
  }
  std::vector<const Json*> texts, buttons, images, onTop;
  bool pageNumber = false;
  for (size_t index = 0; index < all.size(); ++index) {
    const Json& e = all[index];
    if (index >= top && e["kind"] != "image") onTop.push_back(&e);
    const std::string path = e["path"], kind = e["kind"];
    const Box b = BoxOf(e);
    // Pictures may run off the screen (a backdrop covers it); what one reads or presses may not.
    if (kind != "image") {
      EXPECT_TRUE(Inside(b, {0.0, 0.0, static_cast<double>(c.w), static_cast<double>(c.h)}))
          << path << " " << e["rect"].dump() << " leaves the screen";
    }
    if (!e["lang"].is_null()) {
      EXPECT_EQ(e["lang"], own) << path << " " << e.value("text", "") << e.value("sprite", "");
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
      if (!text.empty()) {
        EXPECT_GE(e["fontSize"].get<double>(), 11.0) << path << " is too small to read: " << text;
      }
      if (IsPageNumber(text)) pageNumber = true;
      texts.push_back(&e);
    }
    if (kind == "button") buttons.push_back(&e);
    if (kind == "image") images.push_back(&e);
  }
  for (size_t i = 0; i < onTop.size(); ++i)
    for (size_t j = i + 1; j < onTop.size(); ++j) {
      const Json &a = *onTop[i], &b = *onTop[j];
      if (a["kind"] != b["kind"]) continue;
      EXPECT_FALSE(Overlap(BoxOf(a), BoxOf(b)))
          << a["path"] << " " << a["rect"].dump() << " overlaps " << b["path"] << " "
          << b["rect"].dump();
    }

  // A dialog's buttons stand on its veil alone: nothing of the screen under it (a backdrop
  // covering the whole screen aside) shows behind them.
  for (const Json* b : buttons) {
    const std::string root = FirstPart((*b)["path"]);
    if (root != "ConsentForm") continue;
    for (const Json* i : images) {
      const Box ib = BoxOf(*i);
      const bool backdrop = ib.w * ib.h >= 0.9 * c.w * c.h;
      EXPECT_FALSE(FirstPart((*i)["path"]) != root && !backdrop && Overlap(BoxOf(*b), ib))
          << (*i)["path"] << " " << (*i)["rect"].dump() << " shows behind the dialog's "
          << (*b)["path"] << " " << (*b)["rect"].dump();
    }
  }

  if (scene == "Menu") {
    // The swinging stack keeps to the open middle of the layer that shows.
    if (v.shows == Shows::kScene || v.shows == Shows::kStandardLayer ||
        v.shows == Shows::kInnovateLayer)
      ExpectStackInsideItsViewAndClear(c, buttons);
  }

  // Each screen's title (a picture or a text) is the player's language's own.
  const std::pair<const char*, const char*> titles[] = {{"Menu", "MenuGroup/Canvas/title"},
                                                        {"MenuSub", "Canvas/title_"},
                                                        {"Level", "UiGroup/Canvas/TitleText"},
                                                        {"LevelModern", "UiGroup/Canvas/TitleText"},
                                                        {"LevelRand", "pblv_randomtile"},
                                                        {"LevelChallenge", "pblv_challenge"},
                                                        {"Start", "Canvas/Title"}};
  for (const auto& [where, title] : titles) {
    if (SceneManager::ActiveSceneName() != where) continue;
    const Json* found = nullptr;
    for (const Json& e : all)
      if (e["path"].get<std::string>().rfind(title, 0) == 0) found = &e;
    ASSERT_NE(found, nullptr) << "no title " << title;
    EXPECT_EQ((*found)["lang"], own) << (*found)["path"] << " " << found->value("sprite", "")
                                     << " is not a title in the player's language";
  }

  const bool page = scene == "Level" || scene == "LevelModern" || scene == "LevelRand" ||
                    scene == "LevelChallenge";
  if (page) {
    EXPECT_TRUE(pageNumber) << "no page number on " << v.name;
  }
  // The previews take the screen above the banner's band, each label along its preview's top.
  double previews = 0.0;
  int slots = 0;
  Camera::ForEach([&](Camera& cam) {
    const std::string name = cam.gameObject().name();
    if (!cam.isActiveAndEnabled() || name.size() < 9 || name[0] != 'L' ||
        name.substr(name.size() - 7) != " Camera")
      return;
    const Box slot = ViewOf(cam);
    previews += slot.w * slot.h;
    ++slots;
    for (const Json* t : texts) {
      if (FirstPart((*t)["path"]) != "CameraRig" ||
          (*t)["path"].get<std::string>().find("/" + name + "#") == std::string::npos)
        continue;
      const Box label = BoxOf(*t);
      EXPECT_TRUE(Inside(label, slot))
          << (*t)["path"] << " " << Show(label) << " leaves its preview " << Show(slot);
      EXPECT_LE(label.h, 0.4 * slot.h)
          << (*t)["path"] << " " << Show(label) << " takes too much of its preview " << Show(slot);
    }
  });
  if (page && scene != "LevelChallenge") {
    const double band = BannerBandHeight(c.w, c.h);
    EXPECT_GE(previews, 0.3 * c.w * (c.h - band))
        << slots << " previews take " << previews / (c.w * (c.h - band)) * 100.0
        << " % of the screen";
  }
  if (scene == "LevelChallenge") {
    // The map's frames leave no wide margins on both sides of them: what they take of the
    // screen's height above the band and of its width come to a good deal more than a whole.
    double x0 = c.w, y0 = c.h, x1 = 0.0, y1 = 0.0;
    for (const Json* i : images)
      if ((*i)["path"] == "fr__blue") {
        const Box f = BoxOf(*i);
        x0 = std::min(x0, f.x);
        y0 = std::min(y0, f.y);
        x1 = std::max(x1, f.x + f.w);
        y1 = std::max(y1, f.y + f.h);
      }
    const double band = BannerBandHeight(c.w, c.h);
    EXPECT_GE((y1 - y0) / (c.h - band) + (x1 - x0) / c.w, 1.25)
        << "the map's frames take " << Show({x0, y0, x1 - x0, y1 - y0}) << " of " << c.w << "x"
        << c.h;
  }

  if (v.shows == Shows::kFinalPanel) {
    // Each of the panel's buttons says what it does, in a line right under it.
    for (const char* name : {"PbPlayAgain", "PbSameDeal", "PbLeave"}) {
      const Json* button = nullptr;
      for (const Json* b : buttons)
        if ((*b)["path"] == std::string("UiGroup/Canvas/FinalPanel/") + name) button = b;
      ASSERT_NE(button, nullptr) << name << " does not show";
      const Box bb = BoxOf(*button);
      bool said = false;
      for (const Json* t : texts) {
        const Box tb = BoxOf(*t);
        const bool under = tb.y >= bb.y + bb.h - 0.5 && tb.y <= bb.y + bb.h + 0.5 * bb.h &&
                           std::abs((tb.x + tb.w / 2.0) - (bb.x + bb.w / 2.0)) < bb.w / 2.0;
        if (under && !(*t)["text"].get<std::string>().empty()) said = true;
      }
      EXPECT_TRUE(said) << name << " " << Show(bb) << " has no words under it";
    }
  }
}

std::vector<ScreenCase> Cases() {
  const View views[] = {
      {"Menu", "Menu", Shows::kScene},
      {"MenuStandard", "Menu", Shows::kStandardLayer},
      {"MenuInnovate", "Menu", Shows::kInnovateLayer},
      {"MenuHelp", "Menu", Shows::kHelp},
      {"MenuRewardOffer", "Menu", Shows::kRewardOffer},
      {"MenuUnsaved", "Menu", Shows::kUnsaved},
      {"MenuContinue", "Menu", Shows::kContinue},
      {"MenuSub", "MenuSub", Shows::kScene},
      {"Classic", "Level", Shows::kScene},
      {"Innovate", "Level", Shows::kScene, true},
      {"Modern", "LevelModern", Shows::kScene},
      {"LevelRand", "LevelRand", Shows::kScene},
      {"LevelChallenge", "LevelChallenge", Shows::kScene},
      {"MainGame", "MainGame", Shows::kScene},
      {"FinalPanel", "MainGame", Shows::kFinalPanel},
      {"ConsentForm", kFirstScene, Shows::kConsentForm},
  };
  std::vector<ScreenCase> out;
  for (const View& v : views)
    for (auto [w, h] : {std::pair{320, 480}, {540, 960}, {960, 540}, {1280, 800}, {2560, 1440}})
      for (bool zh : {false, true}) out.push_back({v, w, h, zh});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Screens, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace ct
