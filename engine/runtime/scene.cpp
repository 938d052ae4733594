// Transforms, scene objects, components and their lifecycle.
#include <algorithm>
#include <atomic>

#include "engine/runtime/internal.h"

namespace eng {

// ---- Transform ------------------------------------------------------------------------------

namespace {
// Keeps the object tree, its cached world transforms and the lifecycle of components. Transform
// setters write local values and mark the subtree dirty; world values are worked out when read. A
// change of activity or parent, an added component or a switched one either runs its hooks at once
// or, inside a build, is noted for BuildScope to settle. EnableComponent runs Awake and OnEnable
// and queues Start, and components join the frame lists only after starting. Hooks may change the
// tree, so the activation and destroy walks hold Refs to a snapshot and look at each object again
// before using it.
uint64_t g_transformWrites = 0;
}  // namespace

uint64_t detail::TransformWrites() { return g_transformWrites; }

void Transform::MarkDirty() {
  // Counted before the early return, so a second write with no read in between still shows in both
  // counters.
  ++version_;
  ++g_transformWrites;
  if (dirty_) return;  // descendants are already dirty: clearing a node cleans its ancestors first
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

// Cleans the ancestors first, then composes this node from its parent. Under an unrotated parent
// at x = 10 with scale 2, a local x of 3 gives a world x of 16.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  if (parent_) {
    parent_->UpdateWorld();
    worldRot_ = parent_->worldRot_ * localRot_;
    // Scale is kept per axis, so the skew that a turned child would get from an uneven parent
    // scale is not represented.
    worldScale_ = parent_->worldScale_ * localScale_;
    worldPos_ = parent_->worldPos_ + parent_->worldRot_ * (parent_->worldScale_ * localPos_);
  } else {
    worldRot_ = localRot_;
    worldScale_ = localScale_;
    worldPos_ = localPos_;
  }
  dirty_ = false;
}

Transform& Transform::GetChild(size_t i) const {
  GS_CHECK(i < children_.size(), "child index " << i << " out of range on " << object_->name());
  return *children_[std::min(i, children_.size() - 1)];
}

// "arm/hand" looks for a child "arm" and then for its child "hand". The first match in child order
// is taken, without going back to try a later child of the same name. Inactive objects are found
// too, and an empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->object_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

size_t Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& list = parent_->children_;
    return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
  }
  auto& roots = Engine::Get().scene().roots();
  return static_cast<size_t>(std::find(roots.begin(), roots.end(), object_) - roots.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  ++Scene::hierarchyGen_;
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index counts places with this child already taken out: moving A to 1 in [A, B, C] gives
    // [B, A, C]. An index past the end means last.
    list.insert(list.begin() + static_cast<ptrdiff_t>(std::min(index, list.size())), this);
  } else {
    auto& roots = Engine::Get().scene().roots_;
    roots.erase(std::find(roots.begin(), roots.end(), object_));
    roots.insert(roots.begin() + static_cast<ptrdiff_t>(std::min(index, roots.size())), object_);
  }
}

