// What the UI sources share: the cached components of a UI object, the per-frame node lists of
// the canvases, and access to the private state of rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui.h"

namespace eng {

struct RectTransform::Parts {
  size_t componentCount = static_cast<size_t>(-1);  // components().size() when resolved
  bool stale = true;
  Graphic* graphic = nullptr;
  LayoutGroup* layoutGroup = nullptr;
  ContentSizeFitter* fitter = nullptr;
  CanvasGroup* canvasGroup = nullptr;
  RectMask2D* mask = nullptr;
  Canvas* canvas = nullptr;
  LayoutElement* layoutElement = nullptr;
  struct Element {
    ILayoutElement* element;
    Component* component;
  };
  std::vector<Element> elements;

  // Written by the walk of each frame.
  float groupAlpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;
  bool inLayout = false;  // a child of an active layout group

  // World corners, cached against the Transform's and the rect's versions.
  Vec3 corners[4];
  uint32_t cornersTransformVersion = 0;
  uint32_t cornersRectVersion = 0;
  bool cornersValid = false;
};

// One UI object of a canvas tree, in hierarchy order (parents before children).
struct UINode {
  Ref<RectTransform> ref;
  RectTransform* rt = nullptr;  // valid while ref reads it
  int parent = -1;
  int mask = -1;   // nearest node with an enabled RectMask2D above (or at) this one
  int outerMask = -1;  // on a mask node: the next mask above it
  int group = 0;   // index into the tree's groups
};

struct UIGroup {
  Ref<Canvas> canvas;  // root canvas or nested overriding one
  int sortingOrder = 0;
  int order = 0;  // tie-break: registration order of its canvas
  std::vector<int> nodes;
};

struct UITree {
  Ref<Canvas> root;
  RenderMode mode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> camera;  // event / draw camera (nullptr for overlays)
  std::vector<UINode> nodes;
  std::vector<UIGroup> groups;
  uint64_t layoutKey = 0;
  bool hasLayout = false;
};

struct UIAccess {
  static RectTransform::Parts& PartsOf(const RectTransform& rt);
  static RectTransform* RectOf(const GameObject& go);
  static void Register(RectTransform& rt);
  static void Unregister(RectTransform& rt);
  static void MarkStale(GameObject& go);
  // Driven writes by layout: no immediate refresh, no layout dirt.
  static void SetAnchorsAxis(RectTransform& rt, int axis, float mn, float mx);
  static void SetAnchoredAxis(RectTransform& rt, int axis, float v);
  static void SetSizeDeltaAxis(RectTransform& rt, int axis, float v);
  static void SetRootSize(RectTransform& rt, const Vec2& size, bool isRoot);
  static bool TakeLayoutDirty(RectTransform& rt);
  static bool IsRoot(const RectTransform& rt);
  static void CollectChildren(LayoutGroup& g) { g.CollectChildren(); }
  static void Refresh(const RectTransform& rt, bool writeTransform);
  static const Vec3* WorldCorners(const RectTransform& rt);
};

// The canvases laid out this frame; rebuilt by UpdateUI.
class UISystem {
 public:
  static UISystem& Get();
  // Walks every root canvas, lays out what changed and refreshes every rectangle.
  void Update();
  // Walk and layout of one tree only (ForceRebuildLayoutImmediate).
  void RebuildSubtree(RectTransform& rt);
  const std::vector<UITree>& trees() const { return trees_; }
  // Groups of every tree in raycast order (topmost first).
  struct GroupRef {
    const UITree* tree;
    const UIGroup* group;
  };
  const std::vector<GroupRef>& raycastOrder() const { return raycastOrder_; }
  const std::vector<GroupRef>& drawOrder() const { return drawOrder_; }
  void Clear();
  int64_t lastUpdateFrame = -1;
  uint64_t relayouts = 0;  // layout passes run (tests and benchmarks)
  bool forceLayout = false;

 private:
  void Walk(UITree& tree);
  void Visit(UITree& tree, Transform& t, int parent, int mask, int group, float alpha,
             bool blocks, bool interactable, bool parentIsLayoutGroup, uint64_t& key);
  void Layout(UITree& tree);
  std::vector<UITree> trees_;
  std::vector<GroupRef> raycastOrder_;
  std::vector<GroupRef> drawOrder_;
};

// Point-in-convex-quad in the xy plane (corners in order); zero-area quads never contain.
bool QuadContains2D(const Vec3 c[4], const Vec2& p);
// The ray's hit on the quad's plane inside the quad.
bool QuadRayHit(const Vec3 c[4], const Ray& ray, Vec3& hit);

inline uint64_t HashMix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
uint64_t HashFloat(uint64_t h, float f);

}  // namespace eng
