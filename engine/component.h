// Component: the game's behaviour attached to a scene object. The World calls Awake() when it is
// created (or when its object first becomes active), Start() once before its first frame,
// Update() and LateUpdate() every frame, OnGUI() in each GUI pass, OnDestroy() when it goes, and
// the focus, pause and quit notifications. Named-message receivers are declared in the
// constructor with Receive("Name", &Class::Method).
#pragma once

#include <functional>
#include <string>
#include <string_view>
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
  bool Receives(std::string_view message) const;
  bool Deliver(std::string_view message, const MessageArg& arg);

 protected:
  template <class C>
  void Receive(std::string name, void (C::*fn)()) {
    Add(std::move(name), Kind::None,
        [this, fn](const MessageArg&) { (static_cast<C*>(this)->*fn)(); });
  }
  template <class C>
  void Receive(std::string name, void (C::*fn)(int)) {
    Add(std::move(name), Kind::Int,
        [this, fn](const MessageArg& a) { (static_cast<C*>(this)->*fn)(std::get<int>(a)); });
  }
  template <class C>
  void Receive(std::string name, void (C::*fn)(float)) {
    Add(std::move(name), Kind::Float,
        [this, fn](const MessageArg& a) { (static_cast<C*>(this)->*fn)(std::get<float>(a)); });
  }
  template <class C>
  void Receive(std::string name, void (C::*fn)(const std::string&)) {
    Add(std::move(name), Kind::String, [this, fn](const MessageArg& a) {
      (static_cast<C*>(this)->*fn)(std::get<std::string>(a));
    });
  }

 private:
  friend class GameObject;
  friend class World;
  enum class Kind { None = 0, Int = 1, Float = 2, String = 3 };  // the MessageArg index
  struct Receiver {
    std::string name;
    Kind kind;
    std::function<void(const MessageArg&)> fn;
  };
  void Add(std::string name, Kind kind, std::function<void(const MessageArg&)> fn);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::vector<Receiver> receivers_;
};

}  // namespace ct
