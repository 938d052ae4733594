// Animation as the game sees it: clips (length, looping, events, transform keyframes, procedural
// character poses), the state-machine Animator with its parameters, the rig that turns a
// character's limbs from the Animator's pose, and the plain clip player Animation. Including this
// header also brings the render data (meshes, materials, renderers) and the particle systems.
//
// Events: a clip event calls GameObject::SendMessage(functionName, argument) on the playing
// component's object, once each time play passes its time (once per loop), in time order.
// Both players advance in their Update with scaled time (unscaled when asked), times their speed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/render_data.h"

namespace eng {

// ---- clips -----------------------------------------------------------------------------------

// The limbs of a character rig. ArmR is the hand that holds a tool.
enum class Limb : uint8_t { Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr int kLimbCount = 6;

// One moment of a character's motion: Euler offsets (degrees) added to each limb's rest rotation,
// and an offset of the body's rest position. Limb pivots sit at the joint (hip, shoulder, neck);
// a limb hanging down swings forward (+z) with a negative x angle; the body leans forward with a
// positive one.
struct Pose {
  std::array<Vec3, kLimbCount> rotation;
  Vec3 bodyOffset{0.0f};

  Pose() { rotation.fill(Vec3(0.0f)); }
  Vec3& operator[](Limb l) { return rotation[static_cast<size_t>(l)]; }
  const Vec3& operator[](Limb l) const { return rotation[static_cast<size_t>(l)]; }
  // a at t = 0, b at t = 1.
  static Pose Blend(const Pose& a, const Pose& b, float t);
};

// A clip's procedural motion: the pose at a phase in [0, 1] of the clip.
using PoseFunction = std::function<Pose(float phase)>;

struct Keyframe {
  float time = 0.0f;  // seconds
  Vec3 value{0.0f};
};

enum class CurveProperty : uint8_t { LocalPosition, LocalEulerAngles, LocalScale };
enum class CurveInterpolation : uint8_t { Linear, Smooth, Constant };

// Keyframes of one transform property of the object at `path` below the animated object ("" is the
// object itself, "Wheel" a child, "Body/Wheel" a grandchild). Euler angles interpolate per
// component, so 0 -> 360 is one full turn.
struct TransformCurve {
  std::string path;
  CurveProperty property = CurveProperty::LocalPosition;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  std::vector<Keyframe> keys;  // in time order
  Vec3 Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  MessageArg argument;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1.0f;  // seconds; kept above zero
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order
  std::vector<TransformCurve> curves;
  PoseFunction pose;  // empty: the rest pose

  AnimationClip() = default;
  AnimationClip(std::string clipName, float seconds, bool looping)
      : name(std::move(clipName)), length(seconds), loop(looping) {}

  // Builders; each returns *this and keeps `events` in time order.
  AnimationClip& AddEvent(float seconds, std::string functionName, MessageArg argument = {});
  AnimationClip& AddEventAtNormalizedTime(float normalizedTime, std::string functionName,
                                          MessageArg argument = {});
  AnimationClip& AddCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys,
                          CurveInterpolation interpolation = CurveInterpolation::Linear);
  AnimationClip& SetPose(PoseFunction f) {
    pose = std::move(f);
    return *this;
  }
  Pose SamplePose(float seconds) const;
};

// ---- Animator --------------------------------------------------------------------------------

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int32_t nameHash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
  Mode mode = Mode::If;
  int32_t parameter = 0;  // name hash of the parameter
  float threshold = 0.0f;
  // The parameter's index in its controller: found on first use and checked against the hash
  // every time, so conditions cost no search per frame.
  mutable int index = -1;
};

// A transition and its conditions, all of which must hold. A trigger among the conditions is
// consumed when the transition is taken.
struct AnimatorTransition {
  int destination = 0;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.1f;     // seconds of cross-fade
  bool hasExitTime = false;  // also wait until the state's normalized time reaches exitTime
  float exitTime = 1.0f;
  bool canTransitionToSelf = false;  // any-state transitions only

  // Condition builders, parameters by name; each returns *this.
  AnimatorTransition& If(std::string_view parameter);     // bool true, or trigger set
  AnimatorTransition& IfNot(std::string_view parameter);  // bool false
  AnimatorTransition& Greater(std::string_view parameter, float threshold);
  AnimatorTransition& Less(std::string_view parameter, float threshold);
  AnimatorTransition& Equals(std::string_view parameter, float threshold);
  AnimatorTransition& NotEqual(std::string_view parameter, float threshold);
  AnimatorTransition& ExitTime(float normalizedTime);
  AnimatorTransition& Duration(float seconds);

 private:
  AnimatorTransition& Add(std::string_view parameter, AnimatorCondition::Mode mode, float t);
};

