// The tween frame module: installation, and the frame's tween phase.
#include "engine/tween/tween_runner.h"

#include "engine/tween/tween_pool.h"

namespace eng {

namespace {
TweenRunner* g_runner = nullptr;
}

TweenRunner::TweenRunner(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
  GS_CHECK(g_runner == nullptr, "only one TweenRunner at a time");
  g_runner = this;
  engine.AddModule(this);
}

TweenRunner::~TweenRunner() {
  // The engine may already be gone when the runner was declared before it.
  if (Engine::Exists() && &Engine::Get() == engine_) engine_->RemoveModule(this);
  if (g_runner == this) g_runner = nullptr;
}

TweenRunner* TweenRunner::Instance() { return g_runner; }

void TweenRunner::Animate(float dt, float unscaledDt) { impl_->Step(dt, unscaledDt); }

void TweenRunner::SceneUnloading() { impl_->KillOwnerless(); }

size_t TweenRunner::slotsInUse() const { return impl_->slots.size() - 1 - impl_->freeSlots.size(); }

size_t TweenRunner::slotCapacity() const { return impl_->slots.size() - 1; }

Tween TweenRunner::HandleOf(uint32_t slot) {
  if (slot == tween::kNoSlot || !g_runner) return Tween();
  return Tween(slot, g_runner->impl_->slots[slot].generation);
}

Sequence TweenRunner::SequenceOf(uint32_t slot) {
  if (slot == tween::kNoSlot || !g_runner) return Sequence();
  return Sequence(slot, g_runner->impl_->slots[slot].generation);
}

}  // namespace eng
