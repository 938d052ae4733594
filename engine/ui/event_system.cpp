// The event system: raycasts against the canvases' node lists and the press / drag / click
// sequence of each pointer.
#include <algorithm>
#include <deque>

#include "engine/ui/internal.h"

namespace eng {

namespace {

EventSystem* g_current = nullptr;

// Only active and enabled components count. HandlerObject therefore passes over an object whose
// handlers are all disabled, and the event goes to the next ancestor that has one.
template <class H>
bool HasHandler(GameObject& go) {
  for (const auto& c : go.components())
    if (c->isActiveAndEnabled() && ComponentAs<H>(c.get())) return true;
  return false;
}

// The object itself or its nearest ancestor with an H handler.
template <class H>
GameObject* HandlerObject(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls each enabled H component on this one object, in component order. The first eight go into a
// local array, and the vector allocates only when there are more. The result tells whether an
// enabled handler was found, not whether one was still enabled when its turn came.
template <class H, class F>
bool Execute(GameObject* go, F call) {
  if (!go || !go->activeInHierarchy()) return false;
  // Collected first: a handler may add components to the object.
  H* fixed[8];
  std::vector<H*> more;
  size_t n = 0;
  for (const auto& c : go->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = ComponentAs<H>(c.get())) {
      if (n < 8)
        fixed[n++] = h;
      else
        more.push_back(h);
    }
  }
  auto run = [&](H* h) {
    // Enabled state is tested a second time because an earlier handler in the same round may have
    // switched this one off. The dynamic_cast crosses from the handler interface to the Component
    // side of the same object.
    if (auto* c = dynamic_cast<Component*>(h); c && !c->isActiveAndEnabled()) return;
    call(*h);
  };
  for (size_t i = 0; i < n; ++i) run(fixed[i]);
  for (H* h : more) run(h);
  return n > 0;
}

// Runs on the nearest object with the handler; returns it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F call) {
  GameObject* target = HandlerObject<H>(go);
  if (target) Execute<H>(target, call);
  return target;
}

enum class Kind { Down, Move, Up, Cancel, Scroll };

// Input reads button only for Down and wheel only for Scroll, and ignores pos for Cancel; the
// methods that queue the other kinds fill these in with placeholders.
struct Queued {
  Kind kind;
  int id;
  Vec2 pos;
  PointerButton button;
  Vec2 wheel;
};

// Lives across events, so a move or an up still knows its press. held is true from a Down until
// release() or a scene unload. pressCamera is kept here because the camera fields in data are
// cleared after each event.
struct PointerState {
  int id = 0;
  PointerEventData data;
  Ref<Camera> pressCamera;
  bool held = false;
};

}  // namespace

struct EventSystem::Impl {
  std::deque<Queued> queue;
  std::vector<PointerState> pointers;
  std::vector<RaycastResult> hits;

  PointerState* Find(int id) {
    for (auto& p : pointers)
      if (p.id == id) return &p;
    return nullptr;
  }
  // Finds or creates the state. Adding one can reallocate the vector, so a returned reference
  // holds only until the next new id or erased pointer. Input takes it once per event.
  PointerState& Get(int id) {
    if (PointerState* p = Find(id)) return *p;
    pointers.emplace_back();
    pointers.back().id = id;
    pointers.back().data.pointerId = id;
    return pointers.back();
  }
  bool OtherHeld(int id) const {
    for (auto& p : pointers)
      if (p.id != id && p.held) return true;
    return false;
  }
};

// The most recently constructed system becomes the current one.
EventSystem::EventSystem(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
  engine_->AddModule(this);
  g_current = this;
  UISystem::Get().Clear();  // node lists of an earlier engine's objects
}

EventSystem::EventSystem() : EventSystem(Engine::Get()) {}

