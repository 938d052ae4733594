// The physics step: moves, the world step, writing poses back to transforms, trigger entries.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal.h"

namespace eng {

using namespace phys;

namespace {

// Distance a swept move keeps from what it hit, so the next step starts just clear of it.
constexpr float kSkin = 0.002f;

void SetPose(ColliderRec& r, const Vec3& shapePos, const Quat& rot) {
  r.rotation = rot;
  r.shape.pos = shapePos;
  r.shape.axisAligned =
      std::fabs(rot.x) < 1e-6f && std::fabs(rot.y) < 1e-6f && std::fabs(rot.z) < 1e-6f;
  r.shape.rot = r.shape.axisAligned ? glm::mat3(1.0f) : glm::mat3_cast(rot);
}

void SendEnter(const Ref<GameObject>& target, const Ref<Collider>& other) {
  GameObject* g = target.get();
  if (!g || !g->activeInHierarchy()) return;
  // A handler may add or destroy components, or switch objects off: walk a snapshot of Refs.
  std::vector<Ref<Component>> comps;
  comps.reserve(g->components().size());
  for (auto& c : g->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Collider* arg = other.get();
    if (!arg) return;
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnTriggerEnter(*arg);
  }
}

}  // namespace

// ---- Impl: the step -------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
  Sync();
  ApplyMoves();
  if (wakeAll) {
    wakeAll = false;
    for (auto& b : bodies)
      if (b->inWorld && !b->fields.kinematic) b->body->activate(true);
  }
  if (dt > 0.0f) world.stepSimulation(dt, 0);
  WriteBack();
  Triggers();
}

void PhysicsWorld::Impl::ApplyMoves() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    b.moved = false;
    Rigidbody& rb = *b.owner;
    if (!PhysicsAccess::HasMove(rb)) continue;
    btTransform target = b.body->getWorldTransform() * b.offset.inverse();
    Vec3 p;
    Quat q;
    if (PhysicsAccess::TakeMovePosition(rb, p)) target.setOrigin(ToBt(p));
    if (PhysicsAccess::TakeMoveRotation(rb, q)) target.setRotation(ToBt(q));
    if (!b.inWorld) continue;
    if (b.fields.kinematic) {
      // Only the world pose: Bullet derives the push velocity from the previous one.
      b.body->forceActivationState(ACTIVE_TAG);
      b.body->setWorldTransform(target * b.offset);
      b.moved = true;
      wakeAll = true;
    } else {
      MoveDynamic(b, target);
    }
  }
}

namespace {
// What a dynamic body's move may run into: solid, not itself, on a layer it collides with, and
// facing the move (a floor under a walking body is not in its way).
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btCollisionObject* me, int layer)
      : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
        self(me),
        layer(layer) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self || (o->getUserIndex() & kTrigger)) return false;
    return !GetSettings().Ignores(layer, o->getUserIndex2());
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
    btVector3 n = inWorld
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, inWorld);
  }
  const btCollisionObject* self;
  int layer;
  btVector3 dir{0, 0, 0};
};
}  // namespace

void PhysicsWorld::Impl::MoveDynamic(BodyRec& b, const btTransform& targetObject) {
  btTransform to = targetObject * b.offset;
  btQuaternion rot = to.getRotation();
  btVector3 pos = b.body->getWorldTransform().getOrigin();
  btVector3 remaining = to.getOrigin() - pos;
  // Sweep, stop at what is in the way, slide along it with what is left; a few rounds at most.
  for (int round = 0; round < 3 && !b.solids.empty(); ++round) {
    btScalar len = remaining.length();
    if (len < 1e-6f) break;
    SweepCallback cb(b.body.get(), b.fields.layer);
    cb.dir = remaining / len;
    btTransform from(rot, pos), dest(rot, pos + remaining);
    for (const ColliderRec* s : b.solids) {
      const auto* shape = static_cast<const btConvexShape*>(s->btShape.get());
      if (b.solids.size() == 1) {
        world.convexSweepTest(shape, from, dest, cb);
      } else {
        btTransform local = ToBt(s->localPos, s->localRot);
        world.convexSweepTest(shape, from * local, dest * local, cb);
      }
    }
    if (!cb.m_hitCollisionObject) {
      pos += remaining;
      remaining.setZero();
      break;
    }
    btScalar f = cb.m_closestHitFraction;
    pos += cb.dir * std::max<btScalar>(0.0f, f * len - kSkin);
    btVector3 n = cb.m_hitNormalWorld.normalized();
    btVector3 rest = remaining * (1.0f - f);
    remaining = rest - n * rest.dot(n);
  }
  if (b.solids.empty()) pos = to.getOrigin();
  btTransform result(rot, pos);
  b.body->setWorldTransform(result);
  b.body->setInterpolationWorldTransform(result);
  b.body->activate(true);
  world.updateSingleAabb(b.body.get());
}

