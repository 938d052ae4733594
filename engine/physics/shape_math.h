// The three collider shapes in world space, computed from a collider and its object's pose, with
// exact ray tests and world bounds. Ray casts run on these rather than on Bullet's iterative
// convex casts: they are exact and several times faster.
#pragma once

#include <glm/mat3x3.hpp>

#include "platform/physics.h"

namespace eng::phys {

struct WorldShape {
  Collider::Shape kind = Collider::Shape::Box;
  bool axisAligned = true;   // rot is the identity
  Vec3 pos{0.0f};            // centre of the shape
  glm::mat3 rot{1.0f};       // columns: the shape's local axes in world space
  Vec3 half{0.5f};           // box: half extents
  float radius = 0.5f;       // sphere, capsule
  float halfSegment = 0.0f;  // capsule: half the length of its core segment
  int axis = 1;              // capsule: local axis
};

// The collider's shape for an object at (pos, rot, scale). Sizes follow the object's scale the way
// editors do: boxes per axis, spheres by the largest axis, capsules by their axis (height) and the
// larger of the two others (radius).
WorldShape MakeWorldShape(const Collider& c, const Vec3& pos, const Quat& rot, const Vec3& scale);

// Ray origin + t * dir (dir of unit length) against the shape, for t in [0, tMax]. A ray starting
// inside the shape finds nothing.
bool RayShape(const WorldShape& s, const Vec3& origin, const Vec3& dir, float tMax, float& t,
              Vec3& normal);

Bounds ShapeBounds(const WorldShape& s);

// Whether two shapes overlap (touching counts). Exact for every pair of kinds.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace eng::phys
