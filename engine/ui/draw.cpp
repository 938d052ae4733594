// Draw lists: every visible graphic's triangles placed on the screen or in the world, clipped by
// the masks above it, batched by texture in drawing order.
//
// Clipping works in the canvas root's plane. For overlay canvases that plane is the screen itself
// (the root only scales and offsets), so triangles are clipped in screen space directly.
#include <algorithm>

#include "engine/ui/internal.h"

namespace eng {

namespace {

struct ClipRect {
  Vec2 min{-1e30f}, max{1e30f};
  bool Empty() const { return min.x >= max.x || min.y >= max.y; }
  bool Misses(const Vec2& mn, const Vec2& mx) const {
    return mx.x <= min.x || mn.x >= max.x || mx.y <= min.y || mn.y >= max.y;
  }
  bool Holds(const Vec2& mn, const Vec2& mx) const {
    return mn.x >= min.x && mx.x <= max.x && mn.y >= min.y && mx.y <= max.y;
  }
};

UIVertex LerpVertex(const UIVertex& a, const UIVertex& b, float t) {
  return UIVertex{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
                  a.color + (b.color - a.color) * t};
}

// Clips a polygon against one axis-aligned edge: keeps coordinate `axis` >= v (sign 1) or <= v.
int ClipEdge(const UIVertex* in, int n, UIVertex* out, int axis, float v, float sign) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const UIVertex& a = in[i];
    const UIVertex& b = in[(i + 1) % n];
    float da = (a.position[axis] - v) * sign, db = (b.position[axis] - v) * sign;
    if (da >= 0.0f) out[m++] = a;
    if ((da >= 0.0f) != (db >= 0.0f)) out[m++] = LerpVertex(a, b, da / (da - db));
  }
  return m;
}

// Appends the part of the triangle inside `clip` (vertices in the clip's plane), taking the
// result to world space with `toWorld` (nullptr: already there).
void AppendClipped(const UIVertex tri[3], const ClipRect& clip, const Mat4* toWorld,
                   UIDrawList& list) {
  Vec2 mn(std::min({tri[0].position.x, tri[1].position.x, tri[2].position.x}),
          std::min({tri[0].position.y, tri[1].position.y, tri[2].position.y}));
  Vec2 mx(std::max({tri[0].position.x, tri[1].position.x, tri[2].position.x}),
          std::max({tri[0].position.y, tri[1].position.y, tri[2].position.y}));
  if (clip.Misses(mn, mx)) return;
  UIVertex a[9], b[9];
  int n = 3;
  std::copy(tri, tri + 3, a);
  if (!clip.Holds(mn, mx)) {
    n = ClipEdge(a, n, b, 0, clip.min.x, 1.0f);
    n = ClipEdge(b, n, a, 0, clip.max.x, -1.0f);
    n = ClipEdge(a, n, b, 1, clip.min.y, 1.0f);
    n = ClipEdge(b, n, a, 1, clip.max.y, -1.0f);
    if (n < 3) return;
  }
  uint32_t base = static_cast<uint32_t>(list.vertices.size());
  for (int i = 0; i < n; ++i) {
    UIVertex v = a[i];
    if (toWorld) v.position = Xform(*toWorld, v.position);
    list.vertices.push_back(v);
  }
  for (int i = 1; i + 1 < n; ++i) {
    list.indices.push_back(base);
    list.indices.push_back(base + static_cast<uint32_t>(i));
    list.indices.push_back(base + static_cast<uint32_t>(i + 1));
  }
}

void Box(const Vec3* c, int n, const Mat4* m, Vec2& mn, Vec2& mx) {
  mn = Vec2(1e30f);
  mx = Vec2(-1e30f);
  for (int i = 0; i < n; ++i) {
    Vec3 p = m ? Xform(*m, c[i]) : c[i];
    mn.x = std::min(mn.x, p.x), mn.y = std::min(mn.y, p.y);
    mx.x = std::max(mx.x, p.x), mx.y = std::max(mx.y, p.y);
  }
}

// The intersection of the masks' rectangles in the clip plane (`rootInv` nullptr: the screen).
ClipRect MaskRect(const UITree& tree, int maskNode, const Mat4* rootInv) {
  ClipRect clip;
  for (int m = maskNode; m >= 0; m = tree.nodes[m].outerMask) {
    RectTransform* rt = tree.nodes[m].ref.get();
    if (!rt) continue;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    Vec2 mn, mx;
    Box(c, 4, rootInv, mn, mx);
    clip.min = glm::max(clip.min, mn);
    clip.max = glm::min(clip.max, mx);
  }
  return clip;
}

}  // namespace

