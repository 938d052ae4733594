// The null backend's optional capture.
#include "engine/audio/audio_backend.h"

#include <cmath>

namespace eng {

// Converts real time into whole audio frames and appends that much mixed sound, carrying the
// fraction in owed_ so that rounding does not shorten the capture over time.
void NullAudioBackend::Frame(Mixer& mixer, float unscaledDt) {
  if (!capture_ || unscaledDt <= 0.0f) return;
  owed_ += static_cast<double>(unscaledDt) * Mixer::kSampleRate;
  const int frames = static_cast<int>(std::floor(owed_));
  owed_ -= frames;
  if (frames <= 0) return;
  const size_t at = captured_.size();
  captured_.resize(at + static_cast<size_t>(frames) * Mixer::kChannels);
  mixer.Render(captured_.data() + at, frames);
}

}  // namespace eng
