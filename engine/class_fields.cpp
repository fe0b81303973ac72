/*
 * Keeps a fixed table of reset functions, filled by Register during static initialisation and run
 * in that order by ResetAll.
 */
#include "engine/class_fields.h"

#include <array>
#include <cstddef>

namespace ct {

namespace {
struct Entry {
  const char* owner;
  ClassFields::ResetFn reset;
};
// Fixed storage: registration runs during static initialisation, before main.
constexpr int kMaxClasses = 64;
struct Registry {
  std::array<Entry, kMaxClasses> entries{};
  int count = 0;
};
Registry& Get() {
  // Built on the first call, so registrations from other files find it ready whatever order their
  // statics initialise in.
  static Registry r;
  return r;
}
}  // namespace

bool ClassFields::Register(const char* owner, ResetFn reset) {
  Registry& r = Get();
  // The function identifies an entry: registering it again changes nothing, and the first owner
  // name stays.
  for (int i = 0; i < r.count; ++i)
    if (r.entries[static_cast<std::size_t>(i)].reset == reset) return true;
  if (r.count == kMaxClasses) __builtin_trap();  // raise kMaxClasses
  r.entries[static_cast<std::size_t>(r.count++)] = {owner, reset};
  return true;
}

void ClassFields::ResetAll() {
  Registry& r = Get();
  for (int i = 0; i < r.count; ++i) r.entries[static_cast<std::size_t>(i)].reset();
}

int ClassFields::Count() {
  return Get().count;
}

const char* ClassFields::Owner(int i) {
  Registry& r = Get();
  return i >= 0 && i < r.count ? r.entries[static_cast<std::size_t>(i)].owner : nullptr;
}

}  // namespace ct
