#include "engine/settings.h"

#include "engine/textfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ct {

namespace fs = std::filesystem;

namespace {
std::string Reason(int err) {
  return std::strerror(err);
}
}  // namespace

bool SettingsStore::Fail(std::string message, std::string why) {
  error_ = "settings: " + std::move(message);
  const bool notKept = !why.empty();
  if (notKept) unsaved_ = std::move(why);
  if (!warnOnce_ || !notKept) {
    Log::Error(error_);
  } else if (!warned_) {
    // The game runs on whatever happens: the player hears once that records are not kept.
    warned_ = true;
    Log::Warning("settings: records will not be kept: " + error_.substr(10));
  }
  return false;
}

bool SettingsStore::IsValidKey(std::string_view key) {
  // Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
  // past U+10FFFF (the JSON text could not hold it).
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  const auto* end = p + key.size();
  while (p < end) {
    unsigned c = *p++;
    if (c < 0x80) continue;
    int more = 0;
    unsigned cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (end - p < more) return false;
    for (int k = 0; k < more; ++k, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (*p & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  }
  return true;
}

std::string FormatFloat(float v) {
  if (!std::isfinite(v)) return "0";
  char buf[32];
#ifndef __cpp_lib_to_chars
  // A standard library with no float to_chars (the web build's): the fewest digits that read
  // back as the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
#else
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
#endif
}

fs::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "cubetiles";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/cubetiles";
  std::error_code ec;
  return fs::current_path(ec) / ".cubetiles";
}

std::string SettingsStore::ToJson() const {
  return ToJson(values_);
}

std::string SettingsStore::ToJson(const std::map<std::string, Value, std::less<>>& values) {
  // Written out in the map's order rather than through a JSON object, which would look each key
  // up again (an ordered JSON object searches linearly: a large store took seconds).
  std::string out = "{";
  for (const auto& [k, v] : values) {
    if (out.size() > 1) out += ',';
    out += nlohmann::json(k).dump();  // keys are valid UTF-8: Set and the parser see to that
    if (v.isFloat) {
      // The float's own shortest text, so 83.4f is stored as 83.4, not 83.40000152587891, and
      // FLT_MAX as 3.4028235e+38, which reads back as FLT_MAX. A whole number keeps its ".0".
      std::string f = FormatFloat(v.f);
      if (f.find_first_of(".e") == std::string::npos) f += ".0";
      out += R"(:{"float":)" + f;
    } else {
      out += R"(:{"int":)" + std::to_string(v.i);
    }
    out += '}';
  }
  out += '}';
  return out;
}

namespace {
// Reads the stored form straight into the map, without building a JSON tree first (a large store
// loads several times faster). Depth 1 is the store, depth 2 one key's {"int": n} or {"float": x};
// anything else makes the text not a store. As in a JSON object, a key given twice keeps its last
// value.
class StoreReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  using Map = std::map<std::string, SettingsStore::Value, std::less<>>;
  explicit StoreReader(Map* out) : out_(out) {}
  bool Finished() const { return done_ && bad_.empty(); }

  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t n) override {
    return Number(n >= INT32_MIN && n <= INT32_MAX, static_cast<double>(n), static_cast<int>(n));
  }
  bool number_unsigned(number_unsigned_t n) override {
    return Number(n <= INT32_MAX, static_cast<double>(n), static_cast<int>(n & 0x7fffffff));
  }
  bool number_float(number_float_t x, const string_t&) override {
    if (depth_ != 2) return false;
    if (field_ != Field::Float) return false;
    // A float the store cannot hold (it would read as infinity and save as 0) is damage, like an
    // int out of range. The text of FLT_MAX reads as a double a little above it and still rounds
    // to it: only from half a step past FLT_MAX would a float be infinite.
    constexpr double kPastFloat = 0x1.ffffffp127;
    if (!std::isfinite(x) || std::fabs(x) >= kPastFloat) return false;
    float_ = std::fabs(x) > static_cast<double>(FLT_MAX) ? std::copysign(FLT_MAX, x) : x;
    return true;
  }
  bool string(string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    if (++depth_ > 2) return false;
    hasInt_ = hasFloat_ = false;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ == 1) {
      key_ = std::move(k);
      return true;
    }
    if (k == "int") {
      field_ = Field::Int;
      hasInt_ = true;
    } else if (k == "float") {
      field_ = Field::Float;
      hasFloat_ = true;
    } else {
      return false;
    }
    return true;
  }
  bool end_object() override {
    if (--depth_ == 0) {
      done_ = true;
      return true;
    }
    if (hasInt_ == hasFloat_) {  // {} or both kinds
      bad_[key_] = true;
      out_->erase(key_);
      return true;
    }
    SettingsStore::Value v;
    v.isFloat = hasFloat_;
    if (hasFloat_)
      v.f = static_cast<float>(float_);
    else
      v.i = int_;
    bad_.erase(key_);
    out_->insert_or_assign(out_->end(), key_, v);
    return true;
  }
  bool start_array(std::size_t) override { return false; }
  bool end_array() override { return false; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class Field { Int, Float };
  bool Number(bool fitsInt, double asDouble, int asInt) {
    if (depth_ != 2) return false;
    if (field_ == Field::Int) {
      if (!fitsInt) return false;
      int_ = asInt;
    } else {
      float_ = asDouble;
    }
    return true;
  }

  Map* out_;
  int depth_ = 0;
  bool done_ = false, hasInt_ = false, hasFloat_ = false;
  Field field_ = Field::Int;
  std::string key_;
  int int_ = 0;
  double float_ = 0;
  std::map<std::string, bool, std::less<>> bad_;  // keys whose last value is not a store value
};
}  // namespace