struct AnimatorState {
  std::string name;
  int32_t nameHash = 0;
  std::shared_ptr<const AnimationClip> motion;  // may be empty: holds the rest pose
  float speed = 1.0f;
  int speedParameter = -1;  // index of a float parameter multiplying the speed, or -1
  std::vector<AnimatorTransition> transitions;
};

// The state machine of one kind of animated object, built in code and shared by its Animators.
// References returned by the Add* calls stay valid until the next Add* call.
class AnimatorController {
 public:
  std::string name;

  int AddFloat(std::string_view name, float defaultValue = 0.0f);
  int AddInt(std::string_view name, int defaultValue = 0);
  int AddBool(std::string_view name, bool defaultValue = false);
  int AddTrigger(std::string_view name);
  // The first state added is the default until SetDefaultState. speedParameter: a float
  // parameter's name, or empty.
  int AddState(std::string_view name, std::shared_ptr<const AnimationClip> motion,
               float speed = 1.0f, std::string_view speedParameter = {});
  AnimatorTransition& AddTransition(int fromState, int toState, float duration = 0.1f);
  // Checked before the current state's own transitions, in the order added.
  AnimatorTransition& AddAnyStateTransition(int toState, float duration = 0.1f);
  void SetDefaultState(int state);

  int defaultState() const { return defaultState_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  int FindParameter(int32_t nameHash) const {  // -1 when absent
    if (byHash_.empty()) return -1;
    const size_t mask = byHash_.size() - 1;
    for (size_t k = static_cast<uint32_t>(nameHash) & mask;; k = (k + 1) & mask) {
      const int i = byHash_[k];
      if (i < 0 || parameters_[static_cast<size_t>(i)].nameHash == nameHash) return i;
    }
  }
  int FindState(int32_t nameHash) const;  // -1 when absent
  // The index of a condition's parameter, -1 when absent; remembered in the condition.
  int ParameterOf(const AnimatorCondition& c) const {
    const int i = c.index;
    if (i >= 0 && i < static_cast<int>(parameters_.size()) &&
        parameters_[static_cast<size_t>(i)].nameHash == c.parameter)
      return i;
    return c.index = FindParameter(c.parameter);
  }
  // Empty when every condition names a parameter of a fitting type and every target exists.
  std::string Validate() const;

  // A controller built once per engine and kept under `key` (a kind of character shares one): the
  // first call with a key builds it, later ones return the same controller.
  static std::shared_ptr<const AnimatorController> Shared(
      std::string_view key,
      const std::function<std::shared_ptr<const AnimatorController>()>& build);

 private:
  int AddParameter(AnimatorParameter p);
  std::vector<AnimatorParameter> parameters_;
  // Open-addressed table of parameter indices by name hash (size a power of two, -1 empty).
  std::vector<int> byHash_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = 0;
};

struct AnimatorStateInfo {
  int32_t shortNameHash = 0;
  std::string_view name;
  float normalizedTime = 0.0f;  // grows past 1 on loops: the integer part counts them
  float length = 0.0f;          // seconds of the clip
  float speed = 1.0f;           // state speed times its multiplier, times the Animator's
  bool loop = false;
  bool IsName(std::string_view n) const { return n == name; }
};

// Plays an AnimatorController on its object: parameters, transitions, clip events and the pose.
// Each frame: transitions are checked (any-state ones first), the current state's time advances,
// its events fire, and the pose (cross-faded during a transition) is computed; transform curves of
// the current clip are written to the object's children. Events fire for the current state only.
// On enabling, play restarts in the default state and pending triggers are dropped (parameter
// values are kept).
class Animator : public Component {
 public:
  float speed = 1.0f;
  bool useUnscaledTime = false;

  static constexpr int32_t StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return static_cast<int32_t>(h);
  }

  ~Animator() override;

