// A small additive synthesiser: notes made of harmonic partials, each with a soft attack, an
// exponential decay (higher partials fade sooner, like a struck bar) and a cosine release.
#include "audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Partial {
  float multiple;  // of the note's frequency
  float amp;
  float decay;  // per second: the partial falls to 1/e after 1/decay seconds
};

struct Note {
  float start = 0.0f;  // seconds into the sound
  float length = 0.3f;
  float freq = 440.0f;
  float freqTo = 0.0f;  // glides toward this over `glide` seconds when set
  float glide = 0.0f;
  float amp = 1.0f;
  float attack = 0.004f;
  float release = 0.04f;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the frequency
  std::vector<Partial> partials;
};

// While set, the synthesis below only sizes its buffers: a sound's length is known without
// computing its samples (see Later).
thread_local bool measuring = false;

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// The same note on each of `keys` (MIDI numbers), rung together.
std::vector<Note> Chord(std::initializer_list<int> keys, Note shape) {
  std::vector<Note> out;
  for (int k : keys) {
    shape.freq = Midi(k);
    out.push_back(shape);
  }
  return out;
}
void Append(std::vector<Note>& notes, const std::vector<Note>& more) {
  notes.insert(notes.end(), more.begin(), more.end());
}

// A steady sine by the recurrence sin((i+1)w) = 2cos(w)sin(iw) - sin((i-1)w): no sine per sample.
struct Sine {
  double y0, y1 = 0.0, c2;
  explicit Sine(double w) : y0(std::sin(-w)), c2(2.0 * std::cos(w)) {}
  // This sample (the first is sin 0), then on to the next.
  double Next() {
    const double now = y1;
    const double next = c2 * y1 - y0;
    y0 = y1;
    y1 = next;
    return now;
  }
};

// The samples a sound from `start` for `length` seconds covers at `rate`.
struct Span {
  int first, count;
  int end() const { return first + count; }
};
Span SpanOf(float start, float length, float rate) {
  return {static_cast<int>(start * rate), static_cast<int>(length * rate)};
}
// The same, with `out` grown to hold it.
Span Reserve(std::vector<float>& out, float start, float length, float rate) {
  const Span at = SpanOf(start, length, rate);
  if (at.end() > static_cast<int>(out.size())) out.resize(static_cast<size_t>(at.end()));
  return at;
}

// Timbres. Bells and chimes ring with a touch of the octave and twelfth; the warm one keeps its
// harmonics longer; the hollow one has only odd, weak harmonics.
std::vector<Partial> Bell(float decay) {
  return {{1.0f, 1.0f, decay},
          {2.0f, 0.28f, decay * 2.2f},
          {3.0f, 0.1f, decay * 3.5f},
          {4.01f, 0.04f, decay * 5.0f}};
}
std::vector<Partial> Warm(float decay) {
  return {{1.0f, 1.0f, decay},
          {2.0f, 0.45f, decay * 1.4f},
          {3.0f, 0.22f, decay * 1.8f},
          {4.0f, 0.1f, decay * 2.4f}};
}
std::vector<Partial> Hollow(float decay) {
  return {{1.0f, 1.0f, decay}, {3.0f, 0.11f, decay * 1.5f}, {5.0f, 0.04f, decay * 2.0f}};
}

