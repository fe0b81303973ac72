// The one level reader: what it says each character of either grammar is, where the grammars
// differ, and its limits.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LevelReader.h"

namespace ct {
namespace {

// The tokens as text: a cell as its character, "|" a row's end, "/" a layer's end, "!" the end
// mark, "[...]" a header.
std::string Tokens(std::string_view level, LevelGrammar g, LevelWalk walk = {}) {
  std::string out;
  ReadLevel(
      level, g,
      [&](const LevelToken& t) {
        switch (t.kind) {
          case LevelToken::Cell:
            out += t.ch;
            break;
          case LevelToken::RowEnd:
            out += '|';
            break;
          case LevelToken::LayerEnd:
            out += '/';
            break;
          case LevelToken::End:
            out += '!';
            break;
          case LevelToken::Header:
            out += "[" + std::string(t.header) + "]";
            break;
        }
        return true;
      },
      walk);
  return out;
}

TEST(LevelReader, SaysWhatEachCharacterIsInEitherGrammar) {
  using G = LevelGrammar;
  const struct {
    const char* level;
    G grammar;
    size_t limit;
    const char* tokens;
  } cases[] = {
      {"##-#./#@z", G::Classic, std::string_view::npos, "##|#./#@!"},
      {"#-#zqq", G::Classic, std::string_view::npos, "#|#!"},  // nothing after the end mark
      {"##-##", G::Classic, 3, "##|"},                         // nothing past the limit
      // Modern: a header is no row; every row piece ends with a row end, the last one too.
      {"A1090000000505050-#a/b-z", G::Modern, std::string_view::npos, "[A1090000000505050]#a/b|!|"},
      // The end mark ends its piece only: the next piece is read.
      {"#z#-##", G::Modern, std::string_view::npos, "#!|##|"},
      {"", G::Modern, std::string_view::npos, "|"},
      {"#--", G::Modern, std::string_view::npos, "#|||"},
      // The limit is a piece's: each piece gets its first two characters.
      {"###-###", G::Modern, 2, "##|##|"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Tokens(c.level, c.grammar, LevelWalk{c.limit}), c.tokens) << c.level;
}

TEST(LevelReader, StopsWhenTheCallerSaysSoAndGivesEachTokensPlace) {
  std::string seen;
  const bool whole = ReadLevel("#.#-##/z", LevelGrammar::Classic, [&](const LevelToken& t) {
    seen += std::to_string(t.at);
    return t.kind != LevelToken::RowEnd;
  });
  EXPECT_FALSE(whole);
  EXPECT_EQ(seen, "0123");
  size_t rowEnd = 0;
  ReadLevel("#-##", LevelGrammar::Modern, [&](const LevelToken& t) {
    if (t.kind == LevelToken::RowEnd) rowEnd = t.at;
    return true;
  });
  EXPECT_EQ(rowEnd, 4u) << "the last row ends at the string's size";
}

}  // namespace
}  // namespace ct
