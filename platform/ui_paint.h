// Painting sprites in code: signed distance functions of simple shapes and the layer painters
// that turn them into anti-aliased pixels. The built-in sprites are drawn with these, and so can
// a program's own (through Sprites::Add).
//
// Distances are in pixels, negative inside. Pixel (x, y) of a w x h image has its centre at
// (x + 0.5, y + 0.5), with (0, 0) the bottom-left pixel; images hold straight (not premultiplied)
// alpha, as SpriteAtlasBuilder's painters receive them.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/math.h"

namespace eng::paint {

inline const Color kWhite(1.0f);

// How much of a pixel a distance covers: 1 well inside, 0 well outside, a one-pixel ramp between.
inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float SdCircle(Vec2 p, Vec2 centre, float radius);
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius);
float SdSegment(Vec2 p, Vec2 a, Vec2 b);  // the distance to the segment (add a width)
float SdPolygon(Vec2 p, const std::vector<Vec2>& vertices);  // any simple polygon
// A circular arc stroke with round ends, from angle a0 to a1 (degrees, a0 < a1).
float SdArc(Vec2 p, Vec2 centre, float radius, float a0, float a1, float halfWidth);

// The corners of a star, outer and inner in turn, the first outer one straight up after rotDeg.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points, float rotDeg);
// p turned by deg degrees about c (counter-clockwise).
Vec2 Rotate(Vec2 p, Vec2 c, float deg);

// Paints `colour` where the distance function is inside, straight-alpha "over" what is there.
template <class Sdf>
void Layer(int w, int h, std::vector<Color>& px, const Color& colour, Sdf sdf) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float a = colour.w *
                Coverage(sdf(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
      if (a <= 0.0f) continue;
      Color& d = px[static_cast<size_t>(y) * w + x];
      float outA = a + d.w * (1.0f - a);
      Vec3 rgb = (Vec3(colour) * a + Vec3(d) * d.w * (1.0f - a)) / std::max(outA, 1e-6f);
      d = Color(rgb, outA);
    }
  }
}

// Same, with a colour that varies over the sprite: shade(p) gives the colour at p.
template <class Sdf, class Shade>
void ShadedLayer(int w, int h, std::vector<Color>& px, Shade shade, Sdf sdf) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float cov = Coverage(sdf(p));
      if (cov <= 0.0f) continue;
      Color col = shade(p);
      float a = col.w * cov;
      Color& d = px[static_cast<size_t>(y) * w + x];
      float outA = a + d.w * (1.0f - a);
      Vec3 rgb = (Vec3(col) * a + Vec3(d) * d.w * (1.0f - a)) / std::max(outA, 1e-6f);
      d = Color(rgb, outA);
    }
  }
}

}  // namespace eng::paint