void AddNote(std::vector<float>& out, const Note& n, float rate = kRate) {
  const auto [first, count] = Reserve(out, n.start, n.length, rate);
  if (measuring) return;
  const bool steady = !(n.freqTo > 0.0f && n.glide > 0.0f) && n.vibratoDepth <= 0.0f;
  // Per partial: its decaying amplitude and per-sample factor, and its oscillator: a phase for a
  // moving pitch, or for a steady one a Sine.
  const size_t np = n.partials.size();
  std::vector<double> level(np), fall(np), phase(np, 0.0);
  std::vector<Sine> steadySine;
  steadySine.reserve(np);
  for (size_t k = 0; k < np; ++k) {
    const Partial& p = n.partials[k];
    level[k] = p.amp;
    fall[k] = std::exp(-static_cast<double>(p.decay) / rate);
    steadySine.emplace_back(kTwoPi * n.freq * p.multiple / rate);
  }
  // Attack and release ease in and out along a smooth step (the shape of a half cosine).
  auto ease = [](float x) { return x * x * (3.0f - 2.0f * x); };
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    float env = 1.0f;
    if (t < n.attack) env = ease(t / n.attack);
    const float untilEnd = n.length - t;
    if (untilEnd < n.release) env *= ease(untilEnd / n.release);
    double s = 0.0;
    if (steady) {
      for (size_t k = 0; k < np; ++k) {
        s += level[k] * steadySine[k].Next();
        level[k] *= fall[k];
      }
    } else {
      float f = n.freq;
      if (n.freqTo > 0.0f && n.glide > 0.0f)
        f = n.freq * std::pow(n.freqTo / n.freq, std::min(t / n.glide, 1.0f));
      if (n.vibratoDepth > 0.0f)
        f *= 1.0f + n.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * n.vibratoHz * t);
      for (size_t k = 0; k < np; ++k) {
        s += level[k] * std::sin(phase[k]);
        phase[k] += kTwoPi * f * n.partials[k].multiple / rate;
        if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
        level[k] *= fall[k];
      }
    }
    out[static_cast<size_t>(first + i)] += static_cast<float>(s) * env * n.amp;
  }
}

// A small deterministic noise source: the same sound every start.
struct Noise {
  uint32_t state = 0x2545f491u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Noise from `start` for `length` seconds, low-passed at `cutoff` Hz (one pole), falling to 1/e
// every 1/decay seconds after a 1 ms attack.
void AddNoise(std::vector<float>& out, float start, float length, float cutoff, float decay,
              float amp, uint32_t seed) {
  const auto [first, count] = Reserve(out, start, length, kRate);
  if (measuring) return;
  Noise n{seed | 1u};
  const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / kRate);
  float y = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    y += a * (n.Next() - y);
    const float env =
        std::min(t / 0.001f, 1.0f) * std::exp(-decay * t) * std::min((length - t) / 0.005f, 1.0f);
    out[static_cast<size_t>(first + i)] += y * env * amp;
  }
}

// Removes the mean; returns the gain that brings the loudest sample to `peak` (0 for silence).
float Centre(std::vector<float>& s, float peak) {
  double mean = 0.0;
  for (float v : s) mean += v;
  mean /= std::max<size_t>(1, s.size());
  float top = 0.0f;
  for (float& v : s) {
    v -= static_cast<float>(mean);
    top = std::max(top, std::fabs(v));
  }
  return top > 0.0f ? peak / top : 0.0f;
}

// Removes the mean, scales to `peak` and fades both ends to exact silence.
void Master(std::vector<float>& s, float peak) {
  if (measuring) return;
  const float scale = Centre(s, peak);
  const size_t in = static_cast<size_t>(0.002f * kRate), out = static_cast<size_t>(0.01f * kRate);
  for (size_t i = 0; i < s.size(); ++i) {
    float g = scale;
    if (i < in) g *= static_cast<float>(i) / in;
    const size_t fromEnd = s.size() - 1 - i;
    if (fromEnd < out) g *= static_cast<float>(fromEnd) / out;
    s[i] *= g;
  }
}

// These samples, mastered to `peak` in place, as a clip.
eng::AudioClipPtr Master(std::string name, std::vector<float> s, float peak) {
  Master(s, peak);
  return eng::AudioClip::FromFloat(std::move(name), 1, SoundBank::kSampleRate, std::move(s));
}

// A sound of these notes, mastered to `peak`. Its length is known from the notes at once; the
// samples are synthesised when first read (never, in a run that plays nothing aloud).
eng::AudioClipPtr Clip(std::string name, std::vector<Note> notes, float peak) {
  size_t frames = 0;
  for (const Note& n : notes)
    frames = std::max(frames, static_cast<size_t>(SpanOf(n.start, n.length, kRate).end()));
  return eng::AudioClip::Deferred(std::move(name), 1, SoundBank::kSampleRate,
                                  static_cast<int64_t>(frames), [notes = std::move(notes), peak] {
                                    std::vector<float> s;
                                    for (const Note& n : notes) AddNote(s, n);
                                    Master(s, peak);
                                    return s;
                                  });
}

