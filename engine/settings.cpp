#include "engine/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"

#include <cstdio>
#include <cstdlib>

namespace ct {

namespace fs = std::filesystem;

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
  return fs::current_path() / ".cubetiles";
}

std::string SettingsStore::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [k, v] : values_) {
    if (v.isFloat) {
      // Through the shortest decimal text, so 83.4f is stored as 83.4, not 83.40000152587891.
      j[k] = {{"float", std::strtod(FormatFloat(v.f).c_str(), nullptr)}};
    } else {
      j[k] = {{"int", v.i}};
    }
  }
  return j.dump();
}

bool SettingsStore::FromJson(std::string_view text,
                             std::map<std::string, Value, std::less<>>* out) {
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  std::map<std::string, Value, std::less<>> vals;
  for (const auto& [k, entry] : j.items()) {
    if (!entry.is_object() || entry.size() != 1) return false;
    Value v;
    if (auto it = entry.find("int"); it != entry.end()) {
      if (!it->is_number_integer()) return false;
      auto n = it->get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) return false;
      v.i = static_cast<int>(n);
    } else if (auto itf = entry.find("float"); itf != entry.end()) {
      if (!itf->is_number()) return false;
      v.isFloat = true;
      v.f = static_cast<float>(itf->get<double>());
    } else {
      return false;
    }
    vals[k] = v;
  }
  *out = std::move(vals);
  return true;
}

void SettingsStore::OpenInMemory() {
  values_.clear();
  file_.clear();
}

bool SettingsStore::Open(const fs::path& dir) {
  values_.clear();
  file_.clear();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    Log::Error("settings: cannot use folder " + dir.string() + "; settings will not be kept");
    return false;
  }
  file_ = dir / "settings.json";
  // Temporary files of a write that never finished.
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string n = e.path().filename().string();
    if (n.rfind("settings.json.", 0) == 0 && n.size() > 4 &&
        n.compare(n.size() - 4, 4, ".tmp") == 0)
      fs::remove(e.path(), ec);
  }
  if (!fs::exists(file_, ec)) return true;

  std::ifstream in(file_, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad() || !FromJson(ss.str(), &values_)) {
    values_.clear();
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    fs::path aside = dir / ("settings.json.damaged-" + std::string(stamp));
    for (int k = 1; fs::exists(aside, ec); ++k)
      aside = dir / ("settings.json.damaged-" + std::string(stamp) + "-" + std::to_string(k));
    fs::rename(file_, aside, ec);
    Log::Error("settings: " + file_.string() + " is damaged; set aside as " +
               aside.filename().string() + ", starting with defaults");
  }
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
  values_[std::string(key)] = v;
  Save();
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Value v;
  v.isFloat = true;
  v.f = std::isfinite(value) ? value : 0.0f;
  values_[std::string(key)] = v;
  Save();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

bool SettingsStore::Save() {
  if (file_.empty()) return true;
  std::string text = ToJson();
  fs::path tmp = file_;
  tmp += "." + std::to_string(::getpid()) + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // Flush the data before the rename makes it the store, then the folder entry itself.
  if (ok) ok = ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
  if (ok) {
    int dfd = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  } else {
    std::error_code ec;
    fs::remove(tmp, ec);
    Log::Error("settings: could not write " + file_.string());
  }
  if (ok && afterSave_) afterSave_();
  return ok;
}

SettingsStore& Settings::Store() {
  static SettingsStore store;
  return store;
}

}  // namespace ct
