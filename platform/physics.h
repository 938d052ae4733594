// Rigid bodies, colliders, ray casts, trigger volumes and the layer collision switch, as the game
// sees them. The world that simulates them is a frame module in engine/physics; while none is
// installed, queries find nothing and objects stay wherever their transforms put them.
//
// How the pieces fit:
//   - A collider on an object with no Rigidbody on it or an ancestor is static: it follows its
//     transform when that is moved, and never moves by itself.
//   - A Rigidbody owns every collider on its object and on descendants that have no nearer
//     Rigidbody: its solid colliders form one (compound) body, its trigger colliders ride along.
//     A body collides by the layer of the Rigidbody's object; static colliders and triggers by
//     their own object's layer; ray casts test each collider's own layer.
//   - Transform moves and body field changes (isKinematic, mass, a body's layer...) reach the
//     world at the start of each physics step and at the first query of each frame; a collider's
//     own settings (isTrigger, size, its layer...) once a frame, at the first of those;
//     Physics::SyncTransforms brings everything in at once. Enabling, disabling and destroying take
//     effect at once. After each step, every simulated body pose is written to its transform.
//   - Contacts need a dynamic body: kinematic and static colliders pass through one another.
//   - Ray casts ignore trigger colliders unless asked (queryTriggers), and ignore colliders that
//     contain the ray's origin.
//   - A body's collider entering a trigger (or a riding trigger entering any collider) calls
//     OnTriggerEnter on the active components of both objects (and of the Rigidbody's object when
//     the collider sits on a child): the body's side first, with the trigger; then the trigger's
//     side, with the body's collider, unless the first handler switched it off. Once per entry, in
//     the physics step after the world step; leaving and coming back is a new entry, and so is a
//     trigger or body switched on while overlapping. Triggers against triggers, static against
//     static, and layer pairs that ignore each other report nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"

namespace eng {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
};

class Collider : public Component {
 public:
  enum class Shape : uint8_t { Box, Sphere, Capsule };

  bool isTrigger = false;
  Vec3 center{0.0f};  // offset of the shape in the object's local space

  Shape shape() const { return shape_; }
  // The nearest enabled Rigidbody on this object or an ancestor; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, from the current transform.
  Bounds bounds() const;

  void OnEnable() final;
  void OnDisable() final;
  ~Collider() override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  friend struct PhysicsAccess;
  Shape shape_;
  void* record_ = nullptr;  // the installed world's record of this collider
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size{1.0f};  // local size, scaled by the object's scale
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;  // scaled by the largest axis of the object's scale
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; below 2 * radius it is a sphere
  int direction = 1;    // local axis of the capsule: 0 x, 1 y, 2 z
};

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ForceMode : uint8_t {
  Force,           // mass * distance / time^2, over the step
  Acceleration,    // distance / time^2, over the step, mass ignored
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, mass ignored
};

// A simulated body. Dynamic bodies fall, collide and are pushed; kinematic bodies go exactly where
// their transform or MovePosition puts them, push dynamic ones and ignore gravity.
class Rigidbody final : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;  // the same as kFreezeRotation in constraints
  int constraints = kFreezeNone;

  Vec3 velocity() const;            // a kinematic body reads zero
  void SetVelocity(const Vec3& v);  // ignored by kinematic bodies
  Vec3 angularVelocity() const;     // radians per second
  void SetAngularVelocity(const Vec3& w);
  // The body's pose in the world (its transform's pose until the world has it).
  Vec3 position() const;
  Quat rotation() const;

  // Moves the body at the next physics step. Kinematic: straight there, pushing dynamic bodies
  // aside. Dynamic: swept along the way, stopping at (and sliding along) whatever solid collider it
  // would pass into, so it cannot tunnel. The transform follows after the step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  void OnEnable() final;
  void OnDisable() final;
  ~Rigidbody() override;

 private:
  friend struct PhysicsAccess;
  void* record_ = nullptr;  // the installed world's record of this body
  // Held while the world has no record of the body yet.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 pendingForce_{0.0f};
  Vec3 pendingImpulse_{0.0f};
  Vec3 movePosition_{0.0f};
  Quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  GameObject* object = nullptr;    // the collider's object
  int layer = 0;                   // the collider's object's layer
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Transform* transform() const { return object ? &object->transform() : nullptr; }
  explicit operator bool() const { return collider != nullptr; }
};

class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int Mask(std::initializer_list<int> layers) {
    unsigned m = 0;
    for (int l : layers) m |= 1u << l;
    return static_cast<int>(m);
  }

  // The nearest hit along the ray within maxDistance on the layers of layerMask. The direction
  // need not be normalised; a zero direction hits nothing. False (hit cleared) when nothing is hit
  // or no world is installed. The hit's pointers are valid until the end of the frame.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kAllLayers,
                      bool queryTriggers = false);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, bool queryTriggers = false);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kAllLayers, bool queryTriggers = false);
  // Every hit along the ray, nearest first (one per collider).
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = kAllLayers, bool queryTriggers = false);
  // The same into `results` (cleared first, capacity kept); returns the number of hits.
  static size_t RaycastNonAlloc(const Vec3& origin, const Vec3& direction,
                                std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                                int layerMask = kAllLayers, bool queryTriggers = false);

  // Layers 0..31. Applies to contacts and to trigger reports, not to ray casts. Kept for the whole
  // process, whether or not a world is installed.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static Vec3 gravity();  // default (0, -9.81, 0)
  static void SetGravity(const Vec3& g);

  // When on, every query first picks up all transform moves (slower; for tools and tests).
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
  // Brings the world up to date with every transform and field change now.
  static void SyncTransforms();
};

}  // namespace eng