// SetSiblingIndex cuts the largest size_t down to the size of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// Setting a value it already has is not a change: followers that write every frame then cost
// nothing downstream (physics sync, layout).
void Transform::SetLocalPosition(const Vec3& p) {
  if (p == localPos_) return;
  localPos_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  // Normalized before the comparison because localRot_ holds the normalized form; a scaled copy of
  // the same quaternion then counts as no change.
  Quat n = glm::normalize(q);
  if (n == localRot_) return;
  localRot_ = n;
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::position() const {
  UpdateWorld();
  return worldPos_;
}
Quat Transform::rotation() const {
  UpdateWorld();
  return worldRot_;
}
Vec3 Transform::lossyScale() const {
  UpdateWorld();
  return worldScale_;
}

namespace {
// A scale of zero cannot be undone, so that axis gives 0 instead of infinity or NaN.
Vec3 SafeDiv(const Vec3& a, const Vec3& b) {
  auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
  return Vec3(d(a.x, b.x), d(a.y, b.y), d(a.z, b.z));
}
}  // namespace

void Transform::SetPosition(const Vec3& p) {
  if (parent_) {
    parent_->UpdateWorld();
    // Runs UpdateWorld's formula backwards: take off the parent's position, turn back by its
    // rotation, then divide by its scale.
    SetLocalPosition(
        SafeDiv(glm::inverse(parent_->worldRot_) * (p - parent_->worldPos_), parent_->worldScale_));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
  UpdateWorld();
  Mat4 m = glm::mat4_cast(worldRot_);
  // Scaling the columns of the rotation applies the scale first and the rotation second, matching
  // TransformPoint.
  m[0] *= worldScale_.x;
  m[1] *= worldScale_.y;
  m[2] *= worldScale_.z;
  m[3] = Vec4(worldPos_, 1.0f);
  return m;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
  UpdateWorld();
  return worldPos_ + worldRot_ * (worldScale_ * p);
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  UpdateWorld();
  return SafeDiv(glm::inverse(worldRot_) * (p - worldPos_), worldScale_);
}

// In Self space d is turned by the rotation but not scaled, so its length stays in world units.
void Transform::Translate(const Vec3& d, Space space) {
  if (space == Space::Self)
    SetPosition(position() + rotation() * d);
  else
    SetPosition(position() + d);
}

// A factor on the right turns about the object's own axes, one on the left about the world's.
void Transform::Rotate(const Vec3& e, Space space) {
  Quat q = Euler(e);
  if (space == Space::Self)
    SetLocalRotation(localRot_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat q = AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRot_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 d = target - position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

// Puts the node last among the new parent's children, or last among the roots if p is null. Links,
// pose and activity flags are all brought up to date before any hook runs, so hooks see a
// consistent tree.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  GS_CHECK(!p || !p->IsChildOf(*this), "cannot parent " << object_->name() << " under itself");
  if (p && p->IsChildOf(*this)) return;
  // Read before unlinking: these are the world values that worldPositionStays has to reproduce
  // under the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Scene& scene = Engine::Get().scene();
  ++Scene::hierarchyGen_;
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
  } else {
    auto& roots = scene.roots_;
    auto it = std::find(roots.begin(), roots.end(), object_);
    if (it != roots.end()) roots.erase(it);
  }
  parent_ = p;
  if (p)
    p->children_.push_back(this);
  else
    scene.roots_.push_back(object_);
  if (worldPositionStays) {
    if (p) {
      p->UpdateWorld();
      // Solves for the local values that give the old world pose under p. On an axis where p's
      // scale is zero, SafeDiv leaves 0 and the old value is lost.
      localRot_ = glm::normalize(glm::inverse(p->worldRot_) * wr);
      localScale_ = SafeDiv(ws, p->worldScale_);
      localPos_ = SafeDiv(glm::inverse(p->worldRot_) * (wp - p->worldPos_), p->worldScale_);
    } else {
      localPos_ = wp, localRot_ = wr, localScale_ = ws;
    }
  }
  dirty_ = false;  // force the walk below to reach every descendant
  MarkDirty();

  GameObject& o = *object_;
  bool was = o.activeInHierarchy_;
  SceneAccess::RefreshActive(o);
  auto& impl = EngineAccess::Impl();
  if (impl.buildDepth > 0) {
    SceneAccess::NoteTouched(o);
    return;
  }
  if (!was && o.activeInHierarchy_) SceneAccess::Activate(o);
  if (was && !o.activeInHierarchy_) SceneAccess::Deactivate(o);
}

// ---- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  // What counts is the change in the hierarchy, not in active_: switching on a child of an
  // inactive parent runs no hooks.
  bool was = activeInHierarchy_;
  active_ = on;
  SceneAccess::RefreshActive(*this);
  auto& impl = EngineAccess::Impl();
  if (impl.buildDepth > 0) {
    SceneAccess::NoteTouched(*this);
    return;
  }
  if (!was && activeInHierarchy_) SceneAccess::Activate(*this);
  if (was && !activeInHierarchy_) SceneAccess::Deactivate(*this);
}

void GameObject::SetLayer(int layer) {
  GS_CHECK(layer >= 0 && layer < 32, "layer " << layer << " out of range on " << name_);
  layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  Ref<GameObject> self(this);
  for (size_t i = 0; i < components_.size() && self; ++i) {
    // An animation event goes to every component of its object: only those that take messages
    // are looked at, so the others' memory is never fetched for it.
    if (i < kMessageTakerBits && !((messageTakers_ >> i) & 1)) continue;
    Component* c = components_[i].get();
    if (!c->destroyed_) c->OnMessage(name, arg);
  }
}

void GameObject::SendMessageUpwards(std::string_view name, const MessageArg& arg) {
  Ref<GameObject> cur(this);
  while (cur) {
    Transform* parent = cur->transform().parent();
    // Looked up before the message goes out, since a handler may move or destroy cur. If the
    // parent itself is destroyed meanwhile, its Ref reads null and the climb ends.
    Ref<GameObject> next(parent ? &parent->gameObject() : nullptr);
    cur->SendMessage(name, arg);
    cur = next;
  }
}

// ---- Component ------------------------------------------------------------------------------

Component::~Component() {
  // The list is moved out and each owner cleared, so that DetachRoutine, reached through
  // StopRoutineCtl, does not edit the list being walked.
  auto list = std::move(routines_);
  for (auto& r : list) {
    r->owner = nullptr;
    detail::StopRoutineCtl(*r);
  }
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  auto& impl = EngineAccess::Impl();
  if (impl.buildDepth > 0) {
    SceneAccess::NoteTouched(*object_);
    return;
  }
  // On an inactive object nothing happens yet; EnableComponent looks at enabled_ when the object
  // becomes active.
  if (on && object_->activeInHierarchy_) SceneAccess::EnableComponent(*this);
  if (!on) SceneAccess::DisableComponent(*this);
}

// Bit i of hooks stands for lists[i]. The entry is set to null and not erased, so a walk under way
// keeps its indices; CompactList closes the hole later.
void Component::DropHook(uint8_t hooks) {
  auto& impl = EngineAccess::Impl();
  for (int i = 0; i < 3; ++i) {
    if (!(hooks & (1 << i))) continue;
    hooks_ = static_cast<uint8_t>(hooks_ & ~(1 << i));
    if (listIndex_[i] < 0) continue;
    impl.lists[i].items[static_cast<size_t>(listIndex_[i])] = nullptr;
    ++impl.lists[i].holes;
    listIndex_[i] = -1;
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!hooked_) {
    Log("routine not started: ", object_->name(), " is not active and enabled");
    return {};
  }
  auto ctl = std::make_shared<detail::RoutineCtl>();
  ctl->root = std::move(routine);
  ctl->root.handle().promise().ctl = ctl.get();
  ctl->owner = this;
  // Lets DetachRoutine find the entry without a search.
  ctl->ownerIndex = routines_.size();
  routines_.push_back(ctl);
  RoutineHandle handle(ctl);
  // Runs the routine up to its first suspension before returning, so a short one may already be
  // finished when the caller gets the handle.
  detail::ResumeRoutine(ctl, ctl->root.handle());
  return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
  auto ctl = handle.ctl().lock();
  // A handle to a routine that another component owns is ignored.
  if (ctl && ctl->owner == this) detail::StopRoutineCtl(*ctl);
}

void Component::StopAllRoutines() {
  // A copy, because stopping a routine can take its entry out of routines_ by way of
  // DetachRoutine.
  auto list = routines_;
  for (auto& r : list) detail::StopRoutineCtl(*r);
}

// Fills the gap with the last entry, so order is not kept: removing index 0 of [a, b, c] leaves
// [c, b], and c's ownerIndex becomes 0.
void DetachRoutine(detail::RoutineCtl& ctl) {
  Component* owner = ctl.owner;
  if (!owner) return;
  auto& list = owner->routines_;
  size_t i = ctl.ownerIndex;
  if (i < list.size() && list[i].get() == &ctl) {
    if (i + 1 != list.size()) {
      list[i] = std::move(list.back());
      list[i]->ownerIndex = i;
    }
    list.pop_back();
  }
  ctl.owner = nullptr;
}

// ---- lifecycle ------------------------------------------------------------------------------

uint32_t detail::NewComponentClassId() {
  static std::atomic<uint32_t> last{0};
  return ++last;
}

void detail::ComponentAdded(Component& c) {
  GameObject& o = *c.object_;
  auto& impl = EngineAccess::Impl();
  if (impl.buildDepth > 0) {
    SceneAccess::NoteTouched(o);
    return;
  }
  if (o.activeInHierarchy_) SceneAccess::EnableComponent(c);
}

// Recomputes flags and runs no hooks, so the whole subtree agrees before a hook can look at it.
// The parent's own flag must already be right.
void SceneAccess::RefreshActive(GameObject& o) {
  Transform* p = o.transform_.parent();
  o.activeInHierarchy_ = o.active_ && (!p || p->gameObject().activeInHierarchy_);
  for (Transform* c : o.transform_.children()) RefreshActive(c->gameObject());
}

// Awake runs once, when the object is first active, even if the component is switched off;
// OnEnable needs enabled_ as well. May be called on a component that is already on, which then
// stays as it is.
void SceneAccess::EnableComponent(Component& c) {
  GameObject& o = *c.object_;
  if (c.destroyed_ || !o.activeInHierarchy_) return;
  if (!c.awoken_) {
    // Set before the call, so an Awake that leads back here does not run a second time.
    c.awoken_ = true;
    c.Awake();
  }
  // Checked again because Awake may have disabled or destroyed the component, switched its object
  // off, or already enabled it through a nested call.
  if (c.hooked_ || !c.enabled_ || c.destroyed_ || !o.activeInHierarchy_) return;
  c.hooked_ = true;
  c.OnEnable();
  if (!c.hooked_) return;  // switched itself off again
  constexpr uint8_t kWork =
      detail::kStart | detail::kUpdate | detail::kFixedUpdate | detail::kLateUpdate;
  if (!c.started_ && !(c.hooks_ & kWork)) {
    c.started_ = true;  // nothing to start and no frame hook: its start would do nothing
  } else if (c.started_) {
    // It started during an earlier enabled spell, so it goes straight back to the frame lists
    // without another Start.
    AddToLists(c);
  } else if (!c.startQueued_) {
    // Stays set while the entry is queued, so switching off and on again before Start does not
    // queue it twice.
    c.startQueued_ = true;
    EngineAccess::Impl().pendingStart.emplace_back(&c);
  }
}

void SceneAccess::DisableComponent(Component& c) {
  if (!c.hooked_) return;
  // Cleared before the hook: a nested disable from OnDisable returns at once, and StartRoutine
  // refuses new routines there.
  c.hooked_ = false;
  RemoveFromLists(c);
  c.StopAllRoutines();
  c.OnDisable();
}

void SceneAccess::AddToLists(Component& c) {
  auto& impl = EngineAccess::Impl();
  for (int i = 0; i < 3; ++i) {
    // Skipping hooks that already have a place keeps a component from being listed, and so called,
    // twice.
    if (!(c.hooks_ & (1 << i)) || c.listIndex_[i] >= 0) continue;
    c.listIndex_[i] = static_cast<int32_t>(impl.lists[i].items.size());
    impl.lists[i].items.push_back(&c);
  }
}

void SceneAccess::RemoveFromLists(Component& c) {
  auto& impl = EngineAccess::Impl();
  for (int i = 0; i < 3; ++i) {
    if (c.listIndex_[i] < 0) continue;
    impl.lists[i].items[static_cast<size_t>(c.listIndex_[i])] = nullptr;
    ++impl.lists[i].holes;
    c.listIndex_[i] = -1;
  }
}

namespace {
// Parents come before children, so a parent has been enabled by the time its children's hooks run.
void PreOrder(GameObject& o, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&o);
  for (Transform* c : o.transform().children()) PreOrder(c->gameObject(), out);
}
// Children come before parents, so they are disabled and freed while their parent still stands.
void PostOrder(GameObject& o, std::vector<Ref<GameObject>>& out) {
  for (Transform* c : o.transform().children()) PostOrder(c->gameObject(), out);
  out.emplace_back(&o);
}
}  // namespace

