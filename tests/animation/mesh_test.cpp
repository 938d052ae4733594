// Primitive meshes (counts, unit normals that agree with the winding and point outward, bounds),
// the shared primitive cache, mesh merging, and materials shared or owned by a renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/headless/runner.h"
#include "platform/animation.h"

using namespace eng;

namespace {

struct BuilderCase {
  const char* name;
  std::function<Mesh()> build;
  size_t vertices;
  size_t triangles;
  Vec3 min, max;
  bool closed;  // a solid around the origin: every face points away from it
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(MeshBuilderTest, PrimitivesAreWellFormedFlatAndOutward) {
  // Rings start at +x: a hexagon reaches sin 60 along z, a pentagon cos 36 along -x.
  const float s60 = std::sin(60.0f * kDeg2Rad);
  const float c36 = std::cos(36.0f * kDeg2Rad);
  const BuilderCase cases[] = {
      {"box",
       [] { return MeshBuilder::Box(Vec3(2, 1, 4)); },
       24,
       12,
       {-1, -0.5f, -2},
       {1, 0.5f, 2},
       true},
      // 8 side quads + two octagon caps of 6 triangles.
      {"cylinder",
       [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 8); },
       48,
       28,
       {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f},
       true},
      // 2 pole fans of 6 triangles + 2 bands of 6 quads.
      {"sphere",
       [] { return MeshBuilder::Sphere(1.0f, 6, 4); },
       84,
       36,
       {-1, -1, -s60},
       {1, 1, s60},
       true},
      // Caps of 2 rings (fan + band) and the middle band, 6 segments.
      {"capsule",
       [] { return MeshBuilder::Capsule(0.5f, 2.0f, 6, 2); },
       108,
       48,
       {-0.5f, -1, -0.5f * s60},
       {0.5f, 1, 0.5f * s60},
       true},
      {"cone",
       [] { return MeshBuilder::Cone(1.0f, 2.0f, 5); },
       20,
       8,
       {-c36, -1, -std::sin(72.0f * kDeg2Rad)},
       {1, 1, std::sin(72.0f * kDeg2Rad)},
       true},
      {"quad",
       [] { return MeshBuilder::Quad(Vec2(2, 3)); },
       4,
       2,
       {-1, -1.5f, 0},
       {1, 1.5f, 0},
       false},
  };
  for (const BuilderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m = c.build();
    EXPECT_EQ(m.Validate(), "");
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    EXPECT_EQ(m.indexFormat(), IndexFormat::UInt16);
    ASSERT_EQ(m.indices16().size(), m.indices().size());
    ExpectNear(m.bounds().min, c.min);
    ExpectNear(m.bounds().max, c.max);
    for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    const auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 a = m.positions[idx[t]], b = m.positions[idx[t + 1]], d = m.positions[idx[t + 2]];
      const Vec3 face = glm::normalize(glm::cross(b - a, d - a));
      // Flat: the three corners carry the face's own normal, which the winding agrees with.
      for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, m.normals[idx[t + k]]), 0.999f);
      if (c.closed) {
        EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f);
      }
    }
  }
  // The quad faces a camera that looks along +z.
  EXPECT_EQ(MeshBuilder::Quad().normals[0], Vec3(0, 0, -1));
}

TEST(MeshBuilderTest, PrimitiveCacheSharesIdenticalShapes) {
  HeadlessRunner runner;  // the cache belongs to the engine
  Primitives::ClearCache();
  auto a = Primitives::Box(Vec3(1, 2, 3));
  auto b = Primitives::Box(Vec3(1, 2, 3));
  auto c = Primitives::Box(Vec3(1, 2, 3.5f));
  auto d = Primitives::Cylinder(0.5f, 1.0f, 12);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_NE(a.get(), c.get());
  EXPECT_EQ(d.get(), Primitives::Cylinder(0.5f, 1.0f, 12).get());
  EXPECT_NE(d.get(), Primitives::Cylinder(0.5f, 1.0f, 8).get());
  EXPECT_EQ(Primitives::cacheSize(), 4u);
  Primitives::ClearCache();
  EXPECT_EQ(Primitives::cacheSize(), 0u);
  EXPECT_EQ(a->triangleCount(), 12u);  // holders keep their mesh
}

