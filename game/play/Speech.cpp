/*
 * Turns game state and control names into finished sentences for a listening player. Each public
 * call asks Chinese() again instead of keeping the answer, so a change of Device::language shows
 * in the next text. Faces and controls are looked up in tables that hold both languages side by
 * side, and Tile builds on FaceName for its opening words. ControlName tries its rules from the
 * most exact to the loosest and ends by spelling out the name itself. Nothing is stored between
 * calls, so they may come in any order.
 */
#include "game/play/Speech.h"

#include <string_view>

#include "engine/engine.h"

namespace ct {

namespace {
// Indexed by kind % 9, so it needs nine entries in counting order.
constexpr const char* kNumbersZh[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
constexpr const char* kSuitsEn[] = {"Characters", "Dots", "Bamboo"};
constexpr const char* kSuitsZh[] = {"万", "筒", "条"};
constexpr const char* kHonoursEn[] = {"East wind",  "South wind",   "West wind",   "North wind",
                                      "Red dragon", "Green dragon", "White dragon"};
// Indexed by kind - 27, in the same order as kHonoursEn: kinds 27 to 33 use all seven.
constexpr const char* kHonoursZh[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
// Entry 0 only fills the place of theme 0, so that themes 1 to 3 index directly.
constexpr const char* kThemesEn[] = {"", "Fruit", "Sea creature", "Flower"};
constexpr const char* kThemesZh[] = {"", "水果", "海洋生物", "花卉"};
}  // namespace

bool Speech::Chinese() {
  // Searching back from position 0 can match only at the start, so any language name that begins
  // with "Chinese" counts.
  return std::string_view(Device::language).rfind("Chinese", 0) == 0;
}

std::string Speech::FaceName(int theme, int kind) {
  const bool zh = Chinese();
  // This guard covers the table lookups below: kind 34 would read past the honours, and a negative
  // kind before the suits.
  if (kind < 0 || kind >= 34) return zh ? "牌" : "Tile";
  // The picture themes number their faces from 1. Any theme outside 1 to 3 falls through to the
  // mahjong names.
  if (theme >= 1 && theme <= 3)
    return std::string(zh ? kThemesZh[theme] : kThemesEn[theme]) + (zh ? "" : " ") +
           std::to_string(kind + 1);
  if (kind >= 27) return zh ? kHonoursZh[kind - 27] : kHonoursEn[kind - 27];
  // Kinds 0 to 26 are three suits of nine. Kind 20 gives suit 2 and number 2, hence "3 of Bamboo"
  // or "三条".
  const int suit = kind / 9, number = kind % 9;
  if (zh) return std::string(kNumbersZh[number]) + kSuitsZh[suit];
  return std::to_string(number + 1) + " of " + kSuitsEn[suit];
}

std::string Speech::Tile(const TileFacts& t) {
  const bool zh = Chinese();
  std::string s = FaceName(t.theme, t.kind);
  s += zh ? "，" : ", ";
  if (t.selected) s += zh ? "已选中，" : "selected, ";
  if (t.blocked == 0)
    s += zh ? "可选" : "free";
  else if (t.blocked == -1)
    s += zh ? "左右被挡" : "blocked left and right";
  else
    s += zh ? "前后被挡" : "blocked in front and behind";
  if (zh)
    s += "，第" + std::to_string(t.layer) + "层，共" + std::to_string(t.layers) + "层";
  else
    s += ", layer " + std::to_string(t.layer) + " of " + std::to_string(t.layers);
  return s;
}

std::string Speech::Matched(int tilesLeft, int freePairs) {
  if (Chinese())
    return "消除一对。剩余" + std::to_string(tilesLeft) + "张牌，" + std::to_string(freePairs) +
           "对可选。";
  return "Pair cleared. " + std::to_string(tilesLeft) + " tiles left, " +
         std::to_string(freePairs) + (freePairs == 1 ? " free pair." : " free pairs.");
}

std::string Speech::Selected(const std::string& face) {
  // + binds tighter than ?:, so each branch is a whole sentence.
  return Chinese() ? "已选中" + face + "。" : "Selected " + face + ".";
}

std::string Speech::Cleared(const std::string& time, bool newBest) {
  if (Chinese()) return "过关，用时" + time + "。" + (newBest ? "新纪录！" : "");
  return "Level cleared in " + time + "." + (newBest ? " New best!" : "");
}

std::string Speech::ClearedBanner() {
  return Chinese() ? "通关！" : "Board cleared!";
}

std::string Speech::Level(int number, const std::string& best) {
  if (Chinese())
    return "第" + std::to_string(number) + "关" + (best.empty() ? "" : "，最佳" + best);
  return "Level " + std::to_string(number) + (best.empty() ? "" : ", best " + best);
}

std::string Speech::PreviousPage() {
  return Chinese() ? "上一页" : "Previous page";
}
std::string Speech::NextPage() {
  return Chinese() ? "下一页" : "Next page";
}
std::string Speech::Home() {
  return Chinese() ? "主菜单" : "Menu";
}
std::string Speech::RandomLevel() {
  return Chinese() ? "随机关卡" : "Random level";
}

namespace {
struct Words {
  const char* name;
  const char* en;
  const char* zh;
};
// Names may begin alike (PbRandom, PbRandomTile): ControlName compares the whole name, or allows
// nothing but digits after it.
constexpr Words kControls[] = {
    {"PbHome", "Menu", "主菜单"},
    {"PbLeftFast", "Five pages back", "后退五页"},
    {"PbLeft", "Previous page", "上一页"},
    {"PbRandom", "Random level", "随机关卡"},
    {"PbRight", "Next page", "下一页"},
    {"PbRightFast", "Five pages on", "前进五页"},
    {"PbHelp", "Help", "帮助"},
    {"PbStandard", "Standard", "标准"},
    {"PbInnovate", "Innovate", "创新"},
    {"PbChallenge", "Challenge", "挑战"},
    {"PbRandomTile", "Random tiles", "随机牌"},
    {"PbClassic", "Classic", "经典"},
    {"PbModern", "Modern", "现代"},
    {"PbExit", "Back", "返回"},
    {"PbReturn", "Back", "返回"},
    {"PbHint", "Hint", "提示"},
    {"PbReshuffle", "Reshuffle", "洗牌"},
    {"PbSoundOn", "Sound is on", "声音开"},
    {"PbSoundOff", "Sound is off", "声音关"},
    {"ShowFreeButton", "Show free tiles", "显示可选的牌"},
    {"PbLeave", "Leave the level", "离开本关"},
    {"PbPlayAgain", "Play again", "再玩一次"},
    {"PbPrivacy", "Privacy", "隐私"},
    {"PbReward", "Daily bonus", "每日奖励"},
    {"PbAccept", "Accept", "同意"},
    {"PbDecline", "Decline", "拒绝"},
    {"PbYes", "Yes", "是"},
    {"PbNo", "No", "否"},
    {"PbClose", "Close", "关闭"},
    {"PbContinue", "Continue the kept game", "继续上次的游戏"},
    {"PbSolvable", "Solvable deals", "可解的牌局"},
    {"PbLeaveHud", "Leave the level", "离开本关"},
    {"PbPause", "Pause", "暂停"},
    {"PbUndo", "Undo", "撤销"},
    {"PbRedo", "Redo", "重做"},
    {"PbMenuGoOn", "Go on", "继续"},
    {"PbMenuNewDeal", "New deal", "重新发牌"},
    {"PbMenuSameDeal", "Same deal again", "同一局再来"},
    {"PbSameDeal", "Same deal again", "同一局再来"},
};
constexpr Words kThemes[] = {{"mahjong", "Mahjong tiles", "麻将牌"},
                             {"fruit", "Fruit tiles", "水果牌"},
                             {"aquarium", "Aquarium tiles", "水族牌"},
                             {"flower", "Flower tiles", "花卉牌"}};

// Empty text is not a number, so a control without a badge gets no count and a bare family name no
// group.
bool Digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

std::string Speech::ControlName(std::string_view n, std::string_view text) {
  const bool zh = Chinese();
  for (const Words& w : kControls)
    if (n == w.name) {
      // Known controls ignore text that is not all digits; their wording comes from the table.
      std::string s = zh ? w.zh : w.en;
      // An aid's badge: how many are left.
      if (Digits(text)) s += zh ? "，剩余" + std::string(text) : ", " + std::string(text) + " left";
      return s;
    }
  // The two prefixes differ right after "pb_style", so no name matches both. An unknown theme
  // falls through to the rules below.
  for (std::string_view style : {"pb_stylesel_", "pb_style_"})
    if (n.rfind(style, 0) == 0)
      for (const Words& w : kThemes)
        if (n.substr(style.size()) == w.name)
          return std::string(zh ? w.zh : w.en) +
                 (style == "pb_stylesel_" ? (zh ? "，已选" : ", chosen") : "");
  // A family's group: "PbGroup3", "PbClassic2", "PbInnovate4".
  for (const Words& w : kControls) {
    const std::string_view name = w.name;
    // "PbClassic2" leaves "2" after "PbClassic" and becomes "Classic group 2".
    if (n.size() > name.size() && n.rfind(name, 0) == 0 && Digits(n.substr(name.size()))) {
      const std::string number(n.substr(name.size()));
      if (name == "PbGroup") return zh ? "第" + number + "组" : "Group " + number;
      return zh ? std::string(w.zh) + "第" + number + "组" : std::string(w.en) + " group " + number;
    }
  }
  // 7 is the length of "PbGroup"; the prefix test comes first, so substr never starts past the
  // end.
  if (n.rfind("PbGroup", 0) == 0 && Digits(n.substr(7)))
    return zh ? "第" + std::string(n.substr(7)) + "组" : "Group " + std::string(n.substr(7));
  if (!text.empty()) return std::string(text);
  // Spelt out from its words.
  std::string out;
  std::string_view rest = n.rfind("Pb", 0) == 0 || n.rfind("pb", 0) == 0 ? n.substr(2) : n;
  for (char c : rest) {
    if (c == '_') c = ' ';
    // A capital inside a word starts a new lower-case word: "PauseGame" becomes "Pause game". The
    // first letter, or one after an underscore, keeps its case.
    if (c >= 'A' && c <= 'Z' && !out.empty() && out.back() != ' ') {
      out += ' ';
      c = static_cast<char>(c - 'A' + 'a');
    }
    // Drops leading and repeated spaces, so "pb_big__tile" gives "big tile".
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  // A name of nothing but the prefix or underscores leaves no words, so it is returned as it
  // stands.
  return out.empty() ? std::string(n) : out;
}

std::string Speech::CanvasLabel() {
  if (Chinese())
    return "立方麻将：方向键移动，回车选择，Tab跳到下一张可选的牌，Shift加方向键转动视角";
  return "cubetiles, a tile-matching game: arrow keys move, Enter selects, Tab jumps to the next "
         "free tile, Shift and the arrows turn the view";
}

}  // namespace ct
