// The mixer's voices and its render loop.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr double kFixedOne = 4294967296.0;  // 2^32
constexpr float kFracScale = 1.0f / 4294967296.0f;

// Reads frame i of a clip's data as (left, right); mono feeds both sides.
template <class T, int C>
inline void ReadFrame(const T* d, int64_t i, float scale, float& l, float& r) {
  if constexpr (C == 1) {
    l = r = static_cast<float>(d[i]) * scale;
  } else {
    l = static_cast<float>(d[2 * i]) * scale;
    r = static_cast<float>(d[2 * i + 1]) * scale;
  }
}
}  // namespace

// Reuses the id freed last, or grows the list. The slot is reset, so the voice stays silent until
// an update with `start` reaches it.
int Mixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  int id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<int>(voices_.size());
    voices_.emplace_back();
  }
  voices_[static_cast<size_t>(id)] = Voice{};
  voices_[static_cast<size_t>(id)].used = true;
  return id;
}

void Mixer::ReleaseVoice(int voice) {
  std::lock_guard lock(mutex_);
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  Voice& v = voices_[static_cast<size_t>(voice)];
  // A second release must stop here: the id would enter free_ twice and two callers would then
  // share one voice.
  if (!v.used) return;
  // The copy in tails_ carries the fade on, so the slot can be reset and its id handed out at
  // once.
  AddTailLocked(v);
  v = Voice{};
  free_.push_back(voice);
}

// The caller holds the mutex. Voices that make no sound now (stopped, paused or at zero gain) have
// nothing to fade and are not copied.
void Mixer::AddTailLocked(const Voice& v) {
  if (!v.playing || v.paused || v.gain <= 0.0f) return;
  if (tails_.size() >= kMaxTails) tails_.erase(tails_.begin());
  tails_.push_back(v);
  FadeOutLocked(tails_.back());
}

void Mixer::UpdateStep(Voice& v) {
  const double rate = v.clip ? v.clip->frequency() : kSampleRate;
  // Clip frames advanced per output frame. A 24000 Hz clip at pitch 1 gives 0.5, stored as 2^31;
  // at pitch 2 it gives exactly 1.0, stored as 2^32.
  v.step = static_cast<uint64_t>(std::llround(v.pitch * rate / kSampleRate * kFixedOne));
}

// Reads v.target, so the caller sets the target first. A null or empty clip leaves the voice not
// playing. Starting 0.5 s into a 44100 Hz clip puts pos at frame 22050.
void Mixer::StartLocked(Voice& v, const AudioClipPtr& clip, double startSeconds) {
  v.clip = clip;
  v.playing = clip && clip->samples() > 0;
  v.stopping = false;
  const double frame = std::max(0.0, startSeconds) * (clip ? clip->frequency() : kSampleRate);
  v.pos = static_cast<uint64_t>(frame * kFixedOne);
  // A clip starts at its own first sample (silence by convention); a seek into it fades in.
  v.gain = startSeconds > 0.0 ? 0.0f : v.target;
  v.rampLeft = startSeconds > 0.0 ? kRampFrames : 0;
  v.rampInc = v.target / kRampFrames;
  UpdateStep(v);
}

void Mixer::FadeOutLocked(Voice& v) {
  if (!v.playing) return;
  v.stopping = true;
  v.target = 0.0f;
  // MixVoice skips paused voices, so their ramp would never run out; they stop at once, as do
  // voices already at zero gain.
  if (v.gain <= 0.0f || v.paused) {
    v.playing = false;
    return;
  }
  v.rampLeft = kRampFrames;
  // Starts from the gain heard now, even in the middle of another ramp: 0.6 falls by 0.0025 per
  // frame over 240 frames.
  v.rampInc = -v.gain / kRampFrames;
}

