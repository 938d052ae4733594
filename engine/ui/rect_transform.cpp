// Rectangles: the anchors/pivot computation, the Transform they drive, cached component lookups,
// and the screen/rectangle conversions.
#include <cmath>
#include <cstring>

#include "engine/runtime/context.h"
#include "engine/ui/internal.h"

namespace eng {

namespace {

// RectTransform of a GameObject by its handle slot, generation-checked against the object.
struct SlotEntry {
  RectTransform* rt = nullptr;
  // RectOf compares this with the object's own generation, so an entry left by an earlier holder
  // of the same slot is not returned.
  uint32_t generation = 0;
};
struct RectSlots {
  std::vector<SlotEntry> bySlot;
};
std::vector<SlotEntry>& BySlot() { return EngineState<RectSlots>().bySlot; }

}  // namespace

// ---- cached lookups ---------------------------------------------------------------------------

RectTransform* UIAccess::RectOf(const GameObject& go) {
  uint32_t slot = go.handleSlot();
  const std::vector<SlotEntry>& bySlot = BySlot();
  if (slot < bySlot.size()) {
    const SlotEntry& e = bySlot[slot];
    if (e.rt && e.generation == go.handleGeneration()) return e.rt;
  }
  return nullptr;
}

// Overwrites whatever the slot held, so registering twice does no harm: CreateUIObject registers
// early and Awake does it again.
void UIAccess::Register(RectTransform& rt) {
  const GameObject& go = rt.gameObject();
  uint32_t slot = go.handleSlot();
  std::vector<SlotEntry>& bySlot = BySlot();
  // Grows with 64 slots to spare, so a run of new objects does not resize each time; slot 100
  // gives a size of 164.
  if (slot >= bySlot.size()) bySlot.resize(slot + 64);
  bySlot[slot] = SlotEntry{&rt, go.handleGeneration()};
}

void UIAccess::Unregister(RectTransform& rt) {
  RectSlots* slots = FindEngineState<RectSlots>();
  if (!slots) return;  // the engine's state is gone already
  uint32_t slot = rt.gameObject().handleSlot();
  // The entry is cleared only if it still points at this rectangle; another one may have
  // registered in the slot since.
  if (slot < slots->bySlot.size() && slots->bySlot[slot].rt == &rt)
    slots->bySlot[slot] = SlotEntry{};
}

// Makes the next PartsOf call scan the components again. An object without a registered rectangle
// has no cache to mark.
void UIAccess::MarkStale(GameObject& go) {
  if (RectTransform* rt = RectOf(go)) rt->parts_->stale = true;
}

// Returns the cached component pointers, rebuilding them when marked stale or when the number of
// components has changed. The count alone misses one component being swapped for another, which is
// what the stale flag is for.
RectTransform::Parts& UIAccess::PartsOf(const RectTransform& rt) {
  RectTransform::Parts& p = *rt.parts_;
  const auto& comps = rt.gameObject().components();
  if (!p.stale && p.componentCount == comps.size()) return p;
  p.stale = false;
  p.componentCount = comps.size();
  p.graphic = nullptr;
  p.layoutGroup = nullptr;
  p.fitter = nullptr;
  p.canvasGroup = nullptr;
  p.mask = nullptr;
  p.canvas = nullptr;
  p.layoutElement = nullptr;
  p.anyUI = false;
  p.elements.clear();
  for (const auto& c : comps) {
    Component* comp = c.get();
    if (comp == &rt) continue;
    // Only UI components matter; others (game behaviours) are skipped quickly.
    auto* ui = ComponentAs<UIBehaviour>(comp);
    if (!ui) continue;
    p.anyUI = true;
    // The first component of each kind wins, in component order, while the elements list below
    // collects every layout element. One component may fill several of these fields.
    if (!p.graphic) p.graphic = ComponentAs<Graphic>(comp);
    if (!p.layoutGroup) p.layoutGroup = ComponentAs<LayoutGroup>(comp);
    if (!p.fitter) p.fitter = ComponentAs<ContentSizeFitter>(comp);
    if (!p.canvasGroup) p.canvasGroup = ComponentAs<CanvasGroup>(comp);
    if (!p.mask) p.mask = ComponentAs<RectMask2D>(comp);
    if (!p.canvas) p.canvas = ComponentAs<Canvas>(comp);
    if (!p.layoutElement) p.layoutElement = ComponentAs<LayoutElement>(comp);
    if (auto* e = ComponentAs<ILayoutElement>(comp)) p.elements.push_back({e, ui});
  }
  return p;
}

// ---- UIBehaviour ------------------------------------------------------------------------------

RectTransform* UIBehaviour::rectTransform() const {
  // The cached pointer is tried first, then the slot table, then a component search that also
  // finds a rectangle not registered yet. A failed search is not remembered and runs again on the
  // next call.
  if (RectTransform* r = rt_.get()) return r;
  RectTransform* r = UIAccess::RectOf(gameObject());
  if (!r) r = GetComponent<RectTransform>();
  rt_ = r;
  return r;
}

void UIBehaviour::OnEnable() { ++UISystem::Get().structureGen; }
void UIBehaviour::OnDisable() { ++UISystem::Get().structureGen; }

// Walks up from this object itself, so a canvas on the same object is found first and the nearest
// one wins. Objects with a rectangle answer from their cached parts; others need a component
// search.
Canvas* UIBehaviour::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (RectTransform* r = UIAccess::RectOf(t->gameObject())) {
      if (Canvas* c = UIAccess::PartsOf(*r).canvas) return c;
    } else if (Canvas* c = t->gameObject().GetComponent<Canvas>()) {
      return c;
    }
  }
  return nullptr;
}

