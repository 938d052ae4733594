/*
 * Turns a touch or a held direction into Play, both behind the MenuShown test: an active menu, no
 * game in play and no modal layer up. Update asks every frame, so this test is also what ends the
 * calls to Play while a direction stays held.
 */
#include "ui/ui_tap_to_play.h"

#include "core/global_data.h"
#include "platform/input.h"
#include "ui/modal_layers.h"
#include "ui/ui_button.h"
#include "ui/ui_menu.h"

bool UITapToPlay::MenuShown() {
  UIMenu* menu = UIMenu::Instance.get();
  return menu && menu->gameObject().activeInHierarchy() && !GlobalData::isInGamePlay &&
         !ModalLayers::AnyShown();
}

void UITapToPlay::OnPointerDown(eng::PointerEventData&) {
  if (MenuShown()) UIButton::Play();
}

void UITapToPlay::Update() {
  if (!MenuShown()) return;
  const eng::Vec2 held = eng::Input::direction();
  if (held.x != 0.0f || held.y != 0.0f) UIButton::Play();
}
