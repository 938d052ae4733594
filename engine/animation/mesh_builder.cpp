// Flat-shaded primitive meshes and the cache that shares them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/runtime/context.h"
#include "platform/render_data.h"

namespace eng {

namespace {

// Collects faces with their own vertices. Every primitive here is convex around the origin, so a
// face is turned to point away from the origin (or along an explicit hint for flat shapes).
class FlatFaces {
 public:
  explicit FlatFaces(std::string name) { mesh_.name = std::move(name); }

  // A planar polygon (fan from its first corner) with one normal.
  void Polygon(std::initializer_list<Vec3> corners, const Vec3* outward = nullptr) {
    Polygon(std::vector<Vec3>(corners), outward);
  }
  // Appends one face with vertices of its own, shared with no neighbour, so its single normal
  // gives flat shading. The corners must form a convex outline, since the face is cut into a fan.
  void Polygon(std::vector<Vec3> c, const Vec3* outward = nullptr) {
    if (c.size() < 3) return;
    Vec3 centroid(0.0f);
    for (const Vec3& p : c) centroid += p;
    centroid /= static_cast<float>(c.size());
    Vec3 n(0.0f);
    // Newell's normal: robust for polygons with a collapsed edge (pole triangles of a sphere).
    for (size_t i = 0; i < c.size(); ++i)
      n += glm::cross(c[i] - centroid, c[(i + 1) % c.size()] - centroid);
    // The centroid serves as the outward direction only while the origin lies behind the face. A
    // face through the origin has no usable centroid direction and needs the explicit hint.
    const Vec3 want = outward ? *outward : centroid;
    if (glm::dot(n, want) < 0.0f) {
      // Reversing everything after corner 0 flips the winding but keeps the fan's start: 0 1 2 3
      // becomes 0 3 2 1. The normal is negated to match. Texture coordinates are assigned
      // afterwards by position, so a flipped quad has u and v swapped across its corners.
      std::reverse(c.begin() + 1, c.end());
      n = -n;
    }
    // Until here the length of n is twice the polygon's area.
    n = Normalized(n);
    // Taken before the corners are appended, so the fan's indices point at this face's own
    // vertices.
    const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (size_t i = 0; i < c.size(); ++i) {
      mesh_.positions.push_back(c[i]);
      mesh_.normals.push_back(n);
      mesh_.uvs.push_back(PolygonUv(i, c.size()));
    }
    // A fan of n corners gives n - 2 triangles; a quad yields 0 1 2 and 0 2 3.
    for (uint32_t i = 1; i + 1 < c.size(); ++i) {
      indices_.push_back(base);
      indices_.push_back(base + i);
      indices_.push_back(base + i + 1);
    }
  }

  // Moves the mesh and indices out, so it must be the last call on the builder.
  Mesh Finish() {
    mesh_.SetTriangles(std::move(indices_));
    return std::move(mesh_);
  }