bool SettingsStore::FromJson(std::string_view text,
                             std::map<std::string, Value, std::less<>>* out) {
  // The JSON reader takes a NUL for the end of the text, which would drop whatever follows it;
  // no store holds one.
  if (text.find('\0') != std::string_view::npos) return false;
  std::map<std::string, Value, std::less<>> vals;
  StoreReader reader(&vals);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader) || !reader.Finished())
    return false;
  *out = std::move(vals);
  return true;
}

void SettingsStore::OpenInMemory() {
  besides_.clear();
  values_.clear();
  changes_.clear();
  file_.clear();
  unsaved_.clear();
  warned_ = false;
}

bool SettingsStore::Open(const fs::path& dir) {
  OpenInMemory();
  error_.clear();
  if (dir.empty()) return Fail("no folder given", "no folder given");
  // Only the forms that report through an error code: a folder that cannot even be looked at (a
  // loop of links, a name too long, a parent the player may not read) is one more folder the
  // store cannot use.
  std::error_code made, looked;
  fs::create_directories(dir, made);
  const fs::file_status st = fs::status(dir, looked);
  if (!fs::is_directory(st)) {
    std::string why = made     ? made.message()
                      : looked ? looked.message()
                               : Reason(fs::exists(st) ? ENOTDIR : ENOENT);
    return Fail("cannot use folder " + dir.string() + ": " + why, why);
  }
  file_ = dir / "settings.json";
  // Temporary files of writes that never finished, unless a writer is busy (its file is live).
  // No lock file: no writer ever made a temporary file here.
  fs::path target = Target();
  if (int fd = ::open(LockFile(target).c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveStaleTemporaries(target);
    ::close(fd);
  }
  if (Load(&values_)) {
    // A folder that reads but takes no writes (mounted read-only, say) is told now, before the
    // game's first record is lost.
    std::string why = ProbeWrite();
    if (!why.empty() && warnOnce_)
      Fail("cannot write in " + file_.parent_path().string() + ": " + why, why);
    unsaved_ = why;
    return true;
  }
  file_.clear();
  return false;
}

// Whether a write could make its temporary file beside the store: the system's reason if not.
std::string SettingsStore::ProbeWrite() const {
  fs::path probe = Target();
  probe += "." + std::to_string(::getpid()) + ".tmp";
  int err = Injected(Step::Write);
  if (!err) {
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? std::string() : Reason(errno);
    ::close(fd);
    ::unlink(probe.c_str());
  }
  return err ? Reason(err) : std::string();
}

// Reads the whole file into `out`; no file is an empty store. A file that was read whole and is
// not a store is set aside for the player and the store starts empty; a file that cannot be read
// may be perfectly good, so it is left alone (false). So is anything but a regular file (a device
// never ends, a FIFO waits for a writer) and a file far past any real store.
bool SettingsStore::Load(std::map<std::string, Value, std::less<>>* out) {
  out->clear();
  const std::string leftAlone = "; it is left as it is";
  int err = Injected(Step::Read);
  int fd = -1;
  if (!err) {
    // Not blocking: a FIFO opens at once instead of waiting for a writer, and is refused below.
    fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) err = errno;
  }
  if (err == ENOENT) return true;
  struct stat st {};
  if (!err && ::fstat(fd, &st) != 0) err = errno;
  if (!err && S_ISDIR(st.st_mode)) err = EISDIR;
  std::string refused;
  if (!err && !S_ISREG(st.st_mode))
    refused = "not a regular file";
  else if (!err && st.st_size > kMaxFileBytes)
    refused = "larger than 16 MB";
  std::string text;
  char buf[1 << 16];
  while (!err && refused.empty()) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno != EINTR) err = errno;
    if (n == 0) break;
    if (n > 0) text.append(buf, static_cast<size_t>(n));
    // A file that grows while it is read.
    if (static_cast<long long>(text.size()) > kMaxFileBytes) refused = "larger than 16 MB";
  }
  if (fd >= 0) ::close(fd);
  if (err)
    return Fail("cannot read " + file_.string() + ": " + Reason(err) + leftAlone, Reason(err));
  if (!refused.empty()) return Fail(file_.string() + " is " + refused + leftAlone, refused);
  if (FromJson(text, out)) return true;
  out->clear();

  // Behind a link, the damaged file is the one it names: that file is set aside, in its own
  // folder, and the link stays for the next write to fill.
  const fs::path damaged = Target();
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  const fs::path dir = damaged.parent_path();
  const std::string base = damaged.filename().string() + ".damaged-" + stamp;
  fs::path aside = dir / base;
  std::error_code ec;
  for (int k = 1; fs::exists(aside, ec); ++k) aside = dir / (base + "-" + std::to_string(k));
  err = Injected(Step::Rename);
  if (!err && ::rename(damaged.c_str(), aside.c_str()) != 0) err = errno;
  if (err)
    return Fail(file_.string() + " is damaged and could not be set aside: " + Reason(err),
                "the store is damaged and could not be set aside");
  Log::Error("settings: " + file_.string() + " is damaged; set aside as " +
             (damaged == file_ ? aside.filename() : aside).string() + ", starting with defaults");
  return true;
}

