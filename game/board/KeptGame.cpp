/*
 * Turns the level in play into JSON text and back, and keeps that text in a file beside the
 * settings store. Save and Remove post to one shared writer; Load, SetAside and the class reset
 * flush it first, so they act on a settled file. Text read back becomes a game only once its
 * version, field types, level, theme, ranges and board history have passed. Apart from the file,
 * g_request holds one game for the next play scene until TakeRequest empties it.
 */
#include "game/board/KeptGame.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/class_fields.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "game/levels/Families.h"
#include "game/levels/LevelLookup.h"
#include "game/menu/Selection.h"

namespace ct {

namespace {

using nlohmann::json;

// ---- The writer ----
// Natively a thread takes the newest contents handed over and writes them; an older one still
// waiting is dropped, since the newer one says everything it did. Each write carries its paths,
// taken when it was handed over: the store may be opened on another folder meanwhile. In the
// browser (no threads) and for a store in memory, the write happens at once.
class KeptWriter {
 public:
  // Stop is set under the lock, so the thread cannot miss it between testing its condition and
  // going to sleep. Run leaves only when nothing is pending, so contents posted just before the
  // end are still written before the join returns.
  ~KeptWriter() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // No text means that the file is to be removed.
  void Post(std::optional<std::string> text) {
    SettingsStore& store = Settings::Store();
#ifndef __EMSCRIPTEN__
    // A store with no file name lives in memory and is written on the calling thread below.
    if (!store.file().empty()) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Text, paths and flag change under one lock, so the thread cannot pair new text with the
      // paths of an earlier post.
      pending_ = std::move(text);
      pendingWrite_ = store.PrepareBeside(KeptGame::kFileName);
      hasPending_ = true;
      // The thread starts with the first post that needs it, and blocks on the mutex until this
      // call lets go.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      wake_.notify_all();
      return;
    }
#endif
    Write(store, text);
  }

  // Both flags are needed: Run clears hasPending_ before it writes, so that flag alone would let a
  // caller go on in the middle of a write. If no thread was ever started, both are false and this
  // returns at once.
  void Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !hasPending_ && !writing_; });
  }

 private:
  void Write(SettingsStore& store, const std::optional<std::string>& text) {
    Report(store.WriteBeside(KeptGame::kFileName, text));
  }
  static void Report(const std::string& why) {
    if (!why.empty()) Log::Warning("the level in play could not be kept: " + why);
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || hasPending_; });
      // Reached with nothing pending only when stop_ is set; a stop with contents waiting writes
      // them first.
      if (!hasPending_) return;
      std::optional<std::string> text = std::move(pending_);
      const SettingsStore::BesideWrite write = std::move(pendingWrite_);
      hasPending_ = false;
      // Set before the lock is released, so Flush never finds both flags false while this write is
      // still to come.
      writing_ = true;
      // The disk is written without the lock, so Post does not wait for it. If B and then C are
      // posted while A is being written, C replaces B and is the next one written.
      lock.unlock();
      Report(write.Run(text));
      lock.lock();
      writing_ = false;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::thread thread_;
  std::optional<std::string> pending_;
  SettingsStore::BesideWrite pendingWrite_;
  // An empty pending_ is a real order (remove the file), so hasPending_ and not pending_ tells
  // whether work is waiting.
  bool hasPending_ = false, writing_ = false, stop_ = false;
};

KeptWriter& Writer() {
  static KeptWriter writer;
  return writer;
}

struct KeptGameClassWide {
  std::optional<KeptGame> request;
  bool resume = false;
};
KeptGameClassWide g_request;
const bool kRegistered = ClassFields::Register("KeptGame", &KeptGame::ResetClassFields);

// Whether the family, group and index name a level of the game.
bool LevelExists(const KeptGame& g) {
  if (g.family == Selection::kFamilyChallenge)
    return g.index >= 0 && g.index < kChallengeLevelCount;
  if (g.family == Selection::kFamilyRandomTile)
    return g.index >= 0 && g.index < kRandomTileLevelCount;
  // Modern and innovate are each 0 or 1 and exclude each other: 1 and 0 passes, 1 and 1 is
  // refused.
  if (g.family != Selection::kFamilyMenu || (g.modern != 0 && g.modern != 1) ||
      (g.innovate != 0 && g.innovate != 1) || (g.modern && g.innovate))
    return false;
  // The group is checked before LevelCount is asked about it.
  if (g.group < 0 || g.group >= LevelGroupCount(g.modern)) return false;
  return g.index >= 0 && g.index < LevelCount(g.modern, g.group);
}

}  // namespace

void KeptGame::ResetClassFields() {
  // A write still on its way belongs to the game being reset.
  Flush();
  g_request = KeptGameClassWide{};
}

std::string KeptGame::ToJson() const {
  // The hash goes out as a decimal string, since JSON readers that hold numbers as doubles lose
  // digits above 2^53. FromJson does not read tilesLeft; the count comes from the history again.
  json j{{"version", kVersion},
         {"family", family},
         {"modern", modern},
         {"innovate", innovate},
         {"group", group},
         {"index", index},
         {"theme", theme},
         {"dealt", dealt},
         {"seconds", seconds},
         {"hintsLeft", hintsLeft},
         {"reshufflesLeft", reshufflesLeft},
         {"bonus", bonus},
         {"levelName", levelName},
         {"tilesLeft", TilesLeft()},
         {"boardHash", std::to_string(boardHash)},
         {"history", history.Serialize()}};
  return j.dump();
}

