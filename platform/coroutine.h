// The C++20 coroutine library. Where the standard library has no <coroutine> (the version-13
// libc++ of the browser toolchain), the names the routines use are defined over the compiler's
// coroutine builtins, which clang has either way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace std {

// Chosen when R has no nested promise_type. It stays empty, so coroutine_traits then has no
// promise_type either and R can't be the return type of a coroutine.
template <class R, class = void>
struct __gs_coroutine_traits {};
template <class R>
struct __gs_coroutine_traits<R, void_t<typename R::promise_type> > {
  using promise_type = typename R::promise_type;
};
// The compiler looks here for a coroutine's promise type. Args are the coroutine's parameter
// types; this default ignores them and goes by R alone.
template <class R, class... Args>
struct coroutine_traits : __gs_coroutine_traits<R> {};

template <class Promise = void>
struct coroutine_handle;

// A plain pointer to the coroutine frame, not an owner: copies share one frame, and after
// destroy() every copy dangles.
template <>
struct coroutine_handle<void> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(nullptr_t) noexcept {}
  coroutine_handle& operator=(nullptr_t) noexcept {
    ptr_ = nullptr;
    return *this;
  }
  constexpr void* address() const noexcept { return ptr_; }
  static constexpr coroutine_handle from_address(void* a) noexcept {
    coroutine_handle h;
    h.ptr_ = a;
    return h;
  }
  constexpr explicit operator bool() const noexcept { return ptr_ != nullptr; }
  // Like resume() and destroy(), needs a non-null handle to a suspended coroutine.
  bool done() const { return __builtin_coro_done(ptr_); }
  void operator()() const { resume(); }
  void resume() const { __builtin_coro_resume(ptr_); }
  void destroy() const { __builtin_coro_destroy(ptr_); }

 protected:
  void* ptr_ = nullptr;
};

// Adds no data to the base, so converting to coroutine_handle<> keeps the whole handle and loses
// only the typed promise().
template <class Promise>
struct coroutine_handle : coroutine_handle<> {
  constexpr coroutine_handle() noexcept = default;
  constexpr coroutine_handle(nullptr_t) noexcept {}
  static coroutine_handle from_promise(Promise& p) noexcept {
    coroutine_handle h;
    // The promise lies inside the frame at an offset that depends on its alignment. The final true
    // converts promise address to frame address; promise() passes false to go the other way.
    h.ptr_ = __builtin_coro_promise(std::addressof(p), alignof(Promise), true);
    return h;
  }
  static constexpr coroutine_handle from_address(void* a) noexcept {
    coroutine_handle h;
    h.ptr_ = a;
    return h;
  }
  Promise& promise() const {
    return *static_cast<Promise*>(__builtin_coro_promise(ptr_, alignof(Promise), false));
  }
};

constexpr bool operator==(coroutine_handle<> a, coroutine_handle<> b) noexcept {
  return a.address() == b.address();
}
inline bool operator<(coroutine_handle<> a, coroutine_handle<> b) noexcept {
  // less gives a total order even for pointers to unrelated frames, which the built-in < doesn't
  // promise.
  return less<void*>()(a.address(), b.address());
}

template <class P>
struct hash<coroutine_handle<P> > {
  size_t operator()(const coroutine_handle<P>& h) const noexcept {
    return hash<void*>()(h.address());
  }
};

struct noop_coroutine_promise {};
template <>
struct coroutine_handle<noop_coroutine_promise> : coroutine_handle<> {
  constexpr explicit operator bool() const noexcept { return true; }
  constexpr bool done() const noexcept { return false; }
  constexpr void operator()() const noexcept {}
  constexpr void resume() const noexcept {}
  constexpr void destroy() const noexcept {}

 private:
  friend coroutine_handle noop_coroutine() noexcept;
  // The builtin supplies a real frame address, so the handle is non-null and can still be resumed,
  // with no effect, after conversion to coroutine_handle<>.
  coroutine_handle() noexcept { ptr_ = __builtin_coro_noop(); }
};
using noop_coroutine_handle = coroutine_handle<noop_coroutine_promise>;
inline noop_coroutine_handle noop_coroutine() noexcept { return noop_coroutine_handle(); }

struct suspend_never {
  // Ready at once, so co_await skips await_suspend and the coroutine runs on.
  constexpr bool await_ready() const noexcept { return true; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};
struct suspend_always {
  // Not ready, so the coroutine suspends; await_suspend returns void, which hands control back to
  // the caller or resumer.
  constexpr bool await_ready() const noexcept { return false; }
  constexpr void await_suspend(coroutine_handle<>) const noexcept {}
  constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif
