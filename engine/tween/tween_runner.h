// The frame module that owns and advances every tween. Construct one per Engine to switch tweens
// on; it registers itself with the engine and unregisters when destroyed. Declare it after the
// engine (or the HeadlessRunner) so that it goes first:
//   eng::HeadlessRunner runner;
//   eng::TweenRunner tweens(runner.engine());
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/tween.h"

namespace eng {

class TweenRunner : public FrameModule {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The installed runner, or nullptr.
  static TweenRunner* Instance();

  void Animate(float dt, float unscaledDt) override;
  void SceneUnloading() override;

  // Slots held by live and not yet reclaimed tweens, nested ones included (pool growth checks).
  size_t slotsInUse() const;
  size_t slotCapacity() const;

  struct Impl;
  Impl& impl() { return *impl_; }
  // Handles to a slot of the pool (its current generation).
  static Tween HandleOf(uint32_t slot);
  static Sequence SequenceOf(uint32_t slot);

 private:
  Engine* engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
