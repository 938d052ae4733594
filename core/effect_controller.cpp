#include "core/effect_controller.h"

#include "platform/particles.h"
#include "toolkit/culling.h"

using namespace eng;

GameObject* EffectController::Show(const Vec3& position, int index) {
  if (!pool) return nullptr;
  GameObject* effect = pool->Pool(index);
  if (!effect) return nullptr;
  // Whether the template switches itself off far off the screen, read off its first instance.
  const size_t kind = static_cast<size_t>(index);
  if (kind >= offscreen_.size()) offscreen_.resize(kind + 1, -1);
  auto* ps = effect->GetComponent<ParticleSystem>();
  if (offscreen_[kind] < 0)
    offscreen_[kind] = effect->GetComponent<OffscreenEffect>() &&
                       (ps || !effect->GetComponentInChildren<ParticleSystem>(true));
  if (offscreen_[kind] && !Shows(position)) {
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
