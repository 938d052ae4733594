// Canvases and the per-frame pass over them: placing root canvases on the screen, walking each
// tree into a node list, running the layout where something changed, and refreshing rectangles.
#include <algorithm>
#include <cmath>

#include "engine/ui/internal.h"

namespace eng {

namespace {

std::vector<Ref<Canvas>> g_canvasRefs;
std::vector<Canvas*> g_canvases;

int CanvasIndex(const Canvas* c) {
  for (size_t i = 0; i < g_canvasRefs.size(); ++i)
    if (g_canvasRefs[i].get() == c) return static_cast<int>(i);
  return 0;
}

int ModeRank(RenderMode m) {  // raycast priority: overlays first
  switch (m) {
    case RenderMode::ScreenSpaceOverlay: return 2;
    case RenderMode::ScreenSpaceCamera: return 1;
    case RenderMode::WorldSpace: return 0;
  }
  return 0;
}

bool Enabled(const Component* c) { return c && c->isActiveAndEnabled(); }

}  // namespace

// ---- Canvas -----------------------------------------------------------------------------------

void Canvas::OnEnable() { g_canvasRefs.emplace_back(this); }

void Canvas::OnDisable() {
  std::erase_if(g_canvasRefs, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

const std::vector<Canvas*>& Canvas::all() {
  g_canvases.clear();
  std::erase_if(g_canvasRefs, [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : g_canvasRefs) g_canvases.push_back(r.get());
  return g_canvases;
}

float Canvas::appliedScaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->appliedScaleFactor();
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float rw = std::max(referenceResolution.x, 1.0f), rh = std::max(referenceResolution.y, 1.0f);
  float lw = std::log2(w / rw), lh = std::log2(h / rh);
  return std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
}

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

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
    case RenderMode::WorldSpace:
      return root->worldCamera ? root->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

int Canvas::effectiveSortingOrder() const {
  for (const Canvas* c = this;;) {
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

UISystem& UISystem::Get() {
  static UISystem s;
  return s;
}

void UISystem::Clear() {
  trees_.clear();
  raycastOrder_.clear();
  drawOrder_.clear();
}

namespace {

// Places an overlay or camera canvas's root over the screen; returns the mode in effect.
RenderMode PlaceRoot(Canvas& c, RectTransform& rt, Camera*& cam) {
  cam = nullptr;
  RenderMode mode = c.renderMode;
  if (mode == RenderMode::WorldSpace) {
    UIAccess::SetRootSize(rt, rt.sizeDelta(), false);
    cam = c.eventCamera();
    return mode;
  }
  if (mode == RenderMode::ScreenSpaceCamera) {
    cam = c.worldCamera.get();
    if (!cam) mode = RenderMode::ScreenSpaceOverlay;  // no camera: drawn as an overlay
  }
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float s = c.appliedScaleFactor();
  UIAccess::SetRootSize(rt, Vec2(w / s, h / s), true);
  Transform& t = c.transform();
  Vec2 pv = rt.pivot();
  Vec3 pos;
  Quat rot = IdentityQuat();
  float scale = s;
  if (mode == RenderMode::ScreenSpaceOverlay) {
    pos = Vec3(pv.x * w, pv.y * h, 0.0f);
  } else {
    const Transform& ct = cam->transform();
    float d = c.planeDistance;
    float viewH = cam->orthographic ? 2.0f * cam->orthographicSize
                                    : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
    float unitsPerPixel = viewH / h;
    scale = unitsPerPixel * s;
    rot = ct.rotation();
    pos = ct.position() + ct.forward() * d + ct.right() * ((pv.x - 0.5f) * w * unitsPerPixel) +
          ct.up() * ((pv.y - 0.5f) * h * unitsPerPixel);
  }
  if (t.position() != pos) t.SetPosition(pos);
  if (t.rotation() != rot) t.SetRotation(rot);
  if (t.localScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
  return mode;
}

bool g_anyDirty = false;

}  // namespace

void UISystem::Update() {
  lastUpdateFrame = Engine::Exists() ? Time::frameCount() : -1;
  const std::vector<Canvas*>& canvases = Canvas::all();
  size_t k = 0;
  for (Canvas* c : canvases) {
    if (!c->isRootCanvas()) continue;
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

  raycastOrder_.clear();
  for (const UITree& t : trees_)
    for (const UIGroup& g : t.groups) raycastOrder_.push_back(GroupRef{&t, &g});
  std::stable_sort(raycastOrder_.begin(), raycastOrder_.end(),
                   [](const GroupRef& a, const GroupRef& b) {
                     int ma = ModeRank(a.tree->mode), mb = ModeRank(b.tree->mode);
                     if (ma != mb) return ma > mb;
                     if (a.group->sortingOrder != b.group->sortingOrder)
                       return a.group->sortingOrder > b.group->sortingOrder;
                     return a.group->order > b.group->order;
                   });
  drawOrder_.assign(raycastOrder_.rbegin(), raycastOrder_.rend());
  forceLayout = false;
}

void UISystem::Walk(UITree& tree) {
  Canvas* c = tree.root.get();
  RectTransform* rt = c->rectTransform();
  tree.nodes.clear();
  for (UIGroup& g : tree.groups) g.nodes.clear();
  tree.groups.resize(1);
  if (!rt) return;
  Camera* cam = nullptr;
  tree.mode = PlaceRoot(*c, *rt, cam);
  tree.camera = cam;
  UIGroup& g0 = tree.groups[0];
  g0.canvas = c;
  g0.sortingOrder = c->sortingOrder;
  g0.order = CanvasIndex(c);
  tree.hasLayout = false;
  g_anyDirty = false;
  uint64_t key = 0;
  Visit(tree, c->transform(), -1, -1, 0, 1.0f, true, true, false, key);

  // Rectangles up to date with their settings, then the sizes layout depends on.
  for (UINode& n : tree.nodes) UIAccess::Refresh(*n.rt, false);
  if (tree.hasLayout) {
    uint64_t sizes = key;
    for (UINode& n : tree.nodes) {
      RectTransform::Parts& p = UIAccess::PartsOf(*n.rt);
      if (Enabled(p.layoutGroup) || Enabled(p.fitter)) {
        Rect r = n.rt->rect();
        sizes = HashFloat(HashFloat(sizes, r.width), r.height);
      }
    }
    if (g_anyDirty || forceLayout || sizes != tree.layoutKey) {
      Layout(tree);
      ++relayouts;
      sizes = key;
      for (UINode& n : tree.nodes) {
        RectTransform::Parts& p = UIAccess::PartsOf(*n.rt);
        if (Enabled(p.layoutGroup) || Enabled(p.fitter)) {
          UIAccess::Refresh(*n.rt, false);
          Rect r = n.rt->rect();
          sizes = HashFloat(HashFloat(sizes, r.width), r.height);
        }
      }
    }
    tree.layoutKey = sizes;
  }
  for (UINode& n : tree.nodes) UIAccess::Refresh(*n.rt, true);
}

void UISystem::Visit(UITree& tree, Transform& t, int parent, int mask, int group, float alpha,
                     bool blocks, bool interactable, bool parentIsLayoutGroup, uint64_t& key) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  RectTransform* rt = UIAccess::RectOf(go);
  if (!rt) return;  // not a UI object: neither it nor anything below it is laid out or drawn
  RectTransform::Parts& p = UIAccess::PartsOf(*rt);
  int idx = static_cast<int>(tree.nodes.size());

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
  p.inLayout = parentIsLayoutGroup && !ignore;
  bool dirty = UIAccess::TakeLayoutDirty(*rt);
  key = HashMix(key, reinterpret_cast<uintptr_t>(rt));
  key = HashMix(key, static_cast<uint64_t>(parent + 1) * 8 + (p.inLayout ? 4 : 0) +
                         (isGroup ? 2 : 0) + (hasFitter ? 1 : 0));
  if (p.inLayout || isGroup || hasFitter) {
    if (isGroup || hasFitter) tree.hasLayout = true;
    if (dirty) g_anyDirty = true;
    for (const auto& e : p.elements)
      if (e.component->isActiveAndEnabled()) key = HashMix(key, e.element->LayoutInputKey());
    if (hasFitter)
      key = HashMix(key, static_cast<uint64_t>(p.fitter->horizontalFit) * 3 +
                             static_cast<uint64_t>(p.fitter->verticalFit));
  }

  UINode n;
  n.ref = rt;
  n.rt = rt;
  n.parent = parent;
  n.group = group;
  if (Enabled(p.mask)) {
    n.outerMask = mask;
    mask = idx;
  }
  n.mask = mask;
  tree.nodes.push_back(n);
  tree.groups[group].nodes.push_back(idx);

  for (Transform* ch : t.children())
    Visit(tree, *ch, idx, mask, group, alpha, blocks, interactable, isGroup, key);
}

void UISystem::Layout(UITree& tree) {
  const int n = static_cast<int>(tree.nodes.size());
  for (int axis = 0; axis < 2; ++axis) {
    // Sizes bottom-up: children before their parents.
    for (int i = n - 1; i >= 0; --i) {
      RectTransform::Parts& p = UIAccess::PartsOf(*tree.nodes[i].rt);
      if (Enabled(p.layoutGroup)) {
        if (axis == 0) UIAccess::CollectChildren(*p.layoutGroup);
        p.layoutGroup->CalculateLayoutInput(axis);
      }
    }
    // Placement top-down: an object's own fitter first, then its group places the children.
    for (int i = 0; i < n; ++i) {
      RectTransform& rt = *tree.nodes[i].rt;
      RectTransform::Parts& p = UIAccess::PartsOf(rt);
      UIAccess::Refresh(rt, false);
      if (Enabled(p.fitter)) {
        auto mode = axis == 0 ? p.fitter->horizontalFit : p.fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
          float size = mode == ContentSizeFitter::FitMode::MinSize
                           ? LayoutUtility::GetMinSize(rt, axis)
                           : LayoutUtility::GetPreferredSize(rt, axis);
          const RectTransform* parent = rt.parentRect();
          float psize = parent && !UIAccess::IsRoot(rt) ? parent->rect().size()[axis] : 0.0f;
          UIAccess::SetSizeDeltaAxis(rt, axis,
                                     size - psize * (rt.anchorMax()[axis] - rt.anchorMin()[axis]));
          UIAccess::Refresh(rt, false);
        }
      }
      if (Enabled(p.layoutGroup)) p.layoutGroup->SetLayout(axis);
    }
  }
}

void UISystem::RebuildSubtree(RectTransform& /*rt*/) {
  forceLayout = true;
  Update();
}

}  // namespace eng