// ---- RectTransform ----------------------------------------------------------------------------

RectTransform::RectTransform() : parts_(std::make_unique<Parts>()) {}
RectTransform::~RectTransform() = default;

void RectTransform::Awake() {
  // Registered before refreshing, so that lookups by slot made from here on can find this
  // rectangle.
  UIAccess::Register(*this);
  EnsureFresh();
}

void RectTransform::OnEnable() { ++UISystem::Get().structureGen; }
void RectTransform::OnDisable() { ++UISystem::Get().structureGen; }

void RectTransform::OnDestroy() {
  UIAccess::Unregister(*this);
  ++UISystem::Get().structureGen;
}

// Looks at the direct parent alone. If that is a plain Transform the result is null, and the
// rectangle is computed as if it had no parent, even when a rectangle exists further up.
RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  if (!p) return nullptr;
  if (RectTransform* r = UIAccess::RectOf(p->gameObject())) return r;
  return p->gameObject().GetComponent<RectTransform>();
}

// Takes over moves made directly on the Transform. If the last written x was 10 and the Transform
// now stands at 15, the anchored x grows by 5. Before the first write there is no value to compare
// with, so nothing is taken over.
void RectTransform::PullTransform() const {
  if (!written_) return;
  Vec3 lp = transform().localPosition();
  if (lp.x != writtenPos_.x || lp.y != writtenPos_.y) {
    anchoredPos_ += Vec2(lp.x, lp.y) - writtenPos_;
    writtenPos_ = Vec2(lp.x, lp.y);
  }
}

Vec2 RectTransform::anchoredPosition() const {
  PullTransform();
  return anchoredPos_;
}

