// A headless engine with a physics world stepping once per frame, and builders for the bodies and
// colliders the tests use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"

namespace eng::test {

// Records the objects it is told about when its object enters a trigger (or is entered).
struct TriggerLog : Component {
  std::vector<std::string> entered;
  bool switchOffOther = false;  // like a tutorial marker that is used up on contact
  void OnTriggerEnter(Collider& other) override {
    entered.push_back(other.gameObject().name());
    if (switchOffOther) other.gameObject().SetActive(false);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    Physics::SetAutoSyncTransforms(false);
  }

  static GameObject& Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0,
                         bool trigger = false) {
    GameObject& o = CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }

  // A character body: feet at `pos`, an upright capsule above them, rotation frozen.
  static Rigidbody& Character(const std::string& name, const Vec3& pos, int layer = 0,
                              bool kinematic = false) {
    GameObject& o = CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(pos);
    auto& cap = o.AddComponent<CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 2.0f;
    cap.center = Vec3(0, 1, 0);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.freezeRotation = true;
    rb.isKinematic = kinematic;
    return rb;
  }

  static Rigidbody& Ball(const std::string& name, const Vec3& pos, float radius, int layer = 0) {
    GameObject& o = CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(pos);
    o.AddComponent<SphereCollider>().radius = radius;
    return o.AddComponent<Rigidbody>();
  }

  HeadlessRunner runner{1, 0.02f};  // one physics step per frame
  PhysicsWorld physics{runner.engine()};
};

}  // namespace eng::test
