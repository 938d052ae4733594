// The Animator state machine: controller building, parameters, transitions, clip time and
// events, cross-faded poses; and the rig that turns limbs from the pose.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/animation/clip_playback.h"
#include "engine/runtime/context.h"
#include "platform/animation.h"

namespace eng {

// ---- controller -----------------------------------------------------------------------------

AnimatorTransition& AnimatorTransition::Add(std::string_view parameter,
                                            AnimatorCondition::Mode mode, float t) {
  // Only the hash of the name is kept. Whether the controller has such a parameter, and of a
  // fitting type, is looked at later by Validate.
  conditions.push_back(AnimatorCondition{mode, Animator::StringToHash(parameter), t});
  return *this;
}
AnimatorTransition& AnimatorTransition::If(std::string_view p) {
  return Add(p, AnimatorCondition::Mode::If, 0.0f);
}
AnimatorTransition& AnimatorTransition::IfNot(std::string_view p) {
  return Add(p, AnimatorCondition::Mode::IfNot, 0.0f);
}
AnimatorTransition& AnimatorTransition::Greater(std::string_view p, float t) {
  return Add(p, AnimatorCondition::Mode::Greater, t);
}
AnimatorTransition& AnimatorTransition::Less(std::string_view p, float t) {
  return Add(p, AnimatorCondition::Mode::Less, t);
}
AnimatorTransition& AnimatorTransition::Equals(std::string_view p, float t) {
  return Add(p, AnimatorCondition::Mode::Equals, t);
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string_view p, float t) {
  return Add(p, AnimatorCondition::Mode::NotEqual, t);
}
// Counted in clip lengths, not seconds: 0.5 is halfway through the clip.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  duration = seconds;
  return *this;
}

// Returns the parameter's index, which is also its index in each Animator's values_. A name
// already present gives the existing index and adds nothing.
int AnimatorController::AddParameter(AnimatorParameter p) {
  p.nameHash = Animator::StringToHash(p.name);
  GS_CHECK(FindParameter(p.nameHash) < 0, "animator parameter \"" << p.name << "\" added twice");
  int existing = FindParameter(p.nameHash);
  if (existing >= 0) return existing;
  parameters_.push_back(std::move(p));
  // At most half full, so every search ends at an empty slot.
  size_t size = 8;
  while (size < 2 * parameters_.size()) size *= 2;
  // Rebuilt in full at each addition, because a slot depends on the table size: 4 parameters use 8
  // slots and the fifth moves them to 16. The size stays a power of two, so size - 1 serves as a
  // mask.
  byHash_.assign(size, -1);
  for (size_t i = 0; i < parameters_.size(); ++i) {
    // The low bits of the hash pick the first slot, and a taken slot passes the entry on to the
    // next, wrapping round: in a table of 8, a hash that lands on a taken slot 7 goes on to slot
    // 0.
    size_t k = static_cast<uint32_t>(parameters_[i].nameHash) & (size - 1);
    while (byHash_[k] >= 0) k = (k + 1) & (size - 1);
    byHash_[k] = static_cast<int>(i);
  }
  return static_cast<int>(parameters_.size()) - 1;
}

namespace {
// std::less<> lets Shared look up a string_view without building a string first.
struct SharedControllers {
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byKey;
};
}  // namespace

// Calls build only for a key not seen before and hands out the same controller afterwards, so a
// key must stand for one fixed build. Whatever build returns is kept, a null result included.
std::shared_ptr<const AnimatorController> AnimatorController::Shared(
    std::string_view key, const std::function<std::shared_ptr<const AnimatorController>()>& build) {
  auto& byKey = EngineState<SharedControllers>().byKey;
  if (auto it = byKey.find(key); it != byKey.end()) return it->second;
  std::shared_ptr<const AnimatorController> c = build();
  byKey.emplace(std::string(key), c);
  return c;
}