// Recomputes the rectangle from the parent's stored rect_, so the parent has to be current
// already. Without a parent, prect stays as default constructed. With writeTransform false the new
// position is left pending for a later write.
void RectTransform::Refresh(const RectTransform* parent, bool writeTransform) const {
  PullTransform();
  if (isRoot_) parent = nullptr;
  Rect prect;
  if (parent) prect = parent->rect_;
  // The anchors take a share of the parent and sizeDelta_ is added to it: a parent 200 wide,
  // anchors 0 to 1 and a delta of -20 give 180. With equal anchors the share is zero and the delta
  // is the size.
  Vec2 size = isRoot_ ? sizeDelta_ : prect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  // The origin is the pivot: 180 wide with pivot 0.5 runs from -90 to 90.
  Rect r(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
  if (!(r == rect_)) {
    rect_ = r;
    // Children compare this version with the one they last saw, so it rises only when the
    // rectangle really differs. A mere change of position does not make them recompute.
    ++rectVersion_;
  }
  // The pivot's reference point between the anchors, in the parent's space. For a parent from -100
  // to 100, anchors 0 to 1 and pivot 0.5 it is -100 + 200 * 0.5 = 0.
  anchorRef_ = prect.min() + prect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  parentSeenRt_ = parent;
  parentSeen_ = parent ? parent->rectVersion_ : 0;
  selfDirty_ = false;
  if (writeTransform)
    WriteTransform();
  else
    writePending_ = true;
}

void RectTransform::WriteTransform() const {
  writePending_ = false;
  // A root's position is not derived from anchors, so its Transform is left alone here.
  if (isRoot_) return;
  Vec2 pos = anchorRef_ + anchoredPos_;
  if (written_ && pos == writtenPos_) return;
  Transform& t = transform();
  Vec3 lp = t.localPosition();
  // Keeps the Transform's own z, since the anchors decide x and y only. An unchanged position is
  // not set again.
  if (lp.x != pos.x || lp.y != pos.y) t.SetLocalPosition(Vec3(pos.x, pos.y, lp.z));
  writtenPos_ = pos;
  written_ = true;
}

void RectTransform::EnsureFresh() const {
  // Nothing resized since the pass that refreshed this rectangle, and still under the same
  // parent: it is current (the common case for renderers and raycasts).
  const UISystem& sys = UISystem::Get();
  if (freshEpoch_ == sys.epoch && !selfDirty_ && !sys.rectsChangedSincePass()) {
    const Transform* pt = transform().parent();
    if (isRoot_ || (parentSeenRt_ ? pt == &parentSeenRt_->transform() : pt == nullptr)) {
      PullTransform();
      return;
    }
  }
  // The parent is brought up to date first, up the whole chain of rectangles, because the test
  // below compares its version and Refresh reads its rect_.
  const RectTransform* parent = isRoot_ ? nullptr : parentRect();
  if (parent)
    parent->EnsureFresh();
  else
    UIAccess::PlaceIfRootCanvas(const_cast<RectTransform&>(*this));
  if (selfDirty_ || parent != parentSeenRt_ || (parent && parent->rectVersion_ != parentSeen_)) {
    Refresh(parent, true);
  } else {
    // The size still holds, but the Transform may have been moved by hand, or a refresh may have
    // left its write pending.
    PullTransform();
    WriteTransform();
  }
}

// The common end of the setters. The dirty flag has to be set before EnsureFresh, which would
// otherwise find nothing to do; rectGen is raised too, for whoever watches for changed rectangles.
void RectTransform::Changed(bool sizeOrAnchors) {
  selfDirty_ = true;
  ++UISystem::Get().rectGen;
  // A position alone changes no layout result: groups place children from their edges.
  if (sizeOrAnchors) layoutDirty_ = true;
  EnsureFresh();
}

void RectTransform::SetAnchorMin(const Vec2& v) {
  PullTransform();
  anchorMin_ = v;
  Changed(true);
}
void RectTransform::SetAnchorMax(const Vec2& v) {
  PullTransform();
  anchorMax_ = v;
  Changed(true);
}
void RectTransform::SetAnchors(const Vec2& mn, const Vec2& mx) {
  PullTransform();
  anchorMin_ = mn;
  anchorMax_ = mx;
  Changed(true);
}
void RectTransform::SetPivot(const Vec2& v) {
  PullTransform();
  pivot_ = v;
  Changed(true);
}
void RectTransform::SetAnchoredPosition(const Vec2& v) {
  // Pulled before the new value is stored. Otherwise a move made on the Transform would be added
  // on top of it later: written at 10, moved to 15, then set to 0, the result would be 5.
  PullTransform();
  anchoredPos_ = v;
  Changed(false);
}
void RectTransform::SetSizeDelta(const Vec2& v) {
  PullTransform();
  sizeDelta_ = v;
  Changed(true);
}

// Moves the lower left corner and keeps the upper right one. With position 0, size 100 and pivot
// 0.5 the offset is -50; setting -30 makes the size 80 and the position 10, so the right edge
// stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(const Vec2& v) {
  PullTransform();
  Vec2 offset = v - (anchoredPos_ - sizeDelta_ * pivot_);
  sizeDelta_ -= offset;
  anchoredPos_ += offset * (Vec2(1.0f) - pivot_);
  Changed(true);
}

