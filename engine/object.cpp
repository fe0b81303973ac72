/*
 * Implements the object tree: cached world transforms, activation, waking and message delivery.
 * World values are worked out on demand from the parent's and kept, with a bit in known_ for each;
 * a change clears the bits here and passes down to the children. Activity also flows downwards,
 * each object combining its own flag with its parent's state. Waking registers a component and
 * then calls its Awake once, and messages reach components through the receivers they declared.
 */
#include "engine/object.h"

#include <algorithm>
#include <cstdint>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/world.h"

namespace ct {

GameObject* ObjectHandle::get() const {
  if (gen_ == 0) return nullptr;
  return World::Get().Resolve(slot_, gen_);
}

// ---- Transform ----

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  // Bit for bit: another zero or NaN pattern is worked out afresh.
  if (!eulerKnown_ || !SameBits(degrees, eulerIn_)) {
    eulerKnown_ = true;
    eulerIn_ = degrees;
    eulerOut_ = QuatFromEuler(degrees);
  }
  // Stored even when the angles match the last ones, because rot_ may have been set another way
  // since, by SetRotation for example.
  rot_ = eulerOut_;
  Changed();
}

void Transform::Forget() {
  // One counter serves all transforms, so no two calls hand out the same stamp.
  static uint64_t stamps = 0;
  known_ = 0;
  stamp_ = ++stamps;
  // Values are forgotten at the first change after a read, so a watched transform that was read
  // since the last bump always comes here.
  if (watched_) {
    ShapeChanges::Bump();
    ShapeChanges::Moved(this, &movedAt_);
  }
  for (const auto& h : children_)
    if (GameObject* k = h.get()) k->transform_.Changed();
}

// Goes through the parent's whole matrix, so the parent's rotation and scale move the child as
// well.
Vec3 Transform::position() const {
  GameObject* p = parentObj_;
  return p ? p->transform().TransformPoint(pos_) : pos_;
}

void Transform::SetPosition(Vec3 world) {
  GameObject* p = parentObj_;
  pos_ = p ? p->transform().InverseTransformPoint(world) : world;
  Changed();
}

Quat Transform::rotation() const {
  // Kept for a root too: a child's value may only be known while its parent's is.
  if (!(known_ & kRotation)) {
    GameObject* p = parentObj_;
    worldRot_ = p ? glm::normalize(p->transform().rotation() * rot_) : rot_;
    known_ |= kRotation;
  }
  return worldRot_;
}

void Transform::SetRotation(Quat world) {
  GameObject* p = parentObj_;
  // Solves world = parent * local for the local part; normalising keeps rounding errors from
  // building up over repeated turns.
  rot_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
  Changed();
}

// Multiplies scales axis by axis and ignores rotation: a parent of (2, 1, 1) and a child of (3, 1,
// 1) give (6, 1, 1) however the child is turned.
Vec3 Transform::lossyScale() const {
  if (!(known_ & kScale)) {
    GameObject* p = parentObj_;
    worldScale_ = p ? p->transform().lossyScale() * scale_ : scale_;
    known_ |= kScale;
  }
  return worldScale_;
}

const Mat4& Transform::WorldMatrix() const {
  if (!(known_ & kMatrix)) {
    Mat4 local = TRS(pos_, rot_, scale_);
    GameObject* p = parentObj_;
    // The parent's matrix stands on the left so that the local transform applies first. Asking the
    // parent also fills its cache, which keeps the rule that a child's value is known only while
    // its parent's is.
    world_ = p ? p->transform().WorldMatrix() * local : local;
    known_ |= kMatrix;
  }
  return world_;
}

Mat4 Transform::localToWorldMatrix() const {
  return WorldMatrix();
}

uint64_t Transform::worldStamp() const {
  // Knowing the scale makes the next change of this transform or one above it forget, and so
  // take a new stamp.
  lossyScale();
  return stamp_;
}

Mat4 Transform::worldToLocalMatrix() const {
  if (!(known_ & kInverse)) {
    worldInverse_ = glm::inverse(WorldMatrix());
    known_ |= kInverse;
  }
  return worldInverse_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(WorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Called only to fill worldInverse_; the returned copy is dropped.
  if (!(known_ & kInverse)) worldToLocalMatrix();
  return Vec3(worldInverse_ * Vec4(world, 1.0f));
}

void Transform::Translate(Vec3 delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
  Quat q = QuatFromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(rot_ * q);
  else
    SetRotation(q * rotation());
}

// Turns the offset from the point, then the object by the same rotation. With point (1, 0, 0),
// position (3, 0, 0) and 180 degrees about y, the offset (2, 0, 0) becomes (-2, 0, 0) and the
// object lands at (-1, 0, 0).
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 d = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is left as it is.
  if (glm::length(d) > 1e-12f) SetRotation(LookRotation(d, worldUp));
}

ObjectHandle Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return {};
  return children_[static_cast<size_t>(i)];
}

// Walks down one name per step, taking the first child that matches, and never goes back: with two
// children "a", "a/b" looks for "b" under the first alone. An empty path gives an empty handle.
ObjectHandle Transform::Find(std::string_view path) const {
  const Transform* at = this;
  ObjectHandle found;
  while (!path.empty()) {
    size_t cut = path.find('/');
    std::string_view name = path.substr(0, cut);
    found = {};
    for (const auto& h : at->children_) {
      GameObject* c = h.get();
      if (c && c->name() == name) {
        found = h;
        break;
      }
    }
    if (!found) return {};
    at = &found->transform();
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  }
  return found;
}

