// The game's sound manager on its registered template: the stored switch, silence while off,
// pooled one-shots, the perfect sequence, the pitch fades and the haptic presets.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "audio/sound_templates.h"
#include "audio/ui_sound.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/desktop_haptics.h"
#include "engine/headless/runner.h"
#include "engine/prefs/memory_prefs.h"
#include "engine/tween/tween_runner.h"
#include "platform/prefs.h"
#include "tests/support/game_scope.h"
#include "toolkit/object_pool.h"

using namespace eng;

namespace {

// Fixture for a manager running on a headless engine with a 10 ms frame. GoogleTest builds a new
// one for each test, so the store starts fresh, while the haptics recorder and the manager's
// static members outlive a test.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder is shared by the whole process; without clearing it, the request counts and
    // indexes checked below would include earlier tests.
    DesktopHaptics::Default().Clear();
    RegisterSoundTemplates();
  }
  // TearDown runs before the fixture's members are destroyed, so the scene is cleared while the
  // sprites, audio and tween runner it uses still exist.
  void TearDown() override { runner.engine().Clear(); }
  // Needs the templates registered in SetUp, since the manager is instantiated from its resource
  // path.
  SoundManager& MakeManager() {
    GameObject* o = Instantiate(Resources::Load(SoundPaths::SoundManager));
    return *o->GetComponent<SoundManager>();
  }
  // The sound button's icon, registered as UISound::Instance.
  Image& MakeIcon() {
    GameObject& o = CreateObject("SoundButton");
    // Kept inactive while the fields are filled in, so that activation meets a UISound with its
    // sprites and image already set.
    o.SetActive(false);
    Image& image = o.AddComponent<Image>();
    UISound& ui = o.AddComponent<UISound>();
    ui.soundOnSprite = &on;
    ui.soundOffSprite = &off;
    ui.soundImage = &image;
    o.SetActive(true);
    return image;
  }
  // Collects the pooled objects now in use, in pool order. Empty slots are skipped, and the
  // returned pointers own nothing.
  std::vector<GameObject*> ActiveInPool(const SoundManager& m) {
    std::vector<GameObject*> active;
    for (auto& r : m.pool->list())
      if (r && r->activeSelf()) active.push_back(r.get());
    return active;
  }

  // Declaration order matters: the scope is built on the store, and audio and tweens on the
  // runner's engine. Destruction runs in reverse, so each outlives what depends on it.
  MemoryPrefs store;
  gstest::GameScope scope{store};
  Sprite on{"sound_on"}, off{"sound_off"};
  HeadlessRunner runner{1, 0.01f};
  AudioSystem audio{runner.engine()};
  TweenRunner tweens{runner.engine()};
};

}  // namespace

TEST_F(SoundManagerTest, SwitchIsReadFromTheStoreAndShownOnTheIcon) {
  struct Case {
    bool stored;
    int value;
    bool soundOn;
  };
  // The stored number means "off": a missing key or 0 leaves sound on, while 1 and 7 both switch
  // it off.
  for (const Case& c :
       {Case{false, 0, true}, Case{true, 0, true}, Case{true, 1, false}, Case{true, 7, false}}) {
    // A store per case keeps a key written by one case from reaching the next, which the
    // missing-key case relies on.
    MemoryPrefs fresh;
    PrefStoreScope freshScope(fresh);
    if (c.stored) Prefs::SetInt("isSound", c.value);
    // The icon must exist before the manager, because it is checked straight after the manager is
    // made, with no frame stepped in between.
    Image& icon = MakeIcon();
    SoundManager& m = MakeManager();
    EXPECT_EQ(SoundManager::Instance.get(), &m);
    EXPECT_EQ(SoundManager::isSound, c.soundOn) << c.stored << " " << c.value;
    EXPECT_EQ(icon.sprite, c.soundOn ? &on : &off) << c.stored << " " << c.value;
    runner.engine().Clear();
  }
}

