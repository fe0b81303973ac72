// Component: the game's behaviour attached to a scene object. The World calls Awake() when it is
// created (or when its object first becomes active), Start() once before its first frame,
// Update() and LateUpdate() every frame, OnGUI() in each GUI pass, OnDestroy() when it goes, and
// the focus, pause and quit notifications. Named-message receivers are declared in the
// constructor with Receive(SomeMessages::Name, &Class::Method) (see engine/message.h).
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/message.h"
#include "engine/object.h"

namespace ct {

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  ObjectHandle handle() const { return owner_->handle(); }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) {
    if (on != enabled_) {
      if (shape_)
        ShapeChanges::BumpMembers();
      else
        ShapeChanges::Bump();
    }
    enabled_ = on;
  }
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
  bool started() const { return started_; }

  // True when a receiver of that name was declared. Deliver returns false when there is none.
  bool Receives(Message message) const;
  bool Deliver(Message message, const MessageArg& arg);

 protected:
  // Declares a receiver. The method is kept as a plain member pointer: a delivery calls it
  // directly, copying and allocating nothing.
  template <class C>
  void Receive(Message name, void (C::*fn)()) {
    Method m;
    m.none = static_cast<void (Component::*)()>(fn);
    Add(name, MessageArg::Kind::None, m);
  }
  template <class C>
  void Receive(Message name, void (C::*fn)(int)) {
    Method m;
    m.withInt = static_cast<void (Component::*)(int)>(fn);
    Add(name, MessageArg::Kind::Int, m);
  }
  template <class C>
  void Receive(Message name, void (C::*fn)(float)) {
    Method m;
    m.withFloat = static_cast<void (Component::*)(float)>(fn);
    Add(name, MessageArg::Kind::Float, m);
  }
  template <class C>
  void Receive(Message name, void (C::*fn)(const std::string&)) {
    Method m;
    m.withString = static_cast<void (Component::*)(const std::string&)>(fn);
    Add(name, MessageArg::Kind::String, m);
  }

 private:
  friend class GameObject;
  friend class World;
  // A receiver's method as a member of Component (the derived class's method converted); the
  // receiver's kind says which member is set.
  union Method {
    void (Component::*none)();
    void (Component::*withInt)(int);
    void (Component::*withFloat)(float);
    void (Component::*withString)(const std::string&);
  };
  struct Receiver {
    Message name;
    MessageArg::Kind kind;
    Method fn;
  };
  void Add(Message name, MessageArg::Kind kind, Method fn);

 protected:
  // Set by a collider: switching it on or off changes which colliders the queries see.
  bool shape_ = false;

 private:
  GameObject* owner_ = nullptr;
  unsigned char callbacks_ = 0;    // the frame passes it takes part in (kRunsUpdate, ...)
  size_t listIndex_ = ~size_t{0};  // where it stands in the world's list of woken components
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::vector<Receiver> receivers_;
};

// The frame passes a component class needs: a class that keeps Component's empty Update stays out
// of the Update pass. The type of &T::Update names the class that declared the one T uses; when
// that cannot be taken (an override declared private) the class is assumed to override.
inline constexpr unsigned char kRunsUpdate = 1, kRunsLateUpdate = 2, kRunsGUI = 4;

template <class T>
constexpr unsigned char OverriddenCallbacks() {
  using Base = void (Component::*)();
  unsigned char m = 0;
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), Base>) m |= kRunsUpdate;
  } else {
    m |= kRunsUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) m |= kRunsLateUpdate;
  } else {
    m |= kRunsLateUpdate;
  }
  if constexpr (requires { &T::OnGUI; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), Base>) m |= kRunsGUI;
  } else {
    m |= kRunsGUI;
  }
  return m;
}

}  // namespace ct