eng::AudioClipPtr MakeClick() {
  std::vector<Note> notes;
  // A soft wooden tick: a short body and a quieter bright top, both gone within 40 ms.
  notes.push_back({.length = 0.045f,
                   .freq = 1400.0f,
                   .attack = 0.0015f,
                   .release = 0.015f,
                   .partials = {{1.0f, 1.0f, 90.0f}, {2.1f, 0.25f, 160.0f}}});
  notes.push_back({.length = 0.045f,
                   .freq = 620.0f,
                   .amp = 0.5f,
                   .attack = 0.0015f,
                   .release = 0.015f,
                   .partials = {{1.0f, 1.0f, 70.0f}}});
  return Clip("click", std::move(notes), 0.45f);
}

eng::AudioClipPtr MakeCoin() {
  std::vector<Note> notes;
  // The classic two-step chime: B5 then a ringing E6.
  notes.push_back({.length = 0.09f,
                   .freq = Midi(83),
                   .amp = 0.8f,
                   .attack = 0.002f,
                   .release = 0.02f,
                   .partials = Bell(8.0f)});
  notes.push_back({.start = 0.075f,
                   .length = 0.42f,
                   .freq = Midi(88),
                   .attack = 0.002f,
                   .release = 0.08f,
                   .partials = Bell(6.0f)});
  return Clip("coin", std::move(notes), 0.5f);
}

eng::AudioClipPtr MakePoint() {
  std::vector<Note> notes;
  // A quick upward blip that settles on E6.
  notes.push_back({.length = 0.26f,
                   .freq = Midi(81),
                   .freqTo = Midi(88),
                   .glide = 0.05f,
                   .attack = 0.003f,
                   .release = 0.07f,
                   .partials = Bell(9.0f)});
  return Clip("point", std::move(notes), 0.45f);
}

eng::AudioClipPtr MakeCelebrate() {
  std::vector<Note> notes;
  // C major arpeggio, then the top triad rung together.
  const int steps[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    notes.push_back({.start = 0.09f * static_cast<float>(i),
                     .length = 0.5f,
                     .freq = Midi(steps[i]),
                     .amp = 0.7f,
                     .release = 0.12f,
                     .partials = Bell(5.0f)});
  Append(notes, Chord({84, 88, 91}, {.start = 0.38f,
                                     .length = 0.85f,
                                     .amp = 0.45f,
                                     .release = 0.3f,
                                     .partials = Bell(3.2f)}));
  return Clip("celebrate", std::move(notes), 0.6f);
}

eng::AudioClipPtr MakeWin() {
  std::vector<Note> notes;
  // A small fanfare: G4 C5 E5 G5, then a warm C major chord with a gentle vibrato.
  const int steps[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i)
    notes.push_back({.start = 0.12f * static_cast<float>(i),
                     .length = i == 3 ? 0.35f : 0.16f,
                     .freq = Midi(steps[i]),
                     .amp = 0.75f,
                     .attack = 0.006f,
                     .release = 0.05f,
                     .partials = Warm(3.0f)});
  Append(notes, Chord({72, 76, 79, 84}, {.start = 0.6f,
                                         .length = 1.0f,
                                         .amp = 0.4f,
                                         .attack = 0.02f,
                                         .release = 0.35f,
                                         .vibratoHz = 5.0f,
                                         .vibratoDepth = 0.004f,
                                         .partials = Warm(1.6f)}));
  return Clip("win", std::move(notes), 0.6f);
}

eng::AudioClipPtr MakeLost() {
  std::vector<Note> notes;
  // Three falling semitones and a long last note that wobbles and fades.
  const int steps[] = {64, 63, 62, 61};
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    notes.push_back({.start = 0.26f * static_cast<float>(i),
                     .length = last ? 0.8f : 0.28f,
                     .freq = Midi(steps[i]),
                     .amp = 0.8f,
                     .attack = 0.01f,
                     .release = last ? 0.35f : 0.06f,
                     .vibratoHz = last ? 5.5f : 0.0f,
                     .vibratoDepth = last ? 0.012f : 0.0f,
                     .partials = Hollow(last ? 1.8f : 2.5f)});
  }
  return Clip("lost", std::move(notes), 0.5f);
}