  // Resets parameters to the controller's defaults and play to its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Unknown parameters, or a parameter of another type, are ignored (logged once per name).
  void SetFloat(int32_t id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetInteger(int32_t id, int value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetBool(int32_t id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetTrigger(int32_t id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int32_t id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  float GetFloat(int32_t id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  int GetInteger(int32_t id) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  bool GetBool(int32_t id) const;  // a trigger reads true while set
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool HasParameter(int32_t id) const;

  // Jumps to a state at once (no cross-fade). Unknown names are logged and ignored.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  void Play(int32_t stateHash, float normalizedTime = 0.0f);
  void CrossFade(std::string_view stateName, float seconds);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  int currentState() const { return state_; }  // index into controller()->states(); -1 without
  // Computed when asked for: an animator nobody watches (a limb rig switched off) samples no pose.
  const Pose& pose() const;

  // Advances now as a frame of `seconds` would (tests; frames advance by themselves).
  void Advance(float seconds);

  void OnEnable() override;
  void Update() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  // The index of parameter `id` of that type, or -1 (a wrong one logged once).
  int Param(int32_t id, AnimatorParameterType type, const char* what) const {
    const int i = controller_ ? controller_->FindParameter(id) : -1;
    if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == type) return i;
    if (controller_) WrongParameter(id, what);
    return -1;
  }
  void WrongParameter(int32_t id, const char* what) const;
  void ResetParameters();
  void Enter(int state, float normalizedTime, float fade);
  bool Holds(const AnimatorTransition& t) const;
  bool CheckTransitions();
  float StateSpeed() const;
  // Notes what the pose is to be now; pose() samples it when asked.
  void ComputePose();
  void ApplyCurves();
  // Marks the transitions for checking: a parameter changed or the state did.
  void Changed() { recheck_ = true; }

  // Parameter values. A character's controller has a handful: they are kept inside the animator,
  // which every frame reads, rather than in a block of their own that would be one more wait on
  // memory for each animator of a large scene. Larger sets live on the heap, all of them.
  class Values {
   public:
    void clear() {
      size_ = 0;
      heap_.clear();
    }
    void push_back(const Value& v) {
      if (size_ < kInline) {
        local_[size_] = v;
      } else {
        if (heap_.empty()) heap_.assign(local_.begin(), local_.end());
        heap_.push_back(v);
      }
      ++size_;
    }
    size_t size() const { return size_; }
    Value& operator[](size_t i) { return size_ <= kInline ? local_[i] : heap_[i]; }
    const Value& operator[](size_t i) const { return size_ <= kInline ? local_[i] : heap_[i]; }

   private:
    static constexpr size_t kInline = 6;
    std::array<Value, kInline> local_{};
    std::vector<Value> heap_;
    size_t size_ = 0;
  };

  std::shared_ptr<const AnimatorController> controller_;
  Values values_;
  int state_ = -1;
  double time_ = 0.0;  // seconds into the state, unwrapped
  // The pose of the last ComputePose, sampled lazily from what it was then.
  struct PoseAt {
    int state = -1;
    double time = 0.0;
    float fade = 0.0f;
    float fadeElapsed = 0.0f;
    bool stale = false;
  };
  mutable PoseAt poseAt_;
  // False once a check found no transition to take and nothing it read has changed since; a
  // transition with an exit time reads the clock, so its state is checked every frame.
  bool recheck_ = true;
  bool timed_ = false;
  float fade_ = 0.0f;  // seconds of the running cross-fade; 0 when none
  float fadeElapsed_ = 0.0f;
  uint32_t serial_ = 0;  // grows on every state change, so events can tell they were overtaken
  std::vector<Ref<GameObject>> bindings_;
  const AnimationClip* boundClip_ = nullptr;
  // Last: every frame's advance reads what comes above, the poses only when asked for.
  mutable Pose pose_;
  Pose fadeFrom_;
};

// Turns a character's limb objects from the Animator on the same object, after every update:
// limb local rotation = rest rotation * Euler(pose offset); the body also moves by bodyOffset.
// Limbs are found by name anywhere below the object, when the rig starts (or on Rebind).
class AnimatorRig : public Component {
 public:
  std::array<std::string, kLimbCount> limbNames{"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

  void Rebind();
  bool bound(Limb l) const { return static_cast<bool>(limbs_[static_cast<size_t>(l)].object); }

  void Start() override;
  void LateUpdate() override;

 private:
  struct Bone {
    Ref<GameObject> object;
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 restPosition{0.0f};
    // The pose angles last written and the local rotation they gave: an unchanged pose on an
    // untouched limb needs no new rotation.
    Vec3 writtenAngles{0.0f};
    Quat written{0.0f, 0.0f, 0.0f, 0.0f};
  };
  std::array<Bone, kLimbCount> limbs_;
  Ref<Animator> animator_;
};

// ---- Animation -------------------------------------------------------------------------------

// Plays one clip at a time on its object (a door swinging, a wheel spinning): transform curves are
// written to the object and its children, events are sent to the object. A looping clip plays
// until stopped; another stops after writing its last frame.
class Animation : public Component {
 public:
  std::shared_ptr<const AnimationClip> clip;  // the default clip
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  bool playAutomatically = true;  // play the default clip each time the object is enabled
  float speed = 1.0f;
  bool useUnscaledTime = false;

  ~Animation() override;

  // Plays from the start (restarting a clip already playing). false when there is nothing to play.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clipName) const;
  float time() const { return static_cast<float>(time_); }
  const AnimationClip* playingClip() const { return playing_.get(); }
  // Writes the clip's transforms at `seconds` without playing it.
  void Sample(const AnimationClip& c, float seconds);
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::shared_ptr<const AnimationClip> playing_;
  double time_ = 0.0;
  uint32_t serial_ = 0;
  std::vector<Ref<GameObject>> bindings_;
  const AnimationClip* boundClip_ = nullptr;
};

}  // namespace eng
