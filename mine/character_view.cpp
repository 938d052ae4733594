/*
 * Carries a strike from the animated object to the bag: AnimationEvents receives the message and
 * calls the CharacterView, which handles sparks and sound and then has the body's BagView take the
 * tool's yield. Without a body or a bag, the sparks can still show but no gold is added.
 */
#include "mine/character_view.h"

#include <cmath>

#include "audio/sound_manager.h"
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
  bool sparked = false;
  if (std::abs(now - lastTimeEffectShown) > 1.0) {
    lastTimeEffectShown = now;
    sparked = true;
    if (hitParticlePoint)
      mine::ShowEffect(hitParticlePoint->transform().position(), PooledEffect::StrikeSparks);
  }
  PlayerView* body = playerView.get();
  // The player's every strike rings out; a crew's strikes, quieter, with their sparks.
  const bool self = body && body->self;
  // A crew's strike sounds only when it also sparked, so the once-a-second limit holds for both.
  if (SoundManager* sound = SoundManager::Instance.get(); sound && (self || sparked)) {
    const Vec3 at =
        hitParticlePoint ? hitParticlePoint->transform().position() : transform().position();
    sound->PlayStrike(at, self ? 0.7f : 0.3f);
  }
  if (!body || !body->bagView) return;
  // Fill returns nothing, so the load before and after tells whether gold went in; a strike on a
  // full bag makes no clink.
  const float before = body->bagView->currentValue;
  body->bagView->Fill(body->toolView.get(), this);
  if (self && body->bagView->currentValue > before)
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayAt(sound->clinkSound);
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
