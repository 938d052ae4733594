// What the physics world keeps behind PhysicsWorld: the Bullet world, one record per collider and
// per body, the pending work and the trigger contacts of the last step. Only engine/physics
// includes this (it brings in Bullet).
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/shape_math.h"
#include "platform/physics.h"

namespace eng {

namespace phys {

// Process-wide settings: they hold with or without a world, like an editor's project settings.
struct Settings {
  uint32_t ignore[32] = {};  // bit b of ignore[a]: layers a and b do not collide
  uint64_t matrixVersion = 0;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool autoSync = false;
  bool Ignores(int a, int b) const { return (ignore[a & 31] >> (b & 31)) & 1u; }
};
Settings& GetSettings();

// Below these (m/s, rad/s) for Bullet's deactivation time a dynamic body goes to sleep.
constexpr float kSleepSpeed = 0.01f, kSleepSpin = 0.01f;

// Kinds, kept in each Bullet object's user index.
enum Kind : int {
  kStatic = 1,     // a solid collider without a body
  kTrigger = 2,    // a trigger collider (its own Bullet object)
  kBody = 4,       // a Rigidbody's Bullet body
  kKinematic = 8,  // with kBody: kinematic
  kAttached = 16,  // with kTrigger: rides a body
};

struct BodyRec;

struct ColliderRec {
  // What every frame's first sync compares with the collider and its object comes first, within
  // one cache line: a deep mine has thousands of records to check.
  Collider* owner = nullptr;
  const GameObject* host = nullptr;  // the collider's object (its layer, its transform)
  uint32_t version = 0;              // transform version last seen
  int layer = 0;                     // the collider's object's layer
  bool trigger = false;
  bool joined = false;                          // in the world (else being prepared in a batch)
  Collider::Shape kind = Collider::Shape::Box;  // its class: the one it was built with
  // What the Bullet shape was built from.
  int direction = 0;
  Vec3 center{0.0f}, size{0.0f};
  float radius = 0.0f, height = 0.0f;

  Vec3 scale{1.0f};
  uint32_t serial = 0;                    // unique for the world's lifetime: names trigger pairs
  size_t index = 0;                       // in Impl::colliders (while joining: in its batch)
  WorldShape shape;                       // world-space shape for ray casts and trigger tests
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the shape's world rotation
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  BodyRec* body = nullptr;                    // attached body (solids and riding triggers)
  // Pose of the shape relative to the body's object (attached colliders).
  Vec3 localPos{0.0f};
  Quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyFields {
  float mass = 1.0f, drag = 0.0f, angularDrag = 0.0f;
  int constraints = 0;
  int layer = 0;
  bool useGravity = true, kinematic = false;
  bool operator==(const BodyFields&) const = default;
};

struct BodyRec {
  Rigidbody* owner = nullptr;
  size_t index = 0;  // in Impl::bodies
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;  // the shape of a body without solid colliders
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> solids;    // compound children, in this order
  std::vector<ColliderRec*> triggers;  // riding triggers
  BodyFields fields;
  // The Bullet body's frame relative to the object: a lone collider's own pose, else identity.
  btTransform offset = btTransform::getIdentity();
  uint32_t version = 0;
  bool inWorld = false;
  bool added = false;  // has been in the world once (held velocities applied)
  bool dirty = true;   // shape or mass to rebuild
  bool moved = false;  // a kinematic MovePosition/MoveRotation applied this step
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace phys

// Reaches the private parts of the components.
struct PhysicsAccess {
  static phys::ColliderRec* Rec(const Collider& c) {
    return static_cast<phys::ColliderRec*>(c.record_);
  }
  static phys::BodyRec* Rec(const Rigidbody& b) { return static_cast<phys::BodyRec*>(b.record_); }
  static void SetRec(Collider& c, phys::ColliderRec* r) { c.record_ = r; }
  static void SetRec(Rigidbody& b, phys::BodyRec* r) { b.record_ = r; }
  // The held values a body starts with once the world takes it.
  static Vec3& HeldVelocity(Rigidbody& b) { return b.velocity_; }
  static Vec3& HeldAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
  static Vec3& HeldForce(Rigidbody& b) { return b.pendingForce_; }
  static Vec3& HeldImpulse(Rigidbody& b) { return b.pendingImpulse_; }
  static bool TakeMovePosition(Rigidbody& b, Vec3& p) {
    if (!b.hasMovePosition_) return false;
    b.hasMovePosition_ = false;
    p = b.movePosition_;
    return true;
  }
  static bool TakeMoveRotation(Rigidbody& b, Quat& q) {
    if (!b.hasMoveRotation_) return false;
    b.hasMoveRotation_ = false;
    q = b.moveRotation_;
    return true;
  }
  static bool HasMove(const Rigidbody& b) { return b.hasMovePosition_ || b.hasMoveRotation_; }
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // Component hooks.
  void QueueCollider(Collider& c);
  void QueueBody(Rigidbody& b);
  void RemoveCollider(phys::ColliderRec& rec);
  void RemoveBody(phys::BodyRec& rec);

