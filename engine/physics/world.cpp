// The Bullet world behind PhysicsWorld: records for colliders and bodies, joining and leaving,
// and keeping them in step with the scene (the step itself is in step.cpp).
//
// One Bullet object per static collider and per trigger collider; one Bullet body per Rigidbody
// whose shape is its lone solid collider, or a compound of all of them. Components join the world
// lazily (their OnEnable queues them; the next step or query adds them), and leave it at once
// (OnDisable), so nothing in the world ever points at a freed component.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/internal.h"
#include "engine/runtime/internal.h"

namespace eng {

using namespace phys;

namespace {

PhysicsWorld* g_world = nullptr;

// Relative moves of a body's child collider smaller than this are float noise, not motion.
constexpr float kLocalTolerance = 1e-3f;

int LayerBit(int layer) { return static_cast<int>(1u << (layer & 31)); }

bool NearPos(const Vec3& a, const Vec3& b) {
  Vec3 d = glm::abs(a - b);
  return d.x <= kLocalTolerance && d.y <= kLocalTolerance && d.z <= kLocalTolerance;
}
bool NearRot(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }

BodyFields ReadFields(const Rigidbody& rb) {
  BodyFields f;
  f.mass = rb.mass;
  f.drag = rb.drag;
  f.angularDrag = rb.angularDrag;
  f.constraints = rb.constraints | (rb.freezeRotation ? kFreezeRotation : 0);
  f.layer = rb.gameObject().layer();
  f.useGravity = rb.useGravity;
  f.kinematic = rb.isKinematic;
  return f;
}

// Radius of the largest sphere around the shape's centre that stays inside it.
float InscribedRadius(const WorldShape& s) {
  switch (s.kind) {
    case Collider::Shape::Box:
      return std::min({s.half.x, s.half.y, s.half.z});
    case Collider::Shape::Sphere:
    case Collider::Shape::Capsule:
      return s.radius;
  }
  return 0.0f;
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {
  GS_CHECK(g_world == nullptr, "only one PhysicsWorld at a time");
  impl_ = std::make_unique<Impl>(*this);
  g_world = this;
  engine.AddModule(this);
  // Adopt whatever is already enabled in the scene.
  for (GameObject* root : engine.scene().roots()) {
    for (Rigidbody* b : root->GetComponentsInChildren<Rigidbody>())
      if (b->isActiveAndEnabled()) impl_->QueueBody(*b);
    for (Collider* c : root->GetComponentsInChildren<Collider>())
      if (c->isActiveAndEnabled()) impl_->QueueCollider(*c);
  }
}

PhysicsWorld::~PhysicsWorld() {
  engine_->RemoveModule(this);
  if (g_world == this) g_world = nullptr;
  impl_.reset();
}

PhysicsWorld* PhysicsWorld::current() { return g_world; }

void PhysicsWorld::PhysicsStep(float dt) { impl_->Step(dt); }

void PhysicsWorld::SceneLoaded() { impl_->JoinPending(); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.colliders = impl_->colliders.size();
  s.bodies = impl_->bodies.size();
  s.collisionObjects = static_cast<size_t>(impl_->world.getNumCollisionObjects());
  s.overlappingPairs = static_cast<size_t>(impl_->world.getPairCache()->getNumOverlappingPairs());
  s.triggerContacts = impl_->touching.size();
  return s;
}

// ---- Impl: setup ----------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  const Settings& s = GetSettings();
  gravity = s.gravity;
  matrixVersion = s.matrixVersion;
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Static colliders and triggers sleep; the world moves their bounds itself when they move.
  world.setForceUpdateAllAabbs(false);
  // Moving bodies get bounds stretched ahead along their motion, so hundreds of walking characters
  // touch the tree only every few dozen steps instead of every step.
  broadphase.m_prediction = 2.0f;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b->inWorld) world.removeRigidBody(b->body.get());
    PhysicsAccess::SetRec(*b->owner, nullptr);
  }
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    PhysicsAccess::SetRec(*c->owner, nullptr);
  }
  bodies.clear();
  colliders.clear();
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (GetSettings().Ignores(a->getUserIndex2(), b->getUserIndex2())) return false;
  int ka = a->getUserIndex(), kb = b->getUserIndex();
  bool ta = ka & kTrigger, tb = kb & kTrigger;
  if (ta && tb) return false;
  if (ta || tb) {
    const btCollisionObject* trig = ta ? a : b;
    const btCollisionObject* other = ta ? b : a;
    int kt = trig->getUserIndex(), ko = other->getUserIndex();
    if (ko & kBody) {
      // Not against the body the trigger rides on.
      if (!(kt & kAttached)) return true;
      return static_cast<const ColliderRec*>(trig->getUserPointer())->body !=
             static_cast<const BodyRec*>(other->getUserPointer());
    }
    return (kt & kAttached) != 0;  // static against static reports nothing
  }
  bool da = (ka & kBody) && !(ka & kKinematic);
  bool db = (kb & kBody) && !(kb & kKinematic);
  return da || db;  // contacts need a dynamic body
}

