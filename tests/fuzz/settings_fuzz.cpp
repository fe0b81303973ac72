// libFuzzer target: arbitrary bytes through the settings store's reader. A refused text must
// leave the map alone; an accepted store must hold what the text says (an int is that number,
// not a wrapped one) and come back unchanged after it is written the way Save writes it (ToJson)
// and read again: every key, every kind, every value bit for bit.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/settings.h"

namespace {

using Map = std::remove_cvref_t<decltype(std::declval<ct::SettingsStore>().values())>;

bool SameValue(const ct::SettingsStore::Value& a, const ct::SettingsStore::Value& b) {
  if (a.isFloat != b.isFloat) return false;
  return a.isFloat ? std::memcmp(&a.f, &b.f, sizeof a.f) == 0 : a.i == b.i;
}

[[noreturn]] void Fail(const char* why, const std::string& key, const std::string& text) {
  // The key as JSON, so a key with a line break stays on the line.
  const std::string quoted =
      nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fprintf(stderr, "settings round trip: %s at key %s: %s\n", why, quoted.c_str(),
               text.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Map read;
  read.emplace("untouched", ct::SettingsStore::Value{});
  if (!ct::SettingsStore::FromJson(text, &read)) {
    if (read.size() != 1 || read.count("untouched") != 1)
      Fail("refused text changed the map", "", "");
    return 0;
  }
  // What the text says, read by the JSON library on its own.
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) Fail("accepted text that is no JSON object", "", "");
  for (const auto& [k, v] : read) {
    auto it = j.find(k);
    if (it == j.end() || !it->is_object()) Fail("key not in the text", k, "");
    const nlohmann::json& n = it->begin().value();
    bool same = false;
    if (v.isFloat) {
      ct::SettingsStore::Value said;
      said.isFloat = true;
      if (n.is_number()) {
        // The nearest float: FLT_MAX's own text reads as a double a little above FLT_MAX, where
        // a plain conversion would be out of range.
        const double d = n.get<double>();
        said.f = d > FLT_MAX ? FLT_MAX : d < -FLT_MAX ? -FLT_MAX : static_cast<float>(d);
      }
      same = n.is_number() && SameValue(v, said);
    } else if (n.is_number_unsigned())
      same = v.i >= 0 && n.get<uint64_t>() == static_cast<uint64_t>(v.i);
    else if (n.is_number_integer())
      same = n.get<int64_t>() == v.i;
    if (!same) Fail("value differs from the text", k, "read from " + it->dump());
  }
  // The store as the game holds it after reading, written back as Save writes it.
  ct::SettingsStore store;
  store.OpenInMemory();
  for (const auto& [k, v] : read) {
    if (v.isFloat)
      store.SetFloat(k, v.f);
    else
      store.SetInt(k, v.i);
  }
  const std::string written = store.ToJson();
  Map again;
  if (!ct::SettingsStore::FromJson(written, &again))
    Fail("written store refused", "", "written as " + written);
  if (again.size() != read.size()) Fail("key count changed", "", "written as " + written);
  for (const auto& [k, v] : read) {
    auto it = again.find(k);
    if (it == again.end()) Fail("key lost", k, "written as " + written);
    if (!SameValue(v, it->second)) Fail("value changed", k, "written as " + written);
  }
  return 0;
}
