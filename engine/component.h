// Component: the game's behaviour attached to a scene object. The World calls Awake() when it is
// created (or when its object first becomes active), Start() once before its first frame,
// Update() and LateUpdate() every frame, OnGUI() in each GUI pass, OnDestroy() when it goes, and
// the focus, pause and quit notifications. Named-message receivers are declared in the
// constructor with Receive(SomeMessages::Name, &Class::Method) (see engine/message.h).
#pragma once

#include <string>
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
  void SetEnabled(bool on) { enabled_ = on; }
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

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::vector<Receiver> receivers_;
};

}  // namespace ct