// ---- Impl: joining and leaving --------------------------------------------------------------

Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c,
                                        std::unordered_map<const Transform*, Rigidbody*>* memo) {
  auto on = [](const Transform& t) -> Rigidbody* {
    for (auto& comp : t.gameObject().components()) {
      auto* rb = ComponentAs<Rigidbody>(comp.get());
      if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
  };
  if (!memo) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      if (Rigidbody* rb = on(*t)) return rb;
    return nullptr;
  }
  const Transform* passed[64];
  size_t n = 0;
  Rigidbody* found = nullptr;
  const Transform* t = &c.transform();
  for (; t; t = t->parent()) {
    if (auto it = memo->find(t); it != memo->end()) {
      found = it->second;
      break;
    }
    if (n < std::size(passed)) passed[n++] = t;
    if ((found = on(*t))) break;
  }
  for (size_t i = 0; i < n; ++i) memo->emplace(passed[i], found);
  return found;
}

void PhysicsWorld::Impl::QueueCollider(Collider& c) {
  pendingColliders.emplace_back(&c);
  pending = true;
}

void PhysicsWorld::Impl::QueueBody(Rigidbody& b) {
  pendingBodies.emplace_back(&b);
  pending = true;
}

namespace {
// The order in which a batch of colliders joins the world. A scene is built in order along its
// floors and shafts, and the broadphase's tree takes each new leaf down the branch nearest it:
// joined in that order, every leaf lands at the bottom of one long branch, and each insertion
// walks all of it (a thousand shafts took half a second). A large batch joins in bit-reversed
// order instead, which spreads every stretch of the scene over the whole batch and keeps the tree
// shallow; small batches keep their own order.
constexpr size_t kSpreadBatch = 64;

std::vector<size_t> InsertionOrder(size_t n) {
  std::vector<size_t> order;
  order.reserve(n);
  if (n < kSpreadBatch) {
    for (size_t i = 0; i < n; ++i) order.push_back(i);
    return order;
  }
  int bits = 0;
  while ((size_t{1} << bits) < n) ++bits;
  for (size_t i = 0; i < (size_t{1} << bits); ++i) {
    size_t r = 0;
    for (int b = 0; b < bits; ++b)
      if (i & (size_t{1} << b)) r |= size_t{1} << (bits - 1 - b);
    if (r < n) order.push_back(r);
  }
  return order;
}
}  // namespace

