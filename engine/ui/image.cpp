// Graphic basics and the Image: simple, nine-sliced and filled (bars and radial fills) meshes.
#include <algorithm>
#include <cmath>

#include "engine/runtime/context.h"
#include "engine/ui/internal.h"

namespace eng {

// Turns an image's rectangle, sprite uvs and colour into vertices and indices appended to a
// UIMesh. PopulateMesh reads the tinted, group-faded colour and the aspect-corrected rectangle
// first, then takes one path: a nine-slice grid, a single quad, a cropped quad for a linear fill,
// or a fan of triangles for a radial fill. Each path maps positions back to uvs against the whole
// rectangle or the sprite's border, so a partial fill cuts the picture instead of squeezing it.
// Existing mesh contents stay, and indices count from the start of the whole mesh.
uint32_t UIMesh::AddVertex(const Vec2& p, const Vec2& uv, const Color& c) {
  vertices.push_back(UIVertex{Vec3(p, 0.0f), uv, c});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UIMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

// The corners run counter-clockwise with y up, and both triangles share the diagonal from mn to
// mx. Only the first index is kept, so the four AddVertex calls must stay together and in this
// order.
void UIMesh::AddQuad(const Vec2& mn, const Vec2& mx, const Vec2& uvMin, const Vec2& uvMax,
                     const Color& c) {
  uint32_t i = AddVertex(mn, uvMin, c);
  AddVertex(Vec2(mx.x, mn.y), Vec2(uvMax.x, uvMin.y), c);
  AddVertex(mx, uvMax, c);
  AddVertex(Vec2(mn.x, mx.y), Vec2(uvMin.x, uvMax.y), c);
  AddTriangle(i, i + 1, i + 2);
  AddTriangle(i, i + 2, i + 3);
}

Color Graphic::drawColor() const {
  Color c = color * tint_;
  // Only alpha takes the canvas-group fade. The value comes from the frame's walk, so it is as
  // fresh as the last pass.
  if (RectTransform* rt = rectTransform()) c.w *= UIAccess::PartsOf(*rt).groupAlpha;
  return c;
}

Rect Graphic::localBounds() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect();
}

// ---- Image ------------------------------------------------------------------------------------

namespace {

// uv bounds of a sprite, or a texel-centred point of the white sprite for plain quads.
void SpriteUv(const Sprite* s, Vec2& mn, Vec2& mx) {
  if (s) {
    mn = s->uvMin;
    mx = s->uvMax;
    return;
  }
  // Looked up once per engine: each engine builds its own atlas.
  struct White {
    const Sprite* sprite = Sprites::Get("white");
  };
  const Sprite* white = EngineState<White>().sprite;
  if (white) {
    Vec2 c = (white->uvMin + white->uvMax) * 0.5f;
    // Both uv corners become one point, so the whole quad samples a single spot and shows the
    // plain vertex colour.
    mn = mx = c;
  } else {
    mn = Vec2(0.0f);
    mx = Vec2(0.0f);
  }
}

Vec2 LerpUv(const Rect& r, const Vec2& uvMin, const Vec2& uvMax, const Vec2& p) {
  // The lower bounds keep a flat rectangle from dividing by zero. The fraction is not clamped, so
  // a point outside r gets uvs beyond the given range.
  Vec2 t((p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f));
  return uvMin + (uvMax - uvMin) * t;
}

// Boundary point of the rectangle along direction `angle` (degrees) from `c` inside it.
Vec2 RayToRect(const Rect& r, const Vec2& c, float angle) {
  Vec2 d(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad));
  // The nearest side ahead of the ray wins. For a rectangle 4 by 2 with c at its middle and 45
  // degrees, the right side gives t 2.83 and the top 1.41, so the point lands on the top edge, one
  // unit right of the middle.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
  if (t > 1e29f) t = 0.0f;
  // With c on a side and the ray pointing out of it, t is 0 and the point stays at c.
  return c + d * std::max(t, 0.0f);
}

// A pie of the rectangle: centre c, from angle a0 sweeping `sweep` degrees (negative: clockwise).
void RadialFan(UIMesh& mesh, const Rect& r, const Vec2& c, float a0, float sweep, const Vec2& uvMin,
               const Vec2& uvMax, const Color& col) {
  if (std::abs(sweep) < 1e-4f) return;
  float a1 = a0 + sweep;
  // Start, end and at most four corners make six entries.
  float angles[8];
  int n = 0;
  angles[n++] = a0;
  Vec2 corners[4] = {r.min(), Vec2(r.xMax(), r.yMin()), r.max(), Vec2(r.xMin(), r.yMax())};
  float mid[4];
  int m = 0;
  // Corners inside the sweep become extra rim points; without them a triangle would cut straight
  // across the corner. On a square with its centre in the middle, a0 -90 and sweep 180 give the
  // rim angles -90, -45, 45 and 90, so three triangles.
  for (const Vec2& k : corners) {
    Vec2 d = k - c;
    if (glm::dot(d, d) < 1e-8f) continue;  // the centre sits on this corner
    float a = std::atan2(d.y, d.x) * kRad2Deg;
    // Into the sweep's interval.
    if (sweep > 0.0f) {
      while (a <= a0) a += 360.0f;
      while (a > a0 + 360.0f) a -= 360.0f;
      // The comparison is strict because a1 is added on its own below. A corner exactly at a0 was
      // already moved a full turn on, so it is not doubled either.
      if (a < a1) mid[m++] = a;
    } else {
      while (a >= a0) a -= 360.0f;
      while (a < a0 - 360.0f) a += 360.0f;
      if (a > a1) mid[m++] = a;
    }
  }
  // At most four corners: an insertion sort along the sweep.
  for (int i = 1; i < m; ++i)
    for (int j = i; j > 0 && (sweep > 0.0f ? mid[j] < mid[j - 1] : mid[j] > mid[j - 1]); --j)
      std::swap(mid[j], mid[j - 1]);
  for (int i = 0; i < m; ++i) angles[n++] = mid[i];
  angles[n++] = a1;
  uint32_t ci = mesh.AddVertex(c, LerpUv(r, uvMin, uvMax, c), col);
  uint32_t prev = 0;
  for (int i = 0; i < n; ++i) {
    Vec2 p = RayToRect(r, c, angles[i]);
    uint32_t vi = mesh.AddVertex(p, LerpUv(r, uvMin, uvMax, p), col);
    if (i > 0) {
      // A clockwise sweep visits the rim the other way round, so the last two indices swap to keep
      // the winding of AddQuad.
      if (sweep > 0.0f)
        mesh.AddTriangle(ci, prev, vi);
      else
        mesh.AddTriangle(ci, vi, prev);
    }
    prev = vi;
  }
}

}  // namespace

