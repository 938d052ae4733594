// Canvases and rectangles of the UI: the anchors/pivot model of every UI object, canvas scaling to
// the screen, canvas groups, rectangular clipping, and conversions between screen points and
// rectangles.
//
// Units. A canvas measures in canvas units: with ScaleWithScreenSize one unit is one pixel of the
// 1080 x 1920 reference screen, whatever the real screen. Screen points are pixels from the
// bottom-left corner, like Camera's. An overlay canvas lays its world space onto the screen: world
// x, y of its objects are screen pixels (z 0), so world corners of an overlay element are screen
// points.
//
// Layout (layout groups, fitters) runs once per frame before pointer events and before drawing
// (EventSystem); rect() and the corners of a single object are always current with its own and its
// parents' settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"

namespace eng {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static Rect MinMax(const Vec2& mn, const Vec2& mx) {
    return Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
  }

  Vec2 position() const { return Vec2(x, y); }
  Vec2 size() const { return Vec2(width, height); }
  Vec2 min() const { return Vec2(x, y); }
  Vec2 max() const { return Vec2(x + width, y + height); }
  Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Min edges inclusive, max edges exclusive.
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool Overlaps(const Rect& o) const {
    return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
  }
  bool operator==(const Rect& o) const = default;
};

// Distances from each edge, in canvas units (layout padding).
struct RectOffset {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const RectOffset& o) const = default;
};

class Canvas;
class RectTransform;

// Base of the UI components: reaches the object's rectangle and canvas. Overrides of OnEnable
// and OnDisable call these (they tell the UI pass that the canvas changed).
class UIBehaviour : public Component {
 public:
  RectTransform* rectTransform() const;
  // The nearest canvas in this object or its ancestors (nested canvases count).
  Canvas* canvas() const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable Ref<RectTransform> rt_;
};

