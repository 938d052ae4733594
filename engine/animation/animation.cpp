// The plain clip player: one clip at a time, transform curves and events, no state machine.
#include "platform/animation.h"
#include "engine/animation/clip_playback.h"

namespace eng {

Animation::~Animation() = default;

bool Animation::Play() {
  // The directly assigned clip goes before the list, of which only the first entry is tried.
  std::shared_ptr<const AnimationClip> c = clip ? clip : (clips.empty() ? nullptr : clips.front());
  if (!c) return false;
  playing_ = std::move(c);
  // A clip that does not loop starts at its end when played backwards; from 0 the clamp in Advance
  // would hold it there. With length 2 and speed -1 it runs from 2 down to 0.
  time_ = speed < 0.0f && !playing_->loop ? playing_->length : 0.0;
  ++serial_;
  Sample(*playing_, static_cast<float>(time_));
  return true;
}

bool Animation::Play(std::string_view clipName) {
  std::shared_ptr<const AnimationClip> found;
  if (clip && clip->name == clipName) found = clip;
  for (const auto& c : clips)
    if (!found && c && c->name == clipName) found = c;
  if (!found) {
    Log("Animation on ", gameObject().name(), ": no clip \"", clipName, "\"");
    return false;
  }
  playing_ = std::move(found);
  time_ = speed < 0.0f && !playing_->loop ? playing_->length : 0.0;
  ++serial_;
  Sample(*playing_, static_cast<float>(time_));
  return true;
}

void Animation::Stop() {
  playing_.reset();
  time_ = 0.0;
  ++serial_;
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ && playing_->name == clipName;
}

void Animation::Sample(const AnimationClip& c, float seconds) {
  if (c.curves.empty()) return;
  // Targets are looked up only when the clip changes and are reused by later samples.
  if (boundClip_ != &c) {
    detail::BindCurves(c, gameObject(), bindings_);
    boundClip_ = &c;
  }
  detail::WriteCurves(c, bindings_, detail::ClipTime(c, seconds));
}

void Animation::Advance(float seconds) {
  if (!playing_) return;
  std::shared_ptr<const AnimationClip> c = playing_;  // alive through the events
  const double from = time_;
  time_ += static_cast<double>(seconds) * speed;
  // The clip ends only if time moved in this step, so speed 0 at either end does not end it. With
  // length 2, a step from 1.9 to 2.1 ends it, and the time is then held at 2.
  const bool ended = !c->loop && (time_ >= c->length || time_ <= 0.0) && time_ != from;
  if (!c->loop) time_ = std::clamp(time_, 0.0, static_cast<double>(c->length));
  Sample(*c, static_cast<float>(time_));
  const uint32_t serial = serial_;
  const bool active = isActiveAndEnabled();
  // Sent after the time and the curves have moved on. A handler that plays or stops a clip, or
  // switches the component off, ends this step's events.
  detail::ForEachPassedEvent(*c, from, time_, [&](const AnimationEvent& e) {
    gameObject().SendMessage(e.functionName, e.argument);
    return serial_ == serial && isActiveAndEnabled() == active;
  });
  // If a handler started or stopped playback, the serial differs and its choice stands.
  if (ended && serial_ == serial) {
    playing_.reset();
    ++serial_;
  }
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace eng
