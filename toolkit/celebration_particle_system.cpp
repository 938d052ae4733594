// Random bursts of celebration particles until told to wind down.
#include "toolkit/celebration_particle_system.h"

void CelebrationParticleSystem::OnEnable() {
  // A celebration switched on again starts over rather than shutting itself at once.
  isDisable_ = false;
}

void CelebrationParticleSystem::LateUpdate() {
  for (auto& r : particleSystems) {
    eng::ParticleSystem* s = r.get();
    if (s && s->gameObject().activeSelf() && s->isStopped()) s->gameObject().SetActive(false);
  }

  if (timer_ > 1.0f && !isDisable_) {
    for (auto& r : particleSystems) {
      eng::ParticleSystem* s = r.get();
      if (!s || s->gameObject().activeSelf()) continue;
      s->gameObject().SetActive(true);
      float x = eng::Random::Range(minRandomXRange, maxRandomXRange);
      float y = eng::Random::Range(minRandomYRange, maxRandomYRange);
      s->transform().SetLocalPosition(eng::Vec3(x, y, 0.0f));
      s->Play();
      timer_ = 0.0f;
      break;
    }
  } else {
    timer_ += eng::Time::deltaTime() / maxWaitForNextParticle;
  }

  if (isDisable_) {
    eng::ParticleSystem* last = particleSystems.empty() ? nullptr : particleSystems.back().get();
    if (!last || !last->gameObject().activeSelf()) gameObject().SetActive(false);
  }
}
