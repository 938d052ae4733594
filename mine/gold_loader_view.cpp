/*
 * Switches the gauge's object on and off and sets its fill, unclamped.
 */
#include "mine/gold_loader_view.h"

#include "platform/ui.h"

void GoldLoaderView::Show() { gameObject().SetActive(true); }
void GoldLoaderView::HIde() { gameObject().SetActive(false); }
void GoldLoaderView::SetFill(float amount) {
  if (image) image->fillAmount = amount;
}