// The rectangle of a UI object, placed in its parent's rectangle by anchors and a pivot:
//   anchorMin/anchorMax  fractions of the parent rectangle the corners are tied to
//   pivot                fraction of this rectangle that is its origin (rotation and scale centre)
//   anchoredPosition     the pivot's offset from the anchor reference point
//   sizeDelta            size minus the anchors' span (the size itself when both anchors meet)
//   offsetMin/offsetMax  the corners' offsets from their anchors (another view of the same values)
// The object's Transform carries the result: localPosition x, y is written from these values (z is
// left alone), localScale and localRotation are the Transform's own. Moving the Transform's local
// position directly moves anchoredPosition with it.
class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  Vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& mn, const Vec2& mx);
  // Keeps anchoredPosition, so the rectangle moves around its new pivot (like setting it in code).
  void SetPivot(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  void SetOffsetMin(const Vec2& v);
  void SetOffsetMax(const Vec2& v);
  // Everything at once (builders).
  void Set(const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
           const Vec2& anchoredPosition, const Vec2& sizeDelta);
  // Fills the parent: anchors (0, 0)-(1, 1), both offsets zero.
  void Stretch();

  // Size along an axis with the anchors kept (sizeDelta adjusted to give it).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Ties the rectangle to one parent edge at `inset` from it with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle in its own local space: the pivot is the origin; canvas units.
  Rect rect() const;
  // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]) const;
  // The parent's rectangle, or nullptr (a canvas root, or a parent without one).
  RectTransform* parentRect() const;

  // Raised by the layout pass when this rectangle's size changed.
  uint32_t rectVersion() const { return rectVersion_; }

  RectTransform();
  ~RectTransform() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  struct Parts;  // the object's UI components, cached for the layout and event passes

 private:
  friend struct UIAccess;
  void EnsureFresh() const;  // parents first, then this one when stale
  // rect_ (and the Transform) from the parent's rect; `parent` is parentRect() unless a root.
  void Refresh(const RectTransform* parent, bool writeTransform) const;
  void WriteTransform() const;       // local x, y of the Transform from the anchors and position
  void PullTransform() const;        // takes a direct move of the Transform into anchoredPosition
  void Changed(bool sizeOrAnchors);  // after a public setter

  std::unique_ptr<Parts> parts_;

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  mutable Vec2 anchoredPos_{0.0f};
  Vec2 sizeDelta_{100.0f};
  mutable Rect rect_;
  mutable Vec2 anchorRef_{0.0f};   // where anchoredPosition (0, 0) puts the pivot, parent space
  mutable Vec2 writtenPos_{0.0f};  // local x, y last written to the Transform
  mutable uint32_t rectVersion_ = 1;
  mutable uint32_t parentSeen_ = 0;
  mutable const RectTransform* parentSeenRt_ = nullptr;
  mutable uint64_t freshEpoch_ = 0;  // the UI pass that last brought it up to date
  mutable bool selfDirty_ = true;
  bool layoutDirty_ = true;
  mutable bool written_ = false;
  mutable bool writePending_ = false;  // refreshed without writing the Transform (layout)
  bool isRoot_ = false;                // sized by its canvas (overlay / camera)
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize meets a screen whose shape differs from the reference:
//   MatchWidthOrHeight  blends the two ratios by matchWidthOrHeight
//   Expand              the smaller ratio: the whole reference rectangle fits, the canvas grows
//                       along the longer side (portrait and landscape alike)
//   Shrink              the larger ratio: the canvas is cut to the reference along one side
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// A surface that UI objects are drawn on. A root canvas (no canvas above it) is placed by its
// render mode: an overlay covers the screen, a camera canvas stands planeDistance in front of its
// camera filling its view, a world canvas stays where its Transform puts it (its RectTransform
// gives its size in canvas units; its Transform's scale maps them to world units). Put root
// canvases at the scene root: overlay and camera canvases set their own world pose and scale.
// A nested canvas lays out with its parent; with overrideSorting it draws and catches pointers by
// its own sortingOrder. Changes of sortingOrder and renderMode apply at the next UI pass; turning
// overrideSorting on applies at the next input-phase pass.
class Canvas final : public UIBehaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;          // higher draws later and catches pointers first
  bool overrideSorting = false;  // nested canvases only
  Ref<Camera> worldCamera;  // camera mode: the camera; world mode: event camera (main if empty)
  float planeDistance = 100.0f;  // camera mode

  // Scaling of overlay and camera canvases. ScaleWithScreenSize blends the width and height
  // ratios to the reference in log space (0: match width, 1: match height).
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor = 1.0f;  // ConstantPixelSize

  // Screen pixels per canvas unit in use (1 for world canvases).
  float appliedScaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The camera pointer events on this canvas are measured with: nullptr for overlays.
  Camera* eventCamera() const;
  // Draw and raycast order of the canvas's group: root canvases and overriding nested ones.
  int effectiveSortingOrder() const;

  // Brings every canvas's layout up to date now.
  static void ForceUpdateCanvases();
  // The enabled canvases (root and nested), in enabling order.
  static const std::vector<Canvas*>& all();

  void OnEnable() override;
  void OnDisable() override;
};

// Fades and switches off interaction for a subtree: its alpha multiplies every graphic below.
class CanvasGroup final : public UIBehaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;    // selectables below ignore presses when false
  bool blocksRaycasts = true;  // graphics below catch no pointers when false
  bool ignoreParentGroups = false;
};

// Clips the graphics below it (drawing and pointer hits) to its rectangle.
class RectMask2D final : public UIBehaviour {};

class RectTransformUtility {
 public:
  // The point on the rectangle's plane under a screen point, in the rectangle's local space
  // (pivot origin). `cam` is the canvas's event camera: nullptr for overlay canvases. False when
  // the view ray misses the plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                 const Camera* cam, Vec2& local);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                 const Camera* cam, Vec3& world);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                           const Camera* cam);
  // A world point to screen pixels: through `cam`, or as is (x, y) when cam is nullptr.
  static Vec2 WorldToScreenPoint(const Camera* cam, const Vec3& world);
  // The view ray of a screen point (cam nullptr: straight into the screen from z -1000).
  static Ray ScreenPointToRay(const Camera* cam, const Vec2& screenPoint);
};

// A new object with a RectTransform (100 x 100, centred) under `parent`, at local origin, scale 1.
RectTransform& CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace eng