// An axe on rock: a dull knock of filtered noise, a short low body and the ring of the blade.
eng::AudioClipPtr MakeStrike(float pitch, uint32_t seed) {
  std::vector<float> s;
  AddNoise(s, 0.0f, 0.09f, 2600.0f * pitch, 45.0f, 1.0f, seed);
  AddNote(s, {.length = 0.12f,
              .freq = 150.0f * pitch,
              .freqTo = 95.0f * pitch,
              .glide = 0.06f,
              .amp = 0.7f,
              .attack = 0.001f,
              .release = 0.03f,
              .partials = {{1.0f, 1.0f, 35.0f}, {2.0f, 0.3f, 60.0f}}});
  AddNote(s, {.start = 0.002f,
              .length = 0.22f,
              .freq = 1870.0f * pitch,
              .amp = 0.18f,
              .attack = 0.001f,
              .release = 0.05f,
              .partials = {{1.0f, 1.0f, 24.0f}, {1.47f, 0.6f, 30.0f}, {2.09f, 0.35f, 40.0f}}});
  return Master("strike", std::move(s), 0.5f);
}

// Nuggets landing in a sack: two bright clinks over a soft rustle.
eng::AudioClipPtr MakeClink() {
  std::vector<float> s;
  AddNoise(s, 0.0f, 0.08f, 1500.0f, 40.0f, 0.25f, 77);
  for (int i = 0; i < 2; ++i)
    AddNote(s, {.start = 0.045f * static_cast<float>(i),
                .length = 0.16f,
                .freq = i ? 2450.0f : 2180.0f,
                .amp = i ? 0.6f : 0.8f,
                .attack = 0.001f,
                .release = 0.04f,
                .partials = {{1.0f, 1.0f, 30.0f}, {1.51f, 0.5f, 42.0f}, {2.37f, 0.25f, 55.0f}}});
  return Master("clink", std::move(s), 0.35f);
}

// A load of gold tipped into a wooden crate: a knock on the wood, then nuggets settling.
eng::AudioClipPtr MakeBoxDrop() {
  std::vector<float> s;
  AddNote(s, {.length = 0.16f,
              .freq = 210.0f,
              .freqTo = 160.0f,
              .glide = 0.08f,
              .attack = 0.001f,
              .release = 0.04f,
              .partials = {{1.0f, 1.0f, 28.0f}, {2.3f, 0.4f, 45.0f}, {3.9f, 0.15f, 60.0f}}});
  AddNoise(s, 0.0f, 0.12f, 1800.0f, 30.0f, 0.45f, 5);
  const float at[] = {0.05f, 0.09f, 0.14f, 0.2f, 0.27f};
  const float hz[] = {2300.0f, 1950.0f, 2650.0f, 2100.0f, 2500.0f};
  for (int i = 0; i < 5; ++i)
    AddNote(s, {.start = at[i],
                .length = 0.14f,
                .freq = hz[i],
                .amp = 0.45f - 0.06f * static_cast<float>(i),
                .attack = 0.001f,
                .release = 0.04f,
                .partials = {{1.0f, 1.0f, 34.0f}, {1.49f, 0.45f, 46.0f}}});
  return Master("boxDrop", std::move(s), 0.45f);
}