void SceneAccess::EnableObject(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    // Checked for each component, as the hook of an earlier one may switch the object off. The
    // size is read again too, so components added by a hook are reached.
    if (!o.activeInHierarchy_) return;
    EnableComponent(*o.components_[i]);
  }
}

void SceneAccess::NoteTouched(GameObject& o) {
  if (o.pendingBuild_) return;  // made by this build, or noted already
  o.pendingBuild_ = true;
  EngineAccess::Impl().touched.emplace_back(&o);
}

namespace {
// The snapshot of one walk on the shared walk buffer: hooks that start walks of their own add
// theirs above it and take them off again before they return, so this walk's part stays put
// (read by index: the buffer may move as they grow it).
class WalkSnapshot {
 public:
  template <class Order>
  WalkSnapshot(GameObject& root, Order order)
      : buffer_(EngineAccess::Impl().walk), begin_(buffer_.size()) {
    order(root, buffer_);
    end_ = buffer_.size();
  }
  // Cuts the buffer back to where this walk began. That relies on walks ending in the reverse
  // order of their start, which holds for scoped locals.
  ~WalkSnapshot() { buffer_.resize(begin_); }
  WalkSnapshot(const WalkSnapshot&) = delete;
  WalkSnapshot& operator=(const WalkSnapshot&) = delete;
  size_t size() const { return end_ - begin_; }
  GameObject* operator[](size_t i) const { return buffer_[begin_ + i].get(); }

