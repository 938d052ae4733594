// Three-dimensional simplex noise in its standard published form, mapped to [0, 1].
#pragma once

struct Noise {
  // (simplex(x, y, z) + 1) / 2, where simplex is in [-1, 1].
  static float GetNoise(float x, float y, float z);
  // The raw simplex value in [-1, 1].
  static float Simplex(float x, float y, float z);
};
