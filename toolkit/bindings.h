// What a level editor's button event list would hold: a component that runs an action when the
// Button on its object is clicked, for as long as the component lives; and actions that call a
// view's method while the view lives.
#pragma once

#include <functional>

#include "platform/ui.h"

class ButtonAction : public eng::Component {
 public:
  std::function<void()> action;

  void Awake() override {
    if (auto* b = GetComponent<eng::Button>())
      click_ = b->onClick.Subscribe([this] {
        if (action) action();
      });
  }

 private:
  eng::Connection click_;
};

// An action that calls `method` on `target` for as long as the target lives, and does nothing
// once it has gone (a button's or an event's handler outliving the view it calls).
template <class T>
std::function<void()> CallOn(T& target, void (T::*method)()) {
  eng::Ref<T> ref(target);
  return [ref, method] {
    if (T* t = ref.get()) (t->*method)();
  };
}
