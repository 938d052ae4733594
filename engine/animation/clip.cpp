// Clips: curve evaluation, event lists, poses, and the transform writing both players share.
#include <algorithm>

#include "engine/animation/clip_playback.h"
#include "platform/animation.h"

namespace eng {

// Clamping t first keeps the result between the two poses: 0 or less gives a, 1 or more gives b.
Pose Pose::Blend(const Pose& a, const Pose& b, float t) {
  t = Clamp01(t);
  Pose out;
  for (size_t i = 0; i < out.rotation.size(); ++i)
    out.rotation[i] = a.rotation[i] + (b.rotation[i] - a.rotation[i]) * t;
  out.bodyOffset = a.bodyOffset + (b.bodyOffset - a.bodyOffset) * t;
  return out;
}

// Needs keys in ascending time order, which AddCurve sets up. Times outside the keys hold the
// first or last value.
Vec3 TransformCurve::Evaluate(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than time. The two returns above rule out both ends of the
  // list, so it and it - 1 are valid.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  if (interpolation == CurveInterpolation::Constant) return a.value;
  float span = b.time - a.time;
  float s = span > 0.0f ? (time - a.time) / span : 1.0f;
  // Eases in and out with zero slope at both keys: s = 0.25 becomes 0.0625 * 2.5 = 0.15625, while
  // 0.5 stays 0.5.
  if (interpolation == CurveInterpolation::Smooth) s = s * s * (3.0f - 2.0f * s);
  return a.value + (b.value - a.value) * s;
}

AnimationClip& AnimationClip::AddEvent(float seconds, std::string functionName,
                                       MessageArg argument) {
  AnimationEvent e{seconds, std::move(functionName), std::move(argument)};
  // Keeps events sorted by time, with a new event placed after existing ones at the same time, so
  // forward play meets equal times in the order they were added.
  auto at = std::upper_bound(events.begin(), events.end(), seconds,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
  return *this;
}

AnimationClip& AnimationClip::AddEventAtNormalizedTime(float normalizedTime,
                                                       std::string functionName,
                                                       MessageArg argument) {
  // Converted with the length at the time of the call: 0.5 on a 2 second clip is stored as 1.0,
  // and a later change of length does not move it.
  return AddEvent(normalizedTime * length, std::move(functionName), std::move(argument));
}

AnimationClip& AnimationClip::AddCurve(std::string path, CurveProperty property,
                                       std::vector<Keyframe> keys,
                                       CurveInterpolation interpolation) {
  // Stability matters for two inner keys at the same time: Evaluate blends towards the first and
  // continues from the second, which makes a clean jump.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  curves.push_back(TransformCurve{std::move(path), property, interpolation, std::move(keys)});
  return *this;
}

Pose AnimationClip::SamplePose(float seconds) const {
  if (!pose) return Pose();
  // The lower bound keeps a zero-length clip from dividing by zero.
  const float len = std::max(length, 1e-4f);
  float phase = seconds / len;
  // Subtracting the floor also wraps negative time: phase -0.25 becomes 0.75. A looping clip
  // sampled exactly at its length gives phase 0, a one-shot clip gives 1.
  phase = loop ? phase - std::floor(phase) : Clamp01(phase);
  return pose(phase);
}

namespace detail {

void BindCurves(const AnimationClip& clip, GameObject& root, std::vector<Ref<GameObject>>& out) {
  out.clear();
  out.reserve(clip.curves.size());
  for (const TransformCurve& c : clip.curves) {
    if (c.path.empty()) {
      out.emplace_back(&root);
      continue;
    }
    Transform* t = root.transform().Find(c.path);
    // A missing path still adds an empty entry, because WriteCurves pairs curves and objects by
    // index.
    out.emplace_back(t ? &t->gameObject() : nullptr);
  }
}

void WriteCurves(const AnimationClip& clip, const std::vector<Ref<GameObject>>& bound,
                 float clipTime) {
  // The second bound covers curves added after binding; they are not written until BindCurves runs
  // again.
  for (size_t i = 0; i < clip.curves.size() && i < bound.size(); ++i) {
    GameObject* o = bound[i].get();
    if (!o) continue;
    const TransformCurve& c = clip.curves[i];
    Vec3 v = c.Evaluate(clipTime);
    switch (c.property) {
      case CurveProperty::LocalPosition:
        o->transform().SetLocalPosition(v);
        break;
      case CurveProperty::LocalEulerAngles:
        // Keys are interpolated as Euler angles and converted only here, so motion follows the
        // angles, not the shortest turn between two rotations.
        o->transform().SetLocalRotation(Euler(v));
        break;
      case CurveProperty::LocalScale:
        o->transform().SetLocalScale(v);
        break;
    }
  }
}

}  // namespace detail

}  // namespace eng
