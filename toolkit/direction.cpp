// The movement heading.
#include "toolkit/direction.h"

void Direction::Start() { previous_ = transform().position(); }

void Direction::Update() {
  eng::Vec3 current = transform().position();
  // A zero delay follows the last displacement at once.
  float k = delay > 0.0f ? eng::Time::unscaledDeltaTime() / delay : 1.0f;
  direction = eng::Normalized(eng::Lerp(direction, current - previous_, k));
  previous_ = current;
}