 private:
  std::vector<Ref<GameObject>>& buffer_;
  size_t begin_, end_;
};
}  // namespace

void SceneAccess::Activate(GameObject& root) {
  if (root.transform_.children_.empty()) {  // one object: nothing to snapshot
    if (root.activeInHierarchy_) EnableObject(root);
    return;
  }
  // An object that a hook destroys reads as null, and one that a hook switches off fails the
  // check, so both are passed over.
  WalkSnapshot objs(root, PreOrder);
  for (size_t k = 0; k < objs.size(); ++k)
    if (GameObject* o = objs[k]; o && o->activeInHierarchy_) EnableObject(*o);
}

namespace {
void DisableObject(GameObject& o) {
  for (size_t i = 0; i < o.components().size(); ++i)
    SceneAccess::DisableComponent(*o.components()[i]);
}
}  // namespace

// Disables only objects that are off in the hierarchy, so one that a hook has switched back on
// keeps running.
void SceneAccess::Deactivate(GameObject& root) {
  if (root.transform_.children_.empty()) {
    if (!root.activeInHierarchy_) DisableObject(root);
    return;
  }
  WalkSnapshot objs(root, PostOrder);
  for (size_t k = 0; k < objs.size(); ++k)
    if (GameObject* o = objs[k]; o && !o->activeInHierarchy_) DisableObject(*o);
}

