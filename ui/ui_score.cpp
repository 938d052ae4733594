/*
 * Moves the icon only when the label's character count changes. Three characters at the default
 * size of 20 give x = -(3 + 1) * 20 = -80, less xOffset.
 */
#include "ui/ui_score.h"

#include "platform/ui.h"

void UIScore::Update() {
  if (!text || !icon) return;
  const int count = text->characterCount();
  if (count == length) return;
  length = count;
  x = length < 0 ? 0.0f : -static_cast<float>(length + 1) * textSize;
  eng::Transform& t = icon->transform();
  t.SetLocalPosition(eng::Vec3(x - xOffset, t.localPosition().y, 0.0f));
}