TEST_F(SoundManagerTest, ToggleStoresTheInvertedSwitchAndClicksOnlyWhenTurnedOn) {
  Image& icon = MakeIcon();
  SoundManager& m = MakeManager();
  // The sound button's handler: click, then show the reported state.
  std::vector<bool> reported;
  // The click is requested after the switch has flipped, so turning sound off is silent and
  // turning it on is heard.
  auto handler = [&](bool state) {
    reported.push_back(state);
    SoundManager::PlaySound(SoundManager::Instance->button);
    UISound::UpdateSoundIcon(state);
  };
  m.ToggleSound(handler);
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_EQ(store.GetInt("isSound"), 1);
  EXPECT_FALSE(m.button->isPlaying());
  EXPECT_EQ(icon.sprite, &off);

  m.ToggleSound(handler);
  EXPECT_TRUE(SoundManager::isSound);
  EXPECT_EQ(store.GetInt("isSound"), 0);
  EXPECT_TRUE(m.button->isPlaying());
  EXPECT_EQ(icon.sprite, &on);
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));

  // A later manager reads what was stored.
  m.ToggleSound(nullptr);
  runner.engine().Clear();
  MakeManager();
  EXPECT_FALSE(SoundManager::isSound);
}

TEST_F(SoundManagerTest, SwitchedOffEverySoundIsSilentButHapticsStillFire) {
  // Written before the manager is made, since the switch is read as it starts up.
  store.SetInt("isSound", 1);
  SoundManager& m = MakeManager();
  SoundManager::PlaySound(m.button);
  SoundManager::PlaySound(m.win, m.glassBreakClip);
  m.PlayPerfectSound();
  m.PoolAndPlay(Resources::Load(SoundPaths::Coin));
  EXPECT_FALSE(m.button->isPlaying());
  EXPECT_FALSE(m.win->isPlaying());
  EXPECT_FALSE(m.perfects[0]->isPlaying());
  EXPECT_TRUE(ActiveInPool(m).empty());

  // A pooled sound switched on anyway makes no sound and frees itself on its first frame.
  GameObject* one = m.pool->Pool(Resources::Load(SoundPaths::Point));
  one->SetActive(true);
  EXPECT_FALSE(one->GetComponent<AudioSource>()->isPlaying());
  runner.Step();
  EXPECT_FALSE(one->activeSelf());

  SoundManager::HapticHeavy();
  ASSERT_EQ(DesktopHaptics::Default().requests().size(), 1u);
}

TEST_F(SoundManagerTest, PooledOneShotPlaysAtItsPlaceAndReturnsToThePool) {
  SoundManager& m = MakeManager();
  GameObject& spot = CreateObject("spot");
  spot.transform().SetPosition(Vec3(1, 2, 3));
  // Taken before the first coin plays, so the equal count at the end shows that neither play added
  // an object to the pool.
  const int before = m.pool->count();
  m.PoolAndPlay(Resources::Load(SoundPaths::Coin), &spot.transform());
  std::vector<GameObject*> active = ActiveInPool(m);
  ASSERT_EQ(active.size(), 1u);
  GameObject* coin = active[0];
  EXPECT_EQ(coin->name(), "Coin");
  EXPECT_EQ(coin->transform().position(), Vec3(1, 2, 3));
  AudioSource* source = coin->GetComponent<AudioSource>();
  ASSERT_TRUE(source->isPlaying());

  int frames = 0;
  // The cap of 200 frames, 2 s, ends the loop even if the source never stops.
  while (source->isPlaying() && frames < 200) {
    runner.Step();
    ++frames;
  }
  // Playback is counted in whole 10 ms frames, so it can miss the clip length by up to one frame:
  // a 0.123 s clip would end on frame 13, at 0.13 s. The extra 0.001 absorbs rounding.
  EXPECT_NEAR(frames * 0.01f, source->clip->length(), 0.011f);
  EXPECT_TRUE(coin->activeSelf());  // its source finished during this frame
  runner.Step();
  EXPECT_FALSE(coin->activeSelf());  // and it let itself go on the next

  m.PoolAndPlay(Resources::Load(SoundPaths::Coin));
  EXPECT_EQ(m.pool->count(), before);
  EXPECT_TRUE(coin->activeSelf());  // the first free coin again
}

