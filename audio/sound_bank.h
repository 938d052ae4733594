// The game's sounds, synthesised in code (the game ships no audio files): soft enveloped tones
// with a few harmonics, each starting and ending in silence. Their lengths are known at once; the
// samples are made when first read, or ahead of that by PrepareAll on a thread of the program's.
#pragma once

#include <vector>

#include "platform/audio.h"

struct SoundBank {
  static constexpr int kSampleRate = 48000;
  static constexpr int kPerfectSteps = 8;

  eng::AudioClipPtr click;      // interface buttons
  eng::AudioClipPtr celebrate;  // a short rising jingle
  eng::AudioClipPtr coin;
  eng::AudioClipPtr win;
  eng::AudioClipPtr lost;
  eng::AudioClipPtr point;
  std::vector<eng::AudioClipPtr> perfects;  // one major scale, C5 up to C6

  // Built on first use, then shared.
  static const SoundBank& Get();
  // Every clip above, in the order listed.
  std::vector<eng::AudioClipPtr> all() const;
  // Synthesises every clip now (a loading thread, so that the first sound heard is ready).
  static void PrepareAll();
};
