// The World owns every scene object and runs the component lifecycle phases that the engine's
// frame calls in order. One world for the program (World::Get()); tests clear it between cases.
//
// Lifetimes: Create() returns a handle; Destroy() marks the object (and its children) and frees
// it at the end of the frame, or once its delay has run out; its handles then read as null.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace ct {

class World {
 public:
  static World& Get();
  World();

  // A new active object at the origin; a child of `parent` when that is given.
  ObjectHandle Create(std::string name, ObjectHandle parent = {});
  // Destroys at the end of this frame, or after `delaySeconds` of scaled time.
  void Destroy(ObjectHandle obj, float delaySeconds = 0.0f);
  // Destroys now, children first; OnDestroy runs for every component.
  void DestroyImmediate(ObjectHandle obj);
  // Keeps the object (a root) across scene loads.
  void DontDestroyOnLoad(ObjectHandle obj);

  // First object with this exact name, or the object at this path of names from a root
  // ("UiGroup/Canvas/MenuPanel"). Active objects are preferred over inactive ones.
  ObjectHandle Find(std::string_view nameOrPath) const;
  std::vector<ObjectHandle> Roots() const;
  size_t ObjectCount() const { return live_; }

  // Frame phases, in the order the engine calls them.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunGUI();
  // Delayed destroys that are due, then the ones marked this frame.
  void EndOfFrame();
  // Runs Start of one component now if it has not run yet (for tools that drive a component
  // outside the frame loop).
  void StartNow(Component& c);

  void NotifyFocus(bool hasFocus);
  void NotifyPause(bool paused);
  void NotifyQuit();

  // Destroys every object not kept across loads (a scene change).
  void DestroyScene();
  // Destroys everything (program end, tests).
  void Clear();

  // Internal: resolve a handle.
  GameObject* Resolve(uint32_t slot, uint32_t gen) const;
  // Internal: a component was woken and joins the frame phases.
  void Register(Component* c);
  // Internal: take an object out of (or put it into) its parent's child list, or the roots.
  void Detach(GameObject* o);
  void Attach(GameObject* o);

 private:
  static constexpr size_t kMarksKept = 64;
  struct Slot {
    uint32_t gen = 1;
    std::unique_ptr<GameObject> obj;
  };
  struct Delayed {
    float due;
    ObjectHandle obj;
  };
  template <class F>
  void ForEachLive(const std::vector<Component*>& list, F&& f);
  // Takes a component that goes off every list (its entries become null until Compact).
  void Unlist(Component* c);
  void Compact();
  void MarkTree(GameObject* o);
  void FreeTree(GameObject* o);
  ObjectHandle FindPath(std::string_view path) const;

  std::vector<Slot> slots_{1};  // slot 0 is never used, so an empty handle never resolves
  std::vector<uint32_t> free_;
  std::vector<ObjectHandle> roots_;
  std::vector<Component*> components_;  // woken components in wake order; null once destroyed
  // In the same order: the woken ones not started yet, and the ones whose class overrides Update,
  // LateUpdate or OnGUI, so a pass visits only what it calls.
  std::vector<Component*> unstarted_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Component*> guis_;
  std::vector<ObjectHandle> pending_;
  std::vector<ObjectHandle> due_;  // the marks EndOfFrame is freeing
  std::vector<Delayed> delayed_;
  size_t live_ = 0;
  bool compact_ = false;
};

// Inline: every handle goes through these.
inline World& World::Get() {
  static World world;
  return world;
}

inline GameObject* World::Resolve(uint32_t slot, uint32_t gen) const {
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  return s.gen == gen ? s.obj.get() : nullptr;
}

}  // namespace ct
