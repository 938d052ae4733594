/*
 * Turns the clips of the sound bank into templates registered by path. Each one-shot template is
 * an object with a source and a Sound component, and the manager template is a small tree of named
 * sources with a pool beside them. The manager's builder loads the one-shots by path, so they have
 * to be registered before it runs; registering it only hands over the function.
 */
#include "audio/sound_templates.h"

#include <string>

#include "audio/sound.h"
#include "audio/sound_bank.h"
#include "audio/sound_manager.h"
#include "toolkit/object_pool.h"

using namespace eng;

namespace {

AudioSource& AddSource(GameObject& parent, std::string name, AudioClipPtr clip, float volume) {
  GameObject& o = CreateObject(std::move(name), &parent.transform());
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = std::move(clip);
  s.volume = volume;
  return s;
}

// The returned builder captures the clip and volume by value because it runs later, after this
// call has ended. Sound is given the source so that PlayAt can find it and set its volume.
TemplateBuilder OneShot(AudioClipPtr clip, float volume) {
  return [clip, volume](GameObject& root) {
    AudioSource& s = root.AddComponent<AudioSource>();
    s.clip = clip;
    s.volume = volume;
    root.AddComponent<Sound>().source = &s;
  };
}

void BuildSoundManager(GameObject& root) {
  const SoundBank& bank = SoundBank::Get();
  SoundManager& m = root.AddComponent<SoundManager>();
  m.button = &AddSource(root, "Button", bank.click, 0.8f);
  m.win = &AddSource(root, "Win", bank.win, 0.9f);
  m.lost = &AddSource(root, "Lost", bank.lost, 0.9f);
  m.celebrate = &AddSource(root, "Celebrate", bank.celebrate, 0.9f);
  m.point = &AddSource(root, "Point", bank.point, 0.8f);
  m.coinEffect = &AddSource(root, "CoinEffect", bank.coin, 0.7f);
  // These clips have no source of their own here; the PlaySound overload that takes a clip puts
  // one on a given source.
  m.hitClip = bank.click;
  m.hitByArrowClip = bank.point;
  m.arrowClip = bank.point;
  m.glassBreakClip = bank.lost;
  GameObject& steps = CreateObject("Perfects", &root.transform());
  for (size_t i = 0; i < bank.perfects.size(); ++i)
    m.perfects.emplace_back(
        &AddSource(steps, "Perfect" + std::to_string(i + 1), bank.perfects[i], 0.8f));
  // The mine: the motor and the music loop; the music in a mixer group of its own.
  m.motor = &AddSource(root, "LiftMotor", bank.motor, 0.35f);
  m.motor->loop = true;
  m.music = &AddSource(root, "Music", bank.music, 0.5f);
  m.music->loop = true;
  // Lets SetMusicVolume change the music without touching the effects group.
  m.music->group = SoundManager::kMusicGroup;
  // Paths count from 1, so strikes[0] is loaded from the Strike path with "1" added. The loop in
  // RegisterSoundTemplates builds the same names, and the two must stay in step.
  for (size_t i = 0; i < bank.strikes.size(); ++i)
    m.strikeSounds.push_back(
        Resources::Load(std::string(SoundPaths::Strike) + std::to_string(i + 1)));
  m.clinkSound = Resources::Load(SoundPaths::Clink);
  m.boxSound = Resources::Load(SoundPaths::BoxDrop);
  m.bellSound = Resources::Load(SoundPaths::Bell);
  m.saleSound = Resources::Load(SoundPaths::Sale);
  GameObject& poolObject = CreateObject("SoundPool", &root.transform());
  ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
  pool.prefabs = {Resources::Load(SoundPaths::Coin), Resources::Load(SoundPaths::Point),
                  Resources::Load(SoundPaths::Click)};
  // PlayAt draws strikes and the other mine sounds from this pool, so a new one-shot needs an
  // entry here as well as a registered path.
  for (const Prefab& p : m.strikeSounds) pool.prefabs.push_back(p);
  for (const Prefab& p : {m.clinkSound, m.boxSound, m.bellSound, m.saleSound})
    pool.prefabs.push_back(p);
  pool.noOfPreloadObjects = 4;  // one-shots are rare; the pool grows when a burst needs more
  m.pool = &pool;
}

}  // namespace

void RegisterSoundTemplates() {
  const SoundBank& bank = SoundBank::Get();
  Resources::Register(SoundPaths::Coin, OneShot(bank.coin, 0.7f));
  Resources::Register(SoundPaths::Point, OneShot(bank.point, 0.8f));
  Resources::Register(SoundPaths::Click, OneShot(bank.click, 0.8f));
  for (size_t i = 0; i < bank.strikes.size(); ++i)
    Resources::Register(std::string(SoundPaths::Strike) + std::to_string(i + 1),
                        OneShot(bank.strikes[i], 0.7f));
  Resources::Register(SoundPaths::Clink, OneShot(bank.clink, 0.6f));
  Resources::Register(SoundPaths::BoxDrop, OneShot(bank.boxDrop, 0.7f));
  Resources::Register(SoundPaths::Bell, OneShot(bank.bell, 0.6f));
  Resources::Register(SoundPaths::Sale, OneShot(bank.sale, 0.8f));
  Resources::Register(SoundPaths::SoundManager, BuildSoundManager);
}
