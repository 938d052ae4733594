// See-through obstacles: the ray, the hold at 0.3 while hit, and the fade back to the object's own
// look.
#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/game_runner.h"
#include "platform/physics.h"
#include "toolkit/clear_sight.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 64.0f;
const Color kWallColor{0.2f, 0.4f, 0.6f, 1.0f};

GameObject& Block(const char* name, float z, std::shared_ptr<Material> material) {
  GameObject& o = CreateObject(name);
  o.transform().SetPosition(Vec3(0.0f, 0.0f, z));
  o.AddComponent<BoxCollider>();
  if (material) {
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = Primitives::Box();
    r.SetSharedMaterial(std::move(material));
  }
  return o;
}

struct ClearSightTest : ::testing::Test {
  GameRunner runner{1, kFrame};
  std::shared_ptr<Material> shared = std::make_shared<Material>(kWallColor);
  ClearSight& sight = CreateObject("Eye").AddComponent<ClearSight>();
  GameObject& post = Block("Post", 2.0f, nullptr);  // collider only: nothing to fade
  GameObject& wall = Block("Wall", 3.0f, shared);
  GameObject& far = Block("Far", 6.0f, shared);  // beyond DistanceToPlayer
  MeshRenderer& wallRenderer = *wall.GetComponent<MeshRenderer>();
};

TEST_F(ClearSightTest, HitObjectsHoldAtThirtyPercentThenFadeBackToTheirOwnLook) {
  runner.Step();
  AutoTransparent* at = wall.GetComponent<AutoTransparent>();
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(post.GetComponent<AutoTransparent>(), nullptr);
  EXPECT_EQ(far.GetComponent<AutoTransparent>(), nullptr);

  for (int i = 0; i < 20; ++i) {
    runner.Step();
    EXPECT_EQ(wallRenderer.material().shader, Shader::Transparent);
    EXPECT_FLOAT_EQ(wallRenderer.material().color.a, AutoTransparent::kTargetTransparency);
  }
  // Its own material changed; the one it shared with the far block did not.
  EXPECT_EQ(shared->shader, Shader::Opaque);
  EXPECT_EQ(shared->color, kWallColor);
  EXPECT_EQ(far.GetComponent<MeshRenderer>()->GetColor(), kWallColor);

  sight.SetEnabled(false);  // the ray stops hitting
  int k = 1;
  for (; k * kFrame < 0.5f - kFrame; ++k) {
    runner.Step();
    ASSERT_EQ(wallRenderer.material().shader, Shader::Transparent) << "frame " << k;
    EXPECT_NEAR(wallRenderer.material().color.a, 0.3f + 1.4f * k * kFrame, 1e-4f) << "frame " << k;
  }
  runner.Step(2);  // past 0.5 s
  EXPECT_EQ(wallRenderer.material().shader, Shader::Opaque);
  EXPECT_EQ(wallRenderer.material().color, kWallColor);
  EXPECT_FALSE(at->enabled());

  // Hit again after a restore: the look saved this time is the restored opaque one.
  sight.SetEnabled(true);
  runner.Step(2);
  EXPECT_TRUE(at->enabled());
  EXPECT_FLOAT_EQ(wallRenderer.material().color.a, AutoTransparent::kTargetTransparency);
  sight.SetEnabled(false);
  runner.Run(0.6);
  EXPECT_EQ(wallRenderer.material().shader, Shader::Opaque);
  EXPECT_EQ(wallRenderer.material().color, kWallColor);
}

TEST_F(ClearSightTest, AddedByHandWithoutAHitLeavesTheObjectAlone) {
  sight.SetEnabled(false);
  AutoTransparent& at = far.AddComponent<AutoTransparent>();
  runner.Step(2);
  EXPECT_FALSE(at.enabled());
  EXPECT_EQ(far.GetComponent<MeshRenderer>()->GetColor(), kWallColor);
}

}  // namespace
