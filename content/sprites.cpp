/*
 * Paints the game's pictures in code: each is registered under a name with a pixel size and a
 * painter that fills the buffer. Most painters stack layers bounded by signed distances, negative
 * inside, and later layers cover earlier ones, so the order of calls is the order of depth. Shapes
 * combine by arithmetic: min joins, max with a negated shape cuts, subtracting a number swells,
 * and abs makes an outline. Coordinates are written for the registered size, so a new size means
 * reworking the shapes.
 */
#include "content/sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui_paint.h"
#include "platform/ui_sprites.h"

using namespace eng;
using namespace eng::paint;

namespace content {

namespace {

// Both sound icons use this shape, so the speaker stays put when one replaces the other. The
// cone's left edge at x 40 lies inside the box, which ends at 44, so no seam shows.
float SdSpeaker(Vec2 p) {
  static const std::vector<Vec2> cone = {
      {40.0f, 50.0f}, {66.0f, 28.0f}, {66.0f, 100.0f}, {40.0f, 78.0f}};
  float body = SdRoundBox(p, Vec2(31.0f, 64.0f), Vec2(13.0f, 14.0f), 3.0f);
  return std::min(body, SdPolygon(p, cone) - 2.0f);
}

// A lumpy gold nugget: a dark rim, a shaded body lit from the upper left, facets and a glint.
// Drawn with y down (the caller turns it upright).
void PaintNugget(int w, int h, std::vector<Color>& px) {
  static const std::vector<Vec2> outline = {{18.0f, 50.0f},  {30.0f, 30.0f},  {56.0f, 20.0f},
                                            {84.0f, 24.0f},  {106.0f, 38.0f}, {114.0f, 62.0f},
                                            {104.0f, 86.0f}, {80.0f, 102.0f}, {52.0f, 104.0f},
                                            {28.0f, 90.0f},  {14.0f, 70.0f}};
  // The outline swollen by 6 goes down first; the body then covers all but that outer band, which
  // remains as the rim.
  Layer(w, h, px, Color(0.55f, 0.33f, 0.04f, 1.0f),
        [](Vec2 p) { return SdPolygon(p, outline) - 6.0f; });
  ShadedLayer(
      w, h, px,
      [](Vec2 p) {
        // With y growing downward, small x and y give a high t. The left point (18, 50) gets (148
        // - 50 - 9) / 110 = 0.81, the lower right one (104, 86) gets (148 - 86 - 52) / 110 = 0.09.
        float t = std::clamp((148.0f - p.y - 0.5f * p.x) / 110.0f, 0.0f, 1.0f);
        return Lerp(Color(0.86f, 0.55f, 0.08f, 1.0f), Color(1.0f, 0.86f, 0.32f, 1.0f), t);
      },
      [](Vec2 p) { return SdPolygon(p, outline); });
  // Facets: a darker lower right and a bright upper face.
  static const std::vector<Vec2> low = {
      {64.0f, 56.0f}, {110.0f, 60.0f}, {100.0f, 84.0f}, {78.0f, 98.0f}, {58.0f, 96.0f}};
  Layer(w, h, px, Color(0.85f, 0.52f, 0.06f, 0.85f), [](Vec2 p) { return SdPolygon(p, low); });
  static const std::vector<Vec2> high = {
      {34.0f, 40.0f}, {58.0f, 28.0f}, {80.0f, 32.0f}, {66.0f, 54.0f}, {40.0f, 58.0f}};
  Layer(w, h, px, Color(1.0f, 0.93f, 0.55f, 0.9f), [](Vec2 p) { return SdPolygon(p, high); });
  auto star = StarPoints(Vec2(46.0f, 44.0f), 13.0f, 3.5f, 4, 0.0f);
  Layer(w, h, px, Color(1.0f, 1.0f, 0.96f, 1.0f), [&](Vec2 p) { return SdPolygon(p, star); });
}

}  // namespace

void RegisterSprites() {
  // Sprites are painted with y up; the nugget's light falls from the upper left like the coin's.
  Sprites::Add("nugget", 128, 128, [](int w, int h, std::vector<Color>& px) {
    // Painted into a buffer of its own because the flip reads rows from the far end: done within
    // px, the second half would read rows already overwritten.
    std::vector<Color> up(px.size());
    PaintNugget(w, h, up);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] = up[static_cast<size_t>(h - 1 - y) * w + x];
  });
  // A soft round shadow: dark in the middle, fading to nothing at the rim.
  Sprites::Add("blob", 64, 64, [](int w, int h, std::vector<Color>& px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Distance from the centre to the pixel's middle, hence the 0.5, as a fraction of the 32
        // unit radius. In the corners it passes 1, and the clamp below makes those pixels clear.
        const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - Vec2(32.0f)) / 32.0f;
        // Full in the middle half, then fading smoothly to the rim.
        const float a = std::clamp(2.0f * (1.0f - d), 0.0f, 1.0f);
        // A smoothstep, with no hard edge at either end of the fade: at d = 0.75, a is 0.5 and the
        // alpha 0.25 * 2 = 0.5.
        px[static_cast<size_t>(y) * w + x] = Color(0.0f, 0.0f, 0.0f, a * a * (3.0f - 2.0f * a));
      }
  });
  // A four-pointed sparkle with a soft glow, for gold that glints.
  Sprites::Add("glint", 64, 64, [](int w, int h, std::vector<Color>& px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec2 p = (Vec2(x + 0.5f, y + 0.5f) - Vec2(32.0f)) / 32.0f;
        const float r = glm::length(p);
        // Two crossed rays, the brighter one winning. Each thins out exponentially across its axis
        // and falls evenly to nothing at its tip: halfway up the vertical ray the middle has 0.5,
        // but 0.1 to the side about 0.055.
        const float rays = std::max(std::exp(-std::abs(p.x) * 22.0f) * (1.0f - std::abs(p.y)),
                                    std::exp(-std::abs(p.y) * 22.0f) * (1.0f - std::abs(p.x)));
        const float glow = std::exp(-r * r * 14.0f);
        const float a = std::clamp(std::max(rays, glow), 0.0f, 1.0f);
        px[static_cast<size_t>(y) * w + x] = Color(1.0f, 0.98f, 0.85f, a);
      }
  });
  Sprites::Add("coin", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Vec2 c(64.0f);
    Layer(w, h, px, Color(0.66f, 0.42f, 0.05f, 1.0f),
          [&](Vec2 p) { return SdCircle(p, c, 63.0f); });
    ShadedLayer(
        w, h, px,
        [](Vec2 p) {
          float t = std::clamp((p.y - p.x * 0.3f) / 128.0f, 0.0f, 1.0f);
          return Lerp(Color(0.93f, 0.62f, 0.10f, 1.0f), Color(1.0f, 0.86f, 0.30f, 1.0f), t);
        },
        [&](Vec2 p) { return SdCircle(p, c, 57.0f); });
    // The absolute value turns the circle into a ring from radius 42.5 to 47.5. The disc painted
    // next has radius 42.5 and meets its inner edge exactly, so the two numbers go together.
    Layer(w, h, px, Color(0.80f, 0.52f, 0.07f, 1.0f),
          [&](Vec2 p) { return std::abs(SdCircle(p, c, 45.0f)) - 2.5f; });
    Layer(w, h, px, Color(0.98f, 0.74f, 0.18f, 1.0f),
          [&](Vec2 p) { return SdCircle(p, c, 42.5f); });
    auto star = StarPoints(Vec2(64.0f, 62.0f), 30.0f, 13.0f, 5, 0.0f);
    // The star's shadow: the sample point moves up by 2, so the shape lands 2 lower, and the
    // bright star then covers all but its lower edges.
    Layer(w, h, px, Color(0.80f, 0.52f, 0.07f, 1.0f),
          [&](Vec2 p) { return SdPolygon(p - Vec2(0.0f, -2.0f), star) - 1.0f; });
    Layer(w, h, px, Color(1.0f, 0.90f, 0.45f, 1.0f),
          [&](Vec2 p) { return SdPolygon(p, star) - 1.0f; });
    // Shine along the upper left of the rim.
    Layer(w, h, px, Color(1.0f, 1.0f, 0.95f, 0.55f),
          [&](Vec2 p) { return SdArc(p, c, 51.0f, 105.0f, 165.0f, 2.5f); });
  });
  Sprites::Add("gift", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Color red(0.87f, 0.20f, 0.24f, 1.0f), redDark(0.70f, 0.12f, 0.17f, 1.0f),
        lid(0.95f, 0.30f, 0.31f, 1.0f);
    Color gold(1.0f, 0.80f, 0.22f, 1.0f), goldDark(0.86f, 0.60f, 0.10f, 1.0f);
    // Bow loops behind the lid.
    Layer(w, h, px, goldDark, [](Vec2 p) {
      // Turning the sample point about the loop's own centre tilts the loop without moving it. The
      // absolute value less 5 leaves a hollow band 10 wide; the second loop mirrors this one about
      // x 64.
      return std::abs(SdRoundBox(Rotate(p, Vec2(44.0f, 102.0f), -28.0f), Vec2(44.0f, 102.0f),
                                 Vec2(19.0f, 11.0f), 10.0f)) -
             5.0f;
    });
    Layer(w, h, px, goldDark, [](Vec2 p) {
      return std::abs(SdRoundBox(Rotate(p, Vec2(84.0f, 102.0f), 28.0f), Vec2(84.0f, 102.0f),
                                 Vec2(19.0f, 11.0f), 10.0f)) -
             5.0f;
    });
    Layer(w, h, px, red,
          [](Vec2 p) { return SdRoundBox(p, Vec2(64.0f, 42.0f), Vec2(46.0f, 36.0f), 6.0f); });
    // Shade under the lid: the strip covers y 73 to 79, and the lid, painted next from y 75,
    // leaves just the lowest 2 units in sight.
    Layer(w, h, px, redDark,
          [](Vec2 p) { return SdRoundBox(p, Vec2(64.0f, 76.0f), Vec2(46.0f, 3.0f), 1.0f); });
    Layer(w, h, px, lid,
          [](Vec2 p) { return SdRoundBox(p, Vec2(64.0f, 86.0f), Vec2(54.0f, 11.0f), 5.0f); });
    // Runs from y 6 to 102, over box and lid alike, so the shade has to be painted again on the
    // ribbon in the next layer.
    Layer(w, h, px, gold,
          [](Vec2 p) { return SdRoundBox(p, Vec2(64.0f, 54.0f), Vec2(10.0f, 48.0f), 1.0f); });
    Layer(w, h, px, goldDark,
          [](Vec2 p) { return SdRoundBox(p, Vec2(64.0f, 76.0f), Vec2(10.0f, 2.0f), 0.5f); });
    Layer(w, h, px, gold, [](Vec2 p) { return SdCircle(p, Vec2(64.0f, 100.0f), 9.0f); });
    Layer(w, h, px, Color(1.0f, 1.0f, 1.0f, 0.25f),
          [](Vec2 p) { return SdRoundBox(p, Vec2(34.0f, 42.0f), Vec2(5.0f, 28.0f), 4.0f); });
  });
  Sprites::Add("lock", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float shackle = std::min(SdArc(p, Vec2(64.0f, 78.0f), 25.0f, 0.0f, 180.0f, 7.0f),
                               std::min(SdSegment(p, Vec2(39.0f, 78.0f), Vec2(39.0f, 62.0f)),
                                        SdSegment(p, Vec2(89.0f, 78.0f), Vec2(89.0f, 62.0f))) -
                                   7.0f);
      float body = SdRoundBox(p, Vec2(64.0f, 40.0f), Vec2(42.0f, 34.0f), 10.0f);
      float hole = std::min(SdCircle(p, Vec2(64.0f, 47.0f), 9.0f),
                            SdRoundBox(p, Vec2(64.0f, 33.0f), Vec2(4.5f, 12.0f), 2.0f));
      // The keyhole is cut out rather than painted, so it stays transparent under a tint. The cut
      // comes before the shackle joins, whose legs around x 39 and x 89 keep clear of the hole.
      return std::min(shackle, std::max(body, -hole));
    });
  });
  Sprites::Add("icon_sound_on", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float waves = std::min(SdArc(p, Vec2(62.0f, 64.0f), 22.0f, -42.0f, 42.0f, 5.0f),
                             SdArc(p, Vec2(62.0f, 64.0f), 42.0f, -45.0f, 45.0f, 5.0f));
      return std::min(SdSpeaker(p), waves);
    });
  });
  // The upgrade pop-ups' icons, white for tinting: a helmet (workers), a double chevron
  // (walking speed), a pickaxe (digging speed), a sack (bag size), an axe and a lift cage.
  Sprites::Add("icon_helmet", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float dome = std::max(SdCircle(p, Vec2(64.0f, 52.0f), 42.0f), 52.0f - p.y);
      float brim = SdRoundBox(p, Vec2(64.0f, 46.0f), Vec2(56.0f, 8.0f), 6.0f);
      float ridge = SdRoundBox(p, Vec2(64.0f, 76.0f), Vec2(7.0f, 20.0f), 5.0f);
      float lamp = SdCircle(p, Vec2(64.0f, 70.0f), 13.0f);
      // The lamp's hole has radius 13 and the lamp painted afterwards 8, which leaves a clear ring
      // 5 wide; without it, white on white would not show.
      return std::max(std::min({dome, brim, ridge}), -lamp);
    });
    Layer(w, h, px, kWhite, [](Vec2 p) { return SdCircle(p, Vec2(64.0f, 70.0f), 8.0f); });
  });
  Sprites::Add("icon_speed", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      auto chevron = [&](float x) {
        return std::min(SdSegment(p, Vec2(x, 100.0f), Vec2(x + 30.0f, 64.0f)),
                        SdSegment(p, Vec2(x + 30.0f, 64.0f), Vec2(x, 28.0f))) -
               10.0f;
      };
      return std::min(chevron(26.0f), chevron(66.0f));
    });
  });
  Sprites::Add("icon_pick", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float handle = SdSegment(p, Vec2(30.0f, 18.0f), Vec2(82.0f, 90.0f)) - 7.0f;
      // The head is part of a large circle centred far below it, 38 degrees to either side of
      // straight up, so it peaks at y 102 and the tips droop to about 89.
      float head = SdArc(p, Vec2(64.0f, 40.0f), 62.0f, 52.0f, 128.0f, 9.0f);
      return std::min(handle, head);
    });
  });
  Sprites::Add("icon_sack", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float body = SdRoundBox(p, Vec2(64.0f, 46.0f), Vec2(40.0f, 34.0f), 28.0f);
      float neck = SdRoundBox(p, Vec2(64.0f, 84.0f), Vec2(16.0f, 10.0f), 4.0f);
      float flaps = std::min(SdCircle(p, Vec2(50.0f, 102.0f), 13.0f),
                             SdCircle(p, Vec2(78.0f, 102.0f), 13.0f));
      return std::min({body, neck, flaps});
    });
    Layer(w, h, px, Color(0.0f, 0.0f, 0.0f, 0.28f),
          [](Vec2 p) { return SdRoundBox(p, Vec2(64.0f, 84.0f), Vec2(18.0f, 3.0f), 1.5f); });
  });
  Sprites::Add("icon_axe", 128, 128, [](int w, int h, std::vector<Color>& px) {
    static const std::vector<Vec2> blade = {
        {58.0f, 84.0f}, {86.0f, 112.0f}, {112.0f, 92.0f}, {100.0f, 66.0f}, {78.0f, 64.0f}};
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float handle = SdSegment(p, Vec2(22.0f, 16.0f), Vec2(84.0f, 90.0f)) - 7.0f;
      return std::min(handle, SdPolygon(p, blade) - 3.0f);
    });
  });
  Sprites::Add("icon_lift", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      float frame = std::abs(SdRoundBox(p, Vec2(64.0f, 56.0f), Vec2(38.0f, 40.0f), 6.0f)) - 6.0f;
      float bars = std::min(SdRoundBox(p, Vec2(51.0f, 56.0f), Vec2(3.5f, 36.0f), 1.0f),
                            SdRoundBox(p, Vec2(77.0f, 56.0f), Vec2(3.5f, 36.0f), 1.0f));
      float rope = SdRoundBox(p, Vec2(64.0f, 108.0f), Vec2(4.0f, 14.0f), 2.0f);
      return std::min({frame, bars, rope});
    });
  });
  Sprites::Add("icon_sound_off", 128, 128, [](int w, int h, std::vector<Color>& px) {
    Layer(w, h, px, kWhite, [](Vec2 p) {
      // The strokes cross at (96, 64) and, 6 wide to each side, begin at x 76, clear of the
      // speaker's edge at 68.
      float x = std::min(SdSegment(p, Vec2(82.0f, 50.0f), Vec2(110.0f, 78.0f)),
                         SdSegment(p, Vec2(82.0f, 78.0f), Vec2(110.0f, 50.0f))) -
                6.0f;
      return std::min(SdSpeaker(p), x);
    });
  });
}

}  // namespace content