// Does not compare with the state before the build: it runs over the whole subtree and relies on
// EnableComponent and DisableComponent leaving a component alone that is already as it should be.
// Objects that are off go first, then switched-off components on active objects, and enabling
// comes last.
void SceneAccess::Settle(GameObject& root) {
  Deactivate(root);
  {
    WalkSnapshot objs(root, PostOrder);
    for (size_t k = 0; k < objs.size(); ++k)
      if (GameObject* o = objs[k]; o && o->activeInHierarchy_)
        for (size_t i = 0; i < o->components_.size(); ++i)
          if (!o->components_[i]->enabled_) DisableComponent(*o->components_[i]);
  }
  if (root.activeInHierarchy_) Activate(root);
}

void SceneAccess::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  DisableComponent(c);
  // OnDestroy pairs with Awake: a component that never woke does not get it.
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
  c.StopAllRoutines();
  GameObject& o = *c.object_;
  auto it = std::find_if(o.components_.begin(), o.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it == o.components_.end()) return;
  // The vector owns the component, so c is freed here and must not be used below.
  o.components_.erase(it);
  o.messageTakers_ = 0;  // the places behind it moved up by one
  for (size_t i = 0; i < o.components_.size(); ++i) o.NoteMessageTaker(i);
}

// Works in two passes. The first runs the hooks, children first, while the tree is still linked;
// the second unlinks root and frees the subtree. Callers must not use root afterwards.
void SceneAccess::DestroyNow(GameObject& root) {
  std::vector<Ref<GameObject>> objs;
  PostOrder(root, objs);
  for (auto& r : objs) {
    GameObject* o = r.get();
    if (!o) continue;
    // Set before the hooks, so Scene::Find passes the object over and a Destroy call on it from a
    // hook queues nothing.
    o->destroyed_ = true;
    // All components of the object are disabled before the first OnDestroy among them runs.
    for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_ && !c.destroyed_) {
        // Set before the call, so a nested destroy from the hook does not run OnDestroy again.
        c.destroyed_ = true;
        c.OnDestroy();
      }
      c.destroyed_ = true;
    }
  }
  Ref<GameObject> rootRef(&root);
  // A hook may already have destroyed root through a nested call, and then nothing is left to
  // unlink.
  if (!rootRef) return;
  // Detach, then free the subtree as it stands now (hooks may have added children).
  Scene& scene = Engine::Get().scene();
  ++Scene::hierarchyGen_;
  if (Transform* p = root.transform_.parent_) {
    auto& list = p->children_;
    list.erase(std::find(list.begin(), list.end(), &root.transform_));
    root.transform_.parent_ = nullptr;
  } else {
    auto it = std::find(scene.roots_.begin(), scene.roots_.end(), &root);
    if (it != scene.roots_.end()) scene.roots_.erase(it);
  }
  objs.clear();
  PostOrder(root, objs);
  for (auto& r : objs) {
    GameObject* o = r.get();
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      // The frame lists hold plain pointers, so a component must be out of them before it is
      // freed.
      RemoveFromLists(*c);
      c->StopAllRoutines();
    }
    size_t i = o->sceneIndex_;
    // Swapping with the last object avoids shifting the rest: taking place 1 out of four moves the
    // object at place 3 there, and its sceneIndex_ must follow.
    if (i + 1 != scene.objects_.size()) {
      std::swap(scene.objects_[i], scene.objects_.back());
      scene.objects_[i]->sceneIndex_ = i;
    }
    scene.objects_.pop_back();  // frees the object and its components
  }
}

