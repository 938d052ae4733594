// Pooled effects that release themselves when their particles are done.
#include "toolkit/particle_effect.h"

void ParticleEffect::Awake() {
  ps_ = GetComponent<eng::ParticleSystem>();
  if (eng::ParticleSystem* s = ps_.get()) s->Play();
}

void ParticleEffect::LateUpdate() {
  eng::ParticleSystem* s = ps_.get();
  // Without a particle system the object stays on, unlike in ParticleEffects.
  if (s && s->isStopped()) gameObject().SetActive(false);
}

void ParticleEffects::OnEnable() {
  for (auto& r : ps)
    if (eng::ParticleSystem* s = r.get()) s->Play();
}

void ParticleEffects::LateUpdate() {
  // Done is assumed until a running system is found, so an empty list switches the object off on
  // the first pass.
  isToDisable_ = true;
  for (auto& r : ps) {
    eng::ParticleSystem* s = r.get();
    if (s && !s->isStopped()) {
      isToDisable_ = false;
      break;
    }
  }
  if (isToDisable_) gameObject().SetActive(false);
}
