// Scene objects, their transforms and their components.
//
// Lifecycle hooks of a component, in the order the engine calls them:
//   Awake       once, the first time its object is active in the hierarchy (even if the component
//               itself is disabled); for objects built by a scene or template builder, after the
//               whole build, so the builder's field values are in place
//   OnEnable    each time it becomes active and enabled (parents before children)
//   Start       once, before its first frame hook (at the next physics or frame phase)
//   FixedUpdate every physics step; Update every frame; LateUpdate after every Update and routine
//   OnDisable   each time it stops being active and enabled (children before parents); its
//               routines stop
//   OnDestroy   once, at the end-of-frame sweep after Destroy, if Awake ran (children first)
//   OnTriggerEnter  when a body enters a trigger volume, in the physics step
// Changing the tree inside a hook is safe: walks work on snapshots and re-check each object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {

class GameObject;
class Component;
class Collider;
class Scene;

enum class Space { Self, World };

// A callback carried by a named message: the receiver calls it (with true) once it has done what
// the message asked, for example a handshake that finishes later.
using MessageCallback = std::function<void(bool)>;
// The optional argument of a named message.
using MessageArg =
    std::variant<std::monostate, int, float, bool, std::string, Object*, MessageCallback>;

class Transform {
 public:
  explicit Transform(GameObject& owner) : object_(&owner) {}

