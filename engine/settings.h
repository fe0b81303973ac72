// The persistent settings store: int and float values kept apart under string keys; a key that
// was never written (or holds the other kind) reads as 0. Every write replaces the file
// atomically (temporary file, flush to disk, rename), so a crash or power loss leaves either the
// old or the new contents. A file that was read whole and is not a store is set aside (renamed)
// with one error line, and the store starts empty; a file that cannot be read (or is no regular
// file, or is larger than kMaxFileBytes) is left alone and the store works in memory only. Every
// failure is one error line that says why (the system's reason). The game uses the program-wide
// store through Settings.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ct {

class SettingsStore {
 public:
  struct Value {
    bool isFloat = false;
    int i = 0;
    float f = 0.0f;
  };

  // A store file past this is no store a player could have made: it is refused unread.
  static constexpr long long kMaxFileBytes = 16LL << 20;

  // Opens (or creates) the store file "settings.json" in `dir`, creating the folder. Returns
  // false when the folder or the file cannot be used (error() says why); the store then works
  // in memory only and never touches the file. A folder that reads but cannot be written is
  // found here too (unsaved() says why).
  bool Open(const std::filesystem::path& dir);
  // A store with no file (tests, tools).
  void OpenInMemory();

  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  std::optional<Value> Get(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void DeleteKey(std::string_view key);
  // The same, saying whether the change is stored (false: error() says why). A key that is not
  // valid UTF-8 is refused and changes nothing.
  bool Set(std::string_view key, Value value);
  // Several keys in one write of the file: all of them reach it or none does, so values that
  // belong together (a clear's time, count and the level it opens) cannot be left out of step.
  bool Set(const std::vector<std::pair<std::string, Value>>& entries);
  bool Delete(std::string_view key);
  // The reason of the last failure, as logged.
  const std::string& error() const { return error_; }
  // Why changes are not being kept (the system's reason, e.g. "Read-only file system"), or empty
  // when they are: Open failed, the folder cannot be written, or the last write failed.
  const std::string& unsaved() const { return unsaved_; }
  // The game's way of hearing about failures: one warning line that records will not be kept,
  // and no more until a write works again. Commands keep an error line per failure.
  void WarnOnce(bool on) { warnOnce_ = on; }
  static bool IsValidKey(std::string_view key);

  // Tests: every later system call of one step fails with `err` (0 again: works normally). Root
  // ignores file modes, so this is how a test meets an unreadable file or a failing disk.
  enum class Step { Read, Write, Rename, kCount };
  void FailForTest(Step step, int err) { failures_[static_cast<int>(step)] = err; }
  const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  // Writes the file now; false (with an error line) when it could not be written.
  bool Save();
  // Another file of the player's, beside the store's (name: a plain file name), written the way
  // the store writes its own: under the store's lock, a temporary file flushed and renamed over
  // it, so a crash leaves the old or the new contents. nullopt removes it. Returns "" or the
  // reason it failed. A store in memory keeps it in memory (a new Open forgets it). BesidePath is
  // where it lives (empty in memory); ReadBeside reads it (nothing, *error empty: there is none).
  std::string WriteBeside(std::string_view name, const std::optional<std::string>& text);
  std::optional<std::string> ReadBeside(std::string_view name, std::string* error) const;
  std::filesystem::path BesidePath(std::string_view name) const;
  // A WriteBeside of a store with a file, to be carried out on another thread: PrepareBeside
  // takes the paths (and a test's failures) now, so the store may be opened on another folder
  // before Run writes. Run does what WriteBeside does, without the after-write hook.
  class BesideWrite {
   public:
    std::string Run(const std::optional<std::string>& text) const;

   private:
    friend class SettingsStore;
    std::filesystem::path target_, lock_;
    int injectedWrite_ = 0, injectedRename_ = 0;
  };
  BesideWrite PrepareBeside(std::string_view name) const;
  // Called after each write of the file: the web runner copies the folder to the browser's
  // storage then.
  void SetAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }
  // The same after each WriteBeside.
  void SetAfterWriteBeside(std::function<void()> hook) { afterBeside_ = std::move(hook); }
  // Whether writes this store has made are still on their way to where they last: in the browser
  // the copy to its storage runs after the write. Natively a write has reached the disk when it
  // returns, and nothing is pending. The play scene shows a clear's panel once its record is kept.
  void SetWritesPending(std::function<bool()> query) { pending_ = std::move(query); }
  bool WritesPending() const { return pending_ && pending_(); }

  // The stored form: {"SelSound":{"int":1},"RecordTime0_12":{"float":83.4}}.
  std::string ToJson() const;
  // Parses the stored form; false for anything that is not exactly that shape.
  static bool FromJson(std::string_view text, std::map<std::string, Value, std::less<>>* out);

 private:
  // Logs `message`; a non-empty `why` also says the store is not keeping changes.
  bool Fail(std::string message, std::string why = {});
  std::string ProbeWrite() const;
  bool Load(std::map<std::string, Value, std::less<>>* out);
  std::filesystem::path Target() const;
  static std::filesystem::path LockFile(const std::filesystem::path& target);
  static void RemoveStaleTemporaries(const std::filesystem::path& target);
  static std::string ToJson(const std::map<std::string, Value, std::less<>>& values);
  int Injected(Step step) const { return failures_[static_cast<int>(step)]; }

  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, std::string> besides_;  // WriteBeside's files of a store in memory
  std::filesystem::path file_;                  // empty: in memory only
  std::function<void()> afterSave_, afterBeside_;
  std::function<bool()> pending_;
  std::string error_;
  std::string unsaved_;
  bool warnOnce_ = false, warned_ = false;
  // This store's writes not yet in the file (a delete is nullopt).
  std::map<std::string, std::optional<Value>, std::less<>> changes_;
  int failures_[static_cast<int>(Step::kCount)] = {};
};

// The program's store.
class Settings {
 public:
  static SettingsStore& Store();
  static int GetInt(std::string_view key) { return Store().GetInt(key); }
  static float GetFloat(std::string_view key) { return Store().GetFloat(key); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
  static void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
};

// Shortest text that reads back as the same float ("83.4", "5", "0.1").
std::string FormatFloat(float v);

// The folder for the player's data: $XDG_DATA_HOME/cubetiles, else ~/.local/share/cubetiles.
std::filesystem::path DefaultDataDir();

}  // namespace ct
