/*
 * Animates the pieces from one progress value, t_, which runs from 0 to 1 during a burst and is
 * negative when idle. Play draws a target and a spin for each piece, and Update advances t_ and
 * has Place derive position, rotation and alpha from it.
 */
#include "services/ui_coin_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui.h"

using namespace eng;

void UICoinBurst::Awake() { OnDisable(); }

void UICoinBurst::OnDisable() {
  t_ = -1.0f;
  for (auto& p : pieces)
    if (p) p->gameObject().SetActive(false);
}

void UICoinBurst::Play() {
  targets_.clear();
  spins_.clear();
  const float n = static_cast<float>(std::max<size_t>(pieces.size(), 1));
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Each piece has its own slice of the circle and strays over at most 0.8 of it: of 8 pieces,
    // number 2 lands between 90 and 126 degrees.
    const float angle =
        (static_cast<float>(i) + Random::Range(0.0f, 0.8f)) / n * 2.0f * std::numbers::pi_v<float>;
    const float reach = radius * Random::Range(0.55f, 1.0f);
    targets_.push_back(Vec3(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f));
    spins_.push_back(Random::Range(-360.0f, 360.0f));
    if (pieces[i]) pieces[i]->gameObject().SetActive(true);
  }
  t_ = 0.0f;
  Place(0.0f);
}

void UICoinBurst::Update() {
  if (t_ < 0.0f) return;
  // The floor of 0.01 s keeps a zero duration from dividing by zero.
  t_ += Time::deltaTime() / std::max(duration, 0.01f);
  if (t_ >= 1.0f) {
    OnDisable();
    return;
  }
  Place(t_);
}

void UICoinBurst::Place(float t) {
  const float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast out, slow at the end
  for (size_t i = 0; i < pieces.size() && i < targets_.size(); ++i) {
    Image* img = pieces[i].get();
    if (!img) continue;
    img->transform().SetLocalPosition(targets_[i] * out);
    img->transform().SetLocalRotation(Euler(0.0f, 0.0f, spins_[i] * t));
    Color c = img->GetColor();
    // Opaque up to t = 0.6, then a linear fade: t = 0.8 gives 0.5.
    c.w = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    img->SetColor(c);
  }
}
