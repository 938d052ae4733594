#include "core/effect_controller.h"

#include "platform/particles.h"
#include "toolkit/culling.h"

using namespace eng;

GameObject* EffectController::Show(const Vec3& position, int index) {
  if (!pool) return nullptr;
  GameObject* effect = pool->Pool(index);
  if (!effect) return nullptr;
  auto* ps = effect->GetComponent<ParticleSystem>();
  if (!Shows(position) && effect->GetComponent<OffscreenEffect>() &&
      (ps || !effect->GetComponentInChildren<ParticleSystem>(true))) {
    // It would switch itself off in its first frame: not switched on at all.
    if (ps) ps->PassOver();
    return nullptr;
  }
  effect->transform().SetPosition(position);
  effect->SetActive(true);
  if (ps) ps->Play();
  return effect;
}

bool EffectController::Shows(const Vec3& position) {
  return NearScreen(position, kOffscreenMargin);
}