void Mixer::Apply(std::span<const VoiceUpdate> updates) {
  std::lock_guard lock(mutex_);
  // Finished tails are dropped here, on the main thread, so a clip is never freed while mixing.
  std::erase_if(tails_, [](const Voice& t) { return !t.playing; });
  for (const VoiceUpdate& u : updates) {
    if (u.voice < 0 || u.voice >= static_cast<int>(voices_.size())) continue;
    Voice& v = voices_[static_cast<size_t>(u.voice)];
    if (!v.used) continue;
    v.loop = u.loop;
    v.paused = u.paused;
    v.pitch = std::max(0.0f, u.pitch);
    const float gain = std::max(0.0f, u.gain);
    if (u.start) {
      // Must come before StartLocked, which overwrites the clip, position and gain that the tail
      // needs. When an update sets both start and stop, start wins.
      AddTailLocked(v);
      v.target = gain;
      StartLocked(v, u.clip, u.startSeconds);
    } else if (u.stop) {
      FadeOutLocked(v);
    } else if (!v.stopping && gain != v.target) {
      v.target = gain;
      v.rampLeft = kRampFrames;
      v.rampInc = (gain - v.gain) / kRampFrames;
    }
    UpdateStep(v);
  }
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::max(0.0f, volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

// The curve has slope 1 at the knee, so there is no corner. An input of 1.0 is 0.1 above the knee
// and gives 0.9 + 0.1 * tanh(1), about 0.976.
float Mixer::SoftLimit(float x) {
  const float a = std::fabs(x);
  if (a <= kLimitKnee) return x;
  const float room = 1.0f - kLimitKnee;
  return std::copysign(kLimitKnee + room * std::tanh((a - kLimitKnee) / room), x);
}

namespace {
// Adds one voice into `out`, so the caller clears the buffer beforehand. `n` must be at least 1,
// or `inner` would wrap and the modulo below would divide by zero. A fast path handles steady gain
// inside the clip; the slower path takes ramps, the last frame, looping and the end.
template <class T, int C>
void MixRun(Mixer::Voice& v, const T* d, int64_t n, float scale, float* out, int frames) {
  const uint64_t end = static_cast<uint64_t>(n) << 32;
  // Below this position a frame and its successor are both inside the clip.
  const uint64_t inner = static_cast<uint64_t>(n - 1) << 32;
  uint64_t pos = v.pos;
  const uint64_t step = v.step;
  float g = v.gain;
  int ramp = v.rampLeft;
  int i = 0;
  while (i < frames) {
    if (ramp == 0 && pos < inner) {
      // The common case, without per-frame checks: constant gain, well inside the clip.
      const uint64_t room = step ? (inner - pos - 1) / step + 1 : static_cast<uint64_t>(frames);
      const int run = static_cast<int>(std::min<uint64_t>(room, static_cast<uint64_t>(frames - i)));
      float* o = out + 2 * i;
      for (int k = 0; k < run; ++k) {
        // The high 32 bits of pos are the frame index, the low 32 bits the fraction between it and
        // the next frame.
        const int64_t i0 = static_cast<int64_t>(pos >> 32);
        const float fr = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
        float l0, r0, l1, r1;
        ReadFrame<T, C>(d, i0, scale, l0, r0);
        ReadFrame<T, C>(d, i0 + 1, scale, l1, r1);
        o[2 * k] += (l0 + (l1 - l0) * fr) * g;
        o[2 * k + 1] += (r0 + (r1 - r0) * fr) * g;
        pos += step;
      }
      i += run;
      continue;
    }
    if (pos >= end) {
      if (!v.loop) {
        v.playing = false;
        break;
      }
      // Modulo, not one subtraction, since a large step or a late start can pass several clip
      // lengths. In a 3-frame clip, position 7.25 becomes 1.25, with the fraction kept.
      pos %= end;
    }
    const int64_t i0 = static_cast<int64_t>(pos >> 32);
    const float fr = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
    float l0, r0, l1 = 0.0f, r1 = 0.0f;
    ReadFrame<T, C>(d, i0, scale, l0, r0);
    // The last frame has no successor: a loop blends into frame 0, and a one-shot blends toward
    // the zeros set above.
    if (i0 + 1 < n) {
      ReadFrame<T, C>(d, i0 + 1, scale, l1, r1);
    } else if (v.loop) {
      ReadFrame<T, C>(d, 0, scale, l1, r1);
    }
    if (ramp > 0) {
      g += v.rampInc;
      if (--ramp == 0) {
        // Lands exactly on the target, dropping the rounding error of 240 additions. For a
        // stopping voice this is the end, and the rest of the buffer gets nothing from it.
        g = v.target;
        if (v.stopping) {
          v.playing = false;
          break;
        }
      }
    }
    out[2 * i] += (l0 + (l1 - l0) * fr) * g;
    out[2 * i + 1] += (r0 + (r1 - r0) * fr) * g;
    pos += step;
    ++i;
  }
  v.pos = pos;
  v.gain = g;
  v.rampLeft = ramp;
}
}  // namespace

void Mixer::MixVoice(Voice& v, float* out, int frames) {
  if (!v.playing || v.paused || !v.clip) return;
  const AudioClip& c = *v.clip;
  const int64_t n = c.samples();
  // Keeps an empty clip away from MixRun, which needs at least one frame.
  if (n <= 0) {
    v.playing = false;
    return;
  }
  if (c.format() == AudioClip::Format::Float32) {
    const float* d = c.floatData().data();
    if (c.channels() == 1)
      MixRun<float, 1>(v, d, n, 1.0f, out, frames);
    else
      MixRun<float, 2>(v, d, n, 1.0f, out, frames);
  } else {
    const int16_t* d = c.int16Data().data();
    // Maps -32768 to -1.0 and 32767 to just under 1.0.
    constexpr float s = 1.0f / 32768.0f;
    if (c.channels() == 1)
      MixRun<int16_t, 1>(v, d, n, s, out, frames);
    else
      MixRun<int16_t, 2>(v, d, n, s, out, frames);
  }
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  // `out` is the caller's buffer, so it is cleared before the lock is taken, which keeps the
  // locked stretch shorter.
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.used) MixVoice(v, out, frames);
  for (Voice& t : tails_) MixVoice(t, out, frames);
  const float m = master_;
  // Limiting comes after the sum and the master volume, so it acts on the final level and not on
  // single voices.
  for (size_t i = 0, e = static_cast<size_t>(frames) * kChannels; i < e; ++i)
    out[i] = SoftLimit(out[i] * m);
}

bool Mixer::VoicePlaying(int voice) const {
  std::lock_guard lock(mutex_);
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
  const Voice& v = voices_[static_cast<size_t>(voice)];
  return v.used && v.playing;
}

double Mixer::VoiceSeconds(int voice) const {
  std::lock_guard lock(mutex_);
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0.0;
  const Voice& v = voices_[static_cast<size_t>(voice)];
  if (!v.clip) return 0.0;
  // Time within the clip, whatever the pitch: frame 22050 of a 44100 Hz clip is 0.5 s.
  return static_cast<double>(v.pos) / kFixedOne / v.clip->frequency();
}

// Paused voices count too, and so do fading tails: a voice restarted while audible counts twice
// until its old sound has faded.
int Mixer::playingVoices() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.used && v.playing;
  for (const Voice& t : tails_) n += t.playing;
  return n;
}

}  // namespace eng