std::optional<SettingsStore::Value> SettingsStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

int SettingsStore::GetInt(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && !it->second.isFloat ? it->second.i : 0;
}

float SettingsStore::GetFloat(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isFloat ? it->second.f : 0.0f;
}

bool SettingsStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Value v;
  v.i = value;
  Set(key, v);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Value v;
  v.isFloat = true;
  v.f = value;
  Set(key, v);
}

void SettingsStore::DeleteKey(std::string_view key) {
  Delete(key);
}

bool SettingsStore::Set(std::string_view key, Value value) {
  return Set({{std::string(key), value}});
}

bool SettingsStore::Set(const std::vector<std::pair<std::string, Value>>& entries) {
  for (const auto& e : entries)
    if (!IsValidKey(e.first)) return Fail("a key must be valid UTF-8; nothing stored");
  for (auto [key, value] : entries) {
    if (value.isFloat) {
      value.i = 0;
      if (!std::isfinite(value.f)) value.f = 0.0f;
    } else {
      value.f = 0.0f;
    }
    values_[key] = value;
    if (!file_.empty()) changes_[key] = value;
  }
  return Save();
}

bool SettingsStore::Delete(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return true;
  if (!file_.empty()) changes_[it->first] = std::nullopt;
  values_.erase(it);
  return Save();
}

// A settings.json that is a symbolic link (to keep the records on another disk, say) stays one:
// writes go to the file it names, through a temporary file in that file's folder.
fs::path SettingsStore::Target() const {
  fs::path t = file_;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(t, ec)) break;
    fs::path link = fs::read_symlink(t, ec);
    if (ec) break;
    t = link.is_absolute() ? link : t.parent_path() / link;
  }
  return t;
}

fs::path SettingsStore::LockFile(const fs::path& target) {
  fs::path lock = target;
  lock += ".lock";
  return lock;
}

void SettingsStore::RemoveStaleTemporaries(const fs::path& target) {
  std::error_code ec;
  std::string prefix = target.filename().string() + ".";
  // Stepped by hand: a range-for's step throws when the folder cannot be read on.
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string n = it->path().filename().string();
    std::error_code gone;
    if (n.rfind(prefix, 0) == 0 && n.size() > prefix.size() + 4 &&
        n.compare(n.size() - 4, 4, ".tmp") == 0)
      fs::remove(it->path(), gone);
  }
}

namespace {
// Holds the store's lock file exclusively while it lives. In the browser the page is the only
// writer and flock does nothing.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      err_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      err_ = errno;
      break;
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  int error() const { return err_; }

