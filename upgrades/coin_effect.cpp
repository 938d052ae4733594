/*
 * Plays the burst as two chained moves per coin, with the coin's active flag as the record that it
 * is still under way. Enabling the object relaunches the coins, the end of a coin's second move
 * switches it off, and Update polls until none is active. It then raises the event and disables
 * the object, so the next burst needs a fresh enable.
 */
#include "upgrades/coin_effect.h"

#include "audio/sound_manager.h"
#include "core/constants.h"
#include "platform/tween.h"

using namespace eng;

namespace Tovimark {

void CoinEffect::OnEnable() {
  if (localEndPoint && endPoint)
    localEndPoint->transform().SetPosition(endPoint->transform().position());
  for (auto& c : coins)
    if (GameObject* coin = c.get()) Launch(*coin);
}

void CoinEffect::Launch(GameObject& coin) {
  Tweens::Kill(coin);
  Transform& t = coin.transform();
  t.SetLocalPosition(Vect::zero);
  t.SetLocalScale(Vect::zero);
  t.SetLocalRotation(IdentityQuat());
  coin.SetActive(true);
  const float d1 = Random::Range(startMoveDurationMin, startMoveDurationMax);
  const float d2 = Random::Range(endMoveDurationMin, endMoveDurationMax);
  Tweens::Scale(t, Random::Range(minStartScale, maxStartScale), d1);
  // One turn spans both moves: with d1 at 1.5 and d2 at 4.5 it lasts 6 seconds.
  Tweens::RotateLocal(t, Vec3(0.0f, 0.0f, Random::Range(lifetimeRotationMin, lifetimeRotationMax)),
                      d1 + d2);
  const Vec3 spread(Random::Range(minArea, maxArea), Random::Range(minArea, maxArea), 0.0f);
  Ref<GameObject> coinRef(coin);
  Ref<GameObject> end = localEndPoint;
  Tweens::MoveLocal(t, spread, d1).OnComplete([coinRef, end, this_ = Ref<CoinEffect>(this), d2] {
    // Either object may be gone when the first move ends, so both are looked up again.
    GameObject* c = coinRef.get();
    CoinEffect* self = this_.get();
    if (!c || !self) return;
    Tweens::Scale(c->transform(), self->endScale, d2);
    const Vec3 to = end ? end->transform().localPosition() : Vect::zero;
    Tweens::MoveLocal(c->transform(), to, d2).OnComplete([coinRef] {
      SoundManager::HapticLight();
      if (GameObject* done = coinRef.get()) done->SetActive(false);
    });
  });
}

void CoinEffect::Update() {
  for (auto& c : coins)
    if (c && c->activeSelf()) return;
  OnComplete.Raise();
  gameObject().SetActive(false);
}

}  // namespace Tovimark