// Clears the current pointer only if it still refers to this object, so destroying an old system
// after its replacement was built leaves the replacement current.
EventSystem::~EventSystem() {
  engine_->RemoveModule(this);
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::PointerDown(int id, const Vec2& p, PointerButton b) {
  impl_->queue.push_back({Kind::Down, id, p, b, Vec2(0.0f)});
}
void EventSystem::PointerMove(int id, const Vec2& p) {
  impl_->queue.push_back({Kind::Move, id, p, PointerButton::Left, Vec2(0.0f)});
}
void EventSystem::PointerUp(int id, const Vec2& p) {
  impl_->queue.push_back({Kind::Up, id, p, PointerButton::Left, Vec2(0.0f)});
}
void EventSystem::PointerCancel(int id) {
  impl_->queue.push_back({Kind::Cancel, id, Vec2(0.0f), PointerButton::Left, Vec2(0.0f)});
}
void EventSystem::PointerScroll(int id, const Vec2& p, const Vec2& wheel) {
  impl_->queue.push_back({Kind::Scroll, id, p, PointerButton::Left, wheel});
}

void EventSystem::UpdateLayout() { UISystem::Get().Update(); }

// ---- raycasts ---------------------------------------------------------------------------------

namespace {

// The point must lie inside each enclosing mask, walking outward through outerMask until a
// negative index. Masks whose object is gone are skipped and do not block. With a ray the mask's
// world quad is intersected, otherwise the screen point is tested in 2D.
bool MaskContains(const UITree& tree, int m, const Vec2& screen, const Ray* ray) {
  for (; m >= 0; m = tree.nodes[m].outerMask) {
    RectTransform* rt = tree.nodes[m].ref.get();
    if (!rt) continue;
    // Called for its side effect: the corners read on the next line must reflect a rectangle
    // changed since the pass.
    if (UISystem::Get().rectsChangedSincePass()) rt->rect();
    const Vec3* c = UIAccess::WorldCorners(*rt);
    Vec3 hit;
    if (ray ? !QuadRayHit(c, *ray, hit) : !QuadContains2D(c, screen)) return false;
  }
  return true;
}

// Hits of one group, topmost first; stops at the first when `first`.
void RaycastGroup(const UITree& tree, const UIGroup& group, const Vec2& screen,
                  std::vector<RaycastResult>& out, bool first) {
  Camera* cam = tree.camera.get();
  // A canvas that is not an overlay cannot turn a screen point into a ray without its camera, so
  // it yields no hits.
  if (tree.mode != RenderMode::ScreenSpaceOverlay && !cam) return;
  Ray ray;
  if (cam) ray = cam->ScreenPointToRay(screen);
  bool fresh = !UISystem::Get().rectsChangedSincePass();
  // The stored bounds serve as a quick rejection only while they match the current rectangles and
  // no camera is involved, because they are compared directly with screen coordinates.
  bool boxes = fresh && !cam;
  // Walks the drawing order backwards, since what is drawn last lies on top.
  for (auto it = group.graphics.rbegin(); it != group.graphics.rend(); ++it) {
    const UINode& node = tree.nodes[*it];
    if (boxes && (screen.x < node.boundsMin.x || screen.x > node.boundsMax.x ||
                  screen.y < node.boundsMin.y || screen.y > node.boundsMax.y))
      continue;
    RectTransform* rt = node.ref.get();
    if (!rt) continue;
    const RectTransform::Parts& p = *node.parts;
    Graphic* g = p.graphic;
    if (!g || !g->raycastTarget || !p.blocksRaycasts || !g->isActiveAndEnabled()) continue;
    if (!fresh) rt->rect();  // a setter ran since the pass: bring this rectangle up to date
    const Vec3* c = UIAccess::WorldCorners(*rt);
    Vec3 hit;
    if (cam) {
      if (!QuadRayHit(c, ray, hit)) continue;
    } else {
      if (!QuadContains2D(c, screen)) continue;
      hit = Vec3(screen, c[0].z);
    }
    // A graphic scrolled out of its mask still has a quad there, so the masks must agree before
    // the hit counts.
    if (node.mask >= 0 && !MaskContains(tree, node.mask, screen, cam ? &ray : nullptr)) continue;
    RaycastResult r;
    r.gameObject = &rt->gameObject();
    r.graphic = g;
    r.canvas = group.canvas;
    r.worldPosition = hit;
    r.screenPosition = screen;
    r.sortingOrder = group.sortingOrder;
    r.depth = *it;
    out.push_back(r);
    if (first) return;
  }
}

// Groups are visited in raycast order. With first set, the search ends at the first group that
// yields a hit; otherwise the hits of all groups are collected in that order. out is emptied even
// when nothing is hit.
void RaycastImpl(const Vec2& screen, std::vector<RaycastResult>& out, bool first, bool update) {
  out.clear();
  UISystem& sys = UISystem::Get();
  if (update) sys.EnsureCurrent();
  for (const auto& g : sys.raycastOrder()) {
    RaycastGroup(*g.tree, *g.group, screen, out, first);
    if (first && !out.empty()) return;
  }
}

Camera* CameraOf(const RaycastResult& r) {
  Canvas* c = r.canvas.get();
  return c ? c->eventCamera() : nullptr;
}

// Dispatch raycasts use the lists of this frame's pass; queries from outside lay out first.
bool RaycastFirst(const Vec2& screen, RaycastResult& hit, std::vector<RaycastResult>& hits,
                  bool update) {
  RaycastImpl(screen, hits, true, update);
  if (hits.empty()) {
    hit = RaycastResult{};
    return false;
  }
  // Copied out because hits is a buffer shared by all raycasts of the system: a handler that calls
  // Raycast during dispatch overwrites it, while the caller's hit stays intact.
  hit = hits.front();
  return true;
}

}  // namespace

bool EventSystem::Raycast(const Vec2& screen, RaycastResult& hit) const {
  return RaycastFirst(screen, hit, impl_->hits, true);
}

GameObject* EventSystem::Raycast(const Vec2& screen) const {
  RaycastResult r;
  return Raycast(screen, r) ? r.gameObject.get() : nullptr;
}

void EventSystem::RaycastAll(const Vec2& screen, std::vector<RaycastResult>& hits) const {
  RaycastImpl(screen, hits, false, true);
}

// Reports the hover left by the last dispatched event, without a new raycast. An id with no state,
// such as a finger already lifted, gives false.
bool EventSystem::IsPointerOverGameObject(int id) const {
  PointerState* p = impl_->Find(id);
  return p && p->data.pointerEnter;
}

bool EventSystem::IsPointerHeld(int id) const {
  PointerState* p = impl_->Find(id);
  return p && p->held;
}

// Points into the pointer list, which moves when a new id arrives and shrinks when a finger is
// forgotten, so do not keep the result across Input.
const PointerEventData* EventSystem::pointer(int id) const {
  PointerState* p = impl_->Find(id);
  return p ? &p->data : nullptr;
}

// ---- dispatch ---------------------------------------------------------------------------------

namespace {

void SetPress(PointerEventData& e, GameObject* go) {
  GameObject* old = e.pointerPress.get();
  if (old == go) return;
  if (old) e.lastPress = old;
  e.pointerPress = go;
}

// Exit from the old element and its ancestors below the common one, enter the new chain.
void EnterExit(PointerEventData& e, GameObject* now) {
  GameObject* old = e.pointerEnter.get();
  if (old == now) return;
  GameObject* common = nullptr;
  if (old && now) {
    // Climbs from the old element to the first object that also contains the new one. Moving from
    // A/B/C to A/D finds A: C and then B get an exit, D gets an enter, and A gets neither because
    // the pointer never left it. With no common object, both chains run up to their roots.
    for (Transform* a = &old->transform(); a && !common; a = a->parent())
      if (now->transform().IsChildOf(*a)) common = &a->gameObject();
  }
  for (Transform* t = old ? &old->transform() : nullptr; t && &t->gameObject() != common;
       t = t->parent())
    Execute<IPointerExitHandler>(&t->gameObject(),
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  // Set between the two loops, so exit handlers still see the old element in pointerEnter and
  // enter handlers see the new one.
  e.pointerEnter = now;
  for (Transform* t = now ? &now->transform() : nullptr; t && &t->gameObject() != common;
       t = t->parent())
    Execute<IPointerEnterHandler>(&t->gameObject(),
                                  [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

}  // namespace

void EventSystem::Input() {
  UISystem::Get().Update();
  Impl& m = *impl_;
  // Events queued by handlers run next frame, like input arriving during the frame.
  size_t n = m.queue.size();
  for (size_t i = 0; i < n && !m.queue.empty(); ++i) {
    Queued q = m.queue.front();
    m.queue.pop_front();
    PointerState* existing = m.Find(q.id);
    // With multi-touch off, a second pointer's down is dropped while another is held. Its later
    // moves and ups are dropped by the next test, because it never became held. Negative ids are
    // exempt there, so they can hover without a press.
    if (!multiTouchEnabled && q.kind == Kind::Down && m.OtherHeld(q.id)) continue;
    if (!multiTouchEnabled && q.id >= 0 && q.kind != Kind::Down && q.kind != Kind::Scroll &&
        (!existing || !existing->held))
      continue;  // a touch that was refused at its down
    PointerState& st = m.Get(q.id);
    PointerEventData& e = st.data;
    e.Reset();
    e.scrollDelta = Vec2(0.0f);

    // Updates position and hover first, then the drag. Hover changes are sent whether or not the
    // pointer is held; drag events need a held, moving pointer and a drag target found at the
    // down.
    auto moveTo = [&](const Vec2& pos) {
      e.delta = pos - e.position;
      e.position = pos;
      RaycastResult hit;
      RaycastFirst(pos, hit, m.hits, false);
      e.pointerCurrentRaycast = hit;
      e.enterEventCamera = CameraOf(hit);
      e.pressEventCamera = st.pressCamera.get();
      EnterExit(e, hit.gameObject.get());
      if (!st.held || !e.IsPointerMoving()) return;
      GameObject* drag = e.pointerDrag.get();
      if (!drag) return;
      if (!e.dragging) {
        // Distance is measured from the press, not from the last event, so slow movement adds up.
        // With a threshold of 10, a press at (100, 100) moved to (106, 108) has length exactly 10
        // and starts the drag.
        bool far = glm::length(e.position - e.pressPosition) >= pixelDragThreshold;
        if (e.useDragThreshold && !far) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
        e.eligibleForClick = false;  // a drag is never a tap
      }
      // The drag takes the press from another object: it ends without a click.
      if (GameObject* press = e.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
      }
      // Read again rather than reusing drag, since the handlers above receive e by reference and
      // may have changed it. Execute accepts null.
      Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    };

    // Order matters to handlers: up, then click, then end of drag. The fields are cleared only
    // afterwards, so all three still see pointerPress, pointerDrag and dragging as they were.
    auto release = [&](bool click) {
      GameObject* current = e.pointerCurrentRaycast.gameObject.get();
      Execute<IPointerUpHandler>(e.pointerPress.get(),
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      // Looked up from what is under the pointer now. Pressing a button's label and releasing on
      // its icon still clicks, since both lead to the same button; releasing on another object
      // does not.
      GameObject* clickTarget = HandlerObject<IPointerClickHandler>(current);
      GameObject* press = e.pointerPress.get();
      if (click && press && press == clickTarget && e.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
      if (e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
      e.rawPointerPress = nullptr;
      e.dragging = false;
      e.pointerDrag = nullptr;
      st.held = false;
      st.pressCamera = nullptr;
      if (q.id >= 0) EnterExit(e, nullptr);  // a lifted finger hovers nothing
    };

    switch (q.kind) {
      case Kind::Down: {
        if (st.held) release(false);  // a down without its up: end the old press first
        e.delta = Vec2(0.0f);
        e.position = q.pos;
        e.pressPosition = q.pos;
        e.button = q.button;
        e.eligibleForClick = true;
        // Set before the potential-drag handlers run below, so that one of them can turn the
        // threshold off for this press and make the first movement start a drag.
        e.useDragThreshold = true;
        e.dragging = false;
        st.held = true;
        RaycastResult hit;
        RaycastFirst(q.pos, hit, m.hits, false);
        e.pointerCurrentRaycast = hit;
        e.pointerPressRaycast = hit;
        // Remembered for the whole press: later moves may hit another canvas, yet handlers still
        // get the camera of the canvas that was pressed.
        st.pressCamera = CameraOf(hit);
        e.pressEventCamera = st.pressCamera.get();
        e.enterEventCamera = e.pressEventCamera;
        EnterExit(e, hit.gameObject.get());
        GameObject* current = hit.gameObject.get();
        GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        // Without a down handler on the object or above it, the nearest click handler takes the
        // press, so an object that handles only clicks can still be clicked.
        if (!pressed) pressed = HandlerObject<IPointerClickHandler>(current);
        double now = Engine::Exists() ? Time::unscaledTime() : 0.0;
        if (pressed && pressed == e.lastPress.get()) {
          e.clickCount = now - e.clickTime < 0.3 ? e.clickCount + 1 : 1;
        } else {
          e.clickCount = 1;
        }
        e.clickTime = now;
        SetPress(e, pressed);
        e.rawPointerPress = current;
        // The drag target is found separately from the press target and may be a different
        // ancestor. It stays fixed until the release.
        e.pointerDrag = HandlerObject<IDragHandler>(current);
        if (e.pointerDrag)
          Execute<IInitializePotentialDragHandler>(
              e.pointerDrag.get(),
              [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
        break;
      }
      case Kind::Move:
        moveTo(q.pos);
        break;
      case Kind::Up:
        // An up at a new position is treated as a move first, which refreshes the raycast used for
        // the click and can begin or continue a drag before the release.
        if (q.pos != e.position) moveTo(q.pos);
        if (st.held) {
          // An up at an unchanged position skips moveTo, so the press camera has to be restored
          // here.
          e.pressEventCamera = st.pressCamera.get();
          release(true);
        }
        break;
      case Kind::Cancel:
        // A cancelled press still sends up and end-drag, so handlers can finish what they began,
        // but never a click.
        if (st.held)
          release(false);
        else if (q.id >= 0)
          EnterExit(e, nullptr);
        break;
      case Kind::Scroll: {
        e.position = q.pos;
        e.scrollDelta = q.wheel;
        RaycastResult hit;
        RaycastFirst(q.pos, hit, m.hits, false);
        e.pointerCurrentRaycast = hit;
        ExecuteHierarchy<IScrollHandler>(hit.gameObject.get(),
                                         [&](IScrollHandler& h) { h.OnScroll(e); });
        break;
      }
    }
    e.pressEventCamera = nullptr;
    e.enterEventCamera = nullptr;
    // A finger is forgotten once lifted.
    if (q.id >= 0 && !st.held && (q.kind == Kind::Up || q.kind == Kind::Cancel))
      std::erase_if(m.pointers, [&](const PointerState& p) { return p.id == q.id; });
  }
}

void EventSystem::Render() { UISystem::Get().Light(); }

// Presses end silently: no up, end-drag or exit handlers run. With held cleared, an up arriving
// later finds nothing to release.
void EventSystem::SceneUnloading() {
  for (PointerState& p : impl_->pointers) {
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.held = false;
  }
  UISystem::Get().Clear();
}

}  // namespace eng