 private:
  static Vec2 PolygonUv(size_t i, size_t n) {
    // Any four-cornered face fills the unit square, including the cap of a four-segment shape.
    // Other counts are spread on a circle of radius 0.5 around (0.5, 0.5), starting at (1, 0.5).
    if (n == 4) {
      static const Vec2 quad[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      return quad[i];
    }
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    return Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }

  Mesh mesh_;
  std::vector<uint32_t> indices_;
};

// i may equal segments, which comes back to the point of i = 0 up to rounding and closes the last
// side.
Vec3 Ring(float radius, float y, int i, int segments) {
  float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
  return Vec3(radius * std::cos(a), y, radius * std::sin(a));
}

// A closed shape of revolution about y through the profile points (radius, y), top to bottom.
// Profile ends with radius 0 close with pointed triangles, others with a flat cap.
Mesh Revolve(std::string name, const std::vector<Vec2>& profile, int segments) {
  // The profile must not be empty, because its front and back are read below. The callers raise
  // segments to at least 3.
  FlatFaces f(std::move(name));
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vec2 a = profile[k], b = profile[k + 1];
    for (int i = 0; i < segments; ++i) {
      // A zero radius collapses its ring to one point, so the band becomes triangles, which avoids
      // a repeated corner.
      if (a.x <= 0.0f) {
        f.Polygon({Vec3(0, a.y, 0), Ring(b.x, b.y, i, segments), Ring(b.x, b.y, i + 1, segments)});
      } else if (b.x <= 0.0f) {
        f.Polygon({Ring(a.x, a.y, i, segments), Ring(a.x, a.y, i + 1, segments), Vec3(0, b.y, 0)});
      } else {
        f.Polygon({Ring(a.x, a.y, i, segments), Ring(a.x, a.y, i + 1, segments),
                   Ring(b.x, b.y, i + 1, segments), Ring(b.x, b.y, i, segments)});
      }
    }
  }
  for (Vec2 end : {profile.front(), profile.back()}) {
    if (end.x <= 0.0f) continue;
    std::vector<Vec3> cap;
    for (int i = 0; i < segments; ++i) cap.push_back(Ring(end.x, end.y, i, segments));
    // The sign of y tells top from bottom, which relies on profiles being centred on y = 0.
    Vec3 out(0.0f, end.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
    f.Polygon(std::move(cap), &out);
  }
  return f.Finish();
}

}  // namespace

Mesh MeshBuilder::Box(const Vec3& size) {
  const Vec3 h = size * 0.5f;
  FlatFaces f("Box");
  // Each flag picks the positive or negative half extent, so a size of (2, 4, 6) spans -1 to 1, -2
  // to 2 and -3 to 3.
  auto corner = [&](int x, int y, int z) {
    return Vec3(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z);
  };
  // Explicit directions keep the two large faces of a box with zero thickness facing opposite
  // ways, where both centroids fall on the origin.
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  f.Polygon({corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, 0, 1)}, &axes[0]);
  f.Polygon({corner(0, 0, 0), corner(0, 1, 0), corner(0, 1, 1), corner(0, 0, 1)}, &axes[1]);
  // The corner lists need not be wound outward: this one runs x then z, whose normal points down,
  // so Polygon reverses it.
  f.Polygon({corner(0, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(0, 1, 1)}, &axes[2]);
  f.Polygon({corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)}, &axes[3]);
  f.Polygon({corner(0, 0, 1), corner(0, 1, 1), corner(1, 1, 1), corner(1, 0, 1)}, &axes[4]);
  f.Polygon({corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0), corner(1, 0, 0)}, &axes[5]);
  return f.Finish();
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  // Two points of equal radius make one band of quads, and Revolve closes both ends with flat
  // caps.
  Mesh m = Revolve("Cylinder", {{radius, height * 0.5f}, {radius, -height * 0.5f}}, segments);
  return m;
}

Mesh MeshBuilder::Capsule(float radius, float height, int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Height includes both caps, so it cannot be below the diameter. Radius 0.5 and height 2 give
  // half = 0.5, with poles at y = 1 and y = -1; height 0.6 is raised to 1 and gives a sphere.
  height = std::max(height, 2.0f * radius);
  const float half = height * 0.5f - radius;  // centre of each cap's sphere
  std::vector<Vec2> profile;
  // Runs from the top pole down to the rim of the upper cap.
  for (int k = 0; k <= capRings; ++k) {
    float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
    profile.emplace_back(radius * std::sin(phi), half + radius * std::cos(phi));
  }
  // The lower cap starts at its rim, and the step between the two rims forms the straight side.
  // With half = 0 the rims coincide, so the duplicate point is skipped to avoid a band without
  // height.
  for (int k = half > 0.0f ? 0 : 1; k <= capRings; ++k) {
    float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
    profile.emplace_back(radius * std::cos(phi), -half - radius * std::sin(phi));
  }
  // Rounding in the sine and cosine can leave a pole slightly off zero, and Revolve would then
  // build thin quads and a tiny cap there.
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return Revolve("Capsule", profile, segments);
}

Mesh MeshBuilder::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  // One ring would leave just the two poles and no surface. Two rings give the profile (0, r), (r,
  // 0), (0, -r), a double pyramid.
  rings = std::max(rings, 2);
  std::vector<Vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    float theta = kPi * static_cast<float>(k) / static_cast<float>(rings);
    profile.emplace_back(radius * std::sin(theta), radius * std::cos(theta));
  }
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return Revolve("Sphere", profile, segments);
}

Mesh MeshBuilder::Cone(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  // The zero radius at the apex gives pointed side triangles, and the base gets a flat cap.
  return Revolve("Cone", {{0.0f, height * 0.5f}, {radius, -height * 0.5f}}, segments);
}

