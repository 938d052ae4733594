/*
 * Builds a season's backdrop of mountains, hills and a row of trees by collecting tinted copies of
 * one sphere and one cone in a list, which look::Combine merges into a single mesh under the root.
 */
#include "content/environment.h"

#include <vector>

#include "content/look.h"
#include "core/level_controller.h"

using namespace eng;
using look::Part;

namespace content {

void BuildEnvironment(GameObject& root, int index) {
  root.AddComponent<EnvironmentView>();
  struct Season {
    Color hillNear, hillFar, leaves, mountain;
  };
  static const Season seasons[] = {
      {look::Hex(0x7fb84e), look::Hex(0xa6cf73), look::Hex(0x4f8a2f), look::Hex(0x9a8c7a)},
      {look::Hex(0xd49a45), look::Hex(0xe6bb6e), look::Hex(0xc0562b), look::Hex(0x8f7a66)},
      {look::Hex(0xe0c48a), look::Hex(0xeed7a6), look::Hex(0x8aa04a), look::Hex(0xc08a5a)},
      {look::Hex(0xe8eef2), look::Hex(0xf6f8fa), look::Hex(0x3f6b4a), look::Hex(0xaab4c0)},
  };
  // The index wraps round the four palettes: 5 picks row 1. The unsigned cast comes first, so a
  // negative index still lands in the table: -1 picks row 3.
  const Season& s = seasons[static_cast<size_t>(index) % 4];
  auto hill = Primitives::Sphere(0.5f, 14, 8);
  auto cone = Primitives::Cone(0.5f, 1.0f, 8);
  std::vector<Part> p;
  p.push_back(Part{cone, {-14, 4, -34}, {}, Vec3(16, 14, 10), s.mountain});
  p.push_back(Part{cone, {10, 5, -38}, {}, Vec3(20, 18, 10), s.mountain});
  p.push_back(Part{hill, {-10, -3, -26}, {}, Vec3(30, 10, 10), s.hillFar});
  p.push_back(Part{hill, {12, -3, -24}, {}, Vec3(26, 9, 10), s.hillNear});
  // Seven trees 6 apart, from x = -18 to 18; i % 3 staggers them in depth over z = -19, -20 and
  // -21.
  for (int i = 0; i < 7; ++i) {
    const float x = -18.0f + 6.0f * static_cast<float>(i);
    p.push_back(Part{
        cone, {x, 1.5f, -19.0f - static_cast<float>(i % 3)}, {}, Vec3(2.2f, 3.4f, 2.2f), s.leaves});
  }
  look::Piece("Backdrop", &root.transform(), look::Combine("Environment", p));
}

}  // namespace content