void PhysicsWorld::Impl::PlaceAttached(BodyRec& b, const Vec3& objPos, const Quat& objRot) {
  for (ColliderRec* s : b.solids) {
    SetPose(*s, objPos + objRot * s->localPos, objRot * s->localRot);
    s->version = s->host->transform().version();
  }
  for (ColliderRec* tr : b.triggers) {
    SetPose(*tr, objPos + objRot * tr->localPos, objRot * tr->localRot);
    tr->version = tr->host->transform().version();
    PlaceOwnObject(*tr);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    if (!b.inWorld || (b.fields.kinematic && !b.moved)) continue;
    btTransform pose = b.body->getWorldTransform() * b.offset.inverse();
    Vec3 p = FromBt(pose.getOrigin());
    Quat q = glm::normalize(FromBt(pose.getRotation()));
    Transform& t = b.owner->transform();
    t.SetPositionAndRotation(p, q);
    b.version = t.version();
    PlaceAttached(b, p, q);
    if (b.fields.kinematic) {
      // Back to sleep, and no leftover push for the next step.
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
      b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
      b.body->forceActivationState(ISLAND_SLEEPING);
    }
  }
}

// ---- Impl: triggers -------------------------------------------------------------------------

void PhysicsWorld::Impl::Triggers() {
  // Broadphase pairs are bounding-box overlaps; the shapes decide.
  touchScratch.clear();
  const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    bool ta = a->getUserIndex() & kTrigger, tb = b->getUserIndex() & kTrigger;
    if (ta == tb) continue;
    const btCollisionObject* other = ta ? b : a;
    auto* tr = static_cast<ColliderRec*>((ta ? a : b)->getUserPointer());
    auto touch = [&](ColliderRec* oc) {
      if (ShapesOverlap(tr->shape, oc->shape))
        touchScratch.push_back({(uint64_t(tr->serial) << 32) | oc->serial, tr, oc});
    };
    if (other->getUserIndex() & kBody) {
      for (ColliderRec* s : static_cast<BodyRec*>(other->getUserPointer())->solids) touch(s);
    } else {
      touch(static_cast<ColliderRec*>(other->getUserPointer()));
    }
  }
  std::sort(touchScratch.begin(), touchScratch.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  touchScratch.erase(std::unique(touchScratch.begin(), touchScratch.end(),
                                 [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                     touchScratch.end());
  entries.clear();
  keysScratch.clear();
  size_t j = 0;
  for (const Touch& t : touchScratch) {
    keysScratch.push_back(t.key);
    while (j < touching.size() && touching[j] < t.key) ++j;
    if (j < touching.size() && touching[j] == t.key) continue;
    entries.push_back({Ref<Collider>(t.trigger->owner), Ref<Collider>(t.other->owner)});
  }
  touching.swap(keysScratch);
  if (entries.empty()) return;
  // Handlers may switch objects off or destroy them: the records may go, the Refs stay safe.
  std::vector<Entry> now;
  now.swap(entries);
  for (const Entry& e : now) {
    Collider* trig = e.trigger.get();
    Collider* other = e.other.get();
    if (!trig || !other || !trig->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
    Deliver(*other, e.trigger);  // the body's side first: it gets the trigger
    trig = e.trigger.get();
    other = e.other.get();
    if (!trig || !other || !trig->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
    Deliver(*trig, e.other);
  }
  if (entries.empty()) entries.swap(now);  // keep the capacity
}

void PhysicsWorld::Impl::Deliver(Collider& self, const Ref<Collider>& other) {
  Ref<GameObject> object(&self.gameObject());
  Rigidbody* rb = self.attachedRigidbody();
  Ref<GameObject> bodyObject(rb && &rb->gameObject() != &self.gameObject() ? &rb->gameObject()
                                                                           : nullptr);
  SendEnter(object, other);
  SendEnter(bodyObject, other);
}

}  // namespace eng