  GameObject& gameObject() const { return *object_; }
  Transform* parent() const { return parent_; }
  // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform& GetChild(size_t i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'. nullptr when absent.
  Transform* Find(std::string_view path) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerAngles(localRot_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Mat4 localToWorldMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& d, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

  // Grows whenever the world pose changes (own or an ancestor's); physics uses it to follow.
  uint32_t version() const { return version_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend struct SceneAccess;
  void MarkDirty();
  void UpdateWorld() const;

  GameObject* object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPos_{0.0f};
  Quat localRot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Vec3 worldPos_{0.0f};
  mutable Quat worldRot_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable bool dirty_ = false;
  uint32_t version_ = 0;
};

namespace detail {
// The frame hooks, and a bit for a Start of its own (a component with neither is started at once).
// kMessage: an OnMessage of its own (messages pass over the rest without touching them).
enum Hook : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kStart = 8, kMessage = 16 };
template <class T>
constexpr uint8_t HookMask();
void ComponentAdded(Component& c);
// A small number for each class of component added, 1 and up, given out on first use.
uint32_t NewComponentClassId();
template <class T>
uint32_t ComponentClassId() {
  static const uint32_t id = NewComponentClassId();
  return id;
}
}  // namespace detail

template <class T>
T* ComponentAs(Component* c);
template <class T>
bool ComponentIsExactly(const Component& c);

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return hooked_; }
  // Stops calling frame hooks (kUpdateHook, kFixedUpdateHook, kLateUpdateHook, or'ed) for good: for
  // a component with nothing to do in them on this object, which the frame then passes over.
  static constexpr uint8_t kUpdateHook = detail::kUpdate, kFixedUpdateHook = detail::kFixedUpdate,
                           kLateUpdateHook = detail::kLateUpdate;
  void DropHook(uint8_t hooks);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Starts a routine on this component; its first step runs before this returns. Refused (empty
  // handle, one log line) when the component is not active and enabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  size_t runningRoutines() const { return routines_.size(); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // A named message sent to the object (GameObject::SendMessage). No receiver is required.
  virtual void OnMessage(std::string_view /*name*/, const MessageArg& /*arg*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend struct SceneAccess;
  friend void detail::ComponentAdded(Component&);
  template <class T>
  friend T* ComponentAs(Component* c);
  template <class T>
  friend bool ComponentIsExactly(const Component& c);
  GameObject* object_ = nullptr;
  std::vector<std::shared_ptr<detail::RoutineCtl>> routines_;
  int32_t listIndex_[3] = {-1, -1, -1};
  uint32_t classId_ = 0;  // of the class it was made as; 0: not known
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool hooked_ = false;  // OnEnable ran, OnDisable not yet
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool destroyQueued_ = false;

  friend void DetachRoutine(detail::RoutineCtl& ctl);
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  int layer() const { return layer_; }
  // Asks for the memory of the layer and of the transform's version ahead of reading them: a
  // walk over thousands of objects waits on memory, not on work.
  void Prefetch() const {
    __builtin_prefetch(&layer_);
    __builtin_prefetch(&transform_.version_);
  }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  // Marked by Destroy; freed at the end of the frame.
  bool destroyed() const { return destroyed_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    c->object_ = this;
    c->hooks_ = detail::HookMask<T>();
    c->classId_ = detail::ComponentClassId<T>();
    // Room for three from the first: the smallest block the allocator hands out holds them.
    if (components_.capacity() == 0) components_.reserve(3);
    components_.push_back(std::move(c));
    NoteMessageTaker(components_.size() - 1);
    detail::ComponentAdded(ref);
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
  }
  // Depth first, this object first. Inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children()) {
      if (T* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy_) continue;
      if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls OnMessage on every component of this object (active and enabled or not, like a
  // message the editor sends); no receiver required.
  void SendMessage(std::string_view name, const MessageArg& arg = {});
  // The same on this object and then on each ancestor.
  void SendMessageUpwards(std::string_view name, const MessageArg& arg = {});

 private:
  friend class Scene;
  friend class Component;
  friend class Transform;
  friend struct SceneAccess;
  friend void detail::ComponentAdded(Component&);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* ch : transform_.children())
      ch->gameObject().CollectInChildren(out, includeInactive);
  }

  std::string name_;
  Transform transform_;
  // Right after the transform's version: the per-frame checks of large scenes (physics, tweens)
  // read these with it, and so find them in the same cache line.
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool persistent_ = false;  // survives scene loads
  bool pendingBuild_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  // Bit i: components_[i] takes messages. Components past the bits are always asked.
  static constexpr size_t kMessageTakerBits = 64;
  uint64_t messageTakers_ = 0;
  void NoteMessageTaker(size_t i) {
    if (i < kMessageTakerBits && (components_[i]->hooks_ & detail::kMessage))
      messageTakers_ |= uint64_t{1} << i;
  }
  size_t sceneIndex_ = 0;
};

// dynamic_cast<T*>(c), with the answer for each class of component learnt at its first cast: a
// lookup by type passes over an object's other components without walking their class trees.
template <class T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  thread_local std::vector<int8_t> known;  // by class id: 1 a T, -1 not one, 0 not asked yet
  const uint32_t id = c->classId_;
  const int8_t k = id < known.size() ? known[id] : 0;
  if (k < 0) return nullptr;
  if constexpr (requires(Component * p) { static_cast<T*>(p); }) {
    if (k > 0) return static_cast<T*>(c);
  }
  T* t = dynamic_cast<T*>(c);
  if (id != 0) {
    if (id >= known.size()) known.resize(id + 1, 0);
    known[id] = t ? 1 : -1;
  }
  return t;
}

// typeid(c) == typeid(T), without comparing the classes' names.
template <class T>
bool ComponentIsExactly(const Component& c) {
  return c.classId_ != 0 ? c.classId_ == detail::ComponentClassId<T>() : typeid(c) == typeid(T);
}

// Inline: every hook reaches its transform, many times a frame.
inline Transform& Component::transform() const { return object_->transform(); }
inline const std::string& Component::name() const { return object_->name(); }

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object_->GetComponentInParent<T>(includeInactive);
}

namespace detail {
// A hook counts when the class (or a base between it and Component) overrides it; the frame walks
// then skip every component that has nothing to do.
template <class T>
constexpr uint8_t HookMask() {
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    m |= kFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kStart;
  if constexpr (!std::is_same_v<decltype(&T::OnMessage),
                                void (Component::*)(std::string_view, const MessageArg&)>)
    m |= kMessage;
  return m;
}
}  // namespace detail

}  // namespace eng
