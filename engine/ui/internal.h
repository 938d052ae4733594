// What the UI sources share: the cached components of a UI object, the per-frame node lists of
// the canvases, and access to the private state of rectangles.
#pragma once

#include <cstdint>
#include <cstring>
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
  bool anyUI = false;  // a UI component besides the rectangle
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
  uint64_t inputKey = 0;  // its layout inputs at the last full pass

  uint64_t placedEpoch = 0;  // root canvases: the pass that last placed it

  // World corners, cached against the Transform's and the rect's versions.
  Vec3 corners[4];
  uint32_t cornersTransformVersion = 0;
  uint32_t cornersRectVersion = 0;
  bool cornersValid = false;
  uint32_t cornersBuilt = 0;  // grows with every computation of the corners
};

// A node's layout roles, as the walk found them.
constexpr uint8_t kRoleInLayout = 1, kRoleGroup = 2, kRoleFitter = 4;

// One UI object of a canvas tree, in hierarchy order (parents before children).
struct UINode {
  Ref<RectTransform> ref;
  RectTransform* rt = nullptr;            // valid while ref reads it
  RectTransform::Parts* parts = nullptr;  // its cached components (valid with rt)
  const RectTransform* parentRt = nullptr;
  Vec2 boundsMin{0.0f}, boundsMax{-1.0f};  // overlay graphics: screen box at the last pass
  uint32_t boundsFrom = 0;                 // the corners' cornersBuilt that box was taken from
  int parent = -1;
  int mask = -1;              // nearest node with an enabled RectMask2D above (or at) this one
  int outerMask = -1;         // on a mask node: the next mask above it
  int group = 0;              // index into the tree's groups
  uint32_t siblingIndex = 0;  // its place among its Transform parent's children at the walk
  uint32_t childCount = 0;    // its Transform's children at the walk
  bool onLayoutPath = false;  // a layout group or fitter is at or below it
  // No UI component, no UI object below it, outside any layout (an empty board while its content
  // is off): nothing reads its canvas-group values or layout dirt, only its rectangle counts.
  bool plain = false;
  uint8_t roles = 0;  // kRole* bits at the walk
  int end = 0;        // one past its last descendant (subtrees are index ranges)
};

struct UIGroup {
  Ref<Canvas> canvas;  // root canvas or nested overriding one
  int sortingOrder = 0;
  int order = 0;  // tie-break: registration order of its canvas
  std::vector<int> nodes;
  std::vector<int> graphics;  // nodes with a graphic, in drawing order
};

struct UITree {
  Ref<Canvas> root;
  RenderMode mode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> camera;  // event / draw camera (nullptr for overlays)
  std::vector<UINode> nodes;
  std::vector<UIGroup> groups;
  std::vector<int> layoutNodes;  // nodes with an enabled layout group or fitter
  std::vector<int> layoutPath;   // those and their ancestors, in hierarchy order
  uint64_t structureKey = 0;     // objects, parents and layout roles at the last full pass
  uint64_t layoutKey = 0;        // structureKey with the sizes the layout depends on
  std::vector<int> dirty;        // laid-out nodes whose inputs changed since the last pass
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
  static void MarkLayoutDirty(RectTransform& rt) { rt.layoutDirty_ = true; }
  static bool IsRoot(const RectTransform& rt);
  // The rectangle as last computed (callers that refreshed it in hierarchy order).
  static const Rect& CurrentRect(const RectTransform& rt) { return rt.rect_; }
  // A root overlay or camera canvas takes the screen's size and place.
  static void PlaceIfRootCanvas(RectTransform& rt);
  static void CollectChildren(LayoutGroup& g) { g.CollectChildren(); }
  static const std::vector<RectTransform*>& Children(const LayoutGroup& g) { return g.children_; }
  // Brings one rectangle in line with its (fresh) parent; `parent` as parentRect() would give.
  static void Refresh(const RectTransform& rt, const RectTransform* parent, bool writeTransform);
  // The same inside a pass that already knows its epoch (a pass refreshes every node).
  static void Refresh(const RectTransform& rt, const RectTransform* parent, bool writeTransform,
                      uint64_t epoch);
  static const Vec3* WorldCorners(const RectTransform& rt);
};

// The canvases laid out this frame; rebuilt by UpdateUI.
class UISystem {
 public:
  static UISystem& Get();
  // The full pass: walks every root canvas into its node list, lays out what changed and
  // refreshes every rectangle. Runs in the input phase and after any structural change.
  void Update();
  // The light pass: the node lists of the last full pass re-evaluated (canvas-group values,
  // rectangles, layout after SetText or rectangle setters). A full pass when the structure
  // changed: rectangles or UI components created, destroyed, enabled or disabled.
  void Light();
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
  // A full pass when none ran in this frame or the structure changed, else a light one
  // (queries and draw lists).
  void EnsureCurrent();
  // Whether rectangles may have changed since the pass (then raycasts refresh what they test).
  bool rectsChangedSincePass() const { return rectGen != passRectGen; }

  int64_t lastUpdateFrame = -1;
  uint64_t relayouts = 0;  // layout passes run (tests and benchmarks)
  bool forceLayout = false;
  uint64_t epoch = 1;         // grows with every pass
  uint64_t structureGen = 1;  // rectangles created, destroyed, enabled or disabled
  uint64_t rectGen = 1;       // public rectangle setters
  uint64_t passStructureGen = 0, passRectGen = 0;
  // Scene::hierarchyGeneration() when a pass last found every node where its walk put it.
  uint64_t passHierarchyGen = ~uint64_t{0};

 private:
  // The walk of every root canvas (the full pass proper).
  void Full();
  // The node lists of the last walk re-evaluated; with walkChecks also what a walk would pick
  // up off each node. False when a walk is needed.
  bool Revisit(bool walkChecks);
  bool SameRoots() const;
  void Walk(UITree& tree);
  // Returns whether the object is on a layout path.
  bool Visit(UITree& tree, Transform& t, uint32_t siblingIndex, const RectTransform* parentRt,
             int parent, int mask, int group, float alpha, bool blocks, bool interactable,
             bool parentIsLayoutGroup, uint64_t& key);
  // The layout of the subtree at `root` (every node: root 0), its rectangle taken as given.
  void Layout(UITree& tree, int root);
  // Only what the dirty nodes affect: each one's group, and further up while a group's own sizes
  // change.
  void LayoutDirty(UITree& tree);
  void Finish(UITree& tree, bool full);
  void Order();
  std::vector<UITree> trees_;
  std::vector<GroupRef> raycastOrder_;
  std::vector<GroupRef> drawOrder_;
};

RenderMode PlaceCanvasRoot(Canvas& c, RectTransform& rt, Camera*& cam);

// Point-in-convex-quad in the xy plane (corners in order); zero-area quads never contain.
bool QuadContains2D(const Vec3 c[4], const Vec2& p);
// The ray's hit on the quad's plane inside the quad.
bool QuadRayHit(const Vec3 c[4], const Ray& ray, Vec3& hit);

// An affine point transform written out (the generic matrix product is not inlined).
inline Vec3 Xform(const Mat4& m, const Vec3& p) {
  return Vec3(m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
              m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
              m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]);
}

inline uint64_t HashMix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}
inline uint64_t HashFloat(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return HashMix(h, bits);
}

}  // namespace eng
