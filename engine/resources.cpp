/*
 * Holds process-wide state in function-local statics: a path-sorted map that owns the resources,
 * one lookup watcher, and the scene's file list with its serial. Find() lends raw pointers, good
 * only while the map or another shared_ptr keeps the resource. A reader notices a new or newly
 * arrived file list by comparing serials.
 */
#include "engine/resources.h"

#include <algorithm>
#include <map>

namespace ct {

namespace {
// Built on first call, so registering during static initialisation works; std::less<> lets Find()
// search by string_view without making a string.
std::map<std::string, std::shared_ptr<Resource>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Resource>, std::less<>> r;
  return r;
}
std::function<void(std::string_view)>& Watcher() {
  static std::function<void(std::string_view)> w;
  return w;
}
}  // namespace

namespace {
struct InUse {
  std::vector<std::string> files;
  uint32_t serial = 0;
  bool awaited = false;
};
InUse& FilesInUseNow() {
  static InUse u;
  return u;
}
}  // namespace

void Resources::UseFiles(std::vector<std::string> files) {
  // Callers get the list back in sorted order, duplicates included.
  std::sort(files.begin(), files.end());
  FilesInUseNow().files = std::move(files);
  ++FilesInUseNow().serial;
}

const std::vector<std::string>& Resources::FilesInUse() {
  return FilesInUseNow().files;
}

uint32_t Resources::FilesInUseSerial() {
  return FilesInUseNow().serial;
}

void Resources::FilesArrived() {
  ++FilesInUseNow().serial;
  FilesInUseNow().awaited = false;
}

void Resources::AwaitFiles() {
  FilesInUseNow().awaited = true;
}

bool Resources::FilesAwaited() {
  return FilesInUseNow().awaited;
}

void Resources::Watch(std::function<void(std::string_view)> watcher) {
  Watcher() = std::move(watcher);
}

void Resources::Register(std::string path, std::shared_ptr<Resource> resource) {
  // A path registered twice keeps the later resource, and the map drops its share of the earlier
  // one.
  Registry()[std::move(path)] = std::move(resource);
}

Resource* Resources::Find(std::string_view path) {
  auto it = Registry().find(path);
  if (it == Registry().end()) return nullptr;
  // Runs for hits only; the iterator is read afterwards, so a watcher must not call Clear().
  if (Watcher()) Watcher()(path);
  return it->second.get();
}

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> out;
  for (const auto& [p, _] : Registry()) out.push_back(p);
  return out;
}

void Resources::Clear() {
  Registry().clear();
}

ObjectHandle Instantiate(const Prefab* prefab, Vec3 position, Quat rotation, ObjectHandle parent) {
  if (!prefab) return {};
  ObjectHandle h = prefab->Build();
  if (GameObject* o = h.get()) {
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    if (parent) o->transform().SetParent(parent, true);
  }
  return h;
}

}  // namespace ct
