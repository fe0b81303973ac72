#include "engine/world.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace ct {

// Room for the destroys of a busy frame (a cleared pair with its markers and effects), so marking
// them does not grow the lists in the middle of play.
World::World() {
  pending_.reserve(kMarksKept);
  due_.reserve(kMarksKept);
}

ObjectHandle World::Create(std::string name, ObjectHandle parent) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.obj.reset(new GameObject());
  GameObject* o = s.obj.get();
  o->name_ = std::move(name);
  o->handle_ = ObjectHandle(slot, s.gen);
  o->transform_.owner_ = o;
  GameObject* p = parent.get();
  o->transform_.parent_ = p ? parent : ObjectHandle{};
  o->transform_.parentObj_ = p;
  o->activeInHierarchy_ = !p || p->activeInHierarchy_;
  Attach(o);
  ++live_;
  return o->handle_;
}

void World::Detach(GameObject* o) {
  ObjectHandle h = o->handle();
  auto drop = [&](std::vector<ObjectHandle>& v) {
    v.erase(std::remove(v.begin(), v.end(), h), v.end());
  };
  if (GameObject* p = o->transform_.parentObj_)
    drop(p->transform_.children_);
  else
    drop(roots_);
}

void World::Attach(GameObject* o) {
  if (GameObject* p = o->transform_.parentObj_)
    p->transform_.children_.push_back(o->handle());
  else
    roots_.push_back(o->handle());
}

void World::Register(Component* c) {
  c->listIndex_ = components_.size();
  components_.push_back(c);
  unstarted_.push_back(c);
  if (c->callbacks_ & kRunsUpdate) updates_.push_back(c);
  if (c->callbacks_ & kRunsLateUpdate) lateUpdates_.push_back(c);
  if (c->callbacks_ & kRunsGUI) guis_.push_back(c);
}

void World::Unlist(Component* c) {
  auto drop = [c](std::vector<Component*>& v) {
    auto it = std::find(v.begin(), v.end(), c);
    if (it == v.end()) return false;
    *it = nullptr;
    return true;
  };
  // Its place in components_, kept by Register and Compact; checked, as a list may have been
  // cleared since.
  const size_t i = c->listIndex_;
  if (i >= components_.size() || components_[i] != c) return;  // never woken, so on no list
  components_[i] = nullptr;
  compact_ = true;
  drop(unstarted_);  // a started one may still be there until the pass that started it ends
  if (c->callbacks_ & kRunsUpdate) drop(updates_);
  if (c->callbacks_ & kRunsLateUpdate) drop(lateUpdates_);
  if (c->callbacks_ & kRunsGUI) drop(guis_);
}

void World::Compact() {
  auto squeeze = [](std::vector<Component*>& v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
  };
  squeeze(components_);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
  squeeze(unstarted_);
  squeeze(updates_);
  squeeze(lateUpdates_);
  squeeze(guis_);
  compact_ = false;
}

void World::Destroy(ObjectHandle obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds > 0.0f) {
    delayed_.push_back({Time::time + delaySeconds, obj});
    return;
  }
  MarkTree(obj.get());
  pending_.push_back(obj);
}

void World::MarkTree(GameObject* o) {
  if (!o->destroyPending_) {
    if (o->transform_.watched())
      ShapeChanges::BumpMembers();
    else
      ShapeChanges::Bump();
  }
  o->destroyPending_ = true;
  for (const auto& h : o->transform_.children())
    if (GameObject* c = h.get()) MarkTree(c);
}

void World::DestroyImmediate(ObjectHandle obj) {
  if (GameObject* o = obj.get()) FreeTree(o);
}

void World::FreeTree(GameObject* o) {
  std::vector<ObjectHandle> kids = o->transform_.children();
  for (const auto& h : kids)
    if (GameObject* c = h.get()) FreeTree(c);
  for (auto& c : o->components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
  }
  // OnDestroy may have created children; they go too.
  kids = o->transform_.children();
  for (const auto& h : kids)
    if (GameObject* c = h.get()) FreeTree(c);
  for (auto& c : o->components_) Unlist(c.get());
  Detach(o);
  // A child made by a child's OnDestroy after the last pass outlives this object as a root in
  // nobody's list; its handle to this one reads as gone from now on.
  for (const auto& h : o->transform_.children_)
    if (GameObject* k = h.get()) {
      k->transform_.parentObj_ = nullptr;
      k->transform_.Changed();
      k->RefreshActive();
    }
  uint32_t slot = o->handle_.slot_;
  Slot& s = slots_[slot];
  s.obj.reset();
  if (++s.gen == 0) s.gen = 1;
  free_.push_back(slot);
  --live_;
}

