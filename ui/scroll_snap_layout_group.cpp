/*
 * Lays the content's children out at multiples of the spacing, then lets Update keep the nearest
 * one centred. Each frame Update measures world distances to the centre marker, picks the nearest
 * item, resizes all of them and pulls the content toward that item. Dragging and the wheel only
 * shift the content, and the next Update works out the centred item from where it lies. That work
 * runs only while initializeDone is set: a layout sets it, and too few items or a vanished one
 * clears it. The second class builds a vertical grid view and jumps to an item in it.
 */
#include "ui/scroll_snap_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/tween.h"
#include "platform/ui.h"

using namespace eng;

namespace {
float Axis(const Vec3& v, bool vertical) { return vertical ? v.y : v.x; }
}  // namespace

void ScrollSnapLayoutGroup::Initialize() {
  if (!cam) cam = Camera::main();
  initializeDone = false;
  SetItems();
  Layout();
}

void ScrollSnapLayoutGroup::RefreshList() {
  // Only the counts are compared, so replacing one child by another does not trigger a rebuild.
  if (scrollPanel && scrollPanel->transform().childCount() != items.size()) Initialize();
}

void ScrollSnapLayoutGroup::SetItems() {
  items.clear();
  if (!scrollPanel) return;
  putItemsUnderThisObject = &scrollPanel->gameObject();
  // The direct children of the content, in sibling order.
  for (Transform* child : scrollPanel->transform().children())
    items.emplace_back(child->gameObject());
}

void ScrollSnapLayoutGroup::Layout() {
  SetSpacing();
  SetDistance();
}

void ScrollSnapLayoutGroup::SetSpacing() {
  // A layout also sends the content back to the start that MoveTo chose, even when only the
  // spacing changed.
  if (scrollPanel) scrollPanel->transform().SetLocalPosition(initialPos);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    // A spacing of 150 puts the items at 0, 150, 300; a negative one runs them the other way.
    const float at = static_cast<float>(i) * spacing;
    items[i]->transform().SetLocalPosition(Vertical() ? Vec3(0, at, 0) : Vec3(at, 0, 0));
  }
  // Remembering the value used keeps Update from laying out again every frame.
  currentSpacing = spacing;
}

void ScrollSnapLayoutGroup::SetDistance() {
  // The step is measured between the first two items, so with fewer there is nothing to snap to.
  if (items.size() < 2 || !items[0] || !items[1]) {
    initializeDone = false;
    return;
  }
  // One slot per item, because Update writes distance with the same index as items.
  distance.assign(items.size(), 0.0f);
  auto anchored = [this](const Ref<GameObject>& o) {
    RectTransform* rt = o->GetComponent<RectTransform>();
    const Vec2 p = rt ? rt->anchoredPosition() : Vec2(o->transform().localPosition());
    return Vertical() ? p.y : p.x;
  };
  // A whole number without sign: a gap of -150.5 gives 150. OnScroll and Update take the direction
  // from the sign of spacing.
  itemDistance = static_cast<int>(std::fabs(anchored(items[1]) - anchored(items[0])));
  initializeDone = true;
}

void ScrollSnapLayoutGroup::MoveTo(GameObject& item) {
  if (!scrollPanel) return;
  const Vec3 content = scrollPanel->transform().localPosition();
  const Vec3 at = item.transform().localPosition();
  // The content moves opposite to the item: one at x = 300 is centred by a content x of -300.
  initialPos = Vertical() ? Vec3(content.x, -at.y, content.z) : Vec3(-at.x, content.y, content.z);
  Log("carousel starts at ", initialPos.x, ", ", initialPos.y, ", ", initialPos.z);
}

void ScrollSnapLayoutGroup::Tap(GameObject& item) {
  if (!scrollPanel) return;
  Tweens::MoveLocalX(scrollPanel->transform(), -item.transform().localPosition().x, 0.2f);
  if (OnSelect.handlerCount() > 0) OnSelect.Raise(item);
}

void ScrollSnapLayoutGroup::OnBeginDrag(PointerEventData&) { isDragging = true; }
void ScrollSnapLayoutGroup::OnEndDrag(PointerEventData&) { isDragging = false; }

void ScrollSnapLayoutGroup::OnScroll(PointerEventData& e) {
  if (!initializeDone || !scrollPanel || isDragging) return;
  // One item per notch; a sideways wheel turns a row, the ordinary wheel turns either.
  const float wheel = e.scrollDelta.x != 0.0f ? e.scrollDelta.x : e.scrollDelta.y;
  if (wheel == 0.0f) return;
  // Rolling toward the player brings the next item, away from the player the one before.
  const int target =
      std::clamp(minItemNum + (wheel < 0.0f ? 1 : -1), 0, static_cast<int>(items.size()) - 1);
  // With positive spacing the content has to move to the negative side: a step of 150 and target 2
  // give -300.
  const float s = spacing >= 0.0f ? -1.0f : 1.0f;
  Vec2 p = scrollPanel->anchoredPosition();
  (Vertical() ? p.y : p.x) = static_cast<float>(itemDistance) * s * static_cast<float>(target);
  scrollPanel->SetAnchoredPosition(p);
}

bool ScrollSnapLayoutGroup::OnScreen(const GameObject& item) const {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const Camera* eventCam = canvas ? canvas->eventCamera() : cam.get();
  const Vec2 p = RectTransformUtility::WorldToScreenPoint(eventCam, item.transform().position());
  const float width = static_cast<float>(Screen::width());
  // Only x counts, also in a column. With a width of 1080 and a margin of 50, x from -50 to 1130
  // is on screen.
  return !(p.x - offsetToHideItems > width || p.x + offsetToHideItems < 0.0f);
}