Mesh MeshBuilder::Quad(const Vec2& size) {
  const Vec2 h = size * 0.5f;
  FlatFaces f("Quad");
  // The quad lies in the plane z = 0 with its centroid at the origin, so the facing must be given.
  // The corners below already wind towards -z, which keeps texture (0, 0) at the lower left.
  const Vec3 facing(0.0f, 0.0f, -1.0f);
  f.Polygon({Vec3(-h.x, -h.y, 0), Vec3(-h.x, h.y, 0), Vec3(h.x, h.y, 0), Vec3(h.x, -h.y, 0)},
            &facing);
  return f.Finish();
}

// ---- cache ----------------------------------------------------------------------------------

namespace {

// Generated primitives and meshes stored under caller-chosen keys live in separate maps, so their
// keys cannot collide. The transparent comparison lets Shared search by string_view without
// building a string.
struct MeshCache {
  std::map<std::string, std::shared_ptr<const Mesh>> meshes;
  std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> shared;
};
std::map<std::string, std::shared_ptr<const Mesh>>& Cache() {
  return EngineState<MeshCache>().meshes;
}

template <class Build>
std::shared_ptr<const Mesh> Cached(const char* kind, std::initializer_list<float> args,
                                   Build&& build) {
  std::string key = kind;
  char buf[32];
  for (float a : args) {
    // Five significant digits decide identity: 1 and 1.000001 both print as 1, so the second
    // request gets the mesh built for the first. A box of 1, 2, 3 has the key "box 1 2 3".
    std::snprintf(buf, sizeof buf, " %.5g", static_cast<double>(a));
    key += buf;
  }
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto mesh = std::make_shared<const Mesh>(build());
  cache.emplace(std::move(key), mesh);
  return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Primitives::Box(const Vec3& s) {
  return Cached("box", {s.x, s.y, s.z}, [&] { return MeshBuilder::Box(s); });
}
std::shared_ptr<const Mesh> Primitives::Cylinder(float r, float h, int seg) {
  // The key holds the arguments before MeshBuilder clamps them, so 2 and 3 segments give equal
  // meshes under two entries.
  return Cached("cylinder", {r, h, static_cast<float>(seg)},
                [&] { return MeshBuilder::Cylinder(r, h, seg); });
}
std::shared_ptr<const Mesh> Primitives::Capsule(float r, float h, int seg, int rings) {
  return Cached("capsule", {r, h, static_cast<float>(seg), static_cast<float>(rings)},
                [&] { return MeshBuilder::Capsule(r, h, seg, rings); });
}
std::shared_ptr<const Mesh> Primitives::Sphere(float r, int seg, int rings) {
  return Cached("sphere", {r, static_cast<float>(seg), static_cast<float>(rings)},
                [&] { return MeshBuilder::Sphere(r, seg, rings); });
}
std::shared_ptr<const Mesh> Primitives::Cone(float r, float h, int seg) {
  return Cached("cone", {r, h, static_cast<float>(seg)},
                [&] { return MeshBuilder::Cone(r, h, seg); });
}
std::shared_ptr<const Mesh> Primitives::Quad(const Vec2& s) {
  return Cached("quad", {s.x, s.y}, [&] { return MeshBuilder::Quad(s); });
}
// Counts the generated primitives; meshes stored through Shared are left out.
size_t Primitives::cacheSize() { return Cache().size(); }
// Drops only the cache's references. Meshes still held elsewhere stay alive, and the next request
// builds a separate copy.
void Primitives::ClearCache() {
  Cache().clear();
  EngineState<MeshCache>().shared.clear();
}

// The key alone identifies the mesh: once it is stored, build is ignored, even if it would make
// something else.
std::shared_ptr<const Mesh> Primitives::Shared(
    std::string_view key, const std::function<std::shared_ptr<const Mesh>()>& build) {
  auto& shared = EngineState<MeshCache>().shared;
  if (auto it = shared.find(key); it != shared.end()) return it->second;
  // Stored only after build returns, so an exception leaves no entry. A null result is stored as
  // well and is returned from then on without another build, until ClearCache.
  std::shared_ptr<const Mesh> mesh = build();
  shared.emplace(std::string(key), mesh);
  return mesh;
}

}  // namespace eng
