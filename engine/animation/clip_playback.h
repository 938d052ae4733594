// What the two clip players share: wrapping play time into a clip, finding the events that play
// passed, and writing transform curves to the objects they name.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/animation.h"

namespace eng::detail {

// Time within the clip for a play time that keeps growing across loops (or shrinking when played
// backwards).
inline float ClipTime(const AnimationClip& c, double t) {
  const double len = std::max(c.length, 1e-4f);
  if (!c.loop) return static_cast<float>(std::clamp(t, 0.0, len));
  double w = t - std::floor(t / len) * len;
  return static_cast<float>(w >= len ? 0.0 : w);
}

// Calls fire(event) for every event that play passes going from `from` to `to` (play times as
// above), in the order play meets them: forward [from, to), backward (to, from]; a one-shot clip
// also meets the events on its end. Stops early when fire returns false.
template <class F>
void ForEachPassedEvent(const AnimationClip& c, double from, double to, F&& fire) {
  if (c.events.empty() || from == to) return;
  const double len = std::max(c.length, 1e-4f);
  const auto& ev = c.events;
  if (!c.loop) {
    from = std::clamp(from, 0.0, len);
    to = std::clamp(to, 0.0, len);
    if (to > from) {
      for (const AnimationEvent& e : ev) {
        if (e.time >= from && (e.time < to || (to >= len && e.time <= len)))
          if (!fire(e)) return;
      }
    } else if (to < from) {
      for (auto it = ev.rbegin(); it != ev.rend(); ++it) {
        if (it->time <= from && (it->time > to || (to <= 0.0 && it->time >= 0.0)))
          if (!fire(*it)) return;
      }
    }
    return;
  }
  constexpr double kMaxLoops = 64;  // a hitch does not replay a thousand strikes
  if (to > from) {
    double first = std::floor(from / len), last = std::floor(to / len);
    first = std::max(first, last - kMaxLoops);
    for (double k = first; k <= last; k += 1.0) {
      for (const AnimationEvent& e : ev) {
        double t = k * len + e.time;
        if (t >= from && t < to)
          if (!fire(e)) return;
      }
    }
  } else {
    double first = std::floor(from / len), last = std::floor(to / len);
    last = std::max(last, first - kMaxLoops);
    for (double k = first; k >= last; k -= 1.0) {
      for (auto it = ev.rbegin(); it != ev.rend(); ++it) {
        double t = k * len + it->time;
        if (t <= from && t > to)
          if (!fire(*it)) return;
      }
    }
  }
}

// The object each curve of `clip` animates, below `root` (an empty Ref where the path is absent).
void BindCurves(const AnimationClip& clip, GameObject& root, std::vector<Ref<GameObject>>& out);
void WriteCurves(const AnimationClip& clip, const std::vector<Ref<GameObject>>& bound,
                 float clipTime);

}  // namespace eng::detail