int AnimatorController::AddFloat(std::string_view n, float v) {
  AnimatorParameter p;
  p.name = n;
  p.type = AnimatorParameterType::Float;
  p.defaultFloat = v;
  return AddParameter(std::move(p));
}
int AnimatorController::AddInt(std::string_view n, int v) {
  AnimatorParameter p;
  p.name = n;
  p.type = AnimatorParameterType::Int;
  p.defaultInt = v;
  return AddParameter(std::move(p));
}
int AnimatorController::AddBool(std::string_view n, bool v) {
  AnimatorParameter p;
  p.name = n;
  p.type = AnimatorParameterType::Bool;
  p.defaultBool = v;
  return AddParameter(std::move(p));
}
int AnimatorController::AddTrigger(std::string_view n) {
  AnimatorParameter p;
  p.name = n;
  p.type = AnimatorParameterType::Trigger;
  return AddParameter(std::move(p));
}

int AnimatorController::AddState(std::string_view n, std::shared_ptr<const AnimationClip> motion,
                                 float speed, std::string_view speedParameter) {
  AnimatorState s;
  s.name = n;
  s.nameHash = Animator::StringToHash(n);
  s.motion = std::move(motion);
  s.speed = speed;
  if (!speedParameter.empty()) {
    // Resolved to an index once, so StateSpeed can read values_ directly on each step.
    s.speedParameter = FindParameter(Animator::StringToHash(speedParameter));
    GS_CHECK(
        s.speedParameter >= 0 && parameters_[s.speedParameter].type == AnimatorParameterType::Float,
        "state \"" << n << "\": speed parameter \"" << speedParameter
                   << "\" must be a float parameter added before");
  }
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size()) - 1;
}

// The returned reference is meant for chaining conditions at once; adding another transition may
// move the list's entries. Transitions of a state are tried in the order they were added, and the
// first that holds is taken.
AnimatorTransition& AnimatorController::AddTransition(int from, int to, float duration) {
  GS_CHECK(from >= 0 && from < static_cast<int>(states_.size()), "no state " << from);
  GS_CHECK(to >= 0 && to < static_cast<int>(states_.size()), "no state " << to);
  AnimatorTransition t;
  t.destination = to;
  t.duration = duration;
  auto& list =
      states_[static_cast<size_t>(std::clamp(from, 0, static_cast<int>(states_.size()) - 1))]
          .transitions;
  list.push_back(std::move(t));
  return list.back();
}

// Tried whatever the current state is, and ahead of that state's own transitions.
AnimatorTransition& AnimatorController::AddAnyStateTransition(int to, float duration) {
  GS_CHECK(to >= 0 && to < static_cast<int>(states_.size()), "no state " << to);
  AnimatorTransition t;
  t.destination = to;
  t.duration = duration;
  anyState_.push_back(std::move(t));
  return anyState_.back();
}

void AnimatorController::SetDefaultState(int s) {
  GS_CHECK(s >= 0 && s < static_cast<int>(states_.size()), "no state " << s);
  defaultState_ = s;
}

// Gives the first state with this hash, or -1, which Play and CrossFade log before leaving the
// animator as it was.
int AnimatorController::FindState(int32_t h) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == h) return static_cast<int>(i);
  return -1;
}

// Gathers all complaints into one text instead of stopping at the first; an empty text means none
// were found. SetController logs the text and goes on with the controller.
std::string AnimatorController::Validate() const {
  // Plain appends: a crowd of animators checks its shared controller once each, and a stream
  // costs more to set up than the whole check.
  std::string why;
  auto check = [&](const AnimatorTransition& t, const std::string& from) {
    if (t.destination < 0 || t.destination >= static_cast<int>(states_.size()))
      why += from + ": no state " + std::to_string(t.destination) + "; ";
    for (const AnimatorCondition& c : t.conditions) {
      int p = FindParameter(c.parameter);
      if (p < 0) {
        why +=
            from + ": condition on unknown parameter (hash " + std::to_string(c.parameter) + "); ";
        continue;
      }
      // Bools and triggers go with If and IfNot, floats and ints with the comparing modes. A
      // condition is reported when one side is a flag and the other is not.
      const auto type = parameters_[static_cast<size_t>(p)].type;
      const bool flag =
          type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
      const bool test =
          c.mode == AnimatorCondition::Mode::If || c.mode == AnimatorCondition::Mode::IfNot;
      if (flag != test)
        why += from + ": condition does not fit \"" + parameters_[static_cast<size_t>(p)].name +
               "\"; ";
    }
  };
  for (const AnimatorState& s : states_)
    for (const AnimatorTransition& t : s.transitions) check(t, s.name);
  for (const AnimatorTransition& t : anyState_) check(t, "any state");
  if (states_.empty()) why += "no states; ";
  return why;
}

