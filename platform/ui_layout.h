// Automatic layout: elements report minimum, preferred and flexible sizes; layout groups place and
// size their children from them; fitters size an object to its own content.
//
// Sizes are per axis (0 horizontal, 1 vertical); a negative value means "not given". Layout runs
// in the UI passes (EventSystem) and only where something changed:
//   - rectangle setters, SetText, and children added, removed, reordered or switched on or off:
//     seen by every pass, so a change made during Update is laid out before this frame is drawn;
//   - fields of layout components and of laid-out elements (spacing, padding, preferredWidth,
//     fontSize, sprite, ...): compared at the input-phase pass, so a change made during Update
//     shows from the next frame (call LayoutRebuilder::ForceRebuildLayoutImmediate to see it at
//     once).
//
// Defaults follow the well-known engine: a horizontal/vertical group places its children at their
// own sizes (childControlWidth/Height false) and spreads spare space among them
// (childForceExpandWidth/Height true).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text_anchor.h"
#include "platform/ui_rect.h"

namespace eng {

// What a component tells the layout about its object's size. The highest layoutPriority that
// gives a value (>= 0) for a property wins; the default values are min 0, preferred 0,
// flexible -1 (none).
struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual float LayoutMin(int /*axis*/) const { return 0.0f; }
  virtual float LayoutPreferred(int /*axis*/) const { return -1.0f; }
  virtual float LayoutFlexible(int /*axis*/) const { return -1.0f; }
  virtual int LayoutPriority() const { return 0; }
  // Changes whenever any of the values above may have changed (change detection).
  virtual uint64_t LayoutInputKey() const = 0;
};

// Gives explicit sizes to an object inside a layout group, or takes it out of the layout.
class LayoutElement final : public UIBehaviour, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f, minHeight = -1.0f;
  float preferredWidth = -1.0f, preferredHeight = -1.0f;
  float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
  int layoutPriority = 1;

  float LayoutMin(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  float LayoutPreferred(int axis) const override {
    return axis == 0 ? preferredWidth : preferredHeight;
  }
  float LayoutFlexible(int axis) const override {
    return axis == 0 ? flexibleWidth : flexibleHeight;
  }
  int LayoutPriority() const override { return layoutPriority; }
  uint64_t LayoutInputKey() const override;
};

// Base of the layout groups: places the active direct children that have a RectTransform and do
// not ignore layout, inside the padding, by childAlignment.
class LayoutGroup : public UIBehaviour, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The sizes computed by the last layout pass (the group as an element of its own parent).
  float LayoutMin(int axis) const override { return totalMin_[axis]; }
  float LayoutPreferred(int axis) const override { return totalPreferred_[axis]; }
  float LayoutFlexible(int axis) const override { return totalFlexible_[axis]; }
  uint64_t LayoutInputKey() const override;

  // Layout pass steps (run by the layout pass; public for a custom layout of the game's own).
  virtual void CalculateLayoutInput(int axis) = 0;
  virtual void SetLayout(int axis) = 0;

 protected:
  friend struct UIAccess;
  virtual uint64_t ParamsKey() const = 0;
  void CollectChildren();
  float AlignmentOnAxis(int axis) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
  void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;
  void SetLayoutInput(float mn, float pref, float flex, int axis);

  std::vector<RectTransform*> children_;  // valid during one pass
  float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {-1, -1};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  struct ChildSizes {
    float min, preferred, flexible;
  };

  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

 protected:
  uint64_t ParamsKey() const override;
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  std::vector<ChildSizes> childSizes_[2];  // from CalcAlongAxis, for SetChildrenAlongAxis
};

// Children side by side, left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

// Children one below the other, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
  void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

// Children in cells of cellSize, filled row by row (or column by column) from startCorner.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  uint64_t ParamsKey() const override;
};

// Sizes its own object to its content's minimum or preferred size (the components on the same
// object: a text, an image, a layout group).
class ContentSizeFitter final : public UIBehaviour {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

class LayoutUtility {
 public:
  // The object's sizes as its layout elements give them (priority rules above).
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);  // at least the min size
  static float GetFlexibleSize(const RectTransform& rect, int axis);   // 0 when none given
};

class LayoutRebuilder {
 public:
  // Runs the layout of the subtree under `rect` now (the pass of the frame would do it later).
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace eng
