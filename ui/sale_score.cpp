/*
 * Watches the unsold gold frame by frame and turns a fall into one score step, then offers the new
 * score as the best. An accepted best refreshes the play label and may start the celebration
 * routine.
 */
#include "ui/sale_score.h"

#include "core/controller.h"
#include "core/currency_controller.h"
#include "ui/score_manager.h"

using namespace eng;

namespace {
CurrencyController* Unsold() {
  Controller* c = Controller::self.get();
  return c ? c->currencyController.get() : nullptr;
}
}  // namespace

void SaleScore::Start() {
  if (CurrencyController* gold = Unsold()) lastUnsold_ = gold->totalGoldCollected;
}

void SaleScore::Update() {
  CurrencyController* gold = Unsold();
  if (!gold) return;
  const int unsold = gold->totalGoldCollected;
  // Compared once per frame: a fall from 50 to 20 is one step, however many sales made it up.
  const bool sold = unsold < lastUnsold_;
  lastUnsold_ = unsold;
  if (!sold) return;
  const int before = ScoreManager::score;
  ScoreManager::IncreaseScore(1);
  if (ScoreManager::score == before) return;  // not playing yet
  Ref<SaleScore> self(this);
  ScoreManager::SetBestScore([self](bool) {
    UIGamePlayScore::UpdateBestScore(ScoreManager::GetBestScore());
    if (self && !ScoreManager::isCelebrated) self->StartRoutine(self->Celebrate());
  });
}

Routine SaleScore::Celebrate() {
  ScoreManager* scores = ScoreManager::Instance.get();
  if (!scores) co_return;
  // Held as a Ref and tested again after the wait, as the object may be gone by then.
  Ref<GameObject> shown = scores->celebration;
  if (shown) shown->SetActive(true);
  co_await scores->CelebrateBestScore();
  if (shown) shown->SetActive(false);
}
