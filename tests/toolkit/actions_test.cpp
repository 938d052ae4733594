// Timed motion and fade routines: write counts, exact ends, the shake's return, relative turns.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "platform/render_data.h"
#include "toolkit/actions.h"

using namespace eng;

namespace {

// Checks the toolkit's timed routines by starting each on a host object and stepping a headless
// engine until its handle stops running. StartRoutine runs a routine up to its first wait, so the
// first value is already written when it returns; later values come one frame at a time from
// runner.Step(). The tests then compare the final state exactly where the routine promises an
// exact end, and within a tolerance for the shake and the turns.
struct Host : Component {};

class ActionsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the engine exists before the next member creates an
  // object in it.
  HeadlessRunner runner{1, 0.02f};  // 50 frames a second
  // Routines run on this object, not on the one they change, so destroying a target does not stop
  // them through their owner: the routine has to notice the loss itself.
  Host& host = CreateObject("host").AddComponent<Host>();
};

}  // namespace

TEST_F(ActionsTest, ZoomWritesAboutTenScalesAndEndsExactly) {
  GameObject& box = CreateObject("box");
  uint32_t v = box.transform().version();
  RoutineHandle h = host.StartRoutine(Actions::ZoomTo(box, Vec3(1.1f, 1.1f, 0.0f), 0.2f));
  int writes = box.transform().version() != v ? 1 : 0;  // the first step writes at once
  int frames = 0;
  // The cap of 100 frames (2 s, against a zoom of 0.2 s) turns a routine that never ends into a
  // failure instead of a hang.
  while (h.IsRunning() && frames < 100) {
    v = box.transform().version();
    runner.Step();
    ++frames;
    if (box.transform().version() != v) ++writes;
  }
  // 0.2 s at 0.02 s a frame is ten frames; with the write made at the start that gives 10 or 11,
  // depending on float rounding of the summed time.
  EXPECT_GE(writes, 10);
  EXPECT_LE(writes, 11);
  EXPECT_EQ(box.transform().localScale(), Vec3(1.1f, 1.1f, 0.0f));
  // Ends one frame after its last write (a last write equal to the one before is no change).
  EXPECT_GE(frames, writes);
  EXPECT_LE(frames, writes + 1);
}

TEST_F(ActionsTest, FadeToZeroDurationAndCount) {
  GameObject& o = CreateObject("ui");
  Image& img = o.AddComponent<Image>();
  img.SetColor(Color(1, 0.5f, 0.25f, 1));
  RoutineHandle fade = host.StartRoutine(Actions::FadeTo(img, 0.0f, 0.0f));
  EXPECT_EQ(img.GetColor(), Color(1, 0.5f, 0.25f, 0));
  // Even with no duration the routine waits one frame after writing its end value, so a caller
  // sees it running until the next step.
  EXPECT_TRUE(fade.IsRunning());
  runner.Step();
  EXPECT_FALSE(fade.IsRunning());

  Text& text = o.AddComponent<Text>();
  std::vector<int> shown;
  RoutineHandle count = host.StartRoutine(Actions::Count(text, 10, 1.0f));
  shown.push_back(std::stoi(text.text()));
  while (count.IsRunning()) {
    runner.Step();
    shown.push_back(std::stoi(text.text()));
  }
  for (int v : shown) EXPECT_LE(v, 10);
  EXPECT_EQ(shown.back(), 10);
}

TEST_F(ActionsTest, CountIsExactAndInRangeOverThe32BitRange) {
  Text& text = CreateObject("label").AddComponent<Text>();
  // Past 2^24 a float skips whole numbers; INT_MAX as a float is 2^31, one past the range.
  for (int count : {16777217, INT_MAX, 123456789, -16777217, INT_MIN}) {
    SCOPED_TRACE(count);
    RoutineHandle h = host.StartRoutine(Actions::Count(text, count, 0.5f));
    // Parsed as 64 bits so that a value just past the int range, such as 2147483648, reaches the
    // checks below instead of making stoi throw.
    std::vector<int64_t> shown{std::stoll(text.text())};
    while (h.IsRunning()) {
      runner.Step();
      shown.push_back(std::stoll(text.text()));
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      const int64_t v = shown[i];
      // Negative counts are mirrored so one check serves both signs: for -16777217, a shown -5 is
      // tested as 5 <= 16777217. The count is widened before negation because -INT_MIN does not
      // fit an int.
      EXPECT_LE(count < 0 ? -v : v, count < 0 ? -int64_t{count} : int64_t{count});
      EXPECT_GE(count < 0 ? -v : v, 0);
      if (i == 0) continue;
      EXPECT_GE(count < 0 ? shown[i - 1] - v : v - shown[i - 1], 0) << "monotone";
    }
    EXPECT_EQ(shown.back(), count);
  }
}