 private:
  int fd_ = -1;
  int err_ = 0;
};
}  // namespace

// Another program (a second copy of the game, `cubetiles settings set`) may have written since
// this one read the file: under the lock, read it again and apply only this store's own changes,
// so neither loses the other's keys.
namespace {
// Replaces target with text: a temporary file beside it, flushed to disk, renamed over it, then
// the folder entry flushed; the new file takes the mode of the one it replaces. Returns 0 or the
// errno of the step that failed (the temporary file is gone then). injected*: a test's failure.
int ReplaceFile(const fs::path& target, std::string_view text, int injectedWrite,
                int injectedRename) {
  fs::path tmp = target;
  tmp += "." + std::to_string(::getpid()) + ".tmp";
  struct stat old {};
  const bool replaces = ::stat(target.c_str(), &old) == 0;
  int err = 0;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) err = errno;
  if (!err && replaces && ::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  if (!err) err = injectedWrite;
  for (size_t done = 0; !err && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      err = n < 0 ? errno : ENOSPC;
    else
      done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (fd >= 0 && ::close(fd) != 0 && !err) err = errno;
  if (!err) err = injectedRename;
  if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return err;
  }
  int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return 0;
}
}  // namespace

fs::path SettingsStore::BesidePath(std::string_view name) const {
  return file_.empty() ? fs::path() : Target().parent_path() / std::string(name);
}

SettingsStore::BesideWrite SettingsStore::PrepareBeside(std::string_view name) const {
  BesideWrite w;
  w.target_ = BesidePath(name);
  w.lock_ = LockFile(Target());
  w.injectedWrite_ = Injected(Step::Write);
  w.injectedRename_ = Injected(Step::Rename);
  return w;
}

std::string SettingsStore::BesideWrite::Run(const std::optional<std::string>& text) const {
  WriteLock lock(lock_);
  if (lock.error()) return Reason(lock.error());
  RemoveStaleTemporaries(target_);
  if (!text) {
    std::error_code ec;
    fs::remove(target_, ec);
    return ec ? ec.message() : std::string();
  }
  if (const int err = ReplaceFile(target_, *text, injectedWrite_, injectedRename_))
    return Reason(err);
  return {};
}

std::string SettingsStore::WriteBeside(std::string_view name,
                                       const std::optional<std::string>& text) {
  if (file_.empty()) {
    if (text)
      besides_[std::string(name)] = *text;
    else
      besides_.erase(std::string(name));
    return {};
  }
  std::string why = PrepareBeside(name).Run(text);
  if (why.empty() && afterBeside_) afterBeside_();
  return why;
}

std::optional<std::string> SettingsStore::ReadBeside(std::string_view name,
                                                     std::string* error) const {
  if (error) error->clear();
  if (file_.empty()) {
    const auto it = besides_.find(std::string(name));
    return it == besides_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  return ReadFileText(BesidePath(name), error, kMaxFileBytes);
}

bool SettingsStore::Save() {
  // A store that could not be opened keeps changes in memory only: not stored.
  if (file_.empty()) return unsaved_.empty();
  fs::path target = Target();
  WriteLock lock(LockFile(target));
  if (lock.error())
    return Fail("could not write " + file_.string() + ": " + Reason(lock.error()),
                Reason(lock.error()));
  // Any temporary file now is from a writer that died: the lock is ours.
  RemoveStaleTemporaries(target);
  std::map<std::string, Value, std::less<>> merged;
  if (!Load(&merged)) return false;
  for (const auto& [k, v] : changes_) {
    if (v)
      merged[k] = *v;
    else
      merged.erase(k);
  }
  std::string text = ToJson(merged);
  // Never a file the next Open would refuse.
  if (static_cast<long long>(text.size()) > kMaxFileBytes)
    return Fail("could not write " + file_.string() + ": the store would be larger than 16 MB",
                "the store would be larger than 16 MB");
  if (const int err = ReplaceFile(target, text, Injected(Step::Write), Injected(Step::Rename)))
    return Fail("could not write " + file_.string() + ": " + Reason(err), Reason(err));
  values_ = std::move(merged);
  changes_.clear();
  // Kept again: the next failure is news.
  unsaved_.clear();
  warned_ = false;
  if (afterSave_) afterSave_();
  return true;
}

SettingsStore& Settings::Store() {
  static SettingsStore store;
  return store;
}

}  // namespace ct
