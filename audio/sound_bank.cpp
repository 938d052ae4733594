// A small additive synthesiser: notes made of harmonic partials, each with a soft attack, an
// exponential decay (higher partials fade sooner, like a struck bar) and a cosine release.
#include "audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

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

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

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

void AddNote(std::vector<float>& out, const Note& n) {
  const int first = static_cast<int>(n.start * kRate);
  const int count = static_cast<int>(n.length * kRate);
  if (first + count > static_cast<int>(out.size())) out.resize(static_cast<size_t>(first + count));
  const bool steady = !(n.freqTo > 0.0f && n.glide > 0.0f) && n.vibratoDepth <= 0.0f;
  // Per partial: its decaying amplitude and per-sample factor, and its oscillator: a phase for a
  // moving pitch, or for a steady one the recurrence sin((i+1)w) = 2cos(w)sin(iw) - sin((i-1)w).
  const size_t np = n.partials.size();
  std::vector<double> level(np), fall(np), phase(np, 0.0), y0(np), y1(np), c2(np);
  for (size_t k = 0; k < np; ++k) {
    const Partial& p = n.partials[k];
    level[k] = p.amp;
    fall[k] = std::exp(-static_cast<double>(p.decay) / kRate);
    const double w = kTwoPi * n.freq * p.multiple / kRate;
    y0[k] = std::sin(-w);
    y1[k] = 0.0;
    c2[k] = 2.0 * std::cos(w);
  }
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float env = 1.0f;
    if (t < n.attack) env = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / n.attack);
    const float untilEnd = n.length - t;
    if (untilEnd < n.release)
      env *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * untilEnd / n.release);
    double s = 0.0;
    if (steady) {
      for (size_t k = 0; k < np; ++k) {
        s += level[k] * y1[k];
        const double next = c2[k] * y1[k] - y0[k];
        y0[k] = y1[k];
        y1[k] = next;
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
        phase[k] += kTwoPi * f * n.partials[k].multiple / kRate;
        if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
        level[k] *= fall[k];
      }
    }
    out[static_cast<size_t>(first + i)] += static_cast<float>(s) * env * n.amp;
  }
}

// Removes the mean, scales to `peak` and fades both ends to exact silence.
void Master(std::vector<float>& s, float peak) {
  double mean = 0.0;
  for (float v : s) mean += v;
  mean /= std::max<size_t>(1, s.size());
  float top = 0.0f;
  for (float& v : s) {
    v -= static_cast<float>(mean);
    top = std::max(top, std::fabs(v));
  }
  const float scale = top > 0.0f ? peak / top : 0.0f;
  const size_t in = static_cast<size_t>(0.002f * kRate), out = static_cast<size_t>(0.01f * kRate);
  for (size_t i = 0; i < s.size(); ++i) {
    float g = scale;
    if (i < in) g *= static_cast<float>(i) / in;
    const size_t fromEnd = s.size() - 1 - i;
    if (fromEnd < out) g *= static_cast<float>(fromEnd) / out;
    s[i] *= g;
  }
}

// A sound of these notes, mastered to `peak`. Its length is known from the notes at once; the
// samples are synthesised when first read (never, in a run that plays nothing aloud).
eng::AudioClipPtr Clip(std::string name, std::vector<Note> notes, float peak) {
  size_t frames = 0;
  for (const Note& n : notes)
    frames = std::max(frames, static_cast<size_t>(static_cast<int>(n.start * kRate) +
                                                  static_cast<int>(n.length * kRate)));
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
  for (int n : {84, 88, 91})
    notes.push_back({.start = 0.38f,
                     .length = 0.85f,
                     .freq = Midi(n),
                     .amp = 0.45f,
                     .release = 0.3f,
                     .partials = Bell(3.2f)});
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
  for (int n : {72, 76, 79, 84})
    notes.push_back({.start = 0.6f,
                     .length = 1.0f,
                     .freq = Midi(n),
                     .amp = 0.4f,
                     .attack = 0.02f,
                     .release = 0.35f,
                     .vibratoHz = 5.0f,
                     .vibratoDepth = 0.004f,
                     .partials = Warm(1.6f)});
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
  return v;
}
