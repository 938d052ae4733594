#include "mine/character_view.h"

#include <cmath>

#include "mine/bag_view.h"
#include "mine/mine_locator.h"
#include "mine/player_view.h"
#include "mine/tool_view.h"

using namespace eng;

void CharacterView::Awake() {
  if (!playerView) playerView = GetComponentInParent<PlayerView>(true);
  lastTimeEffectShown = Time::unscaledTime();
}

void CharacterView::FillBagWithGold() {
  const double now = Time::unscaledTime();
  if (std::abs(now - lastTimeEffectShown) > 1.0) {
    lastTimeEffectShown = now;
    if (hitParticlePoint)
      mine::ShowEffect(hitParticlePoint->transform().position(), PooledEffect::StrikeSparks);
  }
  PlayerView* body = playerView.get();
  if (!body || !body->bagView) return;
  body->bagView->Fill(body->toolView.get(), this);
}

void AnimationEvents::Awake() {
  if (!characterView) characterView = GetComponentInParent<CharacterView>(true);
}

void AnimationEvents::OnMessage(std::string_view name, const MessageArg&) {
  if (name == kStrikeEvent) FillBagWithGold();
}

void AnimationEvents::FillBagWithGold() {
  if (characterView) characterView->FillBagWithGold();
}