void PhysicsWorld::Impl::ProcessPending() {
  if (!pending) return;
  pending = false;
  // Bodies first, so the colliders below them find them.
  while (!pendingBodies.empty() || !pendingColliders.empty()) {
    std::vector<Ref<Rigidbody>> bodiesNow;
    bodiesNow.swap(pendingBodies);
    for (auto& r : bodiesNow)
      if (Rigidbody* b = r.get(); b && b->isActiveAndEnabled() && !PhysicsAccess::Rec(*b))
        CreateBody(*b);
    std::vector<Ref<Collider>> collidersNow;
    collidersNow.swap(pendingColliders);
    const size_t n = collidersNow.size();
    if (n >= kSpreadBatch) spreadBatches = true;
    // Everything a collider's record takes from the scene is read in the scene's own order,
    // which walks memory the way the scene was built; only joining the world follows the
    // spread order below. A large batch visited out of order would miss the caches at every
    // collider (a deep mine's first frame spent a fifth of its time there).
    // A prepared record is set on its collider at once (not yet joined), so a collider queued
    // twice is prepared once: its places all lead to that record, which joins at the first of
    // them in the spread order.
    std::vector<Joining> joining(n);
    std::unordered_map<const Transform*, Rigidbody*> found;
    for (size_t i = 0; i < n; ++i) {
      joining[i].same = i;
      Collider* c = collidersNow[i].get();
      if (!c || !c->isActiveAndEnabled()) continue;
      if (ColliderRec* r = PhysicsAccess::Rec(*c)) {
        if (!r->joined) joining[i].same = r->index;  // queued twice in this batch
        continue;
      }
      Joining& j = joining[i];
      j.body = FindBody(*c, &found);
      j.rec = PrepareCollider(*c, j.body);
      j.rec->index = i;
      PhysicsAccess::SetRec(*c, j.rec.get());
    }
    for (size_t i : InsertionOrder(n))
      if (Joining& j = joining[joining[i].same]; j.rec) JoinCollider(std::move(j.rec), j.body);
  }
  if (anyDirty) {
    anyDirty = false;
    for (auto& b : bodies)
      if (b->dirty) RebuildBody(*b);
  }
  pending = false;
  // Many small batches in the scene's own order leave a lopsided tree that ray casts walk deep
  // into; rebuild it top-down once they add up. A large batch joined spread out (see
  // InsertionOrder) leaves a tree shallow enough to insert into, yet its boxes overlap more than
  // a split of the whole scene's: up to a few thousand objects it is split top-down once, all
  // but the smallest groups (about a thousand instructions an object; the full rebuild pairs
  // leaves up below 128 a group, far more slowly). A larger world keeps the spread tree, which
  // the steps then tidy bit by bit: its first frame is long enough already.
  constexpr int kTopDownBelow = 8;
  constexpr size_t kTopDownMost = 2048;
  size_t now = static_cast<size_t>(world.getNumCollisionObjects());
  const bool spread = std::exchange(spreadBatches, false);
  if (!spread) addedSinceOptimize += now > objectsAtOptimize ? now - objectsAtOptimize : 0;
  objectsAtOptimize = now;
  if (spread && now <= kTopDownMost) {
    for (btDbvt& set : broadphase.m_sets) set.optimizeTopDown(kTopDownBelow);
    addedSinceOptimize = 0;
  } else if (addedSinceOptimize >= 64 && addedSinceOptimize * 4 >= now) {
    broadphase.optimize();
    addedSinceOptimize = 0;
  }
}

void PhysicsWorld::Impl::CreateBody(Rigidbody& rb) {
  auto rec = std::make_unique<BodyRec>();
  BodyRec& b = *rec;
  b.owner = &rb;
  b.index = bodies.size();
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &b.empty);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.fields = ReadFields(rb);
  b.dirty = true;
  anyDirty = true;
  PhysicsAccess::SetRec(rb, &b);
  bodies.push_back(std::move(rec));
  // Colliders below that were static (or on an outer body) now belong to this one.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderRec* cr = PhysicsAccess::Rec(*c);
    if (!cr || !cr->joined || (cr->body && cr->body->owner == &rb)) continue;
    if (FindBody(*c) != &rb) continue;
    RemoveCollider(*cr);
    QueueCollider(*c);
  }
}

void PhysicsWorld::Impl::ReadParams(ColliderRec& r) {
  const Collider& c = *r.owner;
  r.center = c.center;
  switch (c.shape()) {
    case Collider::Shape::Box:
      r.size = static_cast<const BoxCollider&>(c).size;
      break;
    case Collider::Shape::Sphere:
      r.radius = static_cast<const SphereCollider&>(c).radius;
      break;
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      r.radius = cap.radius;
      r.height = cap.height;
      r.direction = cap.direction;
      break;
    }
  }
}

namespace {
// Component by component, as != on the vectors compares (so a NaN always differs); without
// glm's generic comparison, as every collider is checked on every sync.
inline bool Differ(const Vec3& a, const Vec3& b) {
  return (a.x != b.x) | (a.y != b.y) | (a.z != b.z);
}

// Whether the collider's shape settings differ from what its Bullet shape was built from. Read
// for every collider on a frame's first sync: kept inline and free of branches on the values.
inline bool ShapeSettingsDiffer(const Collider& c, const ColliderRec& r) {
  const bool center = Differ(c.center, r.center);
  switch (r.kind) {
    case Collider::Shape::Box:
      return center | Differ(static_cast<const BoxCollider&>(c).size, r.size);
    case Collider::Shape::Sphere:
      return center | (static_cast<const SphereCollider&>(c).radius != r.radius);
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return center | (cap.radius != r.radius) | (cap.height != r.height) |
             (cap.direction != r.direction);
    }
  }
  return center;
}
}  // namespace

