// The device language: a locale or language tag to its name, the environment variables it is
// read from and in which order, and the start-up controller's Chinese flag from the name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/world.h"
#include "game/startup/StartScript.h"
#include "tests/support/engine_fixture.h"

namespace ct {
namespace {

// The language is checked in three steps: a tag is turned into a name, the environment variables
// supply the tag, and StartScript sets its Chinese flag from the name. The first step is a plain
// function, while the other two work on the process environment and on static members of Device
// and StartScript. LocaleEnvironment therefore saves the variables and the language before each
// test and restores them afterwards.
TEST(LanguageOfLocale, NamesChineseByScriptThenRegion) {
  const struct {
    // Either separator works, case is ignored and a suffix after the dot is dropped. In
    // "zh_Hant_CN" the script outweighs the region, giving Traditional, while "zh_US" has neither
    // a known script nor region and stays plain "Chinese". The language part must be exactly "zh",
    // so "zhx_CN" is English.
    const char* tag;
    const char* name;
  } cases[] = {
      {"zh_CN", "ChineseSimplified"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh-SG", "ChineseSimplified"},
      {"zh_Hans", "ChineseSimplified"},
      {"zh-Hans-HK", "ChineseSimplified"},  // the script decides
      {"zh_TW", "ChineseTraditional"},
      {"zh_TW.Big5", "ChineseTraditional"},
      {"zh-HK", "ChineseTraditional"},
      {"zh_MO", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"zh_Hant_CN", "ChineseTraditional"},
      {"ZH-tw", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"zh.UTF-8", "Chinese"},
      {"zh_US", "Chinese"},
      {"en_US.UTF-8", "English"},
      {"de-DE", "English"},
      {"C", "English"},
      {"POSIX", "English"},
      {"", "English"},
      {"zhx_CN", "English"},
      {"cmn_TW", "English"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(Device::LanguageOfLocale(c.tag), c.name) << '"' << c.tag << '"';
}

// Sets the locale variables for one case and puts them back.
class LocaleEnvironment : public test::EngineTest {
 protected:
  static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    test::EngineTest::SetUp();
    // Copied into a string, because the pointer from getenv may not survive a later setenv. A
    // variable that is not set leaves its entry empty.
    for (int i = 0; i < 3; ++i)
      if (const char* v = std::getenv(kVars[i])) saved_[i] = v;
    savedLanguage_ = Device::language;
  }
  void TearDown() override {
    // A variable that was unset is removed again rather than set to an empty string.
    for (int i = 0; i < 3; ++i) Set(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    Device::language = savedLanguage_;
    // Left true, it would make DetectLanguage do nothing in later tests.
    Device::languageGiven = false;
    test::EngineTest::TearDown();
  }
  static void Set(const char* var, const char* value) {
    if (value)
      setenv(var, value, 1);
    else
      unsetenv(var);
  }

 private:
  std::optional<std::string> saved_[3];
  const char* savedLanguage_ = nullptr;
};

TEST_F(LocaleEnvironment, TheFirstSetVariableOfLcAllLcMessagesLangDecides) {
  const struct {
    const char *all, *messages, *lang;  // null: unset
    const char* name;
  } cases[] = {
      {"zh_TW.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8", "ChineseTraditional"},
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "English"},
      {nullptr, "zh_CN.UTF-8", "en_GB.UTF-8", "ChineseSimplified"},
      {"", "zh_HK", "en_GB", "ChineseTraditional"},  // an empty one does not count
      {nullptr, "", "zh_SG.UTF-8", "ChineseSimplified"},
      {nullptr, nullptr, "zh", "Chinese"},
      {nullptr, nullptr, nullptr, "English"},
      {"", "", "", "English"},
  };
  for (const auto& c : cases) {
    Set("LC_ALL", c.all);
    Set("LC_MESSAGES", c.messages);
    Set("LANG", c.lang);
    // A name no row expects, so a row passes only if DetectLanguage really wrote the result.
    Device::language = "Klingon";
    Device::DetectLanguage();
    EXPECT_STREQ(Device::language, c.name)
        << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-") << " / "
        << (c.lang ? c.lang : "-");
  }
}

TEST_F(LocaleEnvironment, AGivenLanguageIsNotReadAgain) {
  // Read from the environment, this would give "ChineseTraditional", so "English" can only remain
  // if the given flag stops the reading.
  Set("LC_ALL", "zh_TW.UTF-8");
  Device::language = "English";
  Device::languageGiven = true;
  Device::DetectLanguage();
  EXPECT_STREQ(Device::language, "English");
}

TEST_F(LocaleEnvironment, OnlyTheTwoChineseNamesSetTheChineseFlag) {
  const struct {
    const char* language;
    bool zh;
  } cases[] = {{"ChineseSimplified", true},
               {"ChineseTraditional", true},
               {"Chinese", false},
               {"English", false}};
  for (const auto& c : cases) {
    Device::language = c.language;
    StartScript::LangZhFlag = !c.zh;  // the controller sets it either way
    // The flag is checked without stepping a frame, so the controller has to set it while it is
    // being added.
    World::Get().Create("StartScript")->AddComponent<StartScript>();
    EXPECT_EQ(StartScript::LangZhFlag, c.zh) << c.language;
    // Removes this controller so that the next row starts with an empty world.
    World::Get().Clear();
  }
}

}  // namespace
}  // namespace ct
