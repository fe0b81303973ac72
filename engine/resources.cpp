#include "engine/resources.h"

#include <map>

namespace ct {

namespace {
std::map<std::string, std::shared_ptr<Resource>, std::less<>>& Registry() {
  static std::map<std::string, std::shared_ptr<Resource>, std::less<>> r;
  return r;
}
}  // namespace

void Resources::Register(std::string path, std::shared_ptr<Resource> resource) {
  Registry()[std::move(path)] = std::move(resource);
}

Resource* Resources::Find(std::string_view path) {
  auto it = Registry().find(path);
  return it == Registry().end() ? nullptr : it->second.get();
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
