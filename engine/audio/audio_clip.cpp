// Clips: validation of the sample layout and single-sample reads.
#include <algorithm>

#include "platform/audio.h"
#include "platform/log.h"

namespace eng {

namespace {
// The channel count to use; drops a trailing partial frame.
template <class T>
int CheckLayout(int channels, int sampleRate, std::vector<T>& samples) {
  GS_CHECK(channels == 1 || channels == 2, "AudioClip: " << channels << " channels");
  GS_CHECK(sampleRate > 0, "AudioClip: sample rate " << sampleRate);
  // Holds the count to 1 or 2, so the divisions by it here and in the factories cannot divide by
  // zero.
  channels = std::clamp(channels, 1, 2);
  // Seven stereo samples become six, which is three whole frames.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  return channels;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels,
                                                      int sampleRate, std::vector<float> samples) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  // Has to run before the samples are counted and moved, as it trims them in place.
  c->channels_ = CheckLayout(channels, sampleRate, samples);
  c->name_ = std::move(name);
  c->sampleRate_ = std::max(1, sampleRate);
  c->format_ = Format::Float32;
  c->frames_ = static_cast<int64_t>(samples.size()) / c->channels_;
  c->f32_ = std::move(samples);
  return c;
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels,
                                                      int sampleRate,
                                                      std::vector<int16_t> samples) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->channels_ = CheckLayout(channels, sampleRate, samples);
  c->name_ = std::move(name);
  c->sampleRate_ = std::max(1, sampleRate);
  c->format_ = Format::Int16;
  c->frames_ = static_cast<int64_t>(samples.size()) / c->channels_;
  c->i16_ = std::move(samples);
  return c;
}

// Declares the length now and leaves the samples to be made by the first Prepare, so the frame
// count is known without the cost of making them.
std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int channels, int sampleRate,
                                                     int64_t frames,
                                                     std::function<std::vector<float>()> make) {
  std::vector<float> none;
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->channels_ = CheckLayout(channels, sampleRate, none);
  c->name_ = std::move(name);
  c->sampleRate_ = std::max(1, sampleRate);
  c->format_ = Format::Float32;
  c->frames_ = std::max<int64_t>(frames, 0);
  c->make_ = std::move(make);
  c->ready_ = !c->make_;
  // With no maker the clip is silence of the declared length and ready at once.
  if (!c->make_) c->f32_.assign(static_cast<size_t>(c->frames_ * c->channels_), 0.0f);
  return c;
}

// May be called from several threads: one runs the maker while the others wait. The release store
// pairs with the acquire load, so a thread that sees ready_ also sees the finished samples.
void AudioClip::Prepare() const {
  if (ready_.load(std::memory_order_acquire)) return;
  std::call_once(made_, [this] {
    std::vector<float> s = make_();
    // Holds the maker to the declared length: 100 stereo frames mean 200 values, with a shorter
    // result padded with silence and a longer one cut.
    s.resize(static_cast<size_t>(frames_ * channels_), 0.0f);
    f32_ = std::move(s);
    make_ = nullptr;
    ready_.store(true, std::memory_order_release);
  });
}

float AudioClip::Sample(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0) return 0.0f;
  Prepare();
  // A channel beyond the last reads the last one, so a mono clip gives the same value for left and
  // right.
  const size_t i = static_cast<size_t>(frame * channels_ + std::min(channel, channels_ - 1));
  // Dividing by 32768 maps -32768 to -1 and 32767 to just below 1.
  return format_ == Format::Float32 ? f32_[i] : static_cast<float>(i16_[i]) / 32768.0f;
}

}  // namespace eng