void Transform::SetParent(ObjectHandle parent, bool worldPositionStays) {
  GameObject* self = owner_;
  GameObject* newParent = parent.get();
  // The walk starts at the new parent itself, so making an object its own parent is refused too. A
  // cycle would leave the recursive getters without an end.
  for (GameObject* p = newParent; p; p = p->transform().parentObj_) {
    if (p == self) {
      Log::Error("SetParent: " + self->name() + " cannot become a child of its own descendant");
      return;
    }
  }
  // Read before parentObj_ changes, since these getters work through the current parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  World::Get().Detach(self);
  parent_ = newParent ? parent : ObjectHandle{};
  parentObj_ = newParent;
  // Drops values worked out under the old parent before anything reads them under the new one.
  Changed();
  World::Get().Attach(self);
  self->RefreshActive();

  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
    // Undoes the parent's scale per axis: world 3 under a parent of 2 gives local 1.5. An axis
    // where the parent's scale is zero takes the world value, avoiding a division by zero.
    for (int i = 0; i < 3; ++i) scale_[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
    Changed();
  }
  if (newParent && newParent->activeInHierarchy()) self->WakeTree();
}

// ---- GameObject ----

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
  const GameObject* p = transform_.parentObj_;
  const bool on = active_ && (!p || p->activeInHierarchy_);
  if (on == activeInHierarchy_) return;  // the children's bits follow from this one: all right
  activeInHierarchy_ = on;
  // A watched object holds colliders: which of them are live changed.
  if (transform_.watched())
    ShapeChanges::BumpMembers();
  else
    ShapeChanges::Bump();
  for (const auto& h : transform_.children_)
    if (GameObject* k = h.get()) k->RefreshActive();
}

void GameObject::SetActive(bool active) {
  active_ = active;
  RefreshActive();
  // Comes after RefreshActive, so the whole subtree has its new state before the first Awake runs.
  // Under an inactive parent nothing wakes yet.
  if (active && activeInHierarchy()) WakeTree();
}

void GameObject::WakeTree() {
  // Indexed, with the size read afresh, because an Awake may add components and so move the
  // vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_ && !c->destroyed_) {
      // Set before Awake, so a nested WakeTree does not wake the component a second time.
      c->awoken_ = true;
      World::Get().Register(c);
      c->Awake();
    }
  }
  // Copy: an Awake may reparent or create children.
  std::vector<ObjectHandle> kids = transform_.children();
  for (const auto& h : kids)
    if (GameObject* k = h.get(); k && k->active_) k->WakeTree();
}

void GameObject::Attach(std::unique_ptr<Component> c, unsigned char callbacks) {
  c->owner_ = this;
  c->callbacks_ = callbacks;
  Component* raw = c.get();
  // In the list before Awake runs, so Awake can already find the component on its owner. On an
  // inactive object it waits for WakeTree.
  components_.push_back(std::move(c));
  if (activeInHierarchy()) {
    raw->awoken_ = true;
    World::Get().Register(raw);
    raw->Awake();
  }
}

void GameObject::SendMessage(Message message, const MessageArg& arg) const {
  if (!activeInHierarchy()) return;
  // Index loop: a receiver may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_) c->Deliver(message, arg);
  }
}

// ---- Component ----

void Component::Add(Message name, MessageArg::Kind kind, Method fn) {
  receivers_.push_back({name, kind, fn});
}

bool Component::Receives(Message message) const {
  return std::any_of(receivers_.begin(), receivers_.end(),
                     [&](const Receiver& r) { return r.name == message; });
}

// Calls every receiver of that name, in the order declared. The result says whether the name was
// found, so it is true even when the argument's kind did not fit.
bool Component::Deliver(Message message, const MessageArg& arg) {
  using Kind = MessageArg::Kind;
  bool any = false;
  for (size_t i = 0; i < receivers_.size(); ++i) {
    const Receiver r = receivers_[i];  // a copy: the receiver may declare more receivers
    if (!(r.name == message)) continue;
    any = true;
    // A receiver without an argument accepts any message and ignores what was sent. Otherwise
    // kinds must match exactly: an int sent to a float receiver is logged, not converted.
    if (r.kind != Kind::None && r.kind != arg.kind()) {
      // Indexed by the value of Kind, so the order must follow that enum.
      static const char* kNames[] = {"nothing", "an int", "a float", "a string"};
      Log::Error("message " + std::string(message.name()) + " to " + owner_->name() +
                 ": receiver takes " + kNames[static_cast<int>(r.kind)] + ", was sent " +
                 kNames[static_cast<int>(arg.kind())]);
      continue;
    }
    switch (r.kind) {
      case Kind::None:
        (this->*r.fn.none)();
        break;
      case Kind::Int:
        (this->*r.fn.withInt)(arg.asInt());
        break;
      case Kind::Float:
        (this->*r.fn.withFloat)(arg.asFloat());
        break;
      case Kind::String: {
        auto fn = r.fn.withString;
        // Only characters without a std::string behind them need one made.
        if (const std::string* s = arg.string())
          (this->*fn)(*s);
        else
          (this->*fn)(std::string(arg.text()));
        break;
      }
    }
  }
  return any;
}

}  // namespace ct