void PhysicsWorld::Impl::BuildShape(ColliderRec& r) {
  const WorldShape& s = r.shape;
  std::unique_ptr<btCollisionShape> shape;
  switch (s.kind) {
    case Collider::Shape::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.half));
      // Bullet rounds box corners by the margin; keep it small against small boxes.
      float minHalf = std::min({s.half.x, s.half.y, s.half.z});
      box->setMargin(std::clamp(minHalf * 0.5f, 1e-4f, 0.04f));
      shape = std::move(box);
      break;
    }
    case Collider::Shape::Sphere:
      shape = std::make_unique<btSphereShape>(s.radius);
      break;
    case Collider::Shape::Capsule:
      if (s.halfSegment <= 0.0f)
        shape = std::make_unique<btSphereShape>(s.radius);
      else if (s.axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfSegment);
      else if (s.axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfSegment);
      else
        shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
      break;
  }
  r.btShape = std::move(shape);
}

std::unique_ptr<ColliderRec> PhysicsWorld::Impl::PrepareCollider(Collider& c, Rigidbody* rb) {
  auto rec = std::make_unique<ColliderRec>();
  ColliderRec& r = *rec;
  r.owner = &c;
  r.host = &c.gameObject();
  r.kind = c.shape();
  r.layer = r.host->layer();
  r.trigger = c.isTrigger;
  ReadParams(r);
  const Transform& t = c.transform();
  r.version = t.version();
  Vec3 p = t.position();
  Quat q = t.rotation();
  r.scale = t.lossyScale();
  r.shape = MakeWorldShape(c, p, q, r.scale);
  r.rotation = q;
  BuildShape(r);
  if (rb) {
    const Transform& bt = rb->transform();
    Quat inv = glm::inverse(bt.rotation());
    r.localPos = inv * (r.shape.pos - bt.position());
    r.localRot = glm::normalize(inv * q);
  }
  if (r.trigger || !rb) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setUserPointer(&r);
  }
  return rec;
}

void PhysicsWorld::Impl::JoinCollider(std::unique_ptr<ColliderRec> rec, Rigidbody* rb) {
  ColliderRec& r = *rec;
  BodyRec* body = rb ? PhysicsAccess::Rec(*rb) : nullptr;
  if (rb && !body) {
    CreateBody(*rb);
    body = PhysicsAccess::Rec(*rb);
  }
  r.serial = nextSerial++;
  r.index = colliders.size();
  r.joined = true;
  colliders.push_back(std::move(rec));
  r.body = body;
  if (r.trigger || !body) {
    AddOwnObject(r);
    if (body) body->triggers.push_back(&r);
  } else {
    body->solids.push_back(&r);
    body->dirty = true;
    anyDirty = true;
    pending = true;
  }
}

void PhysicsWorld::Impl::AddOwnObject(ColliderRec& r) {
  if (!r.object) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setUserPointer(&r);
  }
  btCollisionObject& o = *r.object;
  o.setCollisionShape(r.btShape.get());
  int kind = r.trigger ? (kTrigger | (r.body ? kAttached : 0)) : kStatic;
  o.setUserIndex(kind);
  o.setUserIndex2(r.layer);
  int flags = o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
  if (r.trigger)
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(ToBt(r.shape.pos, r.rotation));
  world.addCollisionObject(&o, LayerBit(r.layer), -1);
  o.setActivationState(ISLAND_SLEEPING);
  if (!r.trigger) wakeAll = true;
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRec& r) {
  r.object->setWorldTransform(ToBt(r.shape.pos, r.rotation));
  world.updateSingleAabb(r.object.get());
  if (!r.trigger) wakeAll = true;
}

