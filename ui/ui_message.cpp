/*
 * Show starts the clock and Update stops it: dt counts from 0 to 1 as a fraction of kSeconds, and
 * the first update that finds it at 1 or more hides the message.
 */
#include "ui/ui_message.h"

void UIMessage::Show(eng::GameObject& g) {
  // Showing the same object again only restarts its time.
  if (currentMessageOb && currentMessageOb.get() != &g) currentMessageOb->SetActive(false);
  currentMessageOb = &g;
  g.SetActive(true);
  dt = 0.0f;
  isShowing = true;
}

void UIMessage::Update() {
  if (!isShowing) return;
  if (dt < 1.0f) {
    dt += eng::Time::deltaTime() / kSeconds;
    return;
  }
  isShowing = false;
  if (currentMessageOb) currentMessageOb->SetActive(false);
}