Rect Image::drawingRect() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  if (!preserveAspect || !sprite || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f) return r;
  float spriteRatio = sprite->size.x / sprite->size.y;
  float rectRatio = r.width / std::max(r.height, 1e-6f);
  Vec2 pv = rt->pivot();
  // The sprite fits inside the rectangle and the pivot shares out the spare room. A square sprite
  // in 200 by 100 becomes 100 wide, and a pivot x of 0.5 moves it right by 50.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pv.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pv.x;
    r.width = w;
  }
  return r;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // Bringing the anchors together takes the parent's size out of the result, so the size delta is
  // the full size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(sprite->size);
}

float Image::LayoutPreferred(int axis) const { return sprite ? sprite->size[axis] : 0.0f; }

uint64_t Image::LayoutInputKey() const {
  // The sprite counts by its address, so assigning another sprite changes the key.
  uint64_t h = HashMix(0x494d47, reinterpret_cast<uintptr_t>(sprite));
  return HashFloat(h, pixelsPerUnitMultiplier);
}

void Image::PopulateMesh(UIMesh& mesh) const {
  Color col = drawColor();
  Rect r = drawingRect();
  // An empty rectangle adds nothing, and the divisions below can rely on positive sizes.
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  Vec2 uvMin, uvMax;
  SpriteUv(sprite, uvMin, uvMax);

  if (type == Type::Sliced && sprite && sprite->border != Vec4(0.0f)) {
    // Border sizes in canvas units, shrunk together when the rectangle is smaller than them.
    float ppu = std::max(pixelsPerUnitMultiplier, 1e-4f);
    Vec4 b = sprite->border / ppu;  // left, bottom, right, top
    // Two borders of 30 in a width of 40 shrink by 40/60 to 20 each, which leaves the middle
    // column empty.
    float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    Vec2 uvPerPixel = (uvMax - uvMin) / sprite->size;
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // The uv cuts use the unshrunk border, so a squeezed corner still shows its whole part of the
    // sprite.
    const Vec4& sb = sprite->border;
    float us[4] = {uvMin.x, uvMin.x + sb.x * uvPerPixel.x, uvMax.x - sb.z * uvPerPixel.x, uvMax.x};
    float vs[4] = {uvMin.y, uvMin.y + sb.y * uvPerPixel.y, uvMax.y - sb.w * uvPerPixel.y, uvMax.y};
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        // Columns or rows without extent, such as a border of 0 on one side, add no quad.
        if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
        mesh.AddQuad(Vec2(xs[x], ys[y]), Vec2(xs[x + 1], ys[y + 1]), Vec2(us[x], vs[y]),
                     Vec2(us[x + 1], vs[y + 1]), col);
      }
    }
    return;
  }

  if (type != Type::Filled) {
    mesh.AddQuad(r.min(), r.max(), uvMin, uvMax, col);
    return;
  }

  float amount = Clamp01(fillAmount);
  if (amount <= 0.0f) return;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      Rect f = r;
      f.width = r.width * amount;
      if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) f.x = r.xMax() - f.width;
      // The uvs come from where f lies within r: an amount of 0.25 from the left shows the first
      // quarter of the sprite at its usual scale.
      mesh.AddQuad(f.min(), f.max(), LerpUv(r, uvMin, uvMax, f.min()),
                   LerpUv(r, uvMin, uvMax, f.max()), col);
      return;
    }
    case FillMethod::Vertical: {
      Rect f = r;
      f.height = r.height * amount;
      if (fillOrigin == static_cast<int>(OriginVertical::Top)) f.y = r.yMax() - f.height;
      mesh.AddQuad(f.min(), f.max(), LerpUv(r, uvMin, uvMax, f.min()),
                   LerpUv(r, uvMin, uvMax, f.max()), col);
      return;
    }
    case FillMethod::Radial90: {
      // Centre on the origin corner; clockwise starts from the vertical edge.
      static const float kCw[4] = {90.0f, 0.0f, -90.0f, 180.0f};
      static const float kCcw[4] = {0.0f, -90.0f, 180.0f, 90.0f};
      int o = std::clamp(fillOrigin, 0, 3);
      Vec2 c = o == 0   ? r.min()
               : o == 1 ? Vec2(r.xMin(), r.yMax())
               : o == 2 ? r.max()
                        : Vec2(r.xMax(), r.yMin());
      float sweep = 90.0f * amount;
      RadialFan(mesh, r, c, fillClockwise ? kCw[o] : kCcw[o], fillClockwise ? -sweep : sweep, uvMin,
                uvMax, col);
      return;
    }
    case FillMethod::Radial180: {
      // Centre on the origin edge's midpoint, sweeping the half facing inward.
      static const float kCw[4] = {180.0f, 90.0f, 0.0f, -90.0f};
      static const float kCcw[4] = {0.0f, -90.0f, 180.0f, 90.0f};
      int o = std::clamp(fillOrigin, 0, 3);
      Vec2 cen = r.center();
      Vec2 c = o == 0   ? Vec2(cen.x, r.yMin())
               : o == 1 ? Vec2(r.xMin(), cen.y)
               : o == 2 ? Vec2(cen.x, r.yMax())
                        : Vec2(r.xMax(), cen.y);
      float sweep = 180.0f * amount;
      RadialFan(mesh, r, c, fillClockwise ? kCw[o] : kCcw[o], fillClockwise ? -sweep : sweep, uvMin,
                uvMax, col);
      return;
    }
    case FillMethod::Radial360: {
      static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
      int o = std::clamp(fillOrigin, 0, 3);
      // A full circle is the whole rectangle, so one quad replaces the fan.
      if (amount >= 1.0f) {
        mesh.AddQuad(r.min(), r.max(), uvMin, uvMax, col);
        return;
      }
      float sweep = 360.0f * amount;
      RadialFan(mesh, r, r.center(), kStart[o], fillClockwise ? -sweep : sweep, uvMin, uvMax, col);
      return;
    }
  }
}

}  // namespace eng