TEST_F(SoundManagerTest, PerfectSequenceClimbsThenRepeatsItsLastStep) {
  SoundManager& m = MakeManager();
  // Three steps let five plays run past the end: 0, 1, 2, then 2 twice more, and 0 again after the
  // reset.
  m.perfects.resize(3);
  // Reports the highest step playing, or -1 for none, then stops them all so that the next call
  // sees only the newest one.
  auto playing = [&] {
    int which = -1;
    for (int i = 0; i < 3; ++i)
      if (m.perfects[static_cast<size_t>(i)]->isPlaying()) which = i;
    for (auto& p : m.perfects) p->Stop();
    return which;
  };
  std::vector<int> heard;
  for (int i = 0; i < 5; ++i) {
    m.PlayPerfectSound();
    heard.push_back(playing());
  }
  m.ResetSequence();
  m.PlayPerfectSound();
  heard.push_back(playing());
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 2, 2, 0}));
}

TEST_F(SoundManagerTest, StopBGFallsLinearlyToSilenceInHalfASecond) {
  runner.SetFrameSeconds(1.0f / 64.0f);  // exact steps of 1/32 in pitch
  SoundManager& m = MakeManager();
  AudioSource& bg = *m.win;
  // Looping keeps the clip from running out during the fade, so only StopBG can end playback.
  bg.loop = true;
  SoundManager::PlaySound(&bg);
  runner.Step(3);
  m.StopBG(&bg);
  // The first entry is read before any frame is stepped and is already 31/32, so StopBG takes its
  // first step within the call itself.
  std::vector<float> pitches{bg.pitch};
  while (bg.isPlaying() && pitches.size() < 100) {
    runner.Step();
    pitches.push_back(bg.pitch);
  }
  // 32 steps (0.5 s) bring it from 1 to 0; the step after stops it.
  ASSERT_EQ(pitches.size(), 33u);
  // Exact comparison works because 1/64 s and 1/32 are powers of two, which floats hold without
  // rounding. Entry 15 is 1 - 16/32 = 0.5 and entry 31 is 0; entry 32 belongs to the frame that
  // stopped the source, so it is left out.
  for (size_t i = 0; i < 32; ++i) EXPECT_EQ(pitches[i], 1.0f - static_cast<float>(i + 1) / 32) << i;
  EXPECT_FALSE(bg.isPlaying());
  runner.SetFrameSeconds(0.01f);

  // ChangePitch eases to the goal over its duration.
  SoundManager::PlaySound(m.celebrate);
  m.ChangePitch(m.celebrate.get(), 1.5f, 0.2f);
  // Ten frames of 10 ms are half of the 0.2 s, so the pitch must lie strictly between start and
  // goal.
  runner.Step(10);
  EXPECT_GT(m.celebrate->pitch, 1.0f);
  EXPECT_LT(m.celebrate->pitch, 1.5f);
  // Eleven more make 0.21 s, one frame beyond the duration, so rounding in the summed frame times
  // can't leave the tween unfinished.
  runner.Step(11);
  EXPECT_FLOAT_EQ(m.celebrate->pitch, 1.5f);
}

TEST_F(SoundManagerTest, HapticPresetsMapToTheirKinds) {
  const std::vector<std::pair<void (*)(), HapticType>> presets{
      {&SoundManager::HapticLight, HapticType::LightImpact},
      {&SoundManager::HapticMedium, HapticType::MediumImpact},
      {&SoundManager::HapticHeavy, HapticType::HeavyImpact},
      {&SoundManager::HapticFail, HapticType::Failure},
      {&SoundManager::HapticSuccess, HapticType::Success}};
  for (auto& [call, type] : presets) {
    // One frame before each call gives every request its own time: the first lands at 0.01 s, the
    // fifth at 0.05 s.
    runner.Step();
    call();
  }
  const auto& got = DesktopHaptics::Default().requests();
  ASSERT_EQ(got.size(), presets.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, presets[i].second) << i;
    EXPECT_NEAR(got[i].time, 0.01 * static_cast<double>(i + 1), 1e-6) << i;
  }
  // Success is the last preset called, so its line is looked for among the five newest.
  EXPECT_NE(RecentLog(5).find("haptic: success"), std::string::npos);
}
