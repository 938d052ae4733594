// What the two gift panels (the free gift and the character gift) share: showing a part when it
// is there, and the ruby counter, hidden while a panel is up.
#pragma once

#include "platform/engine.h"
#include "ui/score_manager.h"

namespace gifts {

inline void Shown(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

inline void RubyCounter(bool on) {
  if (ScoreManager* s = ScoreManager::Instance.get()) Shown(s->rubyParent, on);
}

}  // namespace gifts
