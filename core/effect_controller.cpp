#include "core/effect_controller.h"

#include "platform/particles.h"

using namespace eng;

GameObject* EffectController::Show(const Vec3& position, int index) {
  if (!pool) return nullptr;
  GameObject* effect = pool->Pool(index);
  if (!effect) return nullptr;
  effect->transform().SetPosition(position);
  effect->SetActive(true);
  if (auto* ps = effect->GetComponent<ParticleSystem>()) ps->Play();
  return effect;
}
