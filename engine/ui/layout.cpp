// Layout groups, the size rules of layout elements, and the explicit rebuild.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/internal.h"

namespace eng {

namespace {

// The three sizes of an object along an axis in one go over its layout elements: per property,
// the highest priority that gives a value wins, and among equals the largest value.
struct Sizes {
  // ElementSizes returns preferred no smaller than min. The horizontal and vertical groups use
  // flexible as a weight for sharing spare room, not as a length.
  float min, preferred, flexible;
};

Sizes ElementSizes(const RectTransform& rect, int axis) {
  const auto& parts = UIAccess::PartsOf(rect);
  float v[3] = {0.0f, 0.0f, 0.0f};
  int best[3] = {INT_MIN, INT_MIN, INT_MIN};
  for (const auto& e : parts.elements) {
    // The cached list can hold disabled components, so their state is checked at each reading.
    if (!e.component->isActiveAndEnabled()) continue;
    int prio = e.element->LayoutPriority();
    float got[3] = {e.element->LayoutMin(axis), e.element->LayoutPreferred(axis),
                    e.element->LayoutFlexible(axis)};
    for (int k = 0; k < 3; ++k) {
      // A negative size means the element gives no value, so a lower priority can still supply it.
      // With preferred -1 at priority 1 and 80 at priority 0 the result is 80; with 50 at priority
      // 1 it is 50, although 80 is larger.
      if (got[k] < 0.0f || prio < best[k]) continue;
      if (prio > best[k]) {
        v[k] = got[k];
        best[k] = prio;
      } else if (got[k] > v[k]) {
        v[k] = got[k];
      }
    }
  }
  return Sizes{v[0], std::max(v[0], v[1]), v[2]};
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return ElementSizes(rect, axis).min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  return ElementSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return ElementSizes(rect, axis).flexible;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  UISystem::Get().RebuildSubtree(rect);
}

uint64_t LayoutElement::LayoutInputKey() const {
  // Doubling the priority leaves the lowest bit free for ignoreLayout, so neither setting can hide
  // a change in the other.
  uint64_t h = HashMix(0, static_cast<uint64_t>(layoutPriority) * 2 + (ignoreLayout ? 1 : 0));
  for (float f :
       {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight})
    h = HashFloat(h, f);
  return h;
}

// ---- LayoutGroup ------------------------------------------------------------------------------

uint64_t LayoutGroup::LayoutInputKey() const {
  // The concrete group supplies its own settings through ParamsKey; alignment and padding are
  // added here. A new setting that moves or sizes children has to enter one of the two keys, or
  // changing it leaves the key as it was.
  uint64_t h = HashMix(ParamsKey(), static_cast<uint64_t>(childAlignment));
  for (float f : {padding.left, padding.right, padding.top, padding.bottom}) h = HashFloat(h, f);
  return h;
}

// Rebuilds the list in Transform order. Sizes cached by CalcAlongAxis match this list by index, so
// they must be computed again after it changes.
void LayoutGroup::CollectChildren() {
  children_.clear();
  for (Transform* ch : transform().children()) {
    const GameObject& go = ch->gameObject();
    if (!go.activeInHierarchy()) continue;
    RectTransform* rt = UIAccess::RectOf(go);
    if (!rt) continue;
    const auto& p = UIAccess::PartsOf(*rt);
    // A disabled layout element does not take its object out of the group, even with ignoreLayout
    // set.
    if (p.layoutElement && p.layoutElement->isActiveAndEnabled() && p.layoutElement->ignoreLayout)
      continue;
    children_.push_back(rt);
  }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The alignment counts through three rows of three. Value 5 gives 5 % 3 = 2, so 1.0 along x, and
  // 5 / 3 = 1, so 0.5 along y.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  // The argument leaves padding out, and it is added here. In a width of 100 with padding 10 on
  // both sides and content of 40, the surplus is 40, so centred content starts at 10 + 20 = 30.
  // Content that is too large gives a negative surplus and moves the start back by the same rule.
  float required =
      requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  // Reads the rectangle as last computed, so the group's own rectangle must be refreshed before
  // its children are placed.
  float available = UIAccess::CurrentRect(*rectTransform()).size()[axis];
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
  // Tied to the left (x) or top (y) edge of this rectangle.
  UIAccess::SetAnchorsAxis(child, axis, axis == 0 ? 0.0f : 1.0f, axis == 0 ? 0.0f : 1.0f);
  UIAccess::SetSizeDeltaAxis(child, axis, size);
  float pv = child.pivot()[axis];
  // pos counts from the left or from the top downwards, while anchored y grows upwards, hence the
  // minus signs. With pos 10, size 40 and pivot 0.5, x becomes 30 and y becomes -30.
  UIAccess::SetAnchoredAxis(child, axis, axis == 0 ? pos + size * pv : -pos - size * (1.0f - pv));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
  // Only the place is written here. The anchors coincide on this axis, so the child's size delta
  // can be read as its size.
  UIAccess::SetAnchorsAxis(child, axis, axis == 0 ? 0.0f : 1.0f, axis == 0 ? 0.0f : 1.0f);
  float size = child.sizeDelta()[axis];
  float pv = child.pivot()[axis];
  UIAccess::SetAnchoredAxis(child, axis, axis == 0 ? pos + size * pv : -pos - size * (1.0f - pv));
}

void LayoutGroup::SetLayoutInput(float mn, float pref, float flex, int axis) {
  totalMin_[axis] = mn;
  totalPreferred_[axis] = pref;
  totalFlexible_[axis] = flex;
}

// ---- horizontal / vertical --------------------------------------------------------------------

uint64_t HorizontalOrVerticalLayoutGroup::ParamsKey() const {
  // Each switch has its own bit, so no two combinations give the same value.
  uint64_t bits = (childForceExpandWidth ? 1 : 0) | (childForceExpandHeight ? 2 : 0) |
                  (childControlWidth ? 4 : 0) | (childControlHeight ? 8 : 0) |
                  (childScaleWidth ? 16 : 0) | (childScaleHeight ? 32 : 0) |
                  (reverseArrangement ? 64 : 0);
  return HashFloat(HashMix(0x48564c47, bits), spacing);
}

namespace {

using ChildSizes = HorizontalOrVerticalLayoutGroup::ChildSizes;

ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) {
  ChildSizes s;
  // A child whose size the group does not control asks for exactly its current size, with min
  // equal to preferred.
  if (!controlSize) {
    s.min = child.sizeDelta()[axis];
    s.preferred = s.min;
    s.flexible = 0.0f;
  } else {
    Sizes e = ElementSizes(child, axis);
    s.min = e.min;
    s.preferred = e.preferred;
    s.flexible = e.flexible;
  }
  // Forced expansion gives at least one share of the spare room, to uncontrolled children too:
  // their cell grows while they keep their size.
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

float ChildScale(const RectTransform& child, int axis, bool useScale) {
  return useScale ? child.transform().localScale()[axis] : 1.0f;
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
  // True across the direction of stacking: for a vertical group on axis 0, and for a horizontal
  // one on axis 1.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  // One entry per child in the order of children_; SetChildrenAlongAxis reads it by the same
  // index.
  std::vector<ChildSizes>& cache = childSizes_[axis];
  cache.clear();
  for (RectTransform* child : children_) {
    ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
    cache.push_back(s);
    float scale = ChildScale(*child, axis, useScale);
    // Across the stack the largest child decides, along it the sizes add up. Children of 30 and 50
    // with spacing 5 and padding 10 in all need 60 across and 10 + 35 + 55 - 5 = 95 along.
    if (alongOtherAxis) {
      totalMin = std::max(s.min * scale + combinedPadding, totalMin);
      totalPreferred = std::max(s.preferred * scale + combinedPadding, totalPreferred);
      totalFlexible = std::max(s.flexible * scale, totalFlexible);
    } else {
      totalMin += s.min * scale + spacing;
      totalPreferred += s.preferred * scale + spacing;
      totalFlexible += s.flexible * scale;
    }
  }
  // Spacing was added after each child, so the one behind the last is taken off. An empty group
  // had none added and keeps its bare padding.
  if (!alongOtherAxis && !children_.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInput(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs CalcAlongAxis to have run for this axis on the same children, since the cached sizes and
// the totals are its results.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = UIAccess::CurrentRect(*rectTransform()).size()[axis];
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  int count = static_cast<int>(children_.size());
  // Reversing only changes the order of visits. The index still picks the right cached sizes for
  // each child.
  int start = reverseArrangement ? count - 1 : 0;
  int end = reverseArrangement ? -1 : count;
  int step = reverseArrangement ? -1 : 1;
  if (alongOtherAxis) {
    float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (int i = start; i != end; i += step) {
      RectTransform& child = *children_[i];
      const ChildSizes& s = childSizes_[axis][i];
      float scale = ChildScale(child, axis, useScale);
      // The child fills the inner size only within its own limits. With 100 inside, min 20 and
      // preferred 60 it gets 60; with any flexible size it gets the full 100.
      float required = std::clamp(innerSize, s.min, s.flexible > 0.0f ? size : s.preferred);
      // The offset is taken from the scaled size, so alignment works on the space the child
      // covers.
      float startOffset = StartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(child, axis, startOffset, required);
      } else {
        // An uncontrolled child keeps its size and is aligned within the cell it would have
        // filled.
        float offsetInCell = (required - child.sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, startOffset + offsetInCell * scale);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float itemFlexibleMultiplier = 0.0f;
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0.0f) {
    // Without flexible children the spare room goes around the block, placed by the alignment.
    // StartOffset adds the padding itself, so it is taken off the total first.
    if (totalFlexible_[axis] == 0.0f)
      pos = StartOffset(
          axis, totalPreferred_[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else
      itemFlexibleMultiplier = surplus / totalFlexible_[axis];
  }
  // Tells how far children grow from min to preferred. With totals of 100 and 200 in a size of 150
  // it is 0.5, so each child gets half of its own difference. It stays 0 at or below the total
  // min, and also when both totals are equal, where the division would fail.
  float minMaxLerp = 0.0f;
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
  for (int i = start; i != end; i += step) {
    RectTransform& child = *children_[i];
    const ChildSizes& s = childSizes_[axis][i];
    float scale = ChildScale(child, axis, useScale);
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp;
    // A surplus of 60 over flexible sizes 1 and 2 gives a multiplier of 20, so the children grow
    // by 20 and 40.
    childSize += s.flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child.sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell * scale);
    }
    // Moves on by the cell, not by the child's own size, so an uncontrolled child still takes up
    // its whole cell.
    pos += childSize * scale + spacing;
  }
}

// ---- grid -------------------------------------------------------------------------------------

uint64_t GridLayoutGroup::ParamsKey() const {
  // The factors keep the three small enum values apart within one number.
  uint64_t h = HashMix(0x47524944, static_cast<uint64_t>(startCorner) * 64 +
                                       static_cast<uint64_t>(startAxis) * 16 +
                                       static_cast<uint64_t>(constraint));
  h = HashMix(h, static_cast<uint64_t>(constraintCount));
  for (float f : {cellSize.x, cellSize.y, spacing.x, spacing.y}) h = HashFloat(h, f);
  return h;
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int count = static_cast<int>(children_.size());
  // At least one, because the count is used as a divisor below.
  int cc = std::max(1, constraintCount);
  if (axis == 0) {
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = cc;
    } else if (constraint == Constraint::FixedRowCount) {
      // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
      minColumns = preferredColumns = (count + cc - 1) / cc;
    } else {
      minColumns = 1;
      // Aims at a square block: 7 children prefer 3 columns, the root 2.65 rounded up.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float ph = padding.horizontal();
    // Each column brings one spacing, and the last one is taken off again. ElementSizes reads a
    // negative size, like the -1 here, as no value.
    SetLayoutInput(ph + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                   ph + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                   -1.0f, 0);
    return;
  }
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = (count + cc - 1) / cc;
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = cc;
  } else {
    // The number of rows follows from the actual width, so the horizontal step must be finished
    // and the rectangle refreshed before this one.
    float width = UIAccess::CurrentRect(*rectTransform()).width;
    // n columns have only n - 1 gaps, so one spacing is added before dividing. With width 320,
    // padding 20, cells of 90 and spacing 10 this is 310 / 100, so 3 columns. The 0.001 keeps an
    // exact fit from losing a column to rounding.
    int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    minRows = (count + cellCountX - 1) / cellCountX;
  }
  float space =
      padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
  SetLayoutInput(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
  // Both axes are placed in the vertical step, when the width is known.
  if (axis == 0) {
    for (RectTransform* child : children_) {
      UIAccess::SetAnchorsAxis(*child, 0, 0.0f, 0.0f);
      UIAccess::SetSizeDeltaAxis(*child, 0, cellSize.x);
    }
    return;
  }
  int count = static_cast<int>(children_.size());
  // Below, count is the upper limit of a clamp that starts at 1, so an empty grid has to leave
  // here.
  if (count == 0) return;
  Vec2 size = UIAccess::CurrentRect(*rectTransform()).size();
  int cellCountX = 1, cellCountY = 1;
  int cc = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = cc;
    if (count > cellCountX) cellCountY = (count + cellCountX - 1) / cellCountX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = cc;
    if (count > cellCountY) cellCountX = (count + cellCountY - 1) / cellCountY;
  } else {
    cellCountX = cellSize.x + spacing.x <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (size.x - padding.horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (size.y - padding.vertical() + spacing.y + 0.001f) /
                                       (cellSize.y + spacing.y))));
  }
  // The remainder picks left or right, the quotient top or bottom; value 3 starts at the bottom
  // right.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Counts the columns in use, so alignment works on the block the children form: two children
    // in a grid five cells wide are centred as two columns.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, (count + cellsPerMainAxis - 1) / cellsPerMainAxis);
  }
  // Padding is left out because StartOffset adds it.
  Vec2 required(
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
  Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int px, py;
    // The main axis fills first. With 3 cells along it, child 5 goes to column 2, row 1 for a
    // horizontal start axis and to column 1, row 2 for a vertical one.
    if (startAxis == Axis::Horizontal) {
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrors within the cells in use: with 3 columns, column 0 becomes 2. Rows count from the
    // top, so the mirrored row 0 is the lowest one.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    RectTransform& child = *children_[i];
    SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px),
                      cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py),
                      cellSize.y);
  }
}

}  // namespace eng
