// Compiled by cmake/check_compile_fail.cmake with GS_CASE set: case 0 must compile, the others
// must not (a Ref converts implicitly only toward a base class).
#include "platform/ref.h"

struct Base : eng::Object {};
struct Derived : Base {};
struct Sibling : Base {};

void Use(eng::Ref<Base> base, eng::Ref<Derived> derived) {
#if GS_CASE == 0
  eng::Ref<Base> up = derived;                      // up-cast: fine
  eng::Ref<Derived> down = eng::RefCast<Derived>(base);  // checked down-cast: fine
  (void)up, (void)down;
#elif GS_CASE == 1
  eng::Ref<Derived> down = base;  // down-cast without RefCast
  (void)down;
#elif GS_CASE == 2
  eng::Ref<Sibling> sibling = derived;  // to a sibling class
  (void)sibling;
#endif
  (void)base, (void)derived;
}
