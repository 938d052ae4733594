// The game's sounds, synthesised in code (the game ships no audio files): soft enveloped tones
// with a few harmonics and filtered noise, each one-shot starting and ending in silence, each loop
// joining its end to its start. The tones' lengths are known at once; their samples are made when
// first read, or ahead of that by PrepareAll on a thread of the program's.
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
  // The mine.
  std::vector<eng::AudioClipPtr> strikes;  // an axe on rock, a little differently each time
  eng::AudioClipPtr clink;                 // gold into the bag
  eng::AudioClipPtr boxDrop;               // gold into the collection box
  eng::AudioClipPtr motor;                 // the lift's motor, looping
  eng::AudioClipPtr bell;                  // the lift's bell at the surface
  eng::AudioClipPtr sale;                  // the sale's coins
  eng::AudioClipPtr music;                 // a soft bed of chords, looping (16 s)

  // Built on first use, then shared.
  static const SoundBank& Get();
  // Every one-shot clip above, in the order listed (each strike on its own), and the two loops.
  std::vector<eng::AudioClipPtr> all() const;
  std::vector<eng::AudioClipPtr> loops() const { return {motor, music}; }
  // Synthesises every clip now (a loading thread, so that the first sound heard is ready).
  static void PrepareAll();
};