// The mirror case: the lower left corner stays. From the same start, moving the offset from 50 to
// 70 gives size 120 and position 10, so the left edge stays at 10 - 60 = -50.
void RectTransform::SetOffsetMax(const Vec2& v) {
  PullTransform();
  Vec2 offset = v - (anchoredPos_ + sizeDelta_ * (Vec2(1.0f) - pivot_));
  sizeDelta_ += offset;
  anchoredPos_ += offset * pivot_;
  Changed(true);
}

void RectTransform::Set(const Vec2& mn, const Vec2& mx, const Vec2& pivot, const Vec2& pos,
                        const Vec2& size) {
  PullTransform();
  anchorMin_ = mn;
  anchorMax_ = mx;
  pivot_ = pivot;
  anchoredPos_ = pos;
  sizeDelta_ = size;
  Changed(true);
}

void RectTransform::Stretch() {
  PullTransform();
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(1.0f);
  anchoredPos_ = Vec2(0.0f);
  sizeDelta_ = Vec2(0.0f);
  Changed(true);
}

// Solves the size formula of Refresh for the delta: to be 150 wide in a parent of 200 with anchors
// 0 to 1, the delta becomes -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  PullTransform();
  int a = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  // The parent's rect_ is read directly below, without the refresh that rect() would do.
  if (parent) parent->EnsureFresh();
  float psize = parent && !isRoot_ ? parent->rect_.size()[a] : 0.0f;
  sizeDelta_[a] = size - psize * (anchorMax_[a] - anchorMin_[a]);
  Changed(true);
}

// Puts both anchors of one axis on the chosen edge and leaves the other axis as it is. Right edge,
// inset 10, size 100 and pivot 0.5 give position -60, so the right side ends 10 short of the
// parent's edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  PullTransform();
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  anchoredPos_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  Changed(true);
}

Rect RectTransform::rect() const {
  EnsureFresh();
  return rect_;
}

// Corner order is bottom left, top left, top right, bottom right. The quad tests below count on
// it: corners 1 and 3 must be the neighbours of corner 0.
void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = Vec3(r.xMin(), r.yMin(), 0.0f);
  out[1] = Vec3(r.xMin(), r.yMax(), 0.0f);
  out[2] = Vec3(r.xMax(), r.yMax(), 0.0f);
  out[3] = Vec3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  // WorldCorners reads rect_ as it stands, so the refresh has to come first.
  EnsureFresh();
  const Vec3* c = UIAccess::WorldCorners(*this);
  for (int i = 0; i < 4; ++i) out[i] = c[i];
}

// Returns a pointer into the rectangle's own cache, which a later rebuild overwrites; copy the
// corners to keep them. The cache holds as long as both the rectangle's and the Transform's
// version are unchanged.
const Vec3* UIAccess::WorldCorners(const RectTransform& rt) {
  RectTransform::Parts& p = *rt.parts_;
  const Transform& t = rt.transform();
  // The matrix first: computing it cleans the Transform, after which its version is stable.
  if (p.cornersValid && p.cornersRectVersion == rt.rectVersion_ &&
      p.cornersTransformVersion == t.version())
    return p.corners;
  Mat4 m = t.localToWorldMatrix();
  const Rect& r = rt.rect_;
  Vec3 lc[4] = {{r.xMin(), r.yMin(), 0.0f},
                {r.xMin(), r.yMax(), 0.0f},
                {r.xMax(), r.yMax(), 0.0f},
                {r.xMax(), r.yMin(), 0.0f}};
  for (int i = 0; i < 4; ++i) p.corners[i] = Xform(m, lc[i]);
  p.cornersValid = true;
  ++p.cornersBuilt;
  p.cornersRectVersion = rt.rectVersion_;
  p.cornersTransformVersion = t.version();
  return p.corners;
}