void PhysicsWorld::Impl::DestroyColliderRec(ColliderRec& rec) {
  PhysicsAccess::SetRec(*rec.owner, nullptr);
  size_t i = rec.index;
  if (i + 1 != colliders.size()) {
    std::swap(colliders[i], colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
}

void PhysicsWorld::Impl::RemoveCollider(ColliderRec& rec) {
  BodyRec* b = rec.body;
  if (!rec.trigger) wakeAll = true;
  if (rec.object) {
    world.removeCollisionObject(rec.object.get());
    if (b) EraseValue(b->triggers, &rec);
  } else if (b) {
    EraseValue(b->solids, &rec);
    DetachShapes(*b);  // at once: nothing may keep the shape about to be freed
  }
  DestroyColliderRec(rec);
}

void PhysicsWorld::Impl::DetachShapes(BodyRec& b) {
  wakeAll = true;
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  b.body->setCollisionShape(&b.empty);
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.dirty = true;
  anyDirty = true;
  pending = true;
}

void PhysicsWorld::Impl::RemoveBody(BodyRec& b) {
  wakeAll = true;
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  // Its colliders go back to the queue: they become static or join an outer body.
  std::vector<ColliderRec*> attached = b.solids;
  attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  b.triggers.clear();
  for (ColliderRec* cr : attached) {
    Collider* c = cr->owner;
    if (cr->object) world.removeCollisionObject(cr->object.get());
    DestroyColliderRec(*cr);
    if (c->isActiveAndEnabled()) QueueCollider(*c);
  }
  Rigidbody& rb = *b.owner;
  PhysicsAccess::HeldVelocity(rb) = Vec3(0.0f);
  PhysicsAccess::HeldAngularVelocity(rb) = Vec3(0.0f);
  PhysicsAccess::SetRec(rb, nullptr);
  size_t i = b.index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
  bool fresh = !b.added;
  // Bullet keeps a body's velocities while it is out of the world.
  Vec3 keepV = FromBt(b.body->getLinearVelocity());
  Vec3 keepW = FromBt(b.body->getAngularVelocity());
  if (b.inWorld) {
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  bool wasKinematic = b.body->isKinematicObject();
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  btCollisionShape* shape = b.compound.get();
  b.offset.setIdentity();
  if (b.solids.empty()) {
    shape = &b.empty;  // a body without colliders still moves; it touches nothing
  } else if (b.solids.size() == 1) {
    // A lone collider is the body's shape and its pose the body's frame.
    const ColliderRec& s = *b.solids[0];
    b.offset = ToBt(s.localPos, s.localRot);
    shape = s.btShape.get();
  } else {
    for (ColliderRec* s : b.solids)
      b.compound->addChildShape(ToBt(s->localPos, s->localRot), s->btShape.get());
    b.compound->recalculateLocalAabb();
  }
  b.body->setCollisionShape(shape);
  int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.body->setCollisionFlags(flags |
                            (b.solids.empty() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  b.fields = ReadFields(*b.owner);
  ApplyFields(b);
  Transform& t = b.owner->transform();
  btTransform pose = ToBt(t.position(), t.rotation()) * b.offset;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.version = t.version();
  AddBodyToWorld(b);
  b.dirty = false;
  b.added = true;

  Rigidbody& rb = *b.owner;
  if (b.fields.kinematic || (wasKinematic && !fresh)) {  // turning dynamic: starts at rest
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  } else if (fresh) {
    Vec3& dv = PhysicsAccess::HeldImpulse(rb);
    Vec3& f = PhysicsAccess::HeldForce(rb);
    b.body->setLinearVelocity(ToBt(PhysicsAccess::HeldVelocity(rb) + dv));
    b.body->setAngularVelocity(ToBt(PhysicsAccess::HeldAngularVelocity(rb)));
    b.body->applyCentralForce(ToBt(f));
    dv = f = Vec3(0.0f);
  } else {
    b.body->setLinearVelocity(ToBt(keepV));
    b.body->setAngularVelocity(ToBt(keepW));
  }
  PlaceAttached(b, t.position(), t.rotation());
}

void PhysicsWorld::Impl::ApplyFields(BodyRec& b) {
  const BodyFields& f = b.fields;
  btRigidBody& rb = *b.body;
  int flags = rb.getCollisionFlags();
  if (f.kinematic) {
    rb.setMassProps(0.0f, btVector3(0, 0, 0));  // marks it static for Bullet too, as it expects
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    float m = std::max(f.mass, 1e-4f);
    btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);
    if (!b.solids.empty()) rb.getCollisionShape()->calculateLocalInertia(m, inertia);
    rb.setMassProps(m, inertia);
  }
  rb.updateInertiaTensor();
  // drag is a rate per second; Bullet's damping is the fraction lost per second.
  rb.setDamping(1.0f - std::exp(-std::max(0.0f, f.drag)),
                1.0f - std::exp(-std::max(0.0f, f.angularDrag)));
  auto keep = [&](int bit) { return (f.constraints & bit) ? 0.0f : 1.0f; };
  rb.setLinearFactor(
      btVector3(keep(kFreezePositionX), keep(kFreezePositionY), keep(kFreezePositionZ)));
  rb.setAngularFactor(
      btVector3(keep(kFreezeRotationX), keep(kFreezeRotationY), keep(kFreezeRotationZ)));
  if (f.useGravity && !f.kinematic) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  // Fast falls: Bullet sweeps a sphere from the body's origin, so only a lone shape (whose centre
  // is that origin) can use it without catching on the floor early.
  if (!f.kinematic && b.solids.size() == 1) {
    float r = InscribedRadius(b.solids[0]->shape);
    rb.setCcdMotionThreshold(r * 0.5f);
    rb.setCcdSweptSphereRadius(r * 0.9f);
  } else {
    rb.setCcdMotionThreshold(0.0f);
    rb.setCcdSweptSphereRadius(0.0f);
  }
}

void PhysicsWorld::Impl::RefreshBodyGroup(BodyRec& b) {
  int group = LayerBit(b.fields.layer);
  for (const ColliderRec* s : b.solids) group |= LayerBit(s->layer);
  if (btBroadphaseProxy* p = b.body->getBroadphaseHandle()) p->m_collisionFilterGroup = group;
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyRec& b) {
  b.body->setUserIndex(kBody | (b.fields.kinematic ? kKinematic : 0));
  b.body->setUserIndex2(b.fields.layer);
  int group = LayerBit(b.fields.layer);
  for (const ColliderRec* s : b.solids) group |= LayerBit(s->layer);
  world.addRigidBody(b.body.get(), group, -1);
  // Kinematic bodies sleep unless moved by MovePosition: Bullet then skips them in every pass,
  // and the world moves their bounds itself when their transforms move them. A dynamic body
  // sleeps once it has all but stopped for a while (Bullet's deactivation time); anything solid
  // changing around it, or a push, wakes it.
  b.body->setSleepingThresholds(kSleepSpeed, kSleepSpin);
  b.body->forceActivationState(b.fields.kinematic ? ISLAND_SLEEPING : ACTIVE_TAG);
  b.body->setDeactivationTime(0.0f);
  b.inWorld = true;
  wakeAll = true;
}

void PhysicsWorld::Impl::ReAddAll() {
  // Pairs are filtered when they are made: remaking them applies a changed collision matrix.
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    world.removeRigidBody(b->body.get());
    AddBodyToWorld(*b);
  }
  for (auto& r : colliders) {
    if (!r->object) continue;
    world.removeCollisionObject(r->object.get());
    world.addCollisionObject(r->object.get(), LayerBit(r->layer), -1);
    r->object->setActivationState(ISLAND_SLEEPING);
  }
}

// ---- Impl: keeping in step with the scene ---------------------------------------------------

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
  BodyFields f = ReadFields(*b.owner);
  if (!(f == b.fields)) {
    bool rebuild =
        f.kinematic != b.fields.kinematic || f.mass != b.fields.mass || f.layer != b.fields.layer;
    if (rebuild) {
      b.dirty = true;
      anyDirty = true;
      pending = true;
    } else {
      b.fields = f;
      ApplyFields(b);
      if (b.inWorld && !f.kinematic) b.body->activate(true);
    }
  }
  Transform& t = b.owner->transform();
  if (t.version() == b.version || !b.inWorld) return;
  // Moved by its transform (a tween, a parent, a teleport): the body follows without pushing.
  b.version = t.version();
  btTransform pose = ToBt(t.position(), t.rotation()) * b.offset;
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  world.updateSingleAabb(b.body.get());
  wakeAll = true;
}

void PhysicsWorld::Impl::SyncCollider(ColliderRec& r) {
  Collider& c = *r.owner;
  int layer = c.gameObject().layer();
  if (layer != r.layer) {
    r.layer = layer;
    if (r.object) {
      world.removeCollisionObject(r.object.get());
      AddOwnObject(r);
    } else if (r.body) {
      RefreshBodyGroup(*r.body);
    }
  }
  bool reshape = ShapeSettingsDiffer(c, r);
  Transform& t = c.transform();
  bool moved = t.version() != r.version;
  if (!reshape && !moved) return;
  r.version = t.version();
  Vec3 p = t.position();
  Quat q = t.rotation();
  if (moved) {
    Vec3 s = t.lossyScale();
    if (s != r.scale) {
      r.scale = s;
      reshape = true;
    }
  }
  ReadParams(r);
  r.shape = MakeWorldShape(c, p, q, r.scale);
  r.rotation = q;
  BodyRec* b = r.body;
  bool localChanged = false;
  if (b) {
    const Transform& bt = b->owner->transform();
    Vec3 lp;
    Quat lq;
    if (&bt == &t) {
      lp = r.scale * c.center;
      lq = IdentityQuat();
    } else {
      Quat inv = glm::inverse(bt.rotation());
      lp = inv * (r.shape.pos - bt.position());
      lq = glm::normalize(inv * q);
    }
    localChanged = !NearPos(lp, r.localPos) || !NearRot(lq, r.localRot);
    if (localChanged || reshape) {
      r.localPos = lp;
      r.localRot = lq;
    }
  }
  if (b && !r.object) {
    if (reshape) {
      DetachShapes(*b);  // out of the world before the old shape goes
      BuildShape(r);
    } else if (localChanged) {
      b->dirty = true;
      anyDirty = true;
      pending = true;
    }
    return;
  }
  if (reshape) {
    world.removeCollisionObject(r.object.get());
    BuildShape(r);
    AddOwnObject(r);
  }
  PlaceOwnObject(r);
}

void PhysicsWorld::Impl::JoinPending() {
  // Before the pending colliders join: they are filtered by the new matrix as they come in, and
  // only those already in the world need joining again (a scene's first frame would otherwise
  // add every collider twice).
  if (const Settings& s = GetSettings(); s.matrixVersion != matrixVersion) {
    matrixVersion = s.matrixVersion;
    ReAddAll();
  }
  ProcessPending();
}

void PhysicsWorld::Impl::Sync(bool everything) {
  const Settings& s = GetSettings();
  JoinPending();
  if (s.gravity != gravity) {
    gravity = s.gravity;
    // Bullet hands the new gravity to awake bodies only.
    for (auto& b : bodies)
      if (b->inWorld && !b->fields.kinematic) b->body->activate(true);
    world.setGravity(ToBt(gravity));
  }
  for (auto& b : bodies) SyncBody(*b);
  // Colliders' settings (layer, shape, trigger) are read at the frame's first sync; later ones
  // in the frame (the step after a ray cast) follow the moved ones only.
  const bool settings = everything || GetSettings().autoSync || Time::frameCount() != syncedFrame;
  // A collider that turned into (or out of) a trigger joins again from scratch.
  std::vector<Collider*> rejoin;
  // No transform anywhere has moved since the colliders were last followed: none of them has.
  const bool stood = !settings && followedWrites == detail::TransformWrites();
  const size_t count = stood ? 0 : colliders.size();
  for (size_t i = 0; i < count; ++i) {
    // This walk waits on memory, not on work: the records of colliders a little further on,
    // then their colliders and objects, are asked for early so that the waits overlap.
    if (i + 16 < count) __builtin_prefetch(colliders[i + 16].get());
    if (i + 8 < count) {
      const ColliderRec& ahead = *colliders[i + 8];
      ahead.host->Prefetch();
      __builtin_prefetch(&ahead.owner->isTrigger);
      __builtin_prefetch(&ahead.owner->center);
    }
    ColliderRec* r = colliders[i].get();
    // The record's first line and the object's are read side by side, not one through the other.
    if (!settings) {
      if (r->host->transform().version() != r->version) SyncCollider(*r);
    } else if (r->owner->isTrigger != r->trigger) {
      rejoin.push_back(r->owner);
    } else if (const Collider& c = *r->owner; r->host->layer() != r->layer ||
                                              r->host->transform().version() != r->version ||
                                              ShapeSettingsDiffer(c, *r)) {
      SyncCollider(*r);  // most of a mine's colliders stand still as they were: nothing to do
    }
  }
  followedWrites = detail::TransformWrites();
  for (Collider* c : rejoin) {
    RemoveCollider(*PhysicsAccess::Rec(*c));
    QueueCollider(*c);
  }
  ProcessPending();
  syncedFrame = Time::frameCount();
}

void PhysicsWorld::Impl::PrepareQuery() {
  if (GetSettings().autoSync || Time::frameCount() != syncedFrame)
    Sync();
  else if (pending)
    ProcessPending();
}

}  // namespace eng