// Links the object into the tree and sets its activity flag but runs no hooks, as it has no
// components yet.
GameObject& SceneAccess::Create(std::string name, Transform* parent) {
  Engine& e = Engine::Get();
  Scene& scene = e.scene();
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject& o = *obj;
  o.sceneIndex_ = scene.objects_.size();
  scene.objects_.push_back(std::move(obj));
  ++Scene::hierarchyGen_;
  if (parent) {
    o.transform_.parent_ = parent;
    // Room for three from the first child: the smallest block the allocator hands out.
    if (parent->children_.capacity() == 0) parent->children_.reserve(3);
    parent->children_.push_back(&o.transform_);
    o.transform_.MarkDirty();
  } else {
    scene.roots_.push_back(&o);
  }
  RefreshActive(o);
  auto& impl = EngineAccess::Impl(e);
  if (impl.buildDepth > 0) {
    // Marks the object as made by this build, so NoteTouched keeps it out of touched and
    // BuildScope handles it through built.
    o.pendingBuild_ = true;
    impl.built.emplace_back(&o);
  }
  return o;
}

void SceneAccess::StartComponent(Component& c) {
  c.startQueued_ = false;
  if (c.started_ || !c.hooked_) return;  // re-queued on its next OnEnable
  // Set before Start, so if Start switches the component off and on again, EnableComponent lists
  // it instead of queuing another start.
  c.started_ = true;
  c.Start();
  // If Start switched the component off, it joins the lists when it is next enabled.
  if (c.hooked_) AddToLists(c);
}

// ---- Scene ----------------------------------------------------------------------------------

Scene::~Scene() = default;

// Inactive objects are not found. Removal swaps entries in objects_, so among objects of the same
// name the oldest need not come first.
GameObject* Scene::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

}  // namespace eng
