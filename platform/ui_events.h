// Pointer events of the UI: the event system that takes pointer input (mouse, touches, scripted
// input), finds the topmost UI element under each pointer and calls its handlers.
//
// Routing. Canvas groups are searched by sortingOrder (highest first), and inside one by hierarchy
// order (later siblings and children above earlier ones). Only active graphics with raycastTarget
// catch pointers, inside every RectMask2D above them, unless a CanvasGroup above them has
// blocksRaycasts false. The element caught is the one under the pointer; each kind of event then
// goes to the nearest object, from that element up through its ancestors, that has an active and
// enabled component implementing that handler, and to every such component on that object.
//
// Sequence of one pointer:
//   down   OnPointerDown; the press goes to the down handler's object, or to the click
//          handler's object when no down handler is found; then OnInitializePotentialDrag on the
//          drag handler's object
//   move   OnPointerEnter/OnPointerExit as the element under it changes; once the pointer has
//          moved pixelDragThreshold screen pixels from where it was pressed (the usual 10 px,
//          measured in pixels, not canvas units) and a drag handler was found at the press:
//          OnBeginDrag then OnDrag, and OnDrag on every later move. When the drag object is not
//          the press object, the press ends (OnPointerUp, no click).
//   up     OnPointerUp on the press object; OnPointerClick when the click handler under the
//          pointer is the press object and no drag began; OnEndDrag when dragging.
// Note the press goes to the nearest down handler: a click handler below an object that handles
// downs gets no clicks (give it a down handler too, as Button has). Drag handlers measure from
// where the drag began, so the threshold distance itself moves nothing.
// An up at a position other than the last one is taken as a move there first. A pointer cancelled
// (focus lost) ends as up without a click. Touches (ids >= 0) are forgotten after their up; the
// mouse (ids < 0) keeps hovering.
#pragma once

#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui_rect.h"

namespace eng {

class Graphic;

enum class PointerButton { Left, Right, Middle };

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
  Vec3 worldPosition{0.0f};  // the hit on the element's plane
  Vec2 screenPosition{0.0f};
  int sortingOrder = 0;
  int depth = 0;  // drawing order inside its canvas group
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position{0.0f};       // screen pixels, bottom-left origin
  Vec2 delta{0.0f};          // since the previous event of this pointer
  Vec2 pressPosition{0.0f};  // where it went down
  Vec2 scrollDelta{0.0f};    // wheel steps of a scroll event, y up (away from the player)
  // The event camera of the canvas hit at the press (nullptr for overlay canvases); valid during
  // the event only.
  Camera* pressEventCamera = nullptr;
  Camera* enterEventCamera = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // an OnInitializePotentialDrag handler may clear it
  int clickCount = 0;
  double clickTime = 0.0;           // unscaled time of the last click
  Ref<GameObject> pointerEnter;     // the element under the pointer
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the element hit at the press
  Ref<GameObject> pointerDrag;      // the object receiving drag events
  Ref<GameObject> lastPress;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }

 private:
  bool used_ = false;
};

// Handler interfaces: a component inherits the ones it wants.
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Mouse wheel (EventSystem::PointerScroll); delta in wheel steps, y up.
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

// The UI's frame module. Create one after the Engine and destroy it before (it adds itself to the
// engine and removes itself); EventSystem::current() reaches it, nullptr when none exists.
//   input phase   the full pass: walks every canvas into its node lists (drawing and raycast
//                 order), lays out what changed, refreshes rectangles; then dispatches the
//                 pointer input queued since the last frame, in order
//   render phase  the light pass: the same node lists brought up to date with this frame's
//                 changes (rectangles, texts, canvas-group alpha); a full pass when objects were
//                 created, destroyed, switched, moved to another parent or reordered
// Queries (Raycast, IsPointerOverUI) and UIDraw::Build run a light pass first (a full one when
// none ran yet in this frame), so they see the current state. Handlers called during dispatch see
// the lists of the input pass; rectangles they resize are refreshed before later raycasts.
class EventSystem final : public FrameModule {
 public:
  explicit EventSystem(Engine& engine);
  EventSystem();  // on Engine::Get()
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* current();

  float pixelDragThreshold = 10.0f;  // screen pixels
  bool multiTouchEnabled = true;     // false: pointers beyond the first held one are ignored

  // Queued input, screen pixels from the bottom-left; dispatched in the next input phase, in
  // the order queued. Ids are the caller's (mouse -1, touches by finger id).
  void PointerDown(int pointerId, const Vec2& screen, PointerButton button = PointerButton::Left);
  void PointerMove(int pointerId, const Vec2& screen);
  void PointerUp(int pointerId, const Vec2& screen);
  void PointerCancel(int pointerId);
  void PointerScroll(int pointerId, const Vec2& screen, const Vec2& wheelDelta);

  // The topmost element that catches pointers at a screen point, or nullptr.
  GameObject* Raycast(const Vec2& screen) const;
  bool Raycast(const Vec2& screen, RaycastResult& hit) const;
  // Every element that catches pointers at the point, topmost first.
  void RaycastAll(const Vec2& screen, std::vector<RaycastResult>& hits) const;
  bool IsPointerOverUI(const Vec2& screen) const { return Raycast(screen) != nullptr; }
  // The pointer is known (held, or a mouse that has moved) and its last position is over UI.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  bool IsPointerHeld(int pointerId) const;
  // The pointer's state, or nullptr when it is not known.
  const PointerEventData* pointer(int pointerId) const;

  // Lays out every canvas now.
  void UpdateLayout();

  void Input() override;
  void Render() override;
  void SceneUnloading() override;

  struct Impl;

 private:
  Engine* engine_;
  std::unique_ptr<Impl> impl_;
};

// The name the engine's other modules use for it.
using UIModule = EventSystem;

}  // namespace eng
