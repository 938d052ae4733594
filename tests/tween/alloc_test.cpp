// The pool in steady state: stepping running tweens, and creating and finishing tweens whose slots
// are reused, allocate nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/headless/runner.h"
#include "engine/tween/tween_runner.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// Counts, then allocates with malloc; the deletes below free what it returned. GCC cannot see
// that pairing inside a replaced operator delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

TEST(TweenAllocations, SteadyFramesAndSlotReuseAllocateNothing) {
  HeadlessRunner runner{1, 0.1f};
  TweenRunner tweens{runner.engine()};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(&CreateObject("o"));
  for (GameObject* o : objects) Tweens::Move(o->transform(), {1, 2, 3}, 100.0f);
  GameObject& churn = CreateObject("churn");
  int completes = 0;
  auto cycle = [&] {
    Tweens::MoveX(churn.transform(), 1.0f, 0.1f).OnComplete([&completes] { ++completes; });
    runner.Step(1);
  };
  for (int i = 0; i < 5; ++i) cycle();  // warm up: the pool reaches its size
  const size_t capacity = tweens.slotCapacity();

  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 50; ++i) cycle();
  g_counting = false;
  EXPECT_EQ(g_allocations, 0);
  EXPECT_EQ(tweens.slotCapacity(), capacity);
  EXPECT_GE(completes, 50);
  EXPECT_EQ(Tweens::ActiveCount(), 100);
}
