// Exact ray tests and bounds for boxes, spheres and capsules.
#include "engine/physics/shape_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::phys {

namespace {

// Floor for box half extents and for radii, so a collider scaled or sized to zero still has some
// volume.
constexpr float kMinSize = 1e-4f;

float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Expects a unit quaternion: with x, y and z near zero, w must be near 1 or -1, and both mean no
// rotation.
bool IsIdentity(const Quat& q) {
  return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f && std::fabs(q.z) < 1e-6f;
}

// First entry of the ray into a sphere whose surface the origin lies outside of (or on).
bool RaySphereOutside(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
  Vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (b > 0.0f && cc > 0.0f) return false;  // outside and pointing away
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // Needs d of unit length, since the quadratic's leading term is left out. Radius 1 at the
  // origin, o = (0, 0, -3), d = (0, 0, 1): b = -3, cc = 8, disc = 1, t = 2. The clamp turns a
  // slightly negative root, from an origin on the surface, into 0.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

// Slab test: the ray is inside the box while it is between all three pairs of faces, from the
// latest entry to the earliest exit. With half extents 1, o = (-3, 0, 0) and d = (1, 0, 0), x
// gives 2 to 4 while y and z don't limit it, so t is 2 and the normal is (-1, 0, 0).
bool RayBox(const WorldShape& s, const Vec3& o, const Vec3& d, float tMax, float& tOut,
            Vec3& nOut) {
  Vec3 rel = o - s.pos;
  Vec3 lo = rel, ld = d;
  if (!s.axisAligned) {
    // Dot products with the columns apply the transpose, which for a rotation is the inverse.
    // Lengths don't change, so t in the box's frame is also the world distance.
    lo = Vec3(glm::dot(s.rot[0], rel), glm::dot(s.rot[1], rel), glm::dot(s.rot[2], rel));
    ld = Vec3(glm::dot(s.rot[0], d), glm::dot(s.rot[1], d), glm::dot(s.rot[2], d));
  }
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = 0;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float h = s.half[i];
    // Parallel to this pair of faces: dividing would blow up, and the ray is either between them
    // for its whole length or misses the box.
    if (std::fabs(ld[i]) < 1e-12f) {
      if (lo[i] < -h || lo[i] > h) return false;
      continue;
    }
    float inv = 1.0f / ld[i];
    float t1 = (-h - lo[i]) * inv;
    float t2 = (h - lo[i]) * inv;
    float sg = -1.0f;  // entering through the -h face
    if (t1 > t2) {
      std::swap(t1, t2);
      sg = 1.0f;
    }
    // Strictly greater, so a ray that enters exactly on an edge takes the normal of the
    // lower-numbered axis.
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = sg;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  // tNear < 0: the origin is inside (or the box lies behind, which tFar < 0 implies too).
  if (tNear < 0.0f || tNear > tMax) return false;
  tOut = tNear;
  Vec3 n(0.0f);
  n[axis] = sign;
  nOut = s.axisAligned ? n : s.rot * n;
  return true;
}

bool RaySphere(const WorldShape& s, const Vec3& o, const Vec3& d, float tMax, float& tOut,
               Vec3& nOut) {
  Vec3 m = o - s.pos;
  // Must come before RaySphereOutside, which assumes an origin that is not inside. A start exactly
  // on the surface goes on to that test.
  if (glm::dot(m, m) < s.radius * s.radius) return false;  // inside
  float t;
  if (!RaySphereOutside(s.pos, s.radius, o, d, t) || t > tMax) return false;
  tOut = t;
  nOut = glm::normalize(o + d * t - s.pos);
  return true;
}

// Treats the capsule as a cylinder side plus a sphere at each end of the core segment, and takes
// the earliest entry into any of them. With halfSegment 0 only one sphere is left.
bool RayCapsule(const WorldShape& s, const Vec3& o, const Vec3& d, float tMax, float& tOut,
                Vec3& nOut) {
  Vec3 axisDir = s.rot[s.axis];
  Vec3 a = s.pos - axisDir * s.halfSegment;
  Vec3 ba = axisDir * (2.0f * s.halfSegment);
  float baba = glm::dot(ba, ba);
  float r = s.radius;
  auto closestOnSegment = [&](const Vec3& p) {
    // A zero-length segment would divide 0 by 0 below.
    if (baba <= 0.0f) return a;
    float u = std::clamp(glm::dot(p - a, ba) / baba, 0.0f, 1.0f);
    return a + ba * u;
  };
  Vec3 q = closestOnSegment(o);
  if (glm::dot(o - q, o - q) < r * r) return false;  // inside

  float best = std::numeric_limits<float>::infinity();
  if (baba > 0.0f) {
    // The side: the infinite cylinder, kept where the hit projects inside the segment.
    Vec3 oa = o - a;
    float bard = glm::dot(ba, d);
    float baoa = glm::dot(ba, oa);
    // Equals baba times the squared sine of the angle between ray and axis. Close to zero the ray
    // runs along the axis, the division by qa is unusable, and only the caps can be entered first.
    float qa = baba - bard * bard;
    if (qa > 1e-9f * baba) {
      float qb = baba * glm::dot(d, oa) - baoa * bard;
      float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      float h = qb * qb - qa * qc;
      if (h >= 0.0f) {
        float t = (-qb - std::sqrt(h)) / qa;
        // Position of the hit along the segment, scaled by baba: 0 at `a`, baba at the other end.
        // Hits outside that range belong to the caps.
        float y = baoa + t * bard;
        if (t >= 0.0f && y > 0.0f && y < baba) best = t;
      }
    }
  }
  // The caps: the first entry into the union is the earliest entry into any of its parts.
  float t;
  if (RaySphereOutside(a, r, o, d, t)) best = std::min(best, t);
  if (baba > 0.0f && RaySphereOutside(a + ba, r, o, d, t)) best = std::min(best, t);
  // `best` is still infinity when no part was hit, so this one test covers both a miss and a hit
  // too far away. It relies on a finite tMax, which Prepare ensures for the ray casts.
  if (!(best <= tMax)) return false;
  tOut = best;
  Vec3 p = o + d * best;
  Vec3 n = p - closestOnSegment(p);
  float len = glm::length(n);
  // The normal points away from the nearest point of the core segment. If that direction has no
  // length, the normal faces back along the ray.
  nOut = len > 1e-12f ? n / len : -d;
  return true;
}

// A sphere or capsule as its core segment and radius.
struct Swept {
  Vec3 p0, p1;
  float radius;
};

Swept AsSwept(const WorldShape& s) {
  // A sphere gets p0 == p1, which lets the segment tests below handle both kinds.
  Vec3 half = s.kind == Collider::Shape::Capsule ? s.rot[s.axis] * s.halfSegment : Vec3(0.0f);
  return {s.pos - half, s.pos + half, s.radius};
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped projection).
float SegmentSegmentDist2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  constexpr float kEps = 1e-12f;
  // Both segments are points, as with two spheres: `r` is already the difference between them.
  if (a <= kEps && e <= kEps) return glm::dot(r, r);
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s = 0 is as good a start as any, and t
      // is then fitted to it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves its range it is pinned to that end, and s has to be solved again for that
      // point. For (0,0,0)-(2,0,0) against (1,1,0)-(1,3,0), t comes out as -0.5, is pinned to 0, s
      // is 0.5, and the squared distance is 1.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

// Only axes on which the point lies beyond a face add to the sum, so a point inside gives 0. With
// half extents 1, (3, 0.5, 2) gives 4 + 0 + 1 = 5.
float PointBoxDist2(const Vec3& p, const Vec3& half) {
  float d2 = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float d = std::fabs(p[i]) - half[i];
    if (d > 0.0f) d2 += d * d;
  }
  return d2;
}

// Squared distance between a segment (in the box's frame) and the box.
float SegmentBoxDist2(const Vec3& p0, const Vec3& p1, const Vec3& half) {
  // Through the box: the slab clip of the segment leaves a non-empty range.
  Vec3 d = p1 - p0;
  // The range starts as the segment itself, not the infinite line, so a box beyond either end
  // isn't counted as crossed.
  float t0 = 0.0f, t1 = 1.0f;
  bool through = true;
  for (int i = 0; i < 3 && through; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      through = std::fabs(p0[i]) <= half[i];
      continue;
    }
    float a = (-half[i] - p0[i]) / d[i], b = (half[i] - p0[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    through = t0 <= t1;
  }
  if (through) return 0.0f;
  // Outside: the distance along the segment is convex, so a golden-section search finds it.
  constexpr float kInvPhi = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
  float f1 = PointBoxDist2(p0 + d * x1, half), f2 = PointBoxDist2(p0 + d * x2, half);
  // Each round keeps about 0.618 of the range and needs one new evaluation, because the golden
  // ratio puts the surviving inner point where the next round wants it. Forty rounds shrink the
  // range to about 4e-9, finer than a float resolves near 1.
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kInvPhi * (hi - lo);
      f1 = PointBoxDist2(p0 + d * x1, half);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kInvPhi * (hi - lo);
      f2 = PointBoxDist2(p0 + d * x2, half);
    }
  }
  // The search only samples strictly inside the segment, so the two ends are compared separately.
  return std::min({f1, f2, PointBoxDist2(p0, half), PointBoxDist2(p1, half)});
}

