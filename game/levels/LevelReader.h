// The one walk over a level string, in either grammar. It says what each character is (a cell, a
// row's end, a layer's end, the end mark, a modern section header); what to count and where to
// put it is the caller's. The board's parsers, the previews, the shape statistics and the
// random-tile deal all read levels through it.
//
// Classic: '-' ends a row, '/' a layer, 'z' the level; any other character is one cell. Modern:
// the string is pieces between '-'; a piece that starts with 'A'..'N' is a section header (no
// row); any other piece is a row, in which '/' ends a layer and 'z' the level's last layer (the
// piece's walk stops there, the string's does not); every row piece ends with a row end, the
// last one too.
#pragma once

#include <cstddef>
#include <string_view>

namespace ct {

enum class LevelGrammar { Classic, Modern };

struct LevelToken {
  enum Kind { Cell, RowEnd, LayerEnd, End, Header };
  Kind kind;
  char ch = 0;              // a cell's character
  size_t at = 0;            // index in the string (a modern row's end: its '-' or the size)
  std::string_view header;  // a header piece, whole
};

struct LevelWalk {
  // Classic: characters past this are not read. Modern: characters of a piece past this are not
  // read.
  size_t limit = std::string_view::npos;
};

// Calls f(token) for each token in order; f returns false to stop the walk. Returns false when f
// stopped it.
template <class F>
bool ReadLevel(std::string_view level, LevelGrammar grammar, F&& f, LevelWalk walk = {}) {
  using Token = LevelToken;
  if (grammar == LevelGrammar::Classic) {
    const size_t n = level.size() < walk.limit ? level.size() : walk.limit;
    for (size_t i = 0; i < n; ++i) {
      const char ch = level[i];
      const Token t = ch == 'z'   ? Token{Token::End, ch, i, {}}
                      : ch == '-' ? Token{Token::RowEnd, ch, i, {}}
                      : ch == '/' ? Token{Token::LayerEnd, ch, i, {}}
                                  : Token{Token::Cell, ch, i, {}};
      if (!f(t)) return false;
      if (t.kind == Token::End) break;
    }
    return true;
  }
  size_t start = 0;
  for (;;) {
    const size_t cut = level.find('-', start);
    const std::string_view piece =
        level.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (!piece.empty() && piece[0] >= 'A' && piece[0] <= 'N') {
      if (!f(Token{Token::Header, 0, start, piece})) return false;
    } else {
      const size_t n = piece.size() < walk.limit ? piece.size() : walk.limit;
      for (size_t k = 0; k < n; ++k) {
        const char ch = piece[k];
        const Token t = ch == '/'   ? Token{Token::LayerEnd, ch, start + k, {}}
                        : ch == 'z' ? Token{Token::End, ch, start + k, {}}
                                    : Token{Token::Cell, ch, start + k, {}};
        if (!f(t)) return false;
        if (t.kind == Token::End) break;
      }
      if (!f(Token{Token::RowEnd, '-', cut == std::string_view::npos ? level.size() : cut, {}}))
        return false;
    }
    if (cut == std::string_view::npos) return true;
    start = cut + 1;
  }
}

// A level's tiles placed on cells from (1, firstLayer, 1) up, and the box they span: column, layer
// and row counted from 1 as the board and the previews count them.
struct LevelBox {
  int tiles = 0;
  int maxX = 1;  // the widest row (as its row ends count it) + 1
  int maxY = 1;  // the layer of the end mark + 1; 1 without an end mark
  int maxZ = 1;  // the most rows a layer ends with + 1
};

// Calls onTile(x, y, z, ch) for every tile character ('#', and '@' in the classic grammar or
// 'a'..'n' in the modern one) and onHeader(piece) for every modern section header; either returns
// false to stop the walk. The box counts what was read up to there.
template <class OnTile, class OnHeader>
LevelBox WalkLevelTiles(std::string_view level, LevelGrammar grammar, LevelWalk walk,
                        int firstLayer, OnTile&& onTile, OnHeader&& onHeader) {
  LevelBox box;
  const bool modern = grammar == LevelGrammar::Modern;
  int c = 1, y = firstLayer, r = 1, widest = 0, deepest = 0, endLayer = 0;
  bool ended = false;
  ReadLevel(
      level, grammar,
      [&](const LevelToken& t) {
        switch (t.kind) {
          case LevelToken::Header:
            return onHeader(t.header);
          case LevelToken::Cell: {
            const bool tile = t.ch == '#' || (modern ? t.ch >= 'a' && t.ch <= 'n' : t.ch == '@');
            if (tile) {
              if (!onTile(c, y, r, t.ch)) return false;
              ++box.tiles;
            }
            ++c;
            return true;
          }
          case LevelToken::RowEnd:
            widest = widest > c - 1 ? widest : c - 1;
            ++r;
            c = 1;
            return true;
          case LevelToken::LayerEnd:
            deepest = deepest > r ? deepest : r;
            ++y;
            r = 1;
            c = 1;
            return true;
          case LevelToken::End:
            ended = true;
            endLayer = y;
            return true;
        }
        return true;
      },
      walk);
  box.maxX = widest + 1;
  box.maxY = (ended ? endLayer : 0) + 1;
  box.maxZ = deepest + 1;
  return box;
}

}  // namespace ct