void ScrollSnapLayoutGroup::Update() {
  if (currentSpacing != spacing) Layout();
  if (scrollType != currentScrollType) {
    initializeDone = false;
    if (ScrollRect* view = GetComponent<ScrollRect>()) {
      view->horizontal = scrollType == ScrollType::Horizontal;
      view->vertical = scrollType == ScrollType::Verical;
    }
    Layout();
    currentScrollType = scrollType;
  }
  const float dt = Time::deltaTime();
  if (initializeDone && centerTransform && scrollPanel) {
    const bool vertical = Vertical();
    // World positions, since the marker and the items need not share a parent.
    const float centre = Axis(centerTransform->transform().position(), vertical);
    bool lost = false;
    for (size_t i = 0; i < items.size(); ++i) {
      // One vanished item stops the snapping until the next layout, before the loop below would
      // dereference it.
      if (!items[i]) {
        lost = true;
        break;
      }
      distance[i] = std::fabs(centre - Axis(items[i]->transform().position(), vertical));
    }
    if (lost) {
      initializeDone = false;
    } else {
      const float nearest =
          distance.empty() ? 0.0f : *std::min_element(distance.begin(), distance.end());
      // A share of the remaining difference: a frame of 0.02 s closes 0.2 of it. The clamp
      // prevents overshoot on frames longer than 0.1 s.
      const float toward = Clamp01(dt * 10.0f);
      for (size_t i = 0; i < items.size(); ++i) {
        GameObject& item = *items[i];
        // Items are only switched on here; leaving the screen does not switch them off.
        if (!item.activeSelf() && OnScreen(item)) item.SetActive(true);
        float target = deselectedSize;
        // Exact comparison works because nearest was copied from this very array. On a tie the
        // later item stays in minItemNum.
        if (distance[i] == nearest) {
          minItemNum = CURRENT_ITEM_IND = static_cast<int>(i);
          // Without a handler selectedObject is left alone, so a handler added later still hears
          // of the item already centred.
          if (OnSelect.handlerCount() > 0 && selectedObject.get() != &item) {
            selectedObject = &item;
            OnSelect.Raise(item);
          }
          target = selectedSize;
        }
        // The handler may have changed the list; the item is checked again next frame.
        if (!items[i]) continue;
        const Vec3 s = item.transform().localScale();
        item.transform().SetLocalScale(s + (Vec3(target) - s) * toward);
      }
      if (!isDragging) {
        const float s = spacing >= 0.0f ? -1.0f : 1.0f;
        // With a step of 150 and positive spacing, item 3 pulls the content toward -450.
        const float pull = static_cast<float>(itemDistance * static_cast<int>(s) * minItemNum);
        Vec2 p = scrollPanel->anchoredPosition();
        float& along = vertical ? p.y : p.x;
        // Stronger than the resizing: a frame of 0.01 s closes 0.4 of the gap, and from 0.025 s on
        // the content lands at once.
        along += (pull - along) * Clamp01(dt * 40.0f);
        scrollPanel->SetAnchoredPosition(p);
      }
    }
  }
  if (circular) {
    const float c = rightCircular ? curveAmount : -curveAmount;
    const float t = Clamp01(dt / 0.2f);
    // Eases x toward the offset and z toward 0, and keeps y, which the layout has set.
    auto bend = [t](GameObject& item, float offset) {
      const Vec3 p = item.transform().localPosition();
      item.transform().SetLocalPosition(p + (Vec3(offset, p.y, 0.0f) - p) * t);
    };
    float offset = 0.0f;
    for (size_t i = static_cast<size_t>(CURRENT_ITEM_IND) + 1; i < items.size(); ++i) {
      offset += c;
      if (items[i]) bend(*items[i], offset);
    }
    offset = 0.0f;
    // The centred item aims at 0 and each one before it a step further. With curveAmount 35,
    // rightCircular and item 2 centred, items 0 to 4 aim at 70, 35, 0, 35, 70. The min keeps the
    // index inside a list that has shrunk.
    for (int i = std::min(CURRENT_ITEM_IND, static_cast<int>(items.size()) - 1); i >= 0; --i) {
      if (items[static_cast<size_t>(i)]) bend(*items[static_cast<size_t>(i)], offset);
      offset += c;
    }
  }
}

void VerticalScrollGridLayoutGroup::CreatePanels() {
  RectTransform* self = rectTransform();
  if (!self) return;
  self->Stretch();
  self->transform().SetLocalPosition(Vec3(0.0f));
  ScrollRect* view = GetComponent<ScrollRect>();
  if (!view) view = &gameObject().AddComponent<ScrollRect>();
  // Content that is already set is kept, so a second call does not build another.
  if (!scrollPanel) {
    RectTransform& content = CreateUIObject("PutItemsUnderThisObject", &transform());
    content.Set(Vec2(0, 0), Vec2(1, 1), Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(0.0f));
    ContentSizeFitter& fit = content.gameObject().AddComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::FitMode::MinSize;
    GridLayoutGroup& grid = content.gameObject().AddComponent<GridLayoutGroup>();
    grid.childAlignment = TextAnchor::UpperCenter;
    scrollPanel = &content;
  }
  view->horizontal = false;
  view->content = scrollPanel;
  if (Image* background = GetComponent<Image>()) background->color = Color(0, 0, 0, 0.3f);
}

void VerticalScrollGridLayoutGroup::MoveTo(GameObject& item) {
  if (!scrollPanel) return;
  Transform& content = scrollPanel->transform();
  // An item at y = -240 moves the content to y = 240, which cancels the item's offset.
  content.SetLocalPosition(
      Vec3(content.localPosition().x, -item.transform().localPosition().y, 0.0f));
}
