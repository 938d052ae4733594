/*
 * Paints the shell's icons from signed distance functions, which give a value below zero inside a
 * shape and above zero outside it. Shapes combine by arithmetic: a minimum joins two, a maximum
 * with a negated distance cuts one out of the other, and subtracting a number grows an outline and
 * rounds its corners. White turns such a function into a painter that fills one white layer, and
 * RegisterShellSprites hands the painters to the atlas under the names the screens ask for.
 * Coordinates are pixels, with y growing upward.
 */
#include "content/shell_sprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui_paint.h"
#include "platform/ui_sprites.h"

using namespace eng;
using namespace eng::paint;

namespace content {

namespace {

using Painter = SpriteAtlasBuilder::Painter;

// A white shape for tinting, from one distance function.
template <class Sdf>
Painter White(Sdf sdf) {
  // Captured by value, because the painter is returned and outlives this call's parameter.
  return [sdf](int w, int h, std::vector<Color>& px) { Layer(w, h, px, kWhite, sdf); };
}

// Works in polar form: the distance from the centre is compared with an outer radius that depends
// on the angle.
float SdGear(Vec2 p) {
  const Vec2 c(64.0f);
  const Vec2 d = p - c;
  const float r = glm::length(d);
  float a = std::atan2(d.y, d.x);
  // Eight teeth: the outline swings between the rim and the tips.
  const float tooth = std::cos(a * 8.0f);
  // The radius is 50 plus or minus 6, so 44 between the teeth and 56 at the tips. The factor 2.2
  // with the clamp flattens the wave: wherever the cosine is beyond about 0.45 either way the
  // radius stays constant, which gives square teeth instead of ripples.
  const float outer = 44.0f + 12.0f * std::clamp(tooth * 2.2f, -1.0f, 1.0f) * 0.5f + 6.0f;
  const float body = r - outer;
  return std::max(body, -(r - 17.0f));  // the hole in the middle
}

float SdPlay(Vec2 p) {
  // Static, so the corner list is built once and not again for each pixel; the other polygons here
  // do the same.
  static const std::vector<Vec2> tri = {{40.0f, 22.0f}, {108.0f, 64.0f}, {40.0f, 106.0f}};
  return SdPolygon(p, tri) - 6.0f;
}

float SdHome(Vec2 p) {
  static const std::vector<Vec2> roof = {{14.0f, 66.0f}, {64.0f, 112.0f}, {114.0f, 66.0f}};
  const float r = SdPolygon(p, roof) - 5.0f;
  const float walls = SdRoundBox(p, Vec2(64.0f, 44.0f), Vec2(36.0f, 30.0f), 4.0f);
  // The door's box reaches down to y 13 while the walls end at 14, so the cut runs out through the
  // bottom edge and leaves no sill.
  const float door = SdRoundBox(p, Vec2(64.0f, 30.0f), Vec2(11.0f, 17.0f), 3.0f);
  return std::max(std::min(r, walls), -door);
}

float SdReplay(Vec2 p) {
  // The arc covers 290 degrees, from 40 to 330 counted from the right, and leaves a 70-degree gap
  // there for the arrow head.
  const float arc = SdArc(p, Vec2(64.0f), 38.0f, 40.0f, 330.0f, 9.0f);
  // The arrow head at the arc's upper end, pointing along the turn.
  static const std::vector<Vec2> head = {{74.0f, 118.0f}, {106.0f, 84.0f}, {62.0f, 78.0f}};
  return std::min(arc, SdPolygon(p, head) - 2.0f);
}

float SdCart(Vec2 p) {
  static const std::vector<Vec2> basket = {
      {26.0f, 92.0f}, {112.0f, 92.0f}, {100.0f, 46.0f}, {38.0f, 46.0f}};
  const float b = SdPolygon(p, basket) - 3.0f;
  const float handle = SdSegment(p, Vec2(10.0f, 104.0f), Vec2(28.0f, 96.0f)) - 6.0f;
  // The wheels span y 15 to 37 and the basket's grown edge ends at 43, so they stand clear of it
  // as separate dots.
  const float wheels =
      std::min(SdCircle(p, Vec2(46.0f, 26.0f), 11.0f), SdCircle(p, Vec2(92.0f, 26.0f), 11.0f));
  return std::min({b, handle, wheels});
}

float SdTrophy(Vec2 p) {
  const float cup = std::max(SdCircle(p, Vec2(64.0f, 84.0f), 36.0f), -(p.y - 84.0f) - 36.0f);
  const float top = SdRoundBox(p, Vec2(64.0f, 108.0f), Vec2(38.0f, 8.0f), 3.0f);
  const float handles = std::min(SdArc(p, Vec2(28.0f, 88.0f), 14.0f, 90.0f, 270.0f, 5.0f),
                                 SdArc(p, Vec2(100.0f, 88.0f), 14.0f, -90.0f, 90.0f, 5.0f));
  const float stem = SdRoundBox(p, Vec2(64.0f, 40.0f), Vec2(8.0f, 14.0f), 2.0f);
  const float base = SdRoundBox(p, Vec2(64.0f, 20.0f), Vec2(30.0f, 9.0f), 4.0f);
  // A hard cut at y 56: below it the maximum is at least 1, which is outside whatever the circle
  // says. Above it the -1 leaves the cup's edge as it was, since it replaces only distances deeper
  // than that.
  const float cupCut = std::max(cup, p.y < 56.0f ? 1.0f : -1.0f);
  return std::min({cupCut, top, handles, stem, base});
}

float SdHeart(Vec2 p) {
  const float l = SdCircle(p, Vec2(44.0f, 80.0f), 28.0f);
  const float r = SdCircle(p, Vec2(84.0f, 80.0f), 28.0f);
  // The triangle's flat top lies at y 74, inside the two circles, so it fills the wedge under them
  // and its upper side never shows between the lobes.
  static const std::vector<Vec2> tip = {{18.0f, 74.0f}, {64.0f, 18.0f}, {110.0f, 74.0f}};
  return std::min({l, r, SdPolygon(p, tip)});
}

float SdHand(Vec2 p) {
  // A pointing finger over a rounded fist.
  const float finger = SdRoundBox(p, Vec2(56.0f, 86.0f), Vec2(11.0f, 32.0f), 11.0f);
  const float fist = SdRoundBox(p, Vec2(70.0f, 42.0f), Vec2(34.0f, 30.0f), 16.0f);
  // The sample point is turned about the thumb's own centre, which tilts the box without moving
  // it.
  const float thumb = SdRoundBox(Rotate(p, Vec2(34.0f, 54.0f), 35.0f), Vec2(34.0f, 54.0f),
                                 Vec2(10.0f, 22.0f), 10.0f);
  return std::min({finger, fist, thumb});
}

float SdHelmet(Vec2 p) {
  // The second term is positive below y 50, so the maximum keeps the upper half of the circle.
  const float dome = std::max(SdCircle(p, Vec2(64.0f, 50.0f), 46.0f), -(p.y - 50.0f));
  const float brim = SdRoundBox(p, Vec2(64.0f, 46.0f), Vec2(60.0f, 8.0f), 6.0f);
  const float ridge = SdRoundBox(p, Vec2(64.0f, 74.0f), Vec2(9.0f, 22.0f), 6.0f);
  // The ridge is cut out, not added. Adding 3 to its distance shrinks the cut by 3 on each side,
  // so a box 18 wide leaves a slot about 12 wide.
  return std::max(std::min(dome, brim), -(ridge + 3.0f)) - 0.0f;
}

float SdOveralls(Vec2 p) {
  const float legs = std::min(SdRoundBox(p, Vec2(46.0f, 30.0f), Vec2(17.0f, 26.0f), 4.0f),
                              SdRoundBox(p, Vec2(82.0f, 30.0f), Vec2(17.0f, 26.0f), 4.0f));
  const float body = SdRoundBox(p, Vec2(64.0f, 62.0f), Vec2(36.0f, 18.0f), 5.0f);
  const float bib = SdRoundBox(p, Vec2(64.0f, 88.0f), Vec2(24.0f, 16.0f), 4.0f);
  const float straps = std::min(SdSegment(p, Vec2(44.0f, 100.0f), Vec2(36.0f, 120.0f)),
                                SdSegment(p, Vec2(84.0f, 100.0f), Vec2(92.0f, 120.0f))) -
                       6.0f;
  const float pocket = SdRoundBox(p, Vec2(64.0f, 86.0f), Vec2(12.0f, 7.0f), 2.0f);
  // The pocket is subtracted after the parts are joined, so it is a hole through the bib and shows
  // whatever lies behind the icon.
  return std::max(std::min({legs, body, bib, straps}), -pocket);
}

float SdVideo(Vec2 p) {
  const float screen = SdRoundBox(p, Vec2(56.0f, 64.0f), Vec2(42.0f, 32.0f), 10.0f);
  static const std::vector<Vec2> lens = {{96.0f, 64.0f}, {122.0f, 86.0f}, {122.0f, 42.0f}};
  static const std::vector<Vec2> play = {{46.0f, 48.0f}, {74.0f, 64.0f}, {46.0f, 80.0f}};
  // The play mark is cut through the screen; the added 1 makes the hole slightly smaller than its
  // triangle.
  return std::max(std::min(screen, SdPolygon(p, lens)), -(SdPolygon(p, play) + 1.0f));
}

float SdSettingsDots(Vec2 p) {
  return std::min({SdCircle(p, Vec2(28.0f, 64.0f), 12.0f), SdCircle(p, Vec2(64.0f, 64.0f), 12.0f),
                   SdCircle(p, Vec2(100.0f, 64.0f), 12.0f)});
}

float SdWrench(Vec2 p) {
  // The wrench is laid out upright and the sample point is turned about the sprite's centre, so
  // the numbers below stay axis-aligned while the picture comes out diagonal.
  const Vec2 q = Rotate(p, Vec2(64.0f), -45.0f);
  const float handle = SdRoundBox(q, Vec2(64.0f, 52.0f), Vec2(10.0f, 44.0f), 8.0f);
  const float head = SdCircle(q, Vec2(64.0f, 98.0f), 26.0f);
  // The jaw reaches y 130, past the head's top at 124, so the cut is open at the end.
  const float jaw = SdRoundBox(q, Vec2(64.0f, 112.0f), Vec2(10.0f, 18.0f), 2.0f);
  return std::max(std::min(handle, head), -jaw);
}

float SdPick(Vec2 p) {
  const float handle = SdSegment(p, Vec2(30.0f, 18.0f), Vec2(84.0f, 92.0f)) - 8.0f;
  // The head: a curved blade across the handle's top.
  const float blade = SdArc(p, Vec2(70.0f, 58.0f), 52.0f, 30.0f, 120.0f, 9.0f);
  return std::min(handle, blade);
}

float SdBag(Vec2 p) {
  const float body = SdCircle(p, Vec2(64.0f, 50.0f), 40.0f);
  static const std::vector<Vec2> neck = {
      {44.0f, 84.0f}, {84.0f, 84.0f}, {74.0f, 100.0f}, {54.0f, 100.0f}};
  const float n = SdPolygon(p, neck) - 2.0f;
  // The tie covers y 96 to 108, hiding the join between the neck's top edge at 100 and the ears
  // above.
  const float tie = SdRoundBox(p, Vec2(64.0f, 102.0f), Vec2(20.0f, 6.0f), 3.0f);
  const float ears =
      std::min(SdCircle(p, Vec2(50.0f, 114.0f), 9.0f), SdCircle(p, Vec2(78.0f, 114.0f), 9.0f));
  return std::min({body, n, tie, ears});
}

float SdLift(Vec2 p) {
  // The absolute value is zero on the box's outline and grows both ways, so subtracting 6 leaves a
  // frame 12 thick with an empty middle. The wheel below becomes a ring in the same way.
  const float cage = std::abs(SdRoundBox(p, Vec2(64.0f, 50.0f), Vec2(38.0f, 34.0f), 4.0f)) - 6.0f;
  const float bars = std::min(SdSegment(p, Vec2(52.0f, 20.0f), Vec2(52.0f, 80.0f)),
                              SdSegment(p, Vec2(76.0f, 20.0f), Vec2(76.0f, 80.0f))) -
                     4.0f;
  const float rope = SdSegment(p, Vec2(64.0f, 84.0f), Vec2(64.0f, 122.0f)) - 4.0f;
  const float wheel = std::abs(SdCircle(p, Vec2(64.0f, 112.0f), 10.0f)) - 4.0f;
  return std::min({cage, bars, rope, wheel});
}

}  // namespace

void RegisterShellSprites() {
  // The shapes are drawn for a 128 by 128 canvas centred on (64, 64); another size here would
  // shift or crop them unless their numbers change too.
  Sprites::Add("icon_pick", 128, 128, White(SdPick));
  Sprites::Add("icon_bag", 128, 128, White(SdBag));
  Sprites::Add("icon_lift", 128, 128, White(SdLift));
  Sprites::Add("icon_gear", 128, 128, White(SdGear));
  Sprites::Add("icon_play", 128, 128, White(SdPlay));
  Sprites::Add("icon_home", 128, 128, White(SdHome));
  Sprites::Add("icon_replay", 128, 128, White(SdReplay));
  Sprites::Add("icon_cart", 128, 128, White(SdCart));
  Sprites::Add("icon_trophy", 128, 128, White(SdTrophy));
  Sprites::Add("icon_heart", 128, 128, White(SdHeart));
  Sprites::Add("icon_hand", 128, 128, White(SdHand));
  Sprites::Add("icon_helmet", 128, 128, White(SdHelmet));
  Sprites::Add("icon_overalls", 128, 128, White(SdOveralls));
  Sprites::Add("icon_video", 128, 128, White(SdVideo));
  Sprites::Add("icon_more", 128, 128, White(SdSettingsDots));
  Sprites::Add("icon_wrench", 128, 128, White(SdWrench));
  // The helmet's lamp, drawn over a tinted helmet: a warm glow with a bright core.
  Sprites::Add("helmet_lamp", 64, 64, [](int w, int h, std::vector<Color>& px) {
    // Painted from the back forward: radius 30, then 17, then 12. The opaque core leaves a grey
    // ring 5 pixels wide, and in another order the larger discs would cover the smaller ones.
    Layer(w, h, px, Color(1.0f, 0.95f, 0.6f, 0.35f),
          [](Vec2 p) { return SdCircle(p, Vec2(32.0f), 30.0f); });
    Layer(w, h, px, Color(0.55f, 0.55f, 0.6f, 1.0f),
          [](Vec2 p) { return SdCircle(p, Vec2(32.0f), 17.0f); });
    Layer(w, h, px, Color(1.0f, 0.96f, 0.7f, 1.0f),
          [](Vec2 p) { return SdCircle(p, Vec2(32.0f), 12.0f); });
  });
  // A soft vertical shade for backgrounds: white at the top fading to clear at the bottom.
  Sprites::Add("shade", 8, 64, [](int w, int h, std::vector<Color>& px) {
    // Row 0 is the bottom. Dividing by h - 1 makes the last row fully opaque: with 64 rows, row 21
    // gets one third and row 63 gets 1. The height must therefore be more than 1.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] =
            Color(1.0f, 1.0f, 1.0f, static_cast<float>(y) / static_cast<float>(h - 1));
  });
}

}  // namespace content
