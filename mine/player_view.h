// The body shared by the player's miner and every worker: its physics body, animation, bag, axe,
// shaft, and the forward ray that both climbing and digging read.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

class CharacterView;
class ToolView;
class BagView;
class ClimbView;
class ShaftView;

enum class LocationInfo { Shaft = 0, Top = 1 };

class PlayerView : public eng::Component {
 public:
  bool self = false;  // the player's own miner
  eng::Ref<CharacterView> characterView;
  int AllClimbingMask = 0;  // forward ray layers: ladders (9) and diggable rock (10)
  bool isInGround = false;
  float moveSpeed = 4.0f;       // units per second at stick distance 1
  float rotationSpeed = 10.0f;  // radians per second at stick distance 1
  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::Animator> anim;
  eng::Ref<ClimbView> climbView;
  bool climbing = false;
  LocationInfo locationInfo = LocationInfo::Top;
  eng::Event<LocationInfo> OnLocationChange;
  float hitDistance = 1.2f;
  static inline const eng::Vec3 middleCheckOffset{0.0f, 0.5f, 0.0f};
  eng::RaycastHit middleHit;  // read in the same physics step only
  eng::Ref<ToolView> toolView;
  eng::Ref<BagView> bagView;
  eng::Ref<ShaftView> currentShaft;

  void Awake() override;
  void FixedUpdate() override;
  void OnMessage(std::string_view name, const eng::MessageArg& arg) override;

  // A new bag or axe model was put on (the skin change sends these with the model's object).
  void OnUpdateBag(eng::GameObject& g);
  void OnUpdateAxe(eng::GameObject& g);
  // The collider the forward ray hit in this step, if it still exists.
  eng::Collider* MiddleHitCollider() const { return middleHitCollider_.get(); }
  int MiddleHitLayer() const { return middleHitCollider_ ? middleHit.layer : -1; }

 private:
  eng::Ref<eng::Collider> middleHitCollider_;
};

namespace mine {
// Whether `earlier` runs each of its hooks before `later` does. On one object components run in
// the order they were added; components on different objects count as ordered.
bool HooksRunBefore(const eng::Component& earlier, const eng::Component& later);
}  // namespace mine
