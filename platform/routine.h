// Timed routines: C++20 coroutines started on a component (Component::StartRoutine), which run
// their first step at once and then resume in the frame's routine phase. They stop when their
// component stops them, is disabled or destroyed. Inside a routine, co_await one of:
//   WaitSeconds{s}       game seconds (scaled; time scale 0 holds it)
//   WaitRealSeconds{s}   unscaled seconds
//   NextFrame{}          the next frame's routine phase
//   EndOfFrame{}         after this frame has been drawn
//   WaitUntil{fn}        the first routine phase (from the next frame on) in which fn() is true
//   a RoutineHandle      until that started routine ends or is stopped
//   a Routine            runs it nested, first step at once, and continues when it ends
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/coroutine.h"

namespace eng {

class Component;
namespace detail {
struct RoutineCtl;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    detail::RoutineCtl* ctl = nullptr;     // the started routine this frame runs under
    std::coroutine_handle<> continuation;  // the routine that awaits this one, when nested
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool valid() const { return static_cast<bool>(h_); }
  Handle handle() const { return h_; }

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().ctl = parent.promise().ctl;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{h_}; }
  NestedAwaiter operator co_await() & noexcept { return NestedAwaiter{h_}; }

 private:
  Handle h_;
};

// A started routine, as seen from outside: ask whether it still runs, stop it, await it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineCtl> c) : ctl_(std::move(c)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<detail::RoutineCtl>& ctl() const { return ctl_; }

  bool await_ready() const { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}

 private:
  std::weak_ptr<detail::RoutineCtl> ctl_;
};

struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

namespace detail {
// Book-keeping of one started routine. Shared by its owner component and the scheduler's queues;
// the coroutine frames are destroyed as soon as it finishes or is stopped.
struct RoutineCtl : std::enable_shared_from_this<RoutineCtl> {
  Routine root;
  Component* owner = nullptr;
  size_t ownerIndex = 0;
  bool finished = false;
  bool stopped = false;
  int running = 0;
  std::vector<std::pair<std::shared_ptr<RoutineCtl>, std::coroutine_handle<>>> waiters;
};
}  // namespace detail

}  // namespace eng