void UIDraw::Build(std::vector<UIDrawList>& lists) {
  UISystem& sys = UISystem::Get();
  sys.EnsureCurrent();
  const auto& order = sys.drawOrder();
  lists.resize(order.size());
  thread_local UIMesh mesh;
  thread_local std::vector<ClipRect> clips;
  thread_local std::vector<uint8_t> clipKnown;
  for (size_t li = 0; li < order.size(); ++li) {
    const UITree& tree = *order[li].tree;
    const UIGroup& group = *order[li].group;
    UIDrawList& list = lists[li];
    list.vertices.clear();
    list.indices.clear();
    list.commands.clear();
    list.graphics = 0;
    list.canvas = group.canvas;
    list.renderMode = tree.mode;
    list.camera = tree.camera;
    list.sortingOrder = group.sortingOrder;
    Canvas* root = tree.root.get();
    if (!root) continue;
    bool overlay = tree.mode == RenderMode::ScreenSpaceOverlay;
    Mat4 rootM = root->transform().localToWorldMatrix();
    Mat4 rootInv = glm::inverse(rootM);
    const Mat4* toPlane = overlay ? nullptr : &rootInv;
    const Mat4* fromPlane = overlay ? nullptr : &rootM;
    clips.resize(tree.nodes.size());
    clipKnown.assign(tree.nodes.size(), 0);
    for (int idx : group.graphics) {
      const UINode& node = tree.nodes[idx];
      RectTransform* rt = node.ref.get();
      if (!rt || !rt->gameObject().activeInHierarchy()) continue;
      Graphic* g = node.parts->graphic;
      if (!g || !g->isActiveAndEnabled()) continue;
      Mat4 m;
      bool haveM = false;
      auto matrix = [&]() -> const Mat4& {
        if (!haveM) m = rt->transform().localToWorldMatrix(), haveM = true;
        return m;
      };
      ClipRect clip;
      if (node.mask >= 0) {
        if (!clipKnown[node.mask]) {
          clips[node.mask] = MaskRect(tree, node.mask, toPlane);
          clipKnown[node.mask] = 1;
        }
        clip = clips[node.mask];
        if (clip.Empty()) continue;
        // Whole graphics outside the mask (most rows of a long list) are skipped before meshing;
        // texts may spill out of their rectangle, so one whose box misses is checked in full.
        Vec2 mn = node.boundsMin, mx = node.boundsMax;
        bool miss = !overlay || clip.Misses(mn, mx);
        if (miss && (!overlay || g->texture() == UITexture::Font)) {
          Rect b = g->localBounds();
          Vec3 lc[4] = {Vec3(b.min(), 0.0f), Vec3(b.xMin(), b.yMax(), 0.0f), Vec3(b.max(), 0.0f),
                        Vec3(b.xMax(), b.yMin(), 0.0f)};
          Mat4 toClip = overlay ? matrix() : rootInv * matrix();
          Box(lc, 4, &toClip, mn, mx);
          miss = clip.Misses(mn, mx);
        }
        if (miss) continue;
      }
      if (g->drawColor().w <= 0.0f) continue;
      mesh.Clear();
      g->PopulateMesh(mesh);
      if (mesh.indices.empty()) continue;
      uint32_t firstIndex = static_cast<uint32_t>(list.indices.size());
      if (node.mask < 0) {
        uint32_t base = static_cast<uint32_t>(list.vertices.size());
        for (const UIVertex& v : mesh.vertices)
          list.vertices.push_back(UIVertex{Xform(matrix(), v.position), v.uv, v.color});
        for (uint32_t i : mesh.indices) list.indices.push_back(base + i);
      } else {
        Mat4 toClip = overlay ? matrix() : rootInv * matrix();
        for (UIVertex& v : mesh.vertices) v.position = Xform(toClip, v.position);
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
          UIVertex tri[3] = {mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                             mesh.vertices[mesh.indices[i + 2]]};
          AppendClipped(tri, clip, fromPlane, list);
        }
      }
      uint32_t count = static_cast<uint32_t>(list.indices.size()) - firstIndex;
      if (count == 0) continue;
      ++list.graphics;
      UITexture tex = g->texture();
      if (!list.commands.empty() && list.commands.back().texture == tex)
        list.commands.back().indexCount += count;
      else
        list.commands.push_back(UIDrawCommand{tex, firstIndex, count});
    }
  }
}

}  // namespace eng
