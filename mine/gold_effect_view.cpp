#include "mine/gold_effect_view.h"

#include "core/constants.h"
#include "platform/tween.h"

using namespace eng;

namespace {
void Collect(GameObject& o, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&o);
  for (Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}
}  // namespace

void GoldEffectView::Awake() {
  golds.clear();
  Collect(gameObject(), golds);
}

void GoldEffectView::Gather() {
  for (size_t i = 1; i < golds.size(); ++i) {
    GameObject* piece = golds[i].get();
    if (!piece) continue;
    // A piece hidden mid-air by the last flight may still have its arc running.
    Tweens::Kill(*piece);
    piece->transform().SetParent(&transform(), false);
    piece->transform().SetLocalPosition(Vect::zero);
  }
}

void GoldEffectView::OnEnable() {
  again_ = false;
  Gather();
  StartRoutine(Flight());
}

void GoldEffectView::Play() {
  if (gameObject().activeSelf()) {
    again_ = true;
  } else {
    gameObject().SetActive(true);
  }
}

Routine GoldEffectView::Flight() {
  do {
    again_ = false;
    for (size_t i = 1; i < golds.size(); ++i) {
      GameObject* piece = golds[i].get();
      if (!piece) continue;
      piece->transform().SetParent(nullptr, true);
      piece->SetActive(true);
      const Vec3 end = target ? target->transform().position() : piece->transform().position();
      Tweens::Jump(piece->transform(), end, power, 1, duration).SetEase(Ease::Linear);
      co_await WaitSeconds{intervalTime};
    }
    co_await NextFrame{};
    for (size_t i = 1; i < golds.size(); ++i) {
      if (GameObject* piece = golds[i].get()) {
        Tweens::Kill(*piece);
        piece->SetActive(false);
      }
    }
    co_await Wait::pointOne;
    // A handler may ask for the next flight at once (the lift, not yet full, takes the box's
    // next load): it follows this one instead of being switched off with it.
    OnGoldCompleted.Raise();
    if (again_) Gather();
  } while (again_);
  gameObject().SetActive(false);
}