// ---- driven writes ----------------------------------------------------------------------------

void UIAccess::SetAnchorsAxis(RectTransform& rt, int axis, float mn, float mx) {
  // The driven writes mark the rectangle dirty but, unlike Changed, neither raise rectGen nor
  // refresh at once. The new values reach rect_ with the next Refresh.
  if (rt.anchorMin_[axis] == mn && rt.anchorMax_[axis] == mx) return;
  rt.PullTransform();
  rt.anchorMin_[axis] = mn;
  rt.anchorMax_[axis] = mx;
  rt.selfDirty_ = true;
}

void UIAccess::SetAnchoredAxis(RectTransform& rt, int axis, float v) {
  // Pulled before comparing, because a move made on the Transform changes the very value being
  // compared.
  rt.PullTransform();
  if (rt.anchoredPos_[axis] == v) return;
  rt.anchoredPos_[axis] = v;
  rt.selfDirty_ = true;
}

void UIAccess::SetSizeDeltaAxis(RectTransform& rt, int axis, float v) {
  if (rt.sizeDelta_[axis] == v) return;
  rt.sizeDelta_[axis] = v;
  rt.selfDirty_ = true;
}

// For a root, sizeDelta_ is the full size, with no parent share added. When a rectangle stops
// being a root, its last size stays in sizeDelta_ and is read as a delta from then on.
void UIAccess::SetRootSize(RectTransform& rt, const Vec2& size, bool isRoot) {
  if (rt.isRoot_ != isRoot) {
    rt.isRoot_ = isRoot;
    rt.selfDirty_ = true;
    rt.layoutDirty_ = true;
  }
  if (isRoot && rt.sizeDelta_ != size) {
    rt.sizeDelta_ = size;
    rt.selfDirty_ = true;
    rt.layoutDirty_ = true;
  }
}

bool UIAccess::IsRoot(const RectTransform& rt) { return rt.isRoot_; }

// Reads and clears in one step, so a second call returns false until something marks the layout
// dirty again.
bool UIAccess::TakeLayoutDirty(RectTransform& rt) {
  bool d = rt.layoutDirty_;
  rt.layoutDirty_ = false;
  return d;
}

void UIAccess::Refresh(const RectTransform& rt, const RectTransform* parent, bool writeTransform) {
  Refresh(rt, parent, writeTransform, UISystem::Get().epoch);
}

// The caller supplies the parent and must have refreshed it already, since this does not climb the
// hierarchy as EnsureFresh does. Going from parents to children meets that need.
void UIAccess::Refresh(const RectTransform& rt, const RectTransform* parent, bool writeTransform,
                       uint64_t epoch) {
  // Stamped even when nothing needs recomputing; this is what lets EnsureFresh take its short way
  // out.
  rt.freshEpoch_ = epoch;
  if (rt.isRoot_) parent = nullptr;
  if (rt.selfDirty_ || parent != rt.parentSeenRt_ ||
      (parent && parent->rectVersion_ != rt.parentSeen_)) {
    rt.Refresh(parent, writeTransform);
  } else if (writeTransform) {
    rt.PullTransform();
    // Once pulled, the Transform holds what a write would put there unless a refresh since the
    // last write (layout's) moved the rectangle without writing it.
    if (rt.writePending_ || !rt.written_) rt.WriteTransform();
  }
}

// ---- creation ---------------------------------------------------------------------------------

RectTransform& CreateUIObject(std::string name, Transform* parent) {
  GameObject& go = CreateObject(std::move(name), parent);
  go.transform().SetLocalPosition(Vec3(0.0f));
  go.transform().SetLocalRotation(IdentityQuat());
  go.transform().SetLocalScale(Vec3(1.0f));
  RectTransform& rt = go.AddComponent<RectTransform>();
  UIAccess::Register(rt);  // reachable before Awake (objects built inside a build scope)
  return rt;
}

// ---- geometry ---------------------------------------------------------------------------------

