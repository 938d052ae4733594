// A pooled one-shot sound: plays its source when switched on (if sound is on) and switches its own
// object off, returning it to the pool, on the first frame its source is no longer playing.
#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

class Sound : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> source;  // the object's own source when left empty

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
