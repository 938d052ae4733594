// The one place the game plays interface and event sounds and asks for haptic feedback: the global
// sound switch (kept under "isSound", 0 or absent = on), the scene's prepared sources, the rising
// "perfect" sequence, pooled one-shot sounds, pitch fades and the five haptic presets. It also
// plays the mine (strikes, gold, the lift, the sale) and the music bed, with the music's volume
// and the effects' kept apart (mixer groups, stored as whole percent).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

class ObjectPool;

class SoundManager : public eng::Component {
 public:
  // The first manager created; empty once its object is gone.
  static inline eng::Ref<SoundManager> Instance;

  eng::Ref<eng::AudioSource> button, win, lost, celebrate, point, coinEffect;
  eng::AudioClipPtr hitClip, hitByArrowClip, arrowClip, glassBreakClip;
  std::vector<eng::Ref<eng::AudioSource>> perfects;  // steps of the rising sequence, in order
  // The global switch: true plays sounds. Read from the store when a manager is created.
  static inline bool isSound = true;
  static inline const std::string IS_SOUND = "isSound";
  int index = 0;  // the next step of `perfects`
  eng::Ref<ObjectPool> pool;

  // The mine's sounds: one-shot templates for the pool, the lift's motor and the music (loops).
  std::vector<eng::Prefab> strikeSounds;  // played in turn
  eng::Prefab clinkSound, boxSound, bellSound, saleSound;
  eng::Ref<eng::AudioSource> motor, music;
  static constexpr int kEffectsGroup = 0;
  static constexpr int kMusicGroup = 1;
  static inline const std::string MUSIC_VOLUME = "musicVolume";      // percent, absent = 100
  static inline const std::string EFFECTS_VOLUME = "effectsVolume";  // percent, absent = 100

  void Awake() override;
  void Start() override;

  // With sound on and a source given: pitch 1, played from the start. Otherwise nothing.
  static void PlaySound(eng::AudioSource* audio);
  static void PlaySound(const eng::Ref<eng::AudioSource>& audio) { PlaySound(audio.get()); }
  // The same after giving the source `clip`.
  static void PlaySound(eng::AudioSource* audio, eng::AudioClipPtr clip);
  static void PlaySound(const eng::Ref<eng::AudioSource>& audio, eng::AudioClipPtr clip) {
    PlaySound(audio.get(), std::move(clip));
  }

  // Plays the next step of `perfects`; past the last step it keeps repeating the last.
  void PlayPerfectSound();
  void ResetSequence() { index = 0; }

  // Flips the switch, stores it (1 = off, 0 = on), tells `isSoundOn` the new state, updates the
  // sound icon.
  void ToggleSound(const std::function<void(bool)>& isSoundOn);
  // Reads the switch from the store and updates the icon.
  void CheckSound();

  // Eases the source's pitch from its current value to `pitch` over `duration` seconds.
  void ChangePitch(eng::AudioSource* source, float pitch, float duration);
  // With sound on: a free instance of the template `soundObj` from `pool`, moved to `t`'s world
  // position when given, switched on (its Sound component plays it).
  void PoolAndPlay(const eng::Prefab& soundObj, eng::Transform* t = nullptr);
  // Brings the source's pitch linearly from 1 to 0 over 0.5 s, then stops it.
  void StopBG(eng::AudioSource* s);
  eng::Routine IE_StopBG(eng::Ref<eng::AudioSource> s);

  // With sound on: a free instance of `sound` at `volume` when `at` shows on the screen (or is
  // not given); a mine far from sight stays quiet.
  void PlayAt(const eng::Prefab& sound, const eng::Vec3* at = nullptr, float volume = 1.0f);
  // An axe strike, each a little different from the last.
  void PlayStrike(const eng::Vec3& at, float volume);
  // The lift's motor runs while the cage moves; stopping winds it down.
  void SetMotor(bool running);
  // The music bed plays while sound is on.
  void PlayMusic();
  // Volumes 0..1 of the music and of everything else; stored, and kept on the mixer's groups.
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  static float MusicVolume();
  static float EffectsVolume();

  // Haptic presets; they do not look at the sound switch.
  static void HapticLight();
  static void HapticMedium();
  static void HapticHeavy();
  static void HapticFail();
  static void HapticSuccess();

 private:
  size_t nextStrike_ = 0;
  bool motorRunning_ = false;
  eng::RoutineHandle motorWindDown_;
};
