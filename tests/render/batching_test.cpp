// Draw calls are batched by mesh and shader: fifty copies of a composite object cost the same
// number of calls as one, while every part is still drawn.
#include <gtest/gtest.h>

#include "platform/ui_sprites.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

// A shaft-like composite: frame beams, rock, a rail, a lamp, a box with a label and a rope.
int BuildComposite(const Vec3& at) {
  GameObject& root = CreateObject("Composite");
  root.transform().SetPosition(at);
  Transform* t = &root.transform();
  const Color wood(0.55f, 0.35f, 0.18f, 1.0f), rock(0.45f, 0.4f, 0.38f, 1.0f);
  int parts = 0;
  for (int i = 0; i < 4; ++i, ++parts)
    rt::AddMesh(t, Primitives::Box(Vec3(0.15f, 1.2f, 0.15f)), Vec3(i * 0.5f - 0.75f, 0.6f, 0),
                wood);
  rt::AddMesh(t, Primitives::Box(Vec3(2.0f, 0.15f, 0.2f)), Vec3(0, 1.2f, 0), wood), ++parts;
  rt::AddMesh(t, Primitives::Box(Vec3(2.2f, 1.0f, 0.6f)), Vec3(0, 0.5f, 0.5f), rock), ++parts;
  rt::AddMesh(t, Primitives::Cylinder(0.05f, 2.0f, 8), Vec3(0, 0.05f, -0.2f), wood), ++parts;
  rt::AddMesh(t, Primitives::Sphere(0.1f, 8, 6), Vec3(0.6f, 1.0f, -0.1f), Color(1, 0.9f, 0.5f, 1),
              Shader::Unlit),
      ++parts;
  rt::AddMesh(t, Primitives::Capsule(0.12f, 0.5f), Vec3(-0.5f, 0.25f, -0.3f),
              Color(0.9f, 0.6f, 0.2f, 1)),
      ++parts;
  GameObject& label = CreateObject("Label", t);
  label.transform().SetLocalPosition(Vec3(0, 1.5f, -0.2f));
  auto& text = label.AddComponent<TextMesh>();
  text.text = "12";
  text.characterSize = 0.05f;
  text.fontSize = 40;
  ++parts;
  GameObject& badge = CreateObject("Badge", t);
  badge.transform().SetLocalPosition(Vec3(0.8f, 1.5f, -0.2f));
  auto& sprite = badge.AddComponent<SpriteRenderer>();
  sprite.sprite = Sprites::Get("star");
  sprite.size = Vec2(0.3f);
  ++parts;
  GameObject& rope = CreateObject("Rope", t);
  auto& line = rope.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.width = 0.03f;
  line.SetPosition(0, Vec3(0.9f, 0.0f, -0.2f));
  line.SetPosition(1, Vec3(0.9f, 1.2f, -0.2f));
  ++parts;
  return parts;
}

class BatchingTest : public rt::RenderTest {
 protected:
  // Draw calls and objects drawn for a grid of `copies` composites, all in view.
  std::pair<int, int> Measure(int copies) {
    rt::AddCamera(Vec3(0.0f, 8.0f, -30.0f), Vec3(0.0f, 8.0f, 0.0f));
    for (int i = 0; i < copies; ++i)
      parts_ = BuildComposite(Vec3((i % 5) * 2.6f - 5.2f, (i / 5) * 1.8f, 0.0f));
    runner_->Step(2);
    const FrameStats& s = FrameStats::Last();
    return {s.drawCalls, s.objects};
  }
  int parts_ = 0;
};

TEST_F(BatchingTest, DrawCallsDoNotGrowWithCopies) {
  auto [oneCalls, oneObjects] = Measure(1);
  runner_->engine().Clear();
  auto [manyCalls, manyObjects] = Measure(50);
  EXPECT_EQ(oneObjects, parts_);
  EXPECT_EQ(manyObjects, 50 * parts_) << "every part of every copy is drawn";
  EXPECT_GT(oneCalls, 0);
  EXPECT_LE(manyCalls, oneCalls + 1);
  EXPECT_GE(manyCalls, oneCalls);
}

}  // namespace

namespace {

class CullingGroupTest : public BatchingTest {
 protected:
  // A composite built under a new group at `at`; its meshes and text join the group.
  CullingGroup& Grouped(const Vec3& at, const BoundingBox& box) {
    CullingGroup* group = nullptr;
    BuildScope([&] {
      GameObject& holder = CreateObject("Group");
      holder.transform().SetPosition(at);
      group = &holder.AddComponent<CullingGroup>();
      group->bounds = box;
      parts_ = BuildComposite(Vec3(0.0f));
      for (GameObject* r : Engine::Get().scene().roots())
        if (r->name() == "Composite") r->transform().SetParent(&holder.transform(), false);
    });
    return *group;
  }
  int Drawn() {
    runner_->Step(2);
    return FrameStats::Last().objects;
  }
};

// A group whose box is out of view draws none of its meshes and texts (even those in view), one in
// view draws all of them, and a group switched off leaves its parts drawn as if it were not there.
// Sprites and lines are not grouped.
TEST_F(CullingGroupTest, GroupsOutOfViewDrawNothingOfTheirs) {
  rt::AddCamera(Vec3(0.0f, 0.5f, -10.0f), Vec3(0.0f, 0.5f, 0.0f));
  const BoundingBox around{Vec3(-1.5f, -0.5f, -1.0f), Vec3(1.5f, 2.0f, 1.0f)};
  Grouped(Vec3(0.0f), around);
  EXPECT_EQ(Drawn(), parts_);
  const int grouped = parts_ - 2;  // all but the sprite and the line
  CullingGroup& lying = Grouped(Vec3(0.0f), {Vec3(0.0f, 500.0f, 0.0f), Vec3(1.0f, 501.0f, 1.0f)});
  EXPECT_EQ(Drawn(), parts_ + 2) << "a box out of view hides its parts in view";
  CullingGroup& far = Grouped(Vec3(0.0f, 40.0f, 0.0f), around);
  EXPECT_EQ(Drawn(), parts_ + 4);
  far.transform().SetPosition(Vec3(0.5f, 0.0f, 0.0f));
  EXPECT_EQ(Drawn(), parts_ + 4 + grouped) << "moved into view";
  lying.SetEnabled(false);
  EXPECT_EQ(Drawn(), 3 * parts_);
}

}  // namespace