// The fields are gathered in a local game and moved to *out at the very end, so a refused text
// leaves the caller's object as it was.
bool KeptGame::FromJson(std::string_view text, KeptGame* out, std::string* why) {
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  // The last argument turns exceptions off: bad text gives a discarded value, tested on the next
  // line.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return refuse("it is not JSON");
  KeptGame g;
  // A missing key, a wrong type, or a hash that is no number or too large for stoull throws, and
  // the one handler below turns each into a refusal.
  try {
    if (j.at("version").get<int>() != kVersion) return refuse("it is of another version");
    g.family = j.at("family").get<int>();
    g.modern = j.at("modern").get<int>();
    g.innovate = j.at("innovate").get<int>();
    g.group = j.at("group").get<int>();
    g.index = j.at("index").get<int>();
    g.theme = j.at("theme").get<int>();
    g.dealt = j.at("dealt").get<std::string>();
    g.seconds = j.at("seconds").get<float>();
    g.hintsLeft = j.at("hintsLeft").get<int>();
    g.reshufflesLeft = j.at("reshufflesLeft").get<int>();
    g.bonus = j.at("bonus").get<bool>();
    g.levelName = j.at("levelName").get<std::string>();
    g.boardHash = std::stoull(j.at("boardHash").get<std::string>());
    std::string historyWhy;
    if (!BoardHistory::Parse(j.at("history").get<std::string>(), &g.history, &historyWhy))
      return refuse("its board is damaged (" + historyWhy + ")");
  } catch (const std::exception&) {
    return refuse("a field is missing or of the wrong kind");
  }
  if (!LevelExists(g)) return refuse("it comes from a level the game does not have");
  if (g.theme < 0 || g.theme > 3) return refuse("it has no known tile theme");
  // The range is written as a negation so that NaN, which fails both comparisons, is refused as
  // well.
  if (!(g.seconds >= 0.0f && g.seconds < 1e7f) || g.hintsLeft < 0 || g.reshufflesLeft < 0)
    return refuse("its time or aids are out of range");
  if (g.history.Current().TilesLeft() == 0) return refuse("its level is already cleared");
  *out = std::move(g);
  return true;
}

std::string KeptGame::Name() const {
  const Family f = family == Selection::kFamilyChallenge ? Family::Challenge
                   : family == Selection::kFamilyRandomTile
                       ? Family::RandomTile
                       : MenuFamily(modern == 1, innovate != 0);
  return HudLevelName(f, group, index);
}

void KeptGame::Select() const {
  Selection::SelFamily = family;
  Selection::SelModernMode = modern;
  Selection::SelInnoVate = innovate;
  Selection::SelStyle = theme;
  if (family == Selection::kFamilyChallenge) {
    Selection::SelThemes = 0;
    Selection::SelLevelB = index;
  } else if (family == Selection::kFamilyRandomTile) {
    Selection::SelLevelC = index;
  } else {
    Selection::SelThemes = group;
    // The group is an index here and is not checked again, so the game must name a real level, as
    // one accepted by FromJson does.
    Selection::SelLevel[group] = index;
  }
}

void KeptGame::Save(const KeptGame& game) {
  Writer().Post(game.ToJson());
}

void KeptGame::Remove() {
  Writer().Post(std::nullopt);
}

void KeptGame::Flush() {
  Writer().Flush();
}

std::optional<KeptGame> KeptGame::Load(std::string* problem, bool setAside) {
  // Lets a save or removal posted just before reach the file, so that the newest state is read.
  Flush();
  std::string error;
  const std::optional<std::string> text = Settings::Store().ReadBeside(kFileName, &error);
  // A read that fails is reported but the file stays where it is; no text and no error simply
  // means that no game is kept.
  if (!text && !error.empty()) {
    Log::Warning("the kept level could not be read: " + error);
    if (problem) *problem = error;
  }
  if (!text) return std::nullopt;
  KeptGame g;
  std::string why;
  if (!FromJson(*text, &g, &why)) {
    if (problem) *problem = why;
    if (setAside) SetAside(why);
    return std::nullopt;
  }
  return g;
}

void KeptGame::SetAside(const std::string& why) {
  SettingsStore& store = Settings::Store();
  // A write still queued could otherwise land after the removal below and bring the kept file
  // back.
  Flush();
  Log::Warning("the kept level was set aside: " + why);
  std::string error;
  if (std::optional<std::string> text = store.ReadBeside(kFileName, &error))
    store.WriteBeside(kSetAsideName, *text);
  // The original goes only after the copy was written, so an interruption between the two leaves
  // both files rather than neither.
  store.WriteBeside(kFileName, std::nullopt);
}

void KeptGame::RequestResume(KeptGame game) {
  g_request.request = std::move(game);
  g_request.resume = true;
}

void KeptGame::RequestSameDeal(KeptGame game) {
  g_request.request = std::move(game);
  g_request.resume = false;
}

bool KeptGame::ResumeRequested() {
  return g_request.request && g_request.resume;
}

std::optional<KeptGame> KeptGame::TakeRequest(bool* resume) {
  if (resume) *resume = g_request.resume;
  std::optional<KeptGame> r = std::move(g_request.request);
  // Moving out of an optional leaves it engaged with an emptied game, so without this reset
  // ResumeRequested would stay true and the request could be taken twice.
  g_request = KeptGameClassWide{};
  return r;
}

}  // namespace ct