Vec3 ToBoxFrame(const WorldShape& box, const Vec3& p) {
  Vec3 rel = p - box.pos;
  if (box.axisAligned) return rel;
  return Vec3(glm::dot(box.rot[0], rel), glm::dot(box.rot[1], rel), glm::dot(box.rot[2], rel));
}

// Separating axes of two oriented boxes (the 15-axis test).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  glm::mat3 r, absR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // First index is an axis of `a`, second an axis of `b`. The table, together with `t`, lets
      // the tests below work in a's frame.
      r[i][j] = glm::dot(a.rot[i], b.rot[j]);
      absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // parallel edges give near-zero cross products
    }
  Vec3 tw = b.pos - a.pos;
  Vec3 t(glm::dot(tw, a.rot[0]), glm::dot(tw, a.rot[1]), glm::dot(tw, a.rot[2]));
  const Vec3& ea = a.half;
  const Vec3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    float ra = ea[i];
    float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    // Strictly greater, so touching boxes overlap. Two aligned boxes of half extents 1 with
    // centres 2 apart compare 2 with 2.000003 and stay; at 2.1 apart they are separated.
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    float rb = eb[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  // The last nine axes are cross products of one edge direction from each box. They are not
  // normalised, because both sides of the comparison scale with the axis length.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

// Box pairs use separating axes. Otherwise spheres and capsules are reduced to a segment and
// radius, and the distance from the segment to the box or to the other segment is compared with
// the radii. Comparing squares avoids a root.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  bool boxA = a.kind == Collider::Shape::Box, boxB = b.kind == Collider::Shape::Box;
  if (boxA && boxB) return BoxesOverlap(a, b);
  if (boxA || boxB) {
    const WorldShape& box = boxA ? a : b;
    Swept s = AsSwept(boxA ? b : a);
    return SegmentBoxDist2(ToBoxFrame(box, s.p0), ToBoxFrame(box, s.p1), box.half) <=
           s.radius * s.radius;
  }
  Swept sa = AsSwept(a), sb = AsSwept(b);
  float r = sa.radius + sb.radius;
  return SegmentSegmentDist2(sa.p0, sa.p1, sb.p0, sb.p1) <= r * r;
}

