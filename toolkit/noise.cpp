/*
 * Evaluates a deterministic 3D gradient noise: equal inputs give equal results, since the only
 * data behind it are two constant tables and no state is kept. Simplex skews the point onto a
 * cubic grid, finds which of the cell's six tetrahedra holds it, hashes the four corners to
 * gradients and sums their faded contributions. GetNoise only rescales that sum.
 */
#include "toolkit/noise.h"

#include <cmath>

namespace {

// Ken Perlin's reference permutation of 0..255; indexed modulo 256 to repeat it to 512 entries.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};

// The 12 cube-edge gradient directions.
constexpr int kGrad3[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0},
                               {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
                               {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};

// The mask wraps sums above 255 and also negative values, so -1 reads entry 255 and the index
// stays inside the table.
int Perm(int i) { return kPerm[i & 255]; }

float Dot(const int* g, float x, float y, float z) { return g[0] * x + g[1] * y + g[2] * z; }

// The early return matters: the fourth power below would turn a negative falloff positive, and
// distant corners would add to the sum again. `gi` must be 0 to 11.
float Corner(int gi, float x, float y, float z) {
  float t = 0.6f - x * x - y * y - z * z;
  if (t < 0.0f) return 0.0f;
  t *= t;
  return t * t * Dot(kGrad3[gi], x, y, z);
}

}  // namespace

float Noise::Simplex(float xin, float yin, float zin) {
  const float F3 = 1.0f / 3.0f;
  const float G3 = 1.0f / 6.0f;
  float s = (xin + yin + zin) * F3;
  // Floor rather than a bare cast, which would round -0.3 to 0 instead of -1 and merge the cells
  // around zero.
  int i = static_cast<int>(std::floor(xin + s));
  int j = static_cast<int>(std::floor(yin + s));
  int k = static_cast<int>(std::floor(zin + s));
  float t = static_cast<float>(i + j + k) * G3;
  float x0 = xin - (static_cast<float>(i) - t);
  float y0 = yin - (static_cast<float>(j) - t);
  float z0 = zin - (static_cast<float>(k) - t);
  int i1, j1, k1, i2, j2, k2;
  // Ranks the offsets: the second corner steps along the largest axis, the third also along the
  // middle one. Offsets (0.5, 0.2, 0.1) give (1, 0, 0), then (1, 1, 0).
  if (x0 >= y0) {
    if (y0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    } else if (x0 >= z0) {
      i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
    } else {
      i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
    }
  } else {
    if (y0 < z0) {
      i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
    } else if (x0 < z0) {
      i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
    } else {
      i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
    }
  }
  // Each grid step taken adds G3 back to all three axes, so the last corner lies at x0 - 1 + 0.5.
  float x1 = x0 - i1 + G3, y1 = y0 - j1 + G3, z1 = z0 - k1 + G3;
  float x2 = x0 - i2 + 2 * G3, y2 = y0 - j2 + 2 * G3, z2 = z0 - k2 + 2 * G3;
  float x3 = x0 - 1 + 3 * G3, y3 = y0 - 1 + 3 * G3, z3 = z0 - 1 + 3 * G3;
  int ii = i & 255, jj = j & 255, kk = k & 255;
  // The nested lookups make the hash depend on the order of the coordinates; the remainder keeps
  // it within the 12 gradients.
  int gi0 = Perm(ii + Perm(jj + Perm(kk))) % 12;
  int gi1 = Perm(ii + i1 + Perm(jj + j1 + Perm(kk + k1))) % 12;
  int gi2 = Perm(ii + i2 + Perm(jj + j2 + Perm(kk + k2))) % 12;
  int gi3 = Perm(ii + 1 + Perm(jj + 1 + Perm(kk + 1))) % 12;
  float n = Corner(gi0, x0, y0, z0) + Corner(gi1, x1, y1, z1) + Corner(gi2, x2, y2, z2) +
            Corner(gi3, x3, y3, z3);
  return 32.0f * n;
}

// Maps -1 to 0, 0 to 0.5 and 1 to 1.
float Noise::GetNoise(float x, float y, float z) { return (Simplex(x, y, z) + 1.0f) * 0.5f; }
