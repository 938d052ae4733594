// Signed distances of the painting shapes (the well-known exact formulations).
#include "platform/ui_paint.h"

#include <cmath>

namespace eng::paint {

float SdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// Inside the rounded box the result is negative, on the edge zero. With half (28, 13) and r 6, a
// point 30 to the right of c gives q = (8, -7), so length 8 minus 6 leaves 2.
float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  // The clamp holds the nearest point between the ends; a and b must differ, as their squared
  // distance is the divisor.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
  size_t n = v.size();
  // Reads v[0] at once, so the polygon needs a vertex. The distance stays squared until the
  // return.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Edge crossings flip the sign; an odd number of flips leaves an inside point negative.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float SdArc(Vec2 p, Vec2 c, float r, float a0, float a1, float halfWidth) {
  Vec2 d = p - c;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  // Bringing a within 180 of the middle lets ranges pass 180: for 170 to 190, an angle of -175
  // becomes 185 and lies inside.
  float mid = (a0 + a1) * 0.5f;
  while (a < mid - 180.0f) a += 360.0f;
  while (a > mid + 180.0f) a -= 360.0f;
  if (a >= a0 && a <= a1) return std::abs(glm::length(d) - r) - halfWidth;
  Vec2 e0 = c + r * Vec2(std::cos(a0 * kDeg2Rad), std::sin(a0 * kDeg2Rad));
  Vec2 e1 = c + r * Vec2(std::cos(a1 * kDeg2Rad), std::sin(a1 * kDeg2Rad));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points, float rotDeg) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = (i % 2 == 0) ? outer : inner;
    float a =
        (rotDeg + 90.0f + static_cast<float>(i) * 180.0f / static_cast<float>(points)) * kDeg2Rad;
    v.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

Vec2 Rotate(Vec2 p, Vec2 c, float deg) {
  float s = std::sin(deg * kDeg2Rad), co = std::cos(deg * kDeg2Rad);
  Vec2 d = p - c;
  return c + Vec2(d.x * co - d.y * s, d.x * s + d.y * co);
}

}  // namespace eng::paint