WorldShape MakeWorldShape(const Collider& c, const Vec3& pos, const Quat& rot, const Vec3& scale) {
  WorldShape s;
  s.kind = c.shape();
  s.axisAligned = IsIdentity(rot);
  s.rot = s.axisAligned ? glm::mat3(1.0f) : glm::mat3_cast(rot);
  // The centre uses the signed scale, so mirroring an object also mirrors its offset; the sizes
  // below use absolute values.
  s.pos = pos + rot * (scale * c.center);
  Vec3 as(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  switch (c.shape()) {
    case Collider::Shape::Box: {
      const auto& b = static_cast<const BoxCollider&>(c);
      s.half = glm::max(glm::abs(b.size) * as * 0.5f, Vec3(kMinSize));
      break;
    }
    case Collider::Shape::Sphere: {
      const auto& sp = static_cast<const SphereCollider&>(c);
      s.radius = std::max(kMinSize, std::fabs(sp.radius) * MaxAbs(scale));
      break;
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      // The direction indexes the scale and the rotation columns, so values outside 0 to 2 are
      // pulled into range.
      int axis = std::clamp(cap.direction, 0, 2);
      float axial = as[axis];
      float radial = std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
      s.axis = axis;
      s.radius = std::max(kMinSize, std::fabs(cap.radius) * radial);
      float height = std::fabs(cap.height) * axial;
      // The height includes both caps. Height 2 and radius 0.5 leave a half segment of 0.5; height
      // 0.5 with the same radius would give -0.25, so it becomes 0 and the capsule is a sphere.
      s.halfSegment = std::max(0.0f, height * 0.5f - s.radius);
      break;
    }
  }
  return s;
}

bool RayShape(const WorldShape& s, const Vec3& origin, const Vec3& dir, float tMax, float& t,
              Vec3& normal) {
  switch (s.kind) {
    case Collider::Shape::Box:
      return RayBox(s, origin, dir, tMax, t, normal);
    case Collider::Shape::Sphere:
      return RaySphere(s, origin, dir, tMax, t, normal);
    case Collider::Shape::Capsule:
      return RayCapsule(s, origin, dir, tMax, t, normal);
  }
  return false;
}

Bounds ShapeBounds(const WorldShape& s) {
  Bounds b;
  b.center = s.pos;
  switch (s.kind) {
    case Collider::Shape::Box:
      // Each world extent adds up how far the three rotated half axes reach along it. A box of
      // half extents 1 turned 45 degrees about z reaches about 1.414 in x and y and 1 in z.
      for (int i = 0; i < 3; ++i)
        b.extents[i] = std::fabs(s.rot[0][i]) * s.half.x + std::fabs(s.rot[1][i]) * s.half.y +
                       std::fabs(s.rot[2][i]) * s.half.z;
      break;
    case Collider::Shape::Sphere:
      b.extents = Vec3(s.radius);
      break;
    case Collider::Shape::Capsule:
      // The reach of the half segment along each world axis, widened by the radius of the caps.
      b.extents = glm::abs(s.rot[s.axis]) * s.halfSegment + Vec3(s.radius);
      break;
  }
  return b;
}

}  // namespace eng::phys
