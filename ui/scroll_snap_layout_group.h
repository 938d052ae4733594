// A carousel: lays its items out in a row (or a column) at a fixed spacing, grows the item nearest
// a centre marker and shrinks the others, pulls the content so that the nearest item sits on the
// centre whenever it is not dragged, and reports a newly centred item through OnSelect. Circular
// mode moves each item sideways in proportion to its distance (in items) from the centred one,
// which bends a column into a chevron. The mouse wheel steps one item per notch.
//
// It sits on an object with a ScrollRect whose content is scrollPanel; the items are the
// content's direct children. The carousel is idle until a layout finds at least two items.
#pragma once

#include <vector>

#include "platform/event.h"
#include "platform/ui_events.h"

namespace eng {
class RectTransform;
class Camera;
}  // namespace eng

enum class ScrollType { Horizontal = 0, Verical = 1 };

class ScrollSnapLayoutGroup : public eng::UIBehaviour,
                              public eng::IBeginDragHandler,
                              public eng::IEndDragHandler,
                              public eng::IScrollHandler {
 public:
  using Select = eng::Event<eng::GameObject&>;

  ScrollType scrollType = ScrollType::Horizontal;
  bool circular = false;
  bool rightCircular = false;  // true adds curveAmount per step, false subtracts it
  float curveAmount = 35.0f;
  std::vector<eng::Ref<eng::GameObject>> items;
  float spacing = 150.0f;  // may be negative
  float selectedSize = 2.0f;
  float deselectedSize = 1.0f;
  float offsetToHideItems = 50.0f;  // screen pixels of margin for the on-screen test
  eng::Ref<eng::GameObject> selectedObject;
  Select OnSelect;
  int CURRENT_ITEM_IND = 0;

  // Set in the scene: the content that scrolls, the centre marker, the camera of the on-screen
  // test (the main camera when empty).
  eng::Ref<eng::RectTransform> scrollPanel;
  eng::Ref<eng::GameObject> centerTransform;
  eng::Ref<eng::Camera> cam;

  void Awake() override { Initialize(); }
  void Update() override;

  // Rebuilds: items, layout and distances.
  void Initialize();
  // Initialize when the content's child count differs from the items.
  void RefreshList();
  // Makes `item` the starting item of the next layout (the content moves then, not now).
  void MoveTo(eng::GameObject& item);
  // Slides the content to `item` along x over 0.2 s and reports it.
  void Tap(eng::GameObject& item);

  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  void OnScroll(eng::PointerEventData& e) override;

  bool initialized() const { return initializeDone; }
  bool dragging() const { return isDragging; }
  int centredIndex() const { return minItemNum; }

 private:
  bool Vertical() const { return scrollType == ScrollType::Verical; }
  void SetItems();
  void Layout();  // spacing, then distance, for the current type
  void SetSpacing();
  void SetDistance();
  bool OnScreen(const eng::GameObject& item) const;

  ScrollType currentScrollType = ScrollType::Horizontal;
  std::vector<float> distance;
  bool isDragging = false;
  bool initializeDone = false;
  int itemDistance = 0;
  int minItemNum = 0;
  float currentSpacing = 0.0f;
  eng::Ref<eng::GameObject> putItemsUnderThisObject;
  eng::Vec3 initialPos{0.0f};
};

// A vertical grid scroll view that can jump to an item.
class VerticalScrollGridLayoutGroup : public eng::UIBehaviour {
 public:
  eng::Ref<eng::RectTransform> scrollPanel;

  // The set-up a level editor does when the component is added: a stretched rectangle, a content
  // under it that grows with its grid of cells, the scroll view vertical on that content.
  void CreatePanels();
  // Puts the content so that `item` is at its top.
  void MoveTo(eng::GameObject& item);
};
