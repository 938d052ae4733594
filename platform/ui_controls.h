// Interactive UI components: buttons, toggles and the scroll view that drag moves.
#pragma once

#include "platform/event.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"

namespace eng {

// Something the player presses. Its target graphic takes the tint of the current state; a
// CanvasGroup with interactable false above it makes it not interactable too.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // empty: the Graphic on this object, if any

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  // The tint for the current state, applied to the target graphic (also when interactable
  // changes: call after setting it, or it shows at the next press or hover).
  void RefreshTint();

 private:
  Graphic* target() const;
  bool pressed_ = false;
  bool hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the check mark: shown while on
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes and notify is true.
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

// A view onto a larger content rectangle that dragging moves, with inertia and elastic or
// clamped edges. The content is normally a child of the viewport (give the viewport a RectMask2D
// to clip it). Motion runs in LateUpdate on unscaled time.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back from over-scroll
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 30.0f;  // canvas units per wheel step
  Vec2 velocity{0.0f};              // canvas units per second
  Event<Vec2> onValueChanged;       // normalizedPosition, when the content moved

  bool dragging() const { return dragging_; }
  // 0 at the left / bottom end of the content, 1 at the right / top end.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(const Vec2& p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = Vec2(0.0f); }
  RectTransform* viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds& o) const = default;
  };
  void UpdateBounds();
  Bounds ContentBounds() const;
  Vec2 CalculateOffset(const Vec2& delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalized(float v, int axis);
  float Normalized(int axis) const;

  Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vec2 pointerStartLocal_{0.0f};
  Vec2 contentStartPosition_{0.0f};
  Vec2 prevPosition_{0.0f};
  bool dragging_ = false;
  bool hasPrev_ = false;
};

}  // namespace eng
