// Where the shaft purchase puts each shaft in the level's shaft parent: the starting shaft at
// (kX, kFirstY, kZ), every bought one kSpacing under the one above it, unscaled and unturned.
// The mine's layout (content/layout.h) and the benchmarks take these numbers from here.
#pragma once

struct ShaftPlacement {
  static constexpr float kX = 0.13f;
  static constexpr float kZ = 5.26f;
  static constexpr float kFirstY = -6.21f;
  static constexpr float kSpacing = 5.3f;
};