TEST(MeshBuilderTest, AppendMergesPartsKeepsWindingAndWidensIndices) {
  Mesh m = MeshBuilder::Box();
  const Mesh part = MeshBuilder::Box();
  const Color gold(1.0f, 0.8f, 0.1f, 1.0f);
  // A mirrored, shifted copy: its faces must still point outward from its own centre.
  const Vec3 at(3, 0, 0);
  m.Append(part, glm::scale(glm::translate(Mat4(1.0f), at), Vec3(-1, 1, 1)), &gold);
  ASSERT_EQ(m.Validate(), "");
  EXPECT_EQ(m.vertexCount(), 48u);
  EXPECT_EQ(m.colors.size(), 48u);
  EXPECT_EQ(m.colors[0], Color(1.0f));
  EXPECT_EQ(m.colors[47], gold);
  ExpectNear(m.bounds().max, Vec3(3.5f, 0.5f, 0.5f));
  const auto& idx = m.indices();
  for (size_t t = idx.size() / 2; t < idx.size(); t += 3) {
    const Vec3 a = m.positions[idx[t]], b = m.positions[idx[t + 1]], d = m.positions[idx[t + 2]];
    const Vec3 face = glm::cross(b - a, d - a);
    EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f - at), 0.0f);
    EXPECT_GT(glm::dot(face, m.normals[idx[t]]), 0.0f);
  }

  Mesh big;
  big.positions.assign(70000, Vec3(0.0f));
  big.normals.assign(70000, Vec3(0, 1, 0));
  big.positions[69999] = Vec3(1, 0, 0);
  big.positions[1] = Vec3(0, 0, 1);
  big.SetTriangles({0, 1, 69999});
  EXPECT_EQ(big.indexFormat(), IndexFormat::UInt32);
  EXPECT_TRUE(big.indices16().empty());
}

TEST(MaterialTest, OwnMaterialIsCopiedOnFirstUseAndSharedOneIsLeftAlone) {
  HeadlessRunner runner;
  auto stone = std::make_shared<Material>(Color(0.5f, 0.5f, 0.5f, 1.0f));
  GameObject& a = CreateObject("a");
  GameObject& b = CreateObject("b");
  MeshRenderer& ra = a.AddComponent<MeshRenderer>();
  MeshRenderer& rb = b.AddComponent<MeshRenderer>();
  ra.SetSharedMaterial(stone);
  rb.SetSharedMaterial(stone);

  stone->color.x = 0.6f;  // editing the shared material shows on both
  EXPECT_FLOAT_EQ(ra.GetColor().x, 0.6f);
  EXPECT_FLOAT_EQ(rb.GetColor().x, 0.6f);

  ra.SetShader(Shader::Transparent);
  ra.SetColor(Color(0.6f, 0.5f, 0.5f, 0.3f));
  EXPECT_TRUE(ra.hasInstanceMaterial());
  EXPECT_NE(ra.sharedMaterial().get(), stone.get());
  EXPECT_EQ(ra.sharedMaterial()->shader, Shader::Transparent);
  EXPECT_FLOAT_EQ(ra.sharedMaterial()->color.w, 0.3f);
  EXPECT_EQ(stone->shader, Shader::Opaque);
  EXPECT_FLOAT_EQ(stone->color.w, 1.0f);
  EXPECT_EQ(rb.sharedMaterial().get(), stone.get());
  Material* own = &ra.material();
  EXPECT_EQ(&ra.material(), own);  // one copy, not one per call

  ra.SetSharedMaterial(stone);
  EXPECT_FALSE(ra.hasInstanceMaterial());
  EXPECT_EQ(ra.GetColor(), stone->color);

  // Colour properties by id: the main one is the colour itself, others are kept beside it.
  const int32_t tint = Material::PropertyToID("_Tint");
  stone->SetColor(Material::PropertyToID("_Color"), Color(0, 0, 1, 1));
  stone->SetColor(tint, Color(1, 0, 0, 1));
  EXPECT_EQ(stone->color, Color(0, 0, 1, 1));
  EXPECT_EQ(stone->GetColor(tint), Color(1, 0, 0, 1));
  EXPECT_EQ(stone->GetColor(Material::PropertyToID("_Other")), Color(1.0f));
}

TEST(RenderListTest, ListsHoldExactlyTheActiveEnabledRenderers) {
  HeadlessRunner runner;
  GameObject& root = CreateObject("root");
  GameObject& child = CreateObject("child", &root.transform());
  MeshRenderer& m1 = root.AddComponent<MeshRenderer>();
  MeshRenderer& m2 = child.AddComponent<MeshRenderer>();
  LineRenderer& line = child.AddComponent<LineRenderer>();
  auto has = [](const auto& list, const void* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
  };
  EXPECT_EQ(MeshRenderer::All().size(), 2u);
  EXPECT_EQ(LineRenderer::All().size(), 1u);

  m1.SetEnabled(false);
  EXPECT_FALSE(has(MeshRenderer::All(), &m1));
  EXPECT_TRUE(has(MeshRenderer::All(), &m2));
  root.SetActive(false);  // takes the child's renderers with it
  EXPECT_TRUE(MeshRenderer::All().empty());
  EXPECT_TRUE(LineRenderer::All().empty());
  root.SetActive(true);
  m1.SetEnabled(true);
  EXPECT_EQ(MeshRenderer::All().size(), 2u);

  Destroy(child);
  runner.Step();
  EXPECT_EQ(MeshRenderer::All().size(), 1u);
  EXPECT_EQ(MeshRenderer::All()[0], &m1);
  EXPECT_TRUE(LineRenderer::All().empty());
  (void)line;
}