// Scales to `peak` without fading the ends: a loop's end runs into its start.
eng::AudioClipPtr MasterLoop(std::string name, std::vector<float> s, float peak,
                             int rate = SoundBank::kSampleRate) {
  if (measuring) return eng::AudioClip::FromFloat(std::move(name), 1, rate, std::move(s));
  const float scale = Centre(s, peak);
  for (float& v : s) v *= scale;
  return eng::AudioClip::FromFloat(std::move(name), 1, rate, std::move(s));
}

// Adds `src` into `out` from `at`, wrapping past the end to the start (a loop's tails).
void MixWrapped(std::vector<float>& out, const std::vector<float>& src, size_t at) {
  if (measuring) return;
  for (size_t i = 0; i < src.size(); ++i) out[(at + i) % out.size()] += src[i];
}

// The lift's motor: a low hum whose every partial and wobble fits the 2 s loop a whole number
// of times, so the loop never clicks.
eng::AudioClipPtr MakeMotor() {
  const size_t n = static_cast<size_t>(2.0f * kRate);
  std::vector<float> s(n);
  if (measuring) return MasterLoop("motor", std::move(s), 0.32f);
  const double parts[][2] = {{55.0, 1.0},   {110.0, 0.55}, {165.0, 0.3},
                             {220.0, 0.18}, {330.0, 0.08}, {440.5, 0.05}};
  for (const auto& p : parts) {
    Sine partial(kTwoPi * p[0] / kRate);
    for (size_t i = 0; i < n; ++i) s[i] += static_cast<float>(p[1] * partial.Next());
  }
  Sine wobble(kTwoPi * 6.0 / kRate);  // the wobble of a motor under load
  for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(1.0 + 0.12 * wobble.Next());
  return MasterLoop("motor", std::move(s), 0.32f);
}

// The lift's bell: a bright strike with the inharmonic ring of a small bell.
eng::AudioClipPtr MakeBell() {
  std::vector<float> s;
  AddNote(
      s, {.length = 1.3f,
          .freq = 1046.5f,
          .attack = 0.002f,
          .release = 0.3f,
          .partials = {
              {1.0f, 1.0f, 3.0f}, {2.76f, 0.45f, 5.0f}, {5.4f, 0.22f, 8.0f}, {0.5f, 0.25f, 2.5f}}});
  AddNote(s, {.start = 0.16f,
              .length = 1.1f,
              .freq = 1046.5f,
              .amp = 0.6f,
              .attack = 0.002f,
              .release = 0.3f,
              .partials = {{1.0f, 1.0f, 3.5f}, {2.76f, 0.4f, 6.0f}}});
  return Master("bell", std::move(s), 0.45f);
}

// The sale: a shower of coins, then a bright closing chime.
eng::AudioClipPtr MakeSale() {
  std::vector<float> s;
  Noise n{99};
  for (int i = 0; i < 9; ++i) {
    const float at = 0.06f * static_cast<float>(i) + 0.015f * n.Next();
    const float up = 1.0f + 0.06f * n.Next();
    AddNote(s, {.start = std::max(at, 0.0f),
                .length = 0.28f,
                .freq = Midi(83) * up,
                .amp = 0.5f,
                .attack = 0.002f,
                .release = 0.06f,
                .partials = Bell(9.0f)});
    AddNote(s, {.start = std::max(at, 0.0f) + 0.05f,
                .length = 0.3f,
                .freq = Midi(88) * up,
                .amp = 0.45f,
                .attack = 0.002f,
                .release = 0.07f,
                .partials = Bell(8.0f)});
  }
  for (const Note& n : Chord(
           {88, 92, 95},
           {.start = 0.58f, .length = 0.7f, .amp = 0.4f, .release = 0.25f, .partials = Bell(4.0f)}))
    AddNote(s, n);
  return Master("sale", std::move(s), 0.5f);
}

