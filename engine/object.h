// Scene objects: GameObject (name, active flag, tag, transform, components) and the
// generation-checked ObjectHandle through which everything refers to one. A handle to a
// destroyed object reads as gone (null), never as freed memory. The World owns every object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/message.h"

namespace ct {

class GameObject;
class Component;
// Which of Update, LateUpdate and OnGUI a component class overrides (component.h).
template <class T>
constexpr unsigned char OverriddenCallbacks();

class ObjectHandle {
 public:
  ObjectHandle() = default;
  // The object, or null when it was destroyed (or the handle is empty).
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectHandle&) const = default;

 private:
  friend class World;
  ObjectHandle(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;  // 0: empty handle
};

enum class Space { Self, World };

class Transform;

// Counts the changes a kept physics answer may depend on: a watched transform's world values, an
// object's activity, a component switched on or off, an object marked to go, a collider added,
// removed or resized. The physics queries' list of live colliders is kept across them: worked out
// again when which colliders are live (or their sizes) may have changed, and otherwise refreshed
// only for the watched transforms that moved since it last looked.
class ShapeChanges {
 public:
  static uint64_t count() { return count_; }
  static void Bump() { ++count_; }
  // What the list holds may have changed: a collider came, went, was resized, or one on a
  // watched object was switched on or off, or its object marked to go.
  static uint64_t members() { return members_; }
  // The moves queued so far are dropped with it (the list is worked out afresh), so the queue
  // never holds a transform whose object has gone: a watched one takes a collider with it.
  static void BumpMembers() {
    ++members_;
    ++count_;
    TakeMoves();
  }
  // The watched transforms whose world values changed since the list last took them, each once.
  static const std::vector<const Transform*>& moved() { return moved_; }
  // The list has taken the moves (or worked itself out afresh): the next change queues again.
  static void TakeMoves() {
    moved_.clear();
    ++epoch_;
  }

 private:
  friend class Transform;
  static void Moved(const Transform* t, uint64_t* queuedAt) {
    if (*queuedAt == epoch_) return;
    *queuedAt = epoch_;
    moved_.push_back(t);
  }
  static inline uint64_t count_ = 1;
  static inline uint64_t members_ = 1;
  static inline uint64_t epoch_ = 1;
  static inline std::vector<const Transform*> moved_;
};

// Position, rotation and scale relative to the parent (or the world for a root object).
class Transform {
 public:
  Vec3 localPosition() const { return pos_; }
  void SetLocalPosition(Vec3 p) {
    pos_ = p;
    Changed();
  }
  Quat localRotation() const { return rot_; }
  void SetLocalRotation(Quat q) {
    rot_ = glm::normalize(q);
    Changed();
  }
  Vec3 localEulerAngles() const { return EulerFromQuat(rot_); }
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s) {
    scale_ = s;
    Changed();
  }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  // Scale relative to the world, ignoring any skew from rotated parents.
  Vec3 lossyScale() const;

  Mat4 localToWorldMatrix() const;
  // A number that changes whenever the world values may have: the key of a value worked out
  // from them (a collider's bounds).
  uint64_t worldStamp() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  void Translate(Vec3 delta, Space relativeTo = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
  // Turns about a world axis through a world point, moving and rotating.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

  ObjectHandle parent() const { return parent_; }
  // worldPositionStays keeps the world position, rotation and scale; otherwise the local values
  // are kept. An empty handle makes the object a root. Refuses to make a cycle.
  void SetParent(ObjectHandle parent, bool worldPositionStays = true);
  const std::vector<ObjectHandle>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  ObjectHandle GetChild(int i) const;
  // A descendant by relative path of names ("Canvas/MenuPanel/LevelText").
  ObjectHandle Find(std::string_view path) const;
  GameObject& gameObject() const { return *owner_; }
  // From now on every change of the world values bumps ShapeChanges and queues this transform
  // on its moved list: for a collider's transform.
  void Watch() const { watched_ = true; }
  bool watched() const { return watched_; }
  // The physics list's first entry for this transform's colliders (-1: none); set by the list.
  mutable int32_t proxy_ = -1;

 private:
  friend class GameObject;
  friend class World;
  // The world values, worked out from the parents' when asked and kept until this transform or
  // one above it changes: the same arithmetic as walking up each time, done once. A child's value
  // is only known while its parent's is, so marking stops at a transform that knows none.
  enum Known : unsigned char { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8 };
  void Changed() {
    if (known_) Forget();
  }
  void Forget();
  const Mat4& WorldMatrix() const;
  GameObject* owner_ = nullptr;
  Vec3 pos_{0.0f};
  Quat rot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale_{1.0f};
  ObjectHandle parent_;
  // The object behind parent_, kept with it (and cleared when the parent goes), so walking up
  // the hierarchy resolves no handles.
  GameObject* parentObj_ = nullptr;
  std::vector<ObjectHandle> children_;
  mutable unsigned char known_ = 0;
  mutable bool watched_ = false;
  mutable uint64_t movedAt_ = 0;  // the ShapeChanges epoch in which it was last queued
  // The last angles SetLocalEulerAngles turned into a rotation: followers set the same ones
  // every frame.
  bool eulerKnown_ = false;
  Vec3 eulerIn_{0.0f};
  Quat eulerOut_{1.0f, 0.0f, 0.0f, 0.0f};
  // A new one from a program-wide count each time the values are forgotten.
  mutable uint64_t stamp_ = 0;
  mutable Mat4 world_{1.0f}, worldInverse_{1.0f};
  mutable Quat worldRot_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // Which cameras draw it (Camera::cullingMask); 0..31, 0 by default. Not inherited.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating wakes (Awake) the components that were added while the object was inactive.
  void SetActive(bool active);
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  ObjectHandle handle() const { return handle_; }
  // Marked by Destroy; goes at the end of the frame (or when its delay runs out).
  bool destroyPending() const { return destroyPending_; }

  // Adds a component; Awake runs at once when the object is active in the hierarchy.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), OverriddenCallbacks<T>());
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivers a named message to every component of this object that receives it. No receiver is
  // not an error; an inactive object receives nothing.
  void SendMessage(Message message, const MessageArg& arg = {}) const;

 private:
  friend class World;
  friend class Transform;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> c, unsigned char callbacks);
  void WakeTree();
  // Sets activeInHierarchy_ from active_ and the parent's, and passes a change down.
  void RefreshActive();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;  // active_ here and on every ancestor
  bool destroyPending_ = false;
  bool persistent_ = false;  // survives scene loads
  ObjectHandle handle_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// A component of a given type on an object, reached through the object's handle each time, so
// it reads as null once the object is gone. Components live as long as their object and a new one
// goes after the old, so the first found is kept and only the handle is checked again.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(ObjectHandle obj) : obj_(obj) {}
  T* get() const {
    GameObject* o = obj_.get();
    if (!o) return nullptr;
    if (!found_) found_ = o->GetComponent<T>();
    return found_;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectHandle object() const { return obj_; }

 private:
  ObjectHandle obj_;
  mutable T* found_ = nullptr;  // only ever set while obj_ resolves
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& h : transform_.children())
    if (GameObject* child = h.get())
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace ct
