#include "mine/collection_box_view.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/cmath.h"
#include "mine/gold_effect_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "platform/render_data.h"
#include "upgrades/point_pop_up_view.h"

using namespace eng;

void CollectionBoxView::Awake() {
  if (!goldEffectView) return;
  Ref<CollectionBoxView> self(this);
  goldCompleted_ = goldEffectView->OnGoldCompleted.Subscribe([self] {
    if (self) self->OnGoldCompleted();
  });
}

void CollectionBoxView::OnDisable() { goldCompleted_.Disconnect(); }

void CollectionBoxView::ShowTotal() {
  if (text) text->text = CurrencyController::NumberFormat(WholeGold(currentValue));
}

void CollectionBoxView::Fill(float value, const std::function<void(bool)>& success) {
  currentValue += value;
  ShowTotal();
  if (SoundManager* sound = SoundManager::Instance.get(); sound && value > 0.0f) {
    const Vec3 at = transform().position();
    sound->PlayAt(sound->boxSound, &at, 0.7f);
  }
  if (CurrencyController* c = mine::Currency()) c->IncreaseGold(static_cast<int>(WholeGold(value)));
  ShowEffect(value);
  if (success) success(true);
  if (LevelView* level = mine::Level()) level->OnFillCollectionBox.Raise(*this);
}

void CollectionBoxView::ShowEffect(float value) {
  const Vec3 p = transform().position();
  mine::ShowEffect(p, PooledEffect::GoldBurst);
  ShowPointPopUp(p + Vec3(0.0f, 1.2f, 0.0f), PooledEffect::PointPopUp, WholeGold(value));
}

void CollectionBoxView::Unload() {
  LiftView* lift = mine::Lift();
  if (!lift || !(lift->capacity > lift->currentValue) || currentValue <= 0.0) return;
  // At most what the lift holds, which a float carries exactly.
  const float amount =
      static_cast<float>(std::min<double>(lift->capacity - lift->currentValue, currentValue));
  if (amount > 0.0f) {
    currentValue -= amount;
    lift->currentValue += amount;
    lift->UpdateStage();
    if (goldEffectView) {
      // Aim at the lift's point of now: an upgraded lift model replaces the one set at build.
      if (lift->liftParticlePoint) goldEffectView->target = lift->liftParticlePoint;
      goldEffectView->Play();
    } else
      OnGoldCompleted();  // nothing to watch fly: the load check must still run
  }
  if (LevelView* level = mine::Level()) level->OnUnloadCollectionBox.Raise(*this);
}

void CollectionBoxView::OnGoldCompleted() {
  ShowTotal();
  // No tutorial step here: the gold may be the workers', and the guide follows the player's own
  // actions (the player's full bag, the zones the player walks into).
  if (LiftView* lift = mine::Lift()) lift->FillFinish();
}
