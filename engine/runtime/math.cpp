// Rotation helpers in the game's conventions.
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Builds, converts and blends rotations given in degrees, and adds two small vector helpers. Euler
// and EulerAngles share one order, z first, then x, then y, so that one undoes the other. Slerp
// and RotateTowards both rest on SlerpUnclamped. The axis given to AngleAxis must not have zero
// length, since it is normalized.
Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

namespace {
// Brings an angle into [0, 360): -90 becomes 270, and 359.99995 becomes 0, so rounding noise does
// not show up as a full turn.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}
}  // namespace

Vec3 EulerAngles(const Quat& qin) {
  // For R = Ry * Rx * Rz: m[2][1] (row 1, col 2 in math terms) = -sin(x).
  Quat q = glm::normalize(qin);
  glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Both atan2 pairs carry a factor cos(x), which fades to nothing as x nears 90 degrees either
  // way.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn about y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return IdentityQuat();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Up parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  // The columns are where x, y and z end up, so the rotation turns +z onto forward.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat bb = b;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0.0f) {
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    bb = -b;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations: sin(theta) would be too small to divide by, and a straight blend is
  // close enough.
  if (cosTheta > 0.9995f) return glm::normalize(a + (bb - a) * t);
  float theta = std::acos(std::clamp(cosTheta, -1.0f, 1.0f));
  float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1 - t) * theta) / s) + bb * (std::sin(t * theta) / s));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // A limit of 30 on a gap of 90 degrees goes a third of the way; a limit above the gap stops at
  // the target.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len < 1e-9f) return target;
  return current + d / len * maxDistance;
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

}  // namespace eng
