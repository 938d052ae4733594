// Draw lists: every visible graphic's triangles placed on the screen or in the world, clipped by
// the masks above it, batched by texture in drawing order.
#include <algorithm>

#include "engine/ui/internal.h"

namespace eng {

namespace {

struct ClipRect {
  Vec2 min, max;
  bool Empty() const { return min.x >= max.x || min.y >= max.y; }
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

// Appends the part of the triangle inside `clip`; vertices are in canvas-root space.
void AppendClipped(const UIVertex tri[3], const ClipRect& clip, const Mat4& toWorld,
                   UIDrawList& list) {
  Vec2 mn = glm::min(glm::min(Vec2(tri[0].position), Vec2(tri[1].position)), Vec2(tri[2].position));
  Vec2 mx = glm::max(glm::max(Vec2(tri[0].position), Vec2(tri[1].position)), Vec2(tri[2].position));
  if (mx.x <= clip.min.x || mn.x >= clip.max.x || mx.y <= clip.min.y || mn.y >= clip.max.y) return;
  UIVertex a[9], b[9];
  int n = 3;
  std::copy(tri, tri + 3, a);
  bool inside = mn.x >= clip.min.x && mx.x <= clip.max.x && mn.y >= clip.min.y && mx.y <= clip.max.y;
  if (!inside) {
    n = ClipEdge(a, n, b, 0, clip.min.x, 1.0f);
    n = ClipEdge(b, n, a, 0, clip.max.x, -1.0f);
    n = ClipEdge(a, n, b, 1, clip.min.y, 1.0f);
    n = ClipEdge(b, n, a, 1, clip.max.y, -1.0f);
    if (n < 3) return;
  }
  uint32_t base = static_cast<uint32_t>(list.vertices.size());
  for (int i = 0; i < n; ++i) {
    UIVertex v = a[i];
    v.position = Vec3(toWorld * Vec4(v.position, 1.0f));
    list.vertices.push_back(v);
  }
  for (int i = 1; i + 1 < n; ++i) {
    list.indices.push_back(base);
    list.indices.push_back(base + static_cast<uint32_t>(i));
    list.indices.push_back(base + static_cast<uint32_t>(i + 1));
  }
}

ClipRect MaskRect(const UITree& tree, int maskNode, const Mat4& rootInv) {
  ClipRect clip{Vec2(-1e30f), Vec2(1e30f)};
  for (int m = maskNode; m >= 0; m = tree.nodes[m].outerMask) {
    RectTransform* rt = tree.nodes[m].ref.get();
    if (!rt) continue;
    Vec3 c[4];
    rt->GetWorldCorners(c);
    Vec2 mn(1e30f), mx(-1e30f);
    for (const Vec3& w : c) {
      Vec2 p(rootInv * Vec4(w, 1.0f));
      mn = glm::min(mn, p);
      mx = glm::max(mx, p);
    }
    clip.min = glm::max(clip.min, mn);
    clip.max = glm::min(clip.max, mx);
  }
  return clip;
}

}  // namespace

void UIDraw::Build(std::vector<UIDrawList>& lists) {
  UISystem& sys = UISystem::Get();
  sys.Update();
  const auto& order = sys.drawOrder();
  lists.resize(order.size());
  thread_local UIMesh mesh;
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
    Mat4 rootM = root->transform().localToWorldMatrix();
    Mat4 rootInv = glm::inverse(rootM);
    for (int idx : group.nodes) {
      const UINode& node = tree.nodes[idx];
      RectTransform* rt = node.ref.get();
      if (!rt || !rt->gameObject().activeInHierarchy()) continue;
      Graphic* g = UIAccess::PartsOf(*rt).graphic;
      if (!g || !g->isActiveAndEnabled() || g->drawColor().w <= 0.0f) continue;
      mesh.Clear();
      g->PopulateMesh(mesh);
      if (mesh.indices.empty()) continue;
      uint32_t firstIndex = static_cast<uint32_t>(list.indices.size());
      Mat4 m = rt->transform().localToWorldMatrix();
      if (node.mask < 0) {
        uint32_t base = static_cast<uint32_t>(list.vertices.size());
        for (const UIVertex& v : mesh.vertices)
          list.vertices.push_back(UIVertex{Vec3(m * Vec4(v.position, 1.0f)), v.uv, v.color});
        for (uint32_t i : mesh.indices) list.indices.push_back(base + i);
      } else {
        ClipRect clip = MaskRect(tree, node.mask, rootInv);
        if (clip.Empty()) continue;
        Mat4 toRoot = rootInv * m;
        for (UIVertex& v : mesh.vertices) v.position = Vec3(toRoot * Vec4(v.position, 1.0f));
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
          UIVertex tri[3] = {mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                             mesh.vertices[mesh.indices[i + 2]]};
          AppendClipped(tri, clip, rootM, list);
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
