// Colliders, rigid bodies and the Physics queries: thin front ends that hand their work to the
// installed world, or hold it until one is installed.
#include <algorithm>

#include "engine/physics/internal.h"
#include "engine/runtime/context.h"

namespace eng {

namespace phys {
Settings& GetSettings() { return EngineState<Settings>(); }
}  // namespace phys

namespace {
// Null while no world is installed, so each caller tests the result before using it.
PhysicsWorld::Impl* World() {
  PhysicsWorld* w = PhysicsWorld::current();
  return w ? &w->impl() : nullptr;
}
// A layer is a bit position in a 32-bit mask, hence 0 to 31.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
}  // namespace

// Points on a face count as inside.
bool Bounds::Contains(const Vec3& p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// ---- Collider -------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
  // With a record, the answer is the body the world attached. Before that, the hierarchy is
  // searched for the nearest enabled Rigidbody.
  if (auto* rec = PhysicsAccess::Rec(*this)) return rec->body ? rec->body->owner : nullptr;
  return PhysicsWorld::Impl::FindBody(*this);
}

// Computed from the current transform, not from the shape kept in the record, so a move the world
// has not synced yet already shows.
Bounds Collider::bounds() const {
  const Transform& t = transform();
  return phys::ShapeBounds(phys::MakeWorldShape(*this, t.position(), t.rotation(), t.lossyScale()));
}

// Only queues the collider; its record is made later, when the world takes in its pending work.
void Collider::OnEnable() {
  if (auto* w = World()) w->QueueCollider(*this);
}

void Collider::OnDisable() {
  if (auto* rec = PhysicsAccess::Rec(*this))
    if (auto* w = World()) w->RemoveCollider(*rec);
}

Collider::~Collider() {
  // Covers a collider that still has a record when it is destroyed; without one there is nothing
  // to take out of the world.
  if (auto* rec = PhysicsAccess::Rec(*this))
    if (auto* w = World()) w->RemoveCollider(*rec);
}

// ---- Rigidbody ------------------------------------------------------------------------------

namespace {
// The Bullet body only while it is in the world. Null sends the callers to the values held in the
// component.
btRigidBody* Live(const Rigidbody& rb) {
  auto* rec = PhysicsAccess::Rec(rb);
  return rec && rec->inWorld ? rec->body.get() : nullptr;
}
}  // namespace

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = Live(*this)) return phys::FromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  // Stored before the live check, so a body not yet in the world has it as its starting velocity.
  // For a kinematic body the stored value is all that changes.
  velocity_ = v;
  if (btRigidBody* b = Live(*this)) {
    if (b->isKinematicObject()) return;
    b->setLinearVelocity(phys::ToBt(v));
    // Bullet does not wake a sleeping body for a new velocity, and a sleeping body would not move.
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = Live(*this)) return phys::FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* b = Live(*this)) {
    if (b->isKinematicObject()) return;
    b->setAngularVelocity(phys::ToBt(w));
    b->activate(true);
  }
}

Vec3 Rigidbody::position() const {
  // The Bullet body's frame is the object's pose times `offset`, so the inverse leads back to the
  // object. With an offset of (0, 1, 0) and an unrotated body at (0, 5, 0), the object is at (0,
  // 4, 0).
  if (auto* rec = PhysicsAccess::Rec(*this); rec && rec->inWorld)
    return phys::FromBt((rec->body->getWorldTransform() * rec->offset.inverse()).getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (auto* rec = PhysicsAccess::Rec(*this); rec && rec->inWorld)
    return phys::FromBt((rec->body->getWorldTransform() * rec->offset.inverse()).getRotation());
  return transform().rotation();
}

// Only records the target, which the world takes and clears later. Of several calls before that,
// the last one wins.
void Rigidbody::MovePosition(const Vec3& p) {
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  moveRotation_ = glm::normalize(q);
  hasMoveRotation_ = true;
}

// Reduces four modes to two quantities: a force, or a change of velocity. With mass 2, an
// Acceleration of 3 becomes a force of 6, and an Impulse of 10 becomes a velocity change of 5.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* b = Live(*this);
  if (b && b->isKinematicObject()) return;
  // The floor keeps the Impulse division finite when mass is zero or negative.
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      Vec3 f = mode == ForceMode::Force ? force : force * m;
      if (b) {
        b->applyCentralForce(phys::ToBt(f));
        b->activate(true);
      } else {
        pendingForce_ += f;
      }
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec3 dv = mode == ForceMode::Impulse ? force / m : force;
      if (b) {
        // The linear factor multiplies axis by axis, so an axis with factor 0 gains no speed.
        b->setLinearVelocity(b->getLinearVelocity() + phys::ToBt(dv) * b->getLinearFactor());
        b->activate(true);
      } else {
        // Despite its name this sums velocity changes: the mass is already divided out, so a later
        // change of mass does not alter them.
        pendingImpulse_ += dv;
      }
      break;
    }
  }
}

void Rigidbody::OnEnable() {
  if (auto* w = World()) w->QueueBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* rec = PhysicsAccess::Rec(*this))
    if (auto* w = World()) w->RemoveBody(*rec);
}

Rigidbody::~Rigidbody() {
  if (auto* rec = PhysicsAccess::Rec(*this))
    if (auto* w = World()) w->RemoveBody(*rec);
}

// ---- Physics --------------------------------------------------------------------------------

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool queryTriggers) {
  if (auto* w = World())
    return w->Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
  // Without a world the ray misses, and the reset keeps an earlier hit from being read as this
  // one's.
  hit = RaycastHit{};
  return false;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      bool queryTriggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      bool queryTriggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask, bool queryTriggers) {
  std::vector<RaycastHit> out;
  RaycastNonAlloc(origin, direction, out, maxDistance, layerMask, queryTriggers);
  return out;
}

size_t Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction,
                                std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                                bool queryTriggers) {
  // Cleared even when there is no world, so old hits never remain; the vector keeps its capacity
  // for reuse by the next query.
  results.clear();
  if (auto* w = World())
    return w->RaycastAll(origin, direction, results, maxDistance, layerMask, queryTriggers);
  return 0;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  GS_CHECK(ValidLayer(layer1) && ValidLayer(layer2),
           "layer out of range: " << layer1 << ", " << layer2);
  // Tested again so that the array accesses and shifts below stay in range whatever GS_CHECK does
  // on failure.
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  auto& s = phys::GetSettings();
  // Returns before the version is raised, so matrixVersion moves only when the matrix really
  // changes.
  if (s.Ignores(layer1, layer2) == ignore) return;
  if (ignore) {
    // Both halves are written to keep the matrix symmetric, since Ignores reads only one. For
    // layers 3 and 5 that is bit 5 of ignore[3] and bit 3 of ignore[5].
    s.ignore[layer1] |= 1u << layer2;
    s.ignore[layer2] |= 1u << layer1;
  } else {
    s.ignore[layer1] &= ~(1u << layer2);
    s.ignore[layer2] &= ~(1u << layer1);
  }
  ++s.matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return phys::GetSettings().Ignores(layer1, layer2);
}

Vec3 Physics::gravity() { return phys::GetSettings().gravity; }
void Physics::SetGravity(const Vec3& g) { phys::GetSettings().gravity = g; }
bool Physics::autoSyncTransforms() { return phys::GetSettings().autoSync; }
void Physics::SetAutoSyncTransforms(bool on) { phys::GetSettings().autoSync = on; }

void Physics::SyncTransforms() {
  // `true` asks for a full sync, which includes the colliders' own settings even after the frame's
  // first sync.
  if (auto* w = World()) w->Sync(true);
}

}  // namespace eng