TEST_F(ActionsTest, MaterialColourGoesThroughItsRendererAndEndsWithIt) {
  const int tint = Material::PropertyToID("_Tint");
  auto shared = std::make_shared<Material>();
  shared->SetColor(tint, Color(0, 0, 0, 1));
  GameObject& a = CreateObject("a");
  MeshRenderer& ra = a.AddComponent<MeshRenderer>();
  ra.SetSharedMaterial(shared);
  GameObject& b = CreateObject("b");
  MeshRenderer& rb = b.AddComponent<MeshRenderer>();
  rb.SetSharedMaterial(shared);

  RoutineHandle h = host.StartRoutine(Actions::ChangeColor(ra, tint, Color(1, 0.5f, 0, 1), 0.2f));
  while (h.IsRunning()) runner.Step();
  EXPECT_EQ(ra.material().GetColor(tint), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(shared->GetColor(tint), Color(0, 0, 0, 1)) << "the other renderer keeps its colour";

  // The renderer goes mid-way: the routine ends instead of writing to a freed material.
  h = host.StartRoutine(Actions::ChangeColor(rb, tint, Color(1, 1, 1, 1), 1.0f));
  // Three frames are 0.06 s of a 1 s change, so the routine is still under way when its renderer
  // is destroyed.
  runner.Step(3);
  Destroy(b);
  runner.Step(3);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(ActionsTest, ShakeReturnsHalfwayForHalfSecond) {
  GameObject& cam = CreateObject("cam");
  Vec3 p0(3.0f, 4.0f, 5.0f);
  cam.transform().SetLocalPosition(p0);
  RoutineHandle h = host.StartRoutine(Actions::DoShake(cam, 0.5f, 0.4f, 10.0f));
  while (h.IsRunning()) runner.Step();
  // The damper reached 0 on the last shaken step, which put the object at (0, 0, p0.z); the
  // return step then covers half of the way back.
  Vec3 end = cam.transform().localPosition();
  EXPECT_NEAR(end.x, p0.x * 0.5f, 1e-4f);
  EXPECT_NEAR(end.y, p0.y * 0.5f, 1e-4f);
  EXPECT_NEAR(end.z, p0.z, 1e-5f);
}

TEST_F(ActionsTest, RotateByAddsToTheCurrentAngles) {
  GameObject& o = CreateObject("o");
  RoutineHandle h = host.StartRoutine(Actions::RotateBy(o, Vec3(0, 90, 0), 0.2f));
  while (h.IsRunning()) runner.Step();
  EXPECT_LT(Angle(o.transform().rotation(), Euler(0, 90, 0)), 0.05f);
  // Starts from the 90 degrees left by the first turn; a routine that took its argument as an
  // absolute angle would stay at 90 and miss 180.
  h = host.StartRoutine(Actions::RotateBy(o, Vec3(0, 90, 0), 0.2f));
  while (h.IsRunning()) runner.Step();
  EXPECT_LT(Angle(o.transform().rotation(), Euler(0, 180, 0)), 0.05f);
}

TEST_F(ActionsTest, JumpLandsExactlyAndDestroyedTargetEnds) {
  GameObject& o = CreateObject("o");
  RoutineHandle h =
      host.StartRoutine(Actions::Jump(o.transform(), Vec3(0), Vec3(2, 0, 0), 0.3f, 1.0f));
  float highest = 0.0f;
  while (h.IsRunning()) {
    runner.Step();
    highest = std::max(highest, o.transform().localPosition().y);
  }
  EXPECT_EQ(o.transform().localPosition(), Vec3(2, 0, 0));
  // About 15 frames sample the arc and none need fall on its top, so the peak is only asked to
  // come near 1.
  EXPECT_GT(highest, 0.9f);

  GameObject& victim = CreateObject("victim");
  h = host.StartRoutine(Actions::Move(victim, Vec3(5, 0, 0), 1.0f));
  Destroy(victim);
  runner.Step(2);
  EXPECT_FALSE(h.IsRunning());
}