// A soft, slow bed of warm chords with a plucked pattern over it: C, A minor, F, G, twice with a
// little change, 16 s that loop seamlessly (tails run on into the start).
eng::AudioClipPtr MakeMusic() {
  // Soft and low: half the rate of the effects is plenty, and quick to build at start.
  constexpr float kLoop = 16.0f, kBar = 2.0f, kMusicRate = kRate / 2.0f;
  const size_t total = static_cast<size_t>(kLoop * kMusicRate);
  std::vector<float> out(total);
  const int chords[8][3] = {{48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 59},
                            {48, 55, 64}, {45, 52, 60}, {41, 48, 57}, {43, 50, 62}};
  const int picks[4] = {0, 2, 1, 2};
  std::vector<float> note;
  for (int bar = 0; bar < 8; ++bar) {
    const float t0 = kBar * static_cast<float>(bar);
    for (int k = 0; k < 3; ++k) {
      note.clear();
      AddNote(note,
              {.length = kBar + 0.8f,
               .freq = Midi(chords[bar][k]),
               .amp = k == 0 ? 0.5f : 0.35f,
               .attack = 0.35f,
               .release = 0.9f,
               .partials = {{1.0f, 1.0f, 0.4f}, {2.0f, 0.3f, 0.8f}, {3.0f, 0.1f, 1.2f}}},
              kMusicRate);
      MixWrapped(out, note, static_cast<size_t>(t0 * kMusicRate));
    }
    for (int b = 0; b < 4; ++b) {
      note.clear();
      AddNote(note,
              {.length = 0.9f,
               .freq = Midi(chords[bar][picks[b]] + 12),
               .amp = 0.28f,
               .attack = 0.004f,
               .release = 0.3f,
               .partials = Bell(4.5f)},
              kMusicRate);
      MixWrapped(out, note, static_cast<size_t>((t0 + 0.5f * static_cast<float>(b)) * kMusicRate));
    }
  }
  return MasterLoop("music", std::move(out), 0.35f, static_cast<int>(kMusicRate));
}

eng::AudioClipPtr MakePerfect(int step) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11, 12};
  std::vector<Note> notes;
  notes.push_back({.length = 0.38f,
                   .freq = Midi(72 + kMajor[step]),
                   .attack = 0.003f,
                   .release = 0.08f,
                   .partials = Bell(5.5f)});
  return Clip("perfect" + std::to_string(step + 1), std::move(notes), 0.5f);
}

// The sound `make` builds, synthesised only when its samples are first read, like Clip's: one
// pass that only sizes the buffers gives its length now.
eng::AudioClipPtr Later(eng::AudioClipPtr (*make)()) {
  measuring = true;
  const eng::AudioClipPtr sized = make();
  measuring = false;
  return eng::AudioClip::Deferred(sized->name(), 1, sized->frequency(), sized->samples(),
                                  [make] { return make()->floatData(); });
}

}  // namespace

const SoundBank& SoundBank::Get() {
  static const SoundBank bank = [] {
    SoundBank b;
    b.click = MakeClick();
    b.celebrate = MakeCelebrate();
    b.coin = MakeCoin();
    b.win = MakeWin();
    b.lost = MakeLost();
    b.point = MakePoint();
    for (int i = 0; i < kPerfectSteps; ++i) b.perfects.push_back(MakePerfect(i));
    b.strikes = {Later([] { return MakeStrike(0.94f, 11); }),
                 Later([] { return MakeStrike(1.0f, 23); }),
                 Later([] { return MakeStrike(1.07f, 37); })};
    b.clink = Later(MakeClink);
    b.boxDrop = Later(MakeBoxDrop);
    b.motor = Later(MakeMotor);
    b.bell = Later(MakeBell);
    b.sale = Later(MakeSale);
    b.music = Later(MakeMusic);
    return b;
  }();
  return bank;
}

void SoundBank::PrepareAll() {
  for (const eng::AudioClipPtr& c : Get().all()) c->Prepare();
}

std::vector<eng::AudioClipPtr> SoundBank::all() const {
  std::vector<eng::AudioClipPtr> v{click, celebrate, coin, win, lost, point};
  v.insert(v.end(), perfects.begin(), perfects.end());
  v.insert(v.end(), strikes.begin(), strikes.end());
  for (const auto& c : {clink, boxDrop, bell, sale}) v.push_back(c);
  return v;
}