// ---- Animator -------------------------------------------------------------------------------

namespace {
// Logs a wrong parameter once per controller and name, not every frame.
void WarnOnce(const AnimatorController* c, int32_t id, const char* what) {
  static std::set<std::pair<const void*, int32_t>> warned;
  if (!warned.insert({c, id}).second) return;
  Log("Animator", c && !c->name.empty() ? " " + c->name : std::string(), ": no ", what,
      " parameter with hash ", id);
}
}  // namespace

Animator::~Animator() = default;

// Starts from scratch: parameters at their defaults, then the default state at time 0 without a
// fade. The parameters come first because values_ must match the new controller before anything
// reads it by index.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  poseAt_.stale = false;  // noted against the old controller; replaced below
  controller_ = std::move(c);
  if (controller_) {
    std::string why = controller_->Validate();
    if (!why.empty()) Log("animator controller ", controller_->name, ": ", why);
  }
  ResetParameters();
  // Stays -1 for a null controller or one without states; Advance and the state queries take that
  // as nothing to play.
  state_ = -1;
  if (controller_ && !controller_->states().empty()) Enter(controller_->defaultState(), 0.0f, 0.0f);
  ComputePose();
}

void Animator::ResetParameters() {
  Changed();
  values_.clear();
  if (!controller_) return;
  // values_ runs parallel to the controller's parameters. Each entry has a float, an int and a
  // bool field, and the parameter's type decides which one counts.
  for (const AnimatorParameter& p : controller_->parameters()) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    values_.push_back(v);
  }
}

void Animator::WrongParameter(int32_t id, const char* what) const {
  WarnOnce(controller_.get(), id, what);
}

namespace {
// Writes `v` into `slot`; true when that changed its value (a condition could read otherwise).
template <class T>
bool Store(T& slot, T v) {
  const bool changed = !(slot == v);
  slot = v;
  return changed;
}
}  // namespace

