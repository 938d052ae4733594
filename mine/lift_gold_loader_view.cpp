/*
 * Each late update copies the lift's position, load and capacity into the gauge, looking the lift
 * up through the locator afresh, and leaves the gauge as it was while there is no lift.
 */
#include "mine/lift_gold_loader_view.h"

#include <string>

#include "core/cmath.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "platform/ui.h"
#include "ui/ui_controller.h"

using namespace eng;

void LiftGoldLoaderView::LateUpdate() {
  LiftView* lift = mine::Lift();
  if (!lift) return;
  if (bar) {
    Controller* c = mine::Locator();
    const UIController* ui = c ? c->uiController.get() : nullptr;
    const bool show = !(ui && ui->menu && ui->menu->activeInHierarchy());
    if (bar->activeSelf() != show) bar->SetActive(show);
  }
  if (lift->liftParticlePoint)
    transform().SetPosition(lift->liftParticlePoint->transform().position() + offset);
  // A load of 20 in a capacity of 45 fills about 0.44; a zero capacity shows empty instead of
  // dividing by zero.
  if (image)
    image->fillAmount = lift->capacity != 0.0f ? lift->currentValue / lift->capacity : 0.0f;
  if (text) {
    std::string label = FloatText(lift->currentValue) + "/" + FloatText(lift->capacity);
    if (label != text->text()) text->SetText(label);
  }
}