void World::DontDestroyOnLoad(ObjectHandle obj) {
  GameObject* o = obj.get();
  if (!o) return;
  if (o->transform_.parent()) {
    Log::Error("DontDestroyOnLoad: " + o->name() + " is not a root object");
    return;
  }
  o->persistent_ = true;
}

ObjectHandle World::FindPath(std::string_view path) const {
  size_t cut = path.find('/');
  std::string_view first = path.substr(0, cut);
  std::string_view rest = path.substr(cut + 1);
  ObjectHandle inactive;
  for (const auto& h : roots_) {
    GameObject* r = h.get();
    if (!r || r->name() != first) continue;
    ObjectHandle f = r->transform().Find(rest);
    if (f && f->activeInHierarchy()) return f;
    if (f && !inactive) inactive = f;
  }
  return inactive;
}

namespace {
// Depth first, parents before children, siblings in order: true with *found at the first active
// object of that name; the first inactive one seen goes to *inactive. Recursion instead of a
// stack of handles, so a look-up allocates nothing.
bool FindByName(const std::vector<ObjectHandle>& list, std::string_view name, ObjectHandle* found,
                ObjectHandle* inactive) {
  for (const ObjectHandle& h : list) {
    GameObject* o = h.get();
    if (!o) continue;
    if (o->name() == name) {
      if (o->activeInHierarchy()) {
        *found = h;
        return true;
      }
      if (!*inactive) *inactive = h;
    }
    if (FindByName(o->transform().children(), name, found, inactive)) return true;
  }
  return false;
}
}  // namespace

ObjectHandle World::Find(std::string_view nameOrPath) const {
  // "/Canvas/Title" names a path from a root, like "Canvas/Title".
  if (nameOrPath.size() > 1 && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath);
  ObjectHandle found, inactive;
  return FindByName(roots_, nameOrPath, &found, &inactive) ? found : inactive;
}

std::vector<ObjectHandle> World::Roots() const {
  return roots_;
}

void World::RunStarts() {
  // Index loop: a Start may create components, which then start in this same pass. The list holds
  // the woken components not started yet, in wake order.
  if (unstarted_.empty()) return;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    if (c->owner_->destroyPending_) continue;
    c->started_ = true;
    c->Start();
  }
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                  [](const Component* c) { return !c || c->started_; }),
                   unstarted_.end());
}

void World::StartNow(Component& c) {
  if (c.started_ || c.destroyed_) return;
  c.started_ = true;
  c.Start();
}

template <class F>
void World::ForEachLive(const std::vector<Component*>& list, F&& f) {
  // Components woken during this pass wait for the next frame. Index loop: a callback may add to
  // the list (past n) or clear entries, never move them.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    f(*c);
  }
}

void World::RunUpdates() {
  ForEachLive(updates_, [](Component& c) { c.Update(); });
}
void World::RunLateUpdates() {
  ForEachLive(lateUpdates_, [](Component& c) { c.LateUpdate(); });
}
void World::RunGUI() {
  ForEachLive(guis_, [](Component& c) {
    GUI::SetOwner(c.gameObject().handle());
    c.OnGUI();
  });
  GUI::SetOwner({});
}
void World::NotifyFocus(bool f) {
  ForEachLive(components_, [f](Component& c) { c.OnApplicationFocus(f); });
}
void World::NotifyPause(bool p) {
  ForEachLive(components_, [p](Component& c) { c.OnApplicationPause(p); });
}
void World::NotifyQuit() {
  ForEachLive(components_, [](Component& c) { c.OnApplicationQuit(); });
}

void World::EndOfFrame() {
  for (size_t i = 0; i < delayed_.size();) {
    if (Time::time >= delayed_[i].due) {
      ObjectHandle h = delayed_[i].obj;
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
      if (GameObject* o = h.get()) {
        MarkTree(o);
        pending_.push_back(h);
      }
    } else {
      ++i;
    }
  }
  // Destroys marked while these go wait for the next frame. Both lists keep their storage, so a
  // frame that destroys something does not allocate for the next one's marks.
  due_.swap(pending_);
  for (const auto& h : due_)
    if (GameObject* o = h.get()) FreeTree(o);
  due_.clear();
  if (compact_) Compact();
}

void World::DestroyScene() {
  std::vector<ObjectHandle> roots = roots_;
  for (const auto& h : roots)
    if (GameObject* o = h.get(); o && !o->persistent_) FreeTree(o);
  delayed_.erase(
      std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.obj; }),
      delayed_.end());
  Compact();
}

void World::Clear() {
  std::vector<ObjectHandle> roots = roots_;
  for (const auto& h : roots)
    if (GameObject* o = h.get()) FreeTree(o);
  pending_.clear();
  delayed_.clear();
  components_.clear();
  unstarted_.clear();
  updates_.clear();
  lateUpdates_.clear();
  guis_.clear();
  compact_ = false;
}

}  // namespace ct