bool QuadContains2D(const Vec3 c[4], const Vec2& p) {
  // Same side of all four edges (either winding: mirrored scales flip it).
  int pos = 0, neg = 0;
  // The mask wraps the last corner back to the first: (3 + 1) & 3 is 0.
  for (int i = 0; i < 4; ++i) {
    Vec2 a(c[i]), b(c[(i + 1) & 3]);
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 0.0f)
      ++pos;
    else if (cross < 0.0f)
      ++neg;
  }
  // Zero cross products count for neither side, so a point on an edge is inside.
  if (pos && neg) return false;
  // A degenerate quad (zero width or height) has every cross product zero on its line.
  Vec2 e1 = Vec2(c[1]) - Vec2(c[0]), e2 = Vec2(c[3]) - Vec2(c[0]);
  return std::abs(e1.x * e2.y - e1.y * e2.x) > 1e-12f;
}

// Intersects the ray with the quad's plane, then tests the point against the two edges from corner
// 0. hit is already written when the point turns out to lie outside, so use it only if the result
// is true.
bool QuadRayHit(const Vec3 c[4], const Ray& ray, Vec3& hit) {
  Vec3 e1 = c[1] - c[0], e2 = c[3] - c[0];
  Vec3 n = glm::cross(e1, e2);
  float nn = glm::dot(n, n);
  if (nn < 1e-20f) return false;
  float denom = glm::dot(n, ray.direction);
  if (std::abs(denom) < 1e-12f) return false;
  // The normal needs no unit length, because its scale cancels in this division.
  float t = glm::dot(n, c[0] - ray.origin) / denom;
  if (t < 0.0f) return false;
  hit = ray.GetPoint(t);
  // Inside the parallelogram spanned by e1 and e2 (UI quads are parallelograms).
  Vec3 d = hit - c[0];
  float d11 = glm::dot(e1, e1), d22 = glm::dot(e2, e2), d12 = glm::dot(e1, e2);
  float b1 = glm::dot(d, e1), b2 = glm::dot(d, e2);
  float det = d11 * d22 - d12 * d12;
  if (std::abs(det) < 1e-20f) return false;
  // Solves d = u * e1 + v * e2; both shares lie between 0 and 1 inside the quad. The dot products
  // between e1 and e2 make this work for skewed quads as well.
  float u = (b1 * d22 - b2 * d12) / det;
  float v = (b2 * d11 - b1 * d12) / det;
  return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

// ---- RectTransformUtility ---------------------------------------------------------------------

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const Vec2& p) {
  if (cam) return cam->ScreenPointToRay(p);
  // Without a camera, screen and world x and y are the same, and the ray looks along +z from far
  // in front. WorldToScreenPoint follows the same rule.
  return Ray{Vec3(p.x, p.y, -1000.0f), Vec3(0.0f, 0.0f, 1.0f)};
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vec3& world) {
  if (cam) return Vec2(cam->WorldToScreenPoint(world));
  return Vec2(world.x, world.y);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPoint,
                                                              const Camera* cam, Vec3& world) {
  world = Vec3(0.0f);
  Ray ray = ScreenPointToRay(cam, screenPoint);
  const Transform& t = rect.transform();
  // Which way the normal faces does not matter: its sign cancels in the division for dist. The
  // plane runs through the Transform's position, that is the pivot.
  Vec3 normal = t.rotation() * Vec3(0.0f, 0.0f, -1.0f);
  Vec3 origin = t.position();
  float denom = glm::dot(normal, ray.direction);
  if (std::abs(denom) < 1e-9f) return false;
  float dist = glm::dot(normal, origin - ray.origin) / denom;
  // The plane lies behind the start of the ray; world keeps the zero set above.
  if (dist < 0.0f) return false;
  world = ray.GetPoint(dist);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPoint,
                                                              const Camera* cam, Vec2& local) {
  local = Vec2(0.0f);
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
  // Local coordinates count from the pivot, the same origin rect() uses, so the two can be
  // compared directly.
  local = Vec2(rect.transform().InverseTransformPoint(world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vec2& screenPoint,
                                                        const Camera* cam) {
  Vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
  Rect r = rect.rect();
  // The borders count as inside, so a point on an edge shared by two rectangles belongs to both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace eng