void Animator::SetFloat(int32_t id, float v) {
  // Storing an equal value does not call Changed, so setting a parameter to the same value each
  // frame does not force the transitions to be checked again.
  if (int i = Param(id, AnimatorParameterType::Float, "float"); i >= 0 && Store(values_[i].f, v))
    Changed();
}
void Animator::SetInteger(int32_t id, int v) {
  if (int i = Param(id, AnimatorParameterType::Int, "int"); i >= 0 && Store(values_[i].i, v))
    Changed();
}
void Animator::SetBool(int32_t id, bool v) {
  if (int i = Param(id, AnimatorParameterType::Bool, "bool"); i >= 0 && Store(values_[i].b, v))
    Changed();
}
// A trigger is a bool that stays set until a transition testing it is taken, ResetTrigger is
// called, the animator is enabled again or the parameters are reset. Set early, it waits for a
// transition that can use it.
void Animator::SetTrigger(int32_t id) {
  if (int i = Param(id, AnimatorParameterType::Trigger, "trigger");
      i >= 0 && Store(values_[i].b, true))
    Changed();
}
void Animator::ResetTrigger(int32_t id) {
  if (int i = Param(id, AnimatorParameterType::Trigger, "trigger");
      i >= 0 && Store(values_[i].b, false))
    Changed();
}
float Animator::GetFloat(int32_t id) const {
  int i = Param(id, AnimatorParameterType::Float, "float");
  return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::GetInteger(int32_t id) const {
  int i = Param(id, AnimatorParameterType::Int, "int");
  return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetBool(int32_t id) const {
  if (!controller_) return false;
  const int i = controller_->FindParameter(id);
  // Triggers can be read here as well as bools. Float stands in for an unknown id, so that case
  // falls through to the warning.
  const auto type = i >= 0 ? controller_->parameters()[static_cast<size_t>(i)].type
                           : AnimatorParameterType::Float;
  if (type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool)
    return values_[static_cast<size_t>(i)].b;
  WarnOnce(controller_.get(), id, "bool");
  return false;
}
bool Animator::HasParameter(int32_t id) const {
  return controller_ && controller_->FindParameter(id) >= 0;
}

void Animator::Play(std::string_view name, float normalizedTime) {
  Play(StringToHash(name), normalizedTime);
}

// Jumps without a fade, even into the state already playing, which then starts over. A
// normalizedTime of 0.5 in a clip of 2 seconds begins at 1 second.
void Animator::Play(int32_t hash, float normalizedTime) {
  int s = controller_ ? controller_->FindState(hash) : -1;
  if (s < 0) {
    Log("Animator: no state with hash ", hash);
    return;
  }
  Enter(s, normalizedTime, 0.0f);
  ComputePose();
}

// Unlike Play, it does not note a new pose: pose() keeps giving the old one until the next
// Advance. A time of 0 or less switches without a fade.
void Animator::CrossFade(std::string_view name, float seconds) {
  int s = controller_ ? controller_->FindState(StringToHash(name)) : -1;
  if (s < 0) {
    Log("Animator: no state \"", name, "\"");
    return;
  }
  Enter(s, 0.0f, seconds);
}

// Makes `s` the current state. With a fade, the pose of this moment is frozen in fadeFrom_, so the
// old clip does not run on underneath, and a fade begun during another starts from the mixed pose.
// Without a current state there is nothing to fade from.
void Animator::Enter(int s, float normalizedTime, float fade) {
  Changed();
  if (fade > 0.0f && state_ >= 0) {
    fadeFrom_ = pose();
    fade_ = fade;
    fadeElapsed_ = 0.0f;
  } else {
    fade_ = 0.0f;
  }
  state_ = s;
  const AnimatorState& st = controller_->states()[static_cast<size_t>(s)];
  time_ = st.motion ? static_cast<double>(normalizedTime) * st.motion->length : 0.0;
  // Makes ApplyCurves bind again, even when the new state uses the same clip.
  boundClip_ = nullptr;
  // Lets the event loop in Advance notice that a handler entered a state, even the same one again.
  ++serial_;
}

float Animator::StateSpeed() const {
  if (state_ < 0) return 0.0f;
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
  float m = s.speedParameter >= 0 ? values_[static_cast<size_t>(s.speedParameter)].f : 1.0f;
  return s.speed * m * speed;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // A looping clip's time keeps growing, so an exit time of 2.5 waits for the middle of the third
  // round. A clip that does not loop stops at 1 and never gets past it. A state without a clip
  // counts its time in units of 1.
  if (t.hasExitTime) {
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
    float len = s.motion ? std::max(s.motion->length, 1e-4f) : 1.0f;
    if (time_ / len < t.exitTime) return false;
  }
  // All conditions must hold. With none, the exit time alone decides, and with neither the
  // transition holds at once.
  for (const AnimatorCondition& c : t.conditions) {
    const int i = controller_->ParameterOf(c);
    if (i < 0) return false;
    const Value& v = values_[static_cast<size_t>(i)];
    const auto type = controller_->parameters()[static_cast<size_t>(i)].type;
    // Ints are compared as floats, which is exact up to 16777216.
    const float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    using M = AnimatorCondition::Mode;
    bool ok = false;
    switch (c.mode) {
      case M::If:
        ok = v.b;
        break;
      case M::IfNot:
        ok = !v.b;
        break;
      case M::Greater:
        ok = x > c.threshold;
        break;
      case M::Less:
        ok = x < c.threshold;
        break;
      case M::Equals:
        ok = x == c.threshold;
        break;
      case M::NotEqual:
        ok = x != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes at most one transition: the first that holds among the any-state ones, then among the
// current state's own.
bool Animator::CheckTransitions() {
  // Nothing a condition reads has changed since a check that took nothing: the same answer.
  if (!recheck_ && !timed_) return false;
  const AnimatorTransition* taken = nullptr;
  bool timed = false;
  for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
    // Otherwise a condition that stays true would enter its own target again at each check and
    // keep the clip at its start.
    if (t.destination == state_ && !t.canTransitionToSelf) continue;
    // An exit time can come due with no parameter changed, so while such a transition is among
    // those tried, the early return above must not be used.
    timed = timed || t.hasExitTime;
    if (Holds(t)) {
      taken = &t;
      break;
    }
  }
  if (!taken) {
    for (const AnimatorTransition& t :
         controller_->states()[static_cast<size_t>(state_)].transitions) {
      timed = timed || t.hasExitTime;
      if (Holds(t)) {
        taken = &t;
        break;
      }
    }
  }
  if (!taken) {
    recheck_ = false;
    timed_ = timed;
    return false;
  }
  // Uses up the triggers this transition tests, so one SetTrigger drives one transition. Triggers
  // it does not test stay set.
  for (const AnimatorCondition& c : taken->conditions) {
    const int i = controller_->ParameterOf(c);
    if (i >= 0 &&
        controller_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(i)].b = false;
  }
  // The new state's own transitions wait for the next Advance, so a chain of states takes one
  // Advance per link.
  Enter(taken->destination, 0.0f, taken->duration);
  return true;
}

// Checks transitions against the time reached by the last step, then moves the clip and the fade,
// sends events and finally notes the pose. A state entered by the check gets the whole of this
// step.
void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  CheckTransitions();
  // Looked up after the check, which may have changed state_.
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
  const double from = time_;
  time_ += static_cast<double>(seconds) * StateSpeed();
  // Only a clip that does not loop is held within its length; the time of a looping one runs on
  // through its rounds.
  if (s.motion && !s.motion->loop)
    time_ = std::clamp(time_, 0.0, static_cast<double>(s.motion->length));
  if (fade_ > 0.0f) {
    // The fade follows the animator's speed but not the state's, and moves forward even when speed
    // is negative.
    fadeElapsed_ += std::abs(seconds * speed);
    if (fadeElapsed_ >= fade_) fade_ = 0.0f;
  }
  if (s.motion) {
    const uint32_t serial = serial_;
    const bool active = isActiveAndEnabled();
    // The controller (and with it the clip) stays alive through the events even if a handler
    // swaps it; kept from the first event on, as most frames pass none.
    std::shared_ptr<const AnimatorController> keep;
    detail::ForEachPassedEvent(*s.motion, from, time_, [&](const AnimationEvent& e) {
      if (!keep) keep = controller_;
      gameObject().SendMessage(e.functionName, e.argument);
      // A handler that changed the state or switched the object off ends this frame's events.
      return serial_ == serial && isActiveAndEnabled() == active;
    });
  }
  // A handler may have removed the controller or set one without states, so the test is repeated.
  // `s` may be gone by now, as `keep` has let go of the old controller; the calls below look the
  // state up afresh.
  if (!controller_ || state_ < 0) return;
  ComputePose();
  ApplyCurves();
}

// Only notes what the pose depends on. The sampling waits for a call of pose(), so an animator
// whose pose nobody reads does not pay for it.
void Animator::ComputePose() {
  poseAt_ = PoseAt{controller_ ? state_ : -1, time_, fade_, fadeElapsed_, true};
}

// Works the noted pose out on the first call and returns the kept result until ComputePose notes
// another.
const Pose& Animator::pose() const {
  if (!poseAt_.stale) return pose_;
  // What ComputePose noted: fadeFrom_ is only replaced after this has run (Enter asks first).
  poseAt_.stale = false;
  const PoseAt& at = poseAt_;
  if (!controller_ || at.state < 0) {
    pose_ = Pose();
    return pose_;
  }
  const AnimatorState& s = controller_->states()[static_cast<size_t>(at.state)];
  Pose target = s.motion ? s.motion->SamplePose(detail::ClipTime(*s.motion, at.time)) : Pose();
  // The weight runs from 0, the frozen old pose, towards 1, the new state's: 0.1 seconds into a
  // fade of 0.4 gives 0.25. Without a fade there is no division.
  pose_ = at.fade > 0.0f ? Pose::Blend(fadeFrom_, target, at.fadeElapsed / at.fade) : target;
  return pose_;
}

// Writes the clip's curves straight to the objects. Fades do not apply here: the new state's
// curves take full effect from its first step.
void Animator::ApplyCurves() {
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
  if (!s.motion || s.motion->curves.empty()) return;
  if (boundClip_ != s.motion.get()) {
    detail::BindCurves(*s.motion, gameObject(), bindings_);
    boundClip_ = s.motion.get();
  }
  detail::WriteCurves(*s.motion, bindings_, detail::ClipTime(*s.motion, time_));
}

// The layer argument is ignored. With nothing playing, the result keeps its default values.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  const AnimatorState& s = controller_->states()[static_cast<size_t>(state_)];
  info.shortNameHash = s.nameHash;
  info.name = s.name;
  info.length = s.motion ? s.motion->length : 0.0f;
  info.loop = s.motion && s.motion->loop;
  // Whole rounds count too: 5 seconds into a looping clip of 2 gives 2.5. The lower bound on the
  // length avoids dividing by zero.
  info.normalizedTime =
      s.motion ? static_cast<float>(time_ / std::max(s.motion->length, 1e-4f)) : 0.0f;
  info.speed = StateSpeed();
  return info;
}

bool Animator::IsInTransition(int) const { return fade_ > 0.0f; }

// Switching on starts over from the default state. Triggers left from before are cleared so that
// they cannot fire late, while bools and numbers keep their values.
void Animator::OnEnable() {
  if (!controller_ || controller_->states().empty()) return;
  for (size_t i = 0; i < values_.size(); ++i)
    if (controller_->parameters()[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
  Changed();
  Enter(controller_->defaultState(), 0.0f, 0.0f);
  ComputePose();
}

void Animator::Update() {
  Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// ---- AnimatorRig ----------------------------------------------------------------------------

namespace {
// Searches depth first in child order, so a match deep under the first child is found before a
// second child of that name. The starting object itself is not tested.
GameObject* FindBelow(GameObject& o, std::string_view name) {
  for (Transform* c : o.transform().children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* g = FindBelow(c->gameObject(), name)) return g;
  }
  return nullptr;
}
}  // namespace

void AnimatorRig::Start() {
  animator_ = GetComponent<Animator>();
  Rebind();
}

// Takes the limbs' present rotations and positions as the rest values that LateUpdate builds on,
// so it should run while the limbs are at rest; in the middle of a movement that turn would become
// part of the rest pose.
void AnimatorRig::Rebind() {
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Bone b;
    if (GameObject* g = FindBelow(gameObject(), limbNames[i])) {
      b.object = g;
      b.restRotation = g->transform().localRotation();
      b.restPosition = g->transform().localPosition();
    }
    // A limb not found gets an empty Bone, which LateUpdate skips.
    limbs_[i] = b;
  }
}

void AnimatorRig::LateUpdate() {
  Animator* a = animator_.get();
  if (!a || !a->isActiveAndEnabled()) return;
  const Pose& pose = a->pose();
  for (size_t i = 0; i < limbs_.size(); ++i) {
    Bone& b = limbs_[i];
    GameObject* g = b.object.get();
    if (!g) continue;
    Transform& t = g->transform();
    // Skips limbs whose angles are unchanged, unless something else has turned them since the last
    // write.
    if (pose.rotation[i] != b.writtenAngles || t.localRotation() != b.written) {
      // Built from the rest rotation, not the last one written, so turns do not add up from frame
      // to frame.
      t.SetLocalRotation(b.restRotation * Euler(pose.rotation[i]));
      b.writtenAngles = pose.rotation[i];
      // Read back from the transform, so the comparison above uses the value it really holds.
      b.written = t.localRotation();
    }
    // Only the body is moved; the other limbs are just turned.
    if (i == static_cast<size_t>(Limb::Body)) t.SetLocalPosition(b.restPosition + pose.bodyOffset);
  }
}

}  // namespace eng
