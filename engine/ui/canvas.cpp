// Canvases and the per-frame pass over them: placing root canvases on the screen, walking each
// tree into a node list, running the layout where something changed, and refreshing rectangles.
#include <algorithm>
#include <cmath>

#include "engine/runtime/context.h"
#include "engine/ui/internal.h"

namespace eng {

namespace {

// Keeps the UI trees current while doing as little work as it can. Enabled canvases register in a
// shared list, and each root canvas in it gets a tree whose nodes are stored parent before child,
// so a subtree is one index range. Update first tries Revisit, which reuses those lists, and falls
// back to Full, which rebuilds them through Walk and Visit. Both end each tree in Finish, which
// refreshes rectangles and runs Layout or LayoutDirty, and then Order sorts the groups. Generation
// counters and hashes of structure, inputs and sizes decide how much of this runs.
struct CanvasList {
  std::vector<Ref<Canvas>> refs;
  std::vector<Canvas*> live;  // refreshed by AllCanvases
};
CanvasList& Canvases() { return EngineState<CanvasList>(); }

// Position in enabling order, used to break ties between equal sorting orders. A canvas that is
// not in the list gets 0, the same as the first one.
int CanvasIndex(const Canvas* c) {
  for (size_t i = 0; i < Canvases().refs.size(); ++i)
    if (Canvases().refs[i].get() == c) return static_cast<int>(i);
  return 0;
}

int ModeRank(RenderMode m) {  // raycast priority: overlays first
  switch (m) {
    case RenderMode::ScreenSpaceOverlay:
      return 2;
    case RenderMode::ScreenSpaceCamera:
      return 1;
    case RenderMode::WorldSpace:
      return 0;
  }
  return 0;
}

bool Enabled(const Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

// ---- Canvas -----------------------------------------------------------------------------------

void Canvas::OnEnable() {
  UIBehaviour::OnEnable();
  Canvases().refs.emplace_back(this);
}

void Canvas::OnDisable() {
  UIBehaviour::OnDisable();
  // Dead references are dropped along with this canvas, so the list does not depend on each canvas
  // leaving it in order.
  std::erase_if(Canvases().refs, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

// Returns a shared vector that the next call clears and refills, so a caller must not hold it, or
// loop over it, across another call.
const std::vector<Canvas*>& Canvas::all() {
  Canvases().live.clear();
  std::erase_if(Canvases().refs, [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : Canvases().refs) Canvases().live.push_back(r.get());
  return Canvases().live;
}

float Canvas::appliedScaleFactor() const {
  const Canvas* root = rootCanvas();
  // A nested canvas has no scale of its own; its scale settings are ignored in favour of the
  // root's.
  if (root != this) return root->appliedScaleFactor();
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  // The lower bound keeps the factor above zero, because PlaceCanvasRoot divides the screen size
  // by it.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // The smaller ratio leaves the canvas at least as large as the reference on both axes. A
      // 1600x600 screen with an 800x600 reference gives min(2, 1) = 1, so the canvas is 1600x600
      // units.
      return std::max(std::min(w / rw, h / rh), 1e-4f);
    case ScreenMatchMode::Shrink:
      // The larger ratio keeps the canvas within the reference on both axes. The same 1600x600
      // screen gives max(2, 1) = 2, so the canvas is 800x300 units.
      return std::max(std::max(w / rw, h / rh), 1e-4f);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending the logarithms makes doubling and halving cancel out. Ratios of 2 and 0.5 give 1 and
  // -1, so a match of 0.5 yields 2^0 = 1, where a plain average would yield 1.25.
  float lw = std::log2(w / rw), lh = std::log2(h / rh);
  return std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
}

// Climbs to the top of the hierarchy and keeps the last enabled canvas seen, so the outermost one
// wins. With none above, the canvas is its own root, even when it is disabled itself.
Canvas* Canvas::rootCanvas() const {
  Canvas* found = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    Canvas* c = nullptr;
    if (RectTransform* r = UIAccess::RectOf(t->gameObject()))
      c = UIAccess::PartsOf(*r).canvas;
    else
      c = t->gameObject().GetComponent<Canvas>();
    if (c && c->enabled()) found = c;
  }
  return found;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Null means there is no camera to convert through: this is the case for overlays and for a camera
// canvas whose worldCamera is unset. Only world space falls back to the main camera.
Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera.get();
    case RenderMode::WorldSpace:
      return root->worldCamera ? root->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

int Canvas::effectiveSortingOrder() const {
  for (const Canvas* c = this;;) {
    // Without overrideSorting, the order comes from the nearest canvas above, repeated until one
    // overrides or is the root. A nested canvas set to 9 without the override, under a root set to
    // 5, reports 5.
    if (c->isRootCanvas() || c->overrideSorting) return c->sortingOrder;
    const Transform* p = c->transform().parent();
    const Canvas* up = nullptr;
    for (; p && !up; p = p->parent()) up = p->gameObject().GetComponent<Canvas>();
    if (!up) return c->sortingOrder;
    c = up;
  }
}

void Canvas::ForceUpdateCanvases() { UISystem::Get().Update(); }

// ---- the pass ---------------------------------------------------------------------------------

UISystem& UISystem::Get() { return EngineState<UISystem>(); }

void UISystem::Clear() {
  trees_.clear();
  raycastOrder_.clear();
  drawOrder_.clear();
  passStructureGen = 0;  // the next pass walks again
  // Also makes EnsureCurrent pick Update over Light on its next call.
  lastUpdateFrame = -1;
}

// Places an overlay or camera canvas's root over the screen; returns the mode in effect.
RenderMode PlaceCanvasRoot(Canvas& c, RectTransform& rt, Camera*& cam) {
  cam = nullptr;
  RenderMode mode = c.renderMode;
  if (mode == RenderMode::WorldSpace) {
    // A world canvas keeps its own sizeDelta as its size, and its Transform is left where the
    // scene put it.
    UIAccess::SetRootSize(rt, rt.sizeDelta(), false);
    cam = c.eventCamera();
    return mode;
  }
  if (mode == RenderMode::ScreenSpaceCamera) {
    // The returned mode can therefore differ from renderMode, and the tree stores the returned
    // one. The fallback also guarantees that cam is set in the camera branch further down.
    cam = c.worldCamera.get();
    if (!cam) mode = RenderMode::ScreenSpaceOverlay;  // no camera: drawn as an overlay
  }
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float s = c.appliedScaleFactor();
  // The root is measured in canvas units, not pixels: a 1920x1080 screen at scale 2 gives a root
  // of 960x540.
  UIAccess::SetRootSize(rt, Vec2(w / s, h / s), true);
  Transform& t = c.transform();
  Vec2 pv = rt.pivot();
  Vec3 pos;
  Quat rot = IdentityQuat();
  float scale = s;
  if (mode == RenderMode::ScreenSpaceOverlay) {
    // One world unit is one pixel for overlays, with the origin in a screen corner. A centred
    // pivot on 1920x1080 lands at (960, 540, 0).
    pos = Vec3(pv.x * w, pv.y * h, 0.0f);
  } else {
    const Transform& ct = cam->transform();
    float d = c.planeDistance;
    // World height visible at the canvas's distance. An orthographicSize of 5 gives 10 at any
    // distance; a 60 degree field of view at distance 100 gives 2 * 100 * tan(30°), about 115.5.
    float viewH = cam->orthographic ? 2.0f * cam->orthographicSize
                                    : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
    float unitsPerPixel = viewH / h;
    scale = unitsPerPixel * s;
    rot = ct.rotation();
    // The pivot is offset from the view's centre: 0.5 sits on the camera's axis, and 0 moves it
    // half the view's width to the left or half its height down.
    pos = ct.position() + ct.forward() * d + ct.right() * ((pv.x - 0.5f) * w * unitsPerPixel) +
          ct.up() * ((pv.y - 0.5f) * h * unitsPerPixel);
  }
  // Each value is written only when it differs, so a canvas already in place does not have its
  // Transform set again on every pass.
  if (t.position() != pos) t.SetPosition(pos);
  if (t.rotation() != rot) t.SetRotation(rot);
  if (t.localScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
  return mode;
}

void UIAccess::PlaceIfRootCanvas(RectTransform& rt) {
  RectTransform::Parts& p = PartsOf(rt);
  // Once per pass: the pass itself places every root, and screen changes wait for it.
  uint64_t epoch = UISystem::Get().epoch;
  if (p.placedEpoch == epoch) return;
  Canvas* c = p.canvas;
  // Nested or inactive canvases return without a stamp, so they are tested again on each call in
  // the same epoch.
  if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
  // Stamped before placing, so a call that comes back here for the same canvas meanwhile stops at
  // the epoch test.
  p.placedEpoch = epoch;
  Camera* cam = nullptr;
  PlaceCanvasRoot(*c, rt, cam);
}

void UISystem::EnsureCurrent() {
  // Without an engine there is no frame count; -1 then sends every call to Update.
  int64_t frame = Engine::Exists() ? Time::frameCount() : -1;
  if (frame != lastUpdateFrame || structureGen != passStructureGen || frame < 0)
    Update();
  else
    Light();
}

// The cheaper pass for repeated calls within a frame. It skips comparing roots, roles and layout
// inputs, so a layout change shows up here only through a dirty mark or a changed size.
void UISystem::Light() {
  if (!Revisit(false)) Full();
}

void UISystem::Update() {
  lastUpdateFrame = Engine::Exists() ? Time::frameCount() : -1;
  // Nothing created, destroyed, switched or moved since the last walk: the node lists stand, and
  // re-reading what a walk would read off each node is enough.
  if (forceLayout || !Revisit(true)) Full();
}

// Compares position by position, which works because Full leaves trees_ in the order of
// Canvas::all(). The same roots in another order count as a change.
bool UISystem::SameRoots() const {
  size_t k = 0;
  for (Canvas* c : Canvas::all()) {
    if (!c->isRootCanvas()) continue;
    if (k >= trees_.size() || trees_[k].root.get() != c) return false;
    ++k;
  }
  // Trees left over mean that a root has gone since the walk.
  return k == trees_.size();
}

// Tries to bring the trees up to date from the stored nodes. A false result may leave some trees
// updated and others not, so the caller must run Full afterwards.
bool UISystem::Revisit(bool walkChecks) {
  if (structureGen != passStructureGen) return false;
  if (walkChecks && !SameRoots()) return false;
  ++epoch;
  // Nothing created, destroyed, re-parented or reordered anywhere since then: every node still
  // has its parent, place and children, and only what it holds needs reading.
  const uint64_t hierarchyGen = Scene::hierarchyGeneration();
  const bool checkPlaces = hierarchyGen != passHierarchyGen;
  for (UITree& tree : trees_) {
    Canvas* c = tree.root.get();
    RectTransform* rt = c ? c->rectTransform() : nullptr;
    // Node 0 is the root's own rectangle. A walk that found nothing to visit leaves the list
    // empty, and such a tree is walked again each time.
    if (!rt || tree.nodes.empty() || tree.nodes[0].rt != rt) return false;
    Camera* cam = nullptr;
    tree.mode = PlaceCanvasRoot(*c, *rt, cam);
    UIAccess::PartsOf(*rt).placedEpoch = epoch;
    tree.camera = cam;
    tree.dirty.clear();
    // Layout dirt taken from nodes so far goes back to them when the walk has to run after all.
    auto bail = [&tree] {
      // TakeLayoutDirty has cleared these marks, so without handing them back the following walk
      // would not know that the nodes needed layout.
      for (int i : tree.dirty) UIAccess::MarkLayoutDirty(*tree.nodes[i].rt);
      return false;
    };
    for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i) {
      UINode& n = tree.nodes[i];
      if (n.ref.get() != n.rt) return bail();  // freed without the usual hooks (engine torn down)
      // A child moved, added or reordered since the walk: walk again.
      if (checkPlaces) {
        const Transform& t = n.rt->transform();
        const Transform* pt = t.parent();
        // The child count catches additions and removals, and the slot test catches reordering:
        // swapping two siblings keeps the count but puts another Transform at siblingIndex.
        if (t.children().size() != n.childCount ||
            (n.parent >= 0 && (!pt || n.siblingIndex >= pt->children().size() ||
                               pt->children()[n.siblingIndex] != &t)))
          return bail();
      }
      if (n.plain) continue;  // its rectangle is refreshed with the rest
      RectTransform::Parts& p = *n.parts;
      float alpha = 1.0f;
      bool blocks = true, interactable = true;
      if (n.parent >= 0) {
        // Parents come before their children in the list, so the parent's values were already
        // renewed in this loop.
        const RectTransform::Parts& pp = *tree.nodes[n.parent].parts;
        alpha = pp.groupAlpha, blocks = pp.blocksRaycasts, interactable = pp.interactable;
      }
      if (Enabled(p.canvasGroup)) {
        const CanvasGroup& cg = *p.canvasGroup;
        // Resetting first and then applying the group's own values matches what Visit does. Under
        // a parent at 0.5, a group with alpha 0.5 gives 0.25, or 0.5 when it ignores parent
        // groups.
        if (cg.ignoreParentGroups) alpha = 1.0f, blocks = true, interactable = true;
        alpha *= cg.alpha;
        blocks = blocks && cg.blocksRaycasts;
        interactable = interactable && cg.interactable;
      }
      p.groupAlpha = alpha;
      p.blocksRaycasts = blocks;
      p.interactable = interactable;
      // Reading the mark clears it. From here it must either reach tree.dirty or be set again
      // before bailing out.
      bool dirty = UIAccess::TakeLayoutDirty(*n.rt);
      if (walkChecks) {
        // What the walk reads off a node besides its place: sorting of a nested canvas, its
        // layout role, its layout inputs.
        if (n.parent >= 0 && Enabled(p.canvas) &&
            p.canvas->overrideSorting != (tree.groups[n.group].canvas.get() == p.canvas)) {
          // A nested canvas owns its node's group exactly while it overrides sorting, so a
          // mismatch in either direction means the groups must be rebuilt. The node is not in
          // tree.dirty yet, so bail would not restore its mark.
          UIAccess::MarkLayoutDirty(*n.rt);
          return bail();
        }
        bool ignore = Enabled(p.layoutElement) && p.layoutElement->ignoreLayout;
        bool isGroup = Enabled(p.layoutGroup), hasFitter = Enabled(p.fitter);
        // The stored roles of the parent are still right: had they changed, the loop would have
        // bailed at the parent.
        bool parentIsGroup = n.parent >= 0 && (tree.nodes[n.parent].roles & kRoleGroup);
        bool inLayout = parentIsGroup && !ignore;
        uint8_t roles =
            static_cast<uint8_t>((inLayout ? kRoleInLayout : 0) | (isGroup ? kRoleGroup : 0) |
                                 (hasFitter ? kRoleFitter : 0));
        if (roles != n.roles) {
          if (dirty) UIAccess::MarkLayoutDirty(*n.rt);
          return bail();
        }
        if (inLayout || isGroup || hasFitter) {
          // Must be hashed in the same way and order as in Visit, because both compare against the
          // same inputKey. A difference would make unchanged nodes look dirty.
          uint64_t inputs = 0;
          for (const auto& e : p.elements)
            if (e.component->isActiveAndEnabled())
              inputs = HashMix(inputs, e.element->LayoutInputKey());
          if (hasFitter)
            inputs = HashMix(inputs, static_cast<uint64_t>(p.fitter->horizontalFit) * 3 +
                                         static_cast<uint64_t>(p.fitter->verticalFit));
          if (inputs != p.inputKey) dirty = true;
          p.inputKey = inputs;
        }
      }
      // Marks on nodes that take no part in a layout end here, since there is nothing to lay out
      // for them.
      if (dirty && (p.inLayout || Enabled(p.layoutGroup) || Enabled(p.fitter)))
        tree.dirty.push_back(i);
    }
    Finish(tree, false);
    for (size_t gi = 0; gi < tree.groups.size(); ++gi) {
      UIGroup& g = tree.groups[gi];
      Canvas* gc = g.canvas.get();
      // Group 0 belongs to the root and needs no override. This also catches a nested canvas that
      // stopped overriding when Light skipped the earlier check.
      if (!gc || (gi > 0 && !gc->overrideSorting)) return false;
      // A changed sorting order needs no walk; Order sorts again with the new value.
      g.sortingOrder = gc->sortingOrder;
    }
  }
  Order();
  passRectGen = rectGen;
  // The value read before the loop is stored, so a hierarchy change made during the pass still
  // triggers the place checks next time.
  passHierarchyGen = hierarchyGen;
  return true;
}

void UISystem::Full() {
  lastUpdateFrame = Engine::Exists() ? Time::frameCount() : -1;
  ++epoch;
  // Enabling a canvas during the walk is not expected; a change seen after it reruns the pass.
  passStructureGen = structureGen;
  passHierarchyGen = Scene::hierarchyGeneration();
  const std::vector<Canvas*>& canvases = Canvas::all();
  size_t k = 0;
  for (Canvas* c : canvases) {
    if (!c->isRootCanvas()) continue;
    // Finds the tree this root had before, so its structureKey and layoutKey survive and an
    // unchanged layout is not redone. If A goes from [A, B, C], B is swapped to slot 0 and C to
    // slot 1, and the resize drops A.
    size_t j = k;
    while (j < trees_.size() && trees_[j].root.get() != c) ++j;
    if (j == trees_.size()) {
      trees_.emplace_back();
      trees_.back().root = c;
    }
    if (j != k) std::swap(trees_[j], trees_[k]);
    Walk(trees_[k]);
    ++k;
  }
  trees_.resize(k);
  // Must follow the resize, because the sorted entries hold pointers into trees_ and their groups.
  Order();
  // Cleared only after all trees are walked, since Finish reads it for each of them.
  forceLayout = false;
  passRectGen = rectGen;
}

void UISystem::Order() {
  raycastOrder_.clear();
  for (const UITree& t : trees_)
    for (const UIGroup& g : t.groups) raycastOrder_.push_back(GroupRef{&t, &g});
  std::stable_sort(raycastOrder_.begin(), raycastOrder_.end(),
                   [](const GroupRef& a, const GroupRef& b) {
                     // The mode outweighs the sorting order: an overlay at 0 comes before a camera
                     // canvas at 10. Within equal orders, the canvas enabled later comes first.
                     int ma = ModeRank(a.tree->mode), mb = ModeRank(b.tree->mode);
                     if (ma != mb) return ma > mb;
                     if (a.group->sortingOrder != b.group->sortingOrder)
                       return a.group->sortingOrder > b.group->sortingOrder;
                     return a.group->order > b.group->order;
                   });
  // Drawing runs back to front, so it is the exact reverse of the raycast order.
  drawOrder_.assign(raycastOrder_.rbegin(), raycastOrder_.rend());
}

namespace {

// Going through the indices upwards refreshes each parent before its children. The parent of the
// node at begin lies outside the range and must already be current.
void RefreshRange(UITree& tree, int begin, int end) {
  bool overlay = tree.mode == RenderMode::ScreenSpaceOverlay;
  const uint64_t epoch = UISystem::Get().epoch;
  for (int i = begin; i < end; ++i) {
    UINode& n = tree.nodes[i];
    UIAccess::Refresh(*n.rt, n.parentRt, true, epoch);
    // Screen boxes let raycasts skip most elements without touching them.
    if (overlay && n.parts->graphic) {
      const Vec3* c = UIAccess::WorldCorners(*n.rt);
      if (n.boundsFrom == n.parts->cornersBuilt) continue;  // the same corners as last time
      n.boundsFrom = n.parts->cornersBuilt;
      // Overlay corners are in pixels, so the box is too. All four corners are compared because
      // rotation can make any of them the extreme one.
      n.boundsMin = n.boundsMax = Vec2(c[0].x, c[0].y);
      for (int k = 1; k < 4; ++k) {
        n.boundsMin.x = std::min(n.boundsMin.x, c[k].x),
        n.boundsMin.y = std::min(n.boundsMin.y, c[k].y);
        n.boundsMax.x = std::max(n.boundsMax.x, c[k].x),
        n.boundsMax.y = std::max(n.boundsMax.y, c[k].y);
      }
    }
  }
}

void RefreshAll(UITree& tree) { RefreshRange(tree, 0, static_cast<int>(tree.nodes.size())); }

// Hashes the current sizes of the groups and fitters. Finish compares the result with the one from
// the last layout to notice sizes changed from outside.
uint64_t LayoutSizes(const UITree& tree, uint64_t key) {
  for (int i : tree.layoutNodes) {
    const RectTransform& rt = *tree.nodes[i].rt;
    Rect r = UIAccess::CurrentRect(rt);
    key = HashFloat(HashFloat(key, r.width), r.height);
  }
  return key;
}

}  // namespace

void UISystem::Walk(UITree& tree) {
  Canvas* c = tree.root.get();
  RectTransform* rt = c->rectTransform();
  tree.nodes.clear();
  tree.layoutNodes.clear();
  tree.layoutPath.clear();
  // Group 0 survives the resize below, so clearing its lists rather than replacing them lets it
  // reuse their storage.
  for (UIGroup& g : tree.groups) g.nodes.clear(), g.graphics.clear();
  tree.groups.resize(1);
  if (!rt) return;
  Camera* cam = nullptr;
  tree.mode = PlaceCanvasRoot(*c, *rt, cam);
  UIAccess::PartsOf(*rt).placedEpoch = epoch;
  tree.camera = cam;
  UIGroup& g0 = tree.groups[0];
  g0.canvas = c;
  g0.sortingOrder = c->sortingOrder;
  g0.order = CanvasIndex(c);
  tree.hasLayout = false;
  tree.dirty.clear();
  uint64_t key = 0;
  Visit(tree, c->transform(), 0, rt->parentRect(), -1, -1, 0, 1.0f, true, true, false, key);
  tree.layoutPath.clear();
  // onLayoutPath is known only once a node's children are visited, so the list is built
  // afterwards. Index order keeps it sorted, as Within requires.
  for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i)
    if (tree.nodes[i].onLayoutPath) tree.layoutPath.push_back(i);
  // The key covers each node's address, parent index and layout roles in visiting order. A walk
  // caused by something else, such as a sorting change, therefore still gets by with the dirty
  // nodes.
  bool full = key != tree.structureKey;
  tree.structureKey = key;
  Finish(tree, full);
}

// Rectangles and Transforms up to date with their settings; then the layout where its inputs
// changed (all of it after a change of structure), and the rectangles once more after it.
void UISystem::Finish(UITree& tree, bool full) {
  if (!tree.hasLayout) {
    RefreshAll(tree);
    return;
  }
  full = full || forceLayout;
  if (!full) {
    // The rectangles must be refreshed before their sizes are compared, or a resized parent would
    // go unnoticed.
    RefreshAll(tree);
    // Something outside the layout resized a laid-out object (a screen resize, a parent).
    full = LayoutSizes(tree, tree.structureKey) != tree.layoutKey;
  }
  if (full) {
    Layout(tree, 0);
    RefreshAll(tree);
  } else if (!tree.dirty.empty()) {
    LayoutDirty(tree);  // refreshes the subtrees it laid out
  } else {
    return;
  }
  ++relayouts;
  // Recorded after the layout, so the sizes it set itself do not trigger another one on the next
  // pass.
  tree.layoutKey = LayoutSizes(tree, tree.structureKey);
}

// Adds this node and then its subtree, and returns whether a group or fitter lies at or below it.
// Mask, group, alpha and flags are passed by value, so a change made here reaches descendants but
// not siblings; key is shared by the whole walk.
bool UISystem::Visit(UITree& tree, Transform& t, uint32_t siblingIndex,
                     const RectTransform* parentRt, int parent, int mask, int group, float alpha,
                     bool blocks, bool interactable, bool parentIsLayoutGroup, uint64_t& key) {
  GameObject& go = t.gameObject();
  // Returning before a node is added cuts off the whole subtree.
  if (!go.activeInHierarchy()) return false;
  RectTransform* rt = UIAccess::RectOf(go);
  if (!rt) return false;  // not a UI object: neither it nor anything below it is laid out or drawn
  RectTransform::Parts& p = UIAccess::PartsOf(*rt);
  int idx = static_cast<int>(tree.nodes.size());

  // A nested canvas that overrides sorting starts its own group, which takes this node and those
  // below it. One that does not stays in the group around it.
  if (parent >= 0 && Enabled(p.canvas) && p.canvas->overrideSorting) {
    UIGroup g;
    g.canvas = p.canvas;
    g.sortingOrder = p.canvas->sortingOrder;
    g.order = CanvasIndex(p.canvas);
    tree.groups.push_back(std::move(g));
    group = static_cast<int>(tree.groups.size()) - 1;
  }
  if (Enabled(p.canvasGroup)) {
    const CanvasGroup& cg = *p.canvasGroup;
    if (cg.ignoreParentGroups) {
      alpha = cg.alpha;
      blocks = cg.blocksRaycasts;
      interactable = cg.interactable;
    } else {
      alpha *= cg.alpha;
      blocks = blocks && cg.blocksRaycasts;
      interactable = interactable && cg.interactable;
    }
  }
  p.groupAlpha = alpha;
  p.blocksRaycasts = blocks;
  p.interactable = interactable;

  bool ignore = Enabled(p.layoutElement) && p.layoutElement->ignoreLayout;
  bool isGroup = Enabled(p.layoutGroup);
  bool hasFitter = Enabled(p.fitter);
  // Only the direct parent's group counts; a layout group further up does not place this node.
  p.inLayout = parentIsLayoutGroup && !ignore;
  bool dirty = UIAccess::TakeLayoutDirty(*rt);
  key = HashMix(key, reinterpret_cast<uintptr_t>(rt));
  // Multiplying by 8 leaves three low bits for the roles. Parent 2 with a node in a layout that
  // has a fitter gives 3 * 8 + 4 + 1 = 29.
  key = HashMix(key, static_cast<uint64_t>(parent + 1) * 8 + (p.inLayout ? 4 : 0) +
                         (isGroup ? 2 : 0) + (hasFitter ? 1 : 0));
  if (p.inLayout || isGroup || hasFitter) {
    if (isGroup || hasFitter) tree.hasLayout = true;
    uint64_t inputs = 0;
    for (const auto& e : p.elements)
      if (e.component->isActiveAndEnabled()) inputs = HashMix(inputs, e.element->LayoutInputKey());
    if (hasFitter)
      inputs = HashMix(inputs, static_cast<uint64_t>(p.fitter->horizontalFit) * 3 +
                                   static_cast<uint64_t>(p.fitter->verticalFit));
    if (dirty || inputs != p.inputKey) tree.dirty.push_back(idx);
    p.inputKey = inputs;
  }

  if (isGroup || hasFitter) tree.layoutNodes.push_back(idx);
  UINode n;
  n.ref = rt;
  n.rt = rt;
  n.parts = &p;
  n.parentRt = parentRt;
  n.parent = parent;
  // Counted among all children of the Transform, including ones the walk skips, because Revisit
  // looks up the same slot.
  n.siblingIndex = siblingIndex;
  n.childCount = static_cast<uint32_t>(t.children().size());
  n.roles = static_cast<uint8_t>((p.inLayout ? kRoleInLayout : 0) | (isGroup ? kRoleGroup : 0) |
                                 (hasFitter ? kRoleFitter : 0));
  n.group = group;
  if (Enabled(p.mask)) {
    // A masking node records itself as its mask and keeps the enclosing one in outerMask.
    n.outerMask = mask;
    mask = idx;
  }
  n.mask = mask;
  tree.nodes.push_back(n);
  tree.groups[group].nodes.push_back(idx);
  if (p.graphic) tree.groups[group].graphics.push_back(idx);

  bool path = isGroup || hasFitter;
  // The |= below always calls Visit; a short-circuiting || would skip the remaining children once
  // one path was found.
  const auto& children = t.children();
  for (uint32_t i = 0; i < children.size(); ++i)
    path |= Visit(tree, *children[i], i, rt, idx, mask, group, alpha, blocks, interactable, isGroup,
                  key);
  // Looked up again by index, because nodes added by the children may have moved the vector's
  // storage.
  UINode& done = tree.nodes[idx];
  done.onLayoutPath = path;
  // One past the last descendant: the subtree is [idx, end), and a leaf has end == idx + 1.
  done.end = static_cast<int>(tree.nodes.size());
  done.plain = done.end == idx + 1 && !p.anyUI && !p.inLayout;
  return path;
}

namespace {

// The part of a sorted index list inside [begin, end).
std::pair<const int*, const int*> Within(const std::vector<int>& list, int begin, int end) {
  // For the list {0, 3, 5, 9} and the range [3, 9), this yields 3 and 5.
  const int* b = std::lower_bound(list.data(), list.data() + list.size(), begin);
  const int* e = std::lower_bound(b, list.data() + list.size(), end);
  return {b, e};
}

// Minimum, preferred and flexible size, for the horizontal axis in slots 0 to 2 and the vertical
// one in 3 to 5. LayoutDirty compares them exactly to see whether a parent is affected.
struct Totals {
  float v[6];
  bool operator==(const Totals& o) const {
    for (int i = 0; i < 6; ++i)
      if (v[i] != o.v[i]) return false;
    return true;
  }
};

// The sizes a node shows its parent's group.
Totals TotalsOf(const RectTransform& rt) {
  Totals t;
  for (int axis = 0; axis < 2; ++axis) {
    t.v[axis * 3] = LayoutUtility::GetMinSize(rt, axis);
    t.v[axis * 3 + 1] = LayoutUtility::GetPreferredSize(rt, axis);
    t.v[axis * 3 + 2] = LayoutUtility::GetFlexibleSize(rt, axis);
  }
  return t;
}

}  // namespace

// Lays out the subtree at root, finishing the horizontal axis before starting the vertical one.
// Positions are left for a later refresh, so callers must follow it with RefreshAll or
// RefreshRange.
void UISystem::Layout(UITree& tree, int root) {
  int end = root == 0 ? static_cast<int>(tree.nodes.size()) : tree.nodes[root].end;
  auto [groupsBegin, groupsEnd] = Within(tree.layoutNodes, root, end);
  auto [pathBegin, pathEnd] = Within(tree.layoutPath, root, end);
  for (int axis = 0; axis < 2; ++axis) {
    // Sizes bottom-up: children before their parents.
    for (const int* it = groupsEnd; it != groupsBegin;) {
      // Walking the sorted list backwards reaches descendants first, since they have higher
      // indices than their ancestors.
      UINode& node = tree.nodes[*--it];
      RectTransform::Parts& p = *node.parts;
      if (Enabled(p.layoutGroup)) {
        if (axis == 0) {
          // Collected once for both axes; the vertical pass reuses the same children.
          UIAccess::CollectChildren(*p.layoutGroup);
        } else {
          // Heights may depend on the widths just set (wrapped texts).
          for (RectTransform* child : UIAccess::Children(*p.layoutGroup))
            UIAccess::Refresh(*child, node.rt, false);
        }
        p.layoutGroup->CalculateLayoutInput(axis);
      }
    }
    // Placement top-down: an object's own fitter first, then its group places the children.
    // Only rectangles on the way to a layout group need to be current for it.
    for (const int* it = pathBegin; it != pathEnd; ++it) {
      UINode& node = tree.nodes[*it];
      RectTransform& rt = *node.rt;
      UIAccess::Refresh(rt, node.parentRt, false);
      RectTransform::Parts& p = *node.parts;
      if (Enabled(p.fitter)) {
        auto mode = axis == 0 ? p.fitter->horizontalFit : p.fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
          float size = mode == ContentSizeFitter::FitMode::MinSize
                           ? LayoutUtility::GetMinSize(rt, axis)
                           : LayoutUtility::GetPreferredSize(rt, axis);
          const RectTransform* parent = UIAccess::IsRoot(rt) ? nullptr : node.parentRt;
          float psize = parent ? UIAccess::CurrentRect(*parent).size()[axis] : 0.0f;
          // The anchors already contribute a share of the parent's size, so only the rest goes
          // into sizeDelta. For a size of 120 in a parent of 400 with anchors at 0.25 and 0.5,
          // that is 120 - 100 = 20.
          UIAccess::SetSizeDeltaAxis(rt, axis,
                                     size - psize * (rt.anchorMax()[axis] - rt.anchorMin()[axis]));
          // The group on the same object places its children next and needs the fitted size.
          UIAccess::Refresh(rt, node.parentRt, false);
        }
      }
      if (Enabled(p.layoutGroup)) p.layoutGroup->SetLayout(axis);
    }
  }
}

void UISystem::LayoutDirty(UITree& tree) {
  thread_local std::vector<int> roots;
  roots.clear();
  for (int i : tree.dirty) {
    const UINode& n = tree.nodes[i];
    // An element inside a group is placed by its parent, so layout starts there. If it is a group
    // or fitter too, it is added as well and skipped later when the parent's subtree covers it.
    if (n.parts->inLayout && n.parent >= 0) roots.push_back(n.parent);
    if (Enabled(n.parts->layoutGroup) || Enabled(n.parts->fitter)) roots.push_back(i);
  }
  // Sorting puts ancestors before descendants, which lets the range test below skip roots that are
  // already covered.
  std::sort(roots.begin(), roots.end());
  roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
  int doneBegin = -1, doneEnd = -1;
  for (int r : roots) {
    if (r >= doneBegin && r < doneEnd) continue;  // inside a subtree already laid out
    for (;;) {
      // Taken before the layout, to tell whether this node now asks its parent for different
      // sizes. If not, climbing stops and the rest of the tree is left alone.
      Totals before = TotalsOf(*tree.nodes[r].rt);
      Layout(tree, r);
      const UINode& n = tree.nodes[r];
      if (!n.parts->inLayout || n.parent < 0 || TotalsOf(*n.rt) == before) break;
      r = n.parent;  // its group sees different sizes now
    }
    if (r < doneBegin || r >= doneEnd) {
      // Climbing can end at an ancestor of the pending range. With [4, 7) pending and a later root
      // that climbs to a node covering [2, 10), the first range is refreshed here and again within
      // the larger one.
      if (doneEnd > doneBegin) RefreshRange(tree, doneBegin, doneEnd);
      doneBegin = r, doneEnd = tree.nodes[r].end;
    } else {
      doneBegin = std::min(doneBegin, r);
    }
  }
  if (doneEnd > doneBegin) RefreshRange(tree, doneBegin, doneEnd);
}

// Lays out every tree from its root, whichever rectangle is passed: forceLayout makes Update skip
// Revisit and makes Finish treat each tree as fully changed.
void UISystem::RebuildSubtree(RectTransform& /*rt*/) {
  forceLayout = true;
  Update();
}

}  // namespace eng