  // Brings the world up to date with the scene (pending additions, fields, transforms); the
  // colliders' own settings only at the frame's first sync, unless `everything`.
  void Sync(bool everything = false);
  // What is queued joins the world (after the layer matrix is brought up to date).
  void JoinPending();
  // Before a query: pending additions always; transforms once per frame (or always).
  void PrepareQuery();
  void Step(float dt);

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
               int layerMask, bool queryTriggers);
  size_t RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                    float maxDistance, int layerMask, bool queryTriggers);

  // The nearest enabled Rigidbody on the collider's object or an ancestor. With a memo, the
  // answers for the transforms passed on the way are kept there and used again: a batch of
  // colliders shares most of its ancestors (valid while no Rigidbody comes or goes).
  static Rigidbody* FindBody(const Collider& c,
                             std::unordered_map<const Transform*, Rigidbody*>* memo = nullptr);

  // Leaves trigger pairs to the world's own exact overlap tests: Bullet's narrow phase would
  // compute penetration depths nobody needs, at several times the cost.
  struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      if ((a->getUserIndex() | b->getUserIndex()) & phys::kTrigger) return false;
      return btCollisionDispatcher::needsCollision(a, b);
    }
  };

  // Pools sized for a few moving bodies against static geometry (a full pool falls back to the
  // heap), not Bullet's default of 4096 contact manifolds and algorithms (4 MB).
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config{PoolSizes()};
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } pairFilter;

  std::vector<std::unique_ptr<phys::ColliderRec>> colliders;
  std::vector<std::unique_ptr<phys::BodyRec>> bodies;
  std::vector<Ref<Collider>> pendingColliders;
  std::vector<Ref<Rigidbody>> pendingBodies;
  bool pending = false;   // something queued or a body to rebuild
  bool anyDirty = false;  // some body to rebuild
  bool wakeAll = false;   // something solid appeared, went or moved: resting bodies look again
  uint32_t nextSerial = 1;
  size_t objectsAtOptimize = 0;   // Bullet objects after the last batch
  size_t addedSinceOptimize = 0;  // objects added since the broadphase was last rebuilt
  bool spreadBatches = false;     // this sync joined a batch large enough to spread out
  int64_t syncedFrame = -1;
  // detail::TransformWrites() when every collider last caught up with its transform (none yet:
  // a count never reached).
  uint64_t followedWrites = ~uint64_t{0};
  uint64_t matrixVersion = 0;
  Vec3 gravity{0.0f};

  struct Touch {
    uint64_t key;
    phys::ColliderRec* trigger;
    phys::ColliderRec* other;
  };
  std::vector<Touch> touchScratch;
  std::vector<uint64_t> touching;  // sorted keys of the pairs touching after the last step
  std::vector<uint64_t> keysScratch;
  struct Entry {
    Ref<Collider> trigger;
    Ref<Collider> other;
  };
  std::vector<Entry> entries;

 private:
  void ProcessPending();
  void CreateBody(Rigidbody& rb);
  // A collider joins in two steps: its record is made from the scene (`rb`: the body it rides,
  // or none), then it takes its place in the world and the lists.
  struct Joining {
    std::unique_ptr<phys::ColliderRec> rec;
    Rigidbody* body = nullptr;
    size_t same = 0;  // the batch place holding the record (its own, or a first one's)
  };
  std::unique_ptr<phys::ColliderRec> PrepareCollider(Collider& c, Rigidbody* rb);
  void JoinCollider(std::unique_ptr<phys::ColliderRec> rec, Rigidbody* rb);
  void RebuildBody(phys::BodyRec& b);
  void DetachShapes(phys::BodyRec& b);
  void ApplyFields(phys::BodyRec& b);
  void AddBodyToWorld(phys::BodyRec& b);
  void BuildShape(phys::ColliderRec& rec);
  void ReadParams(phys::ColliderRec& rec);
  void PlaceOwnObject(phys::ColliderRec& rec);
  void AddOwnObject(phys::ColliderRec& rec);
  void RefreshBodyGroup(phys::BodyRec& b);
  void SyncBody(phys::BodyRec& b);
  void SyncCollider(phys::ColliderRec& rec);
  void ReAddAll();
  void ApplyMoves();
  void MoveDynamic(phys::BodyRec& b, const btTransform& target);
  void WriteBack();
  void PlaceAttached(phys::BodyRec& b, const Vec3& objPos, const Quat& objRot);
  void Triggers();
  void Deliver(Collider& self, const Ref<Collider>& other);
  void DestroyColliderRec(phys::ColliderRec& rec);
};

}  // namespace eng
