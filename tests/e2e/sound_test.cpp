// The mine heard, in scene 0 played through the joystick: the music bed from the start in a mixer
// group of its own, the axe and the gold into the bag while digging, the box, the lift's motor
// while it travels, and everything silent behind the sound switch.
#include "tests/e2e/mine_fixture.h"

#include <algorithm>
#include <set>
#include <string>

#include "audio/sound_manager.h"
#include "platform/audio.h"

namespace L = content::layout;
using namespace eng;

namespace e2e {

namespace {
// The clips playing now.
std::set<std::string> Playing() {
  std::set<std::string> names;
  for (GameObject* root : Engine::Get().scene().roots())
    for (AudioSource* s : root->GetComponentsInChildren<AudioSource>())
      if (s->isPlaying() && s->clip) names.insert(s->clip->name());
  return names;
}
}  // namespace

class MineSound : public MineFixture {
 protected:
  // Whether `clip` starts playing within `seconds`.
  bool Heard(const std::string& clip, double seconds, const std::function<void()>& steer = {}) {
    return Until([&] { return Playing().count(clip) > 0; }, seconds, steer);
  }
};

TEST_F(MineSound, TheMineIsHeardAndTheSwitchSilencesIt) {
  Prefs::SetInt(SoundManager::MUSIC_VOLUME, 40);
  Start();
  Run(0.2);
  EXPECT_TRUE(Playing().count("music")) << "the music bed from the start";
  EXPECT_FLOAT_EQ(AudioSource::GroupVolume(SoundManager::kMusicGroup), 0.4f);
  EXPECT_FLOAT_EQ(AudioSource::GroupVolume(SoundManager::kEffectsGroup), 1.0f);

  // The lift goes down to fetch the workers' gold: its motor runs while it travels.
  EXPECT_TRUE(Heard("motor", 20.0)) << "the lift's motor";
  ASSERT_TRUE(ClimbDownTo(0));
  EXPECT_TRUE(Heard("strike", 5.0, [&] { input.Stick(1.0f, 0.0f); })) << "the axe";
  EXPECT_TRUE(Heard("clink", 3.0, [&] { input.Stick(1.0f, 0.0f); })) << "gold into the bag";
  input.Release();

  SoundManager::Instance->ToggleSound({});
  Run(0.6);  // what had started plays out; nothing new starts
  EXPECT_TRUE(Playing().empty()) << "sound off: " << *Playing().begin() << " plays";
  ASSERT_TRUE(
      Until([] { return Bag().currentValue == 0.0f; }, 10.0, [&] { input.Stick(-1.0f, 0.0f); }));
  EXPECT_TRUE(Playing().empty()) << "sound off: the box is silent too";
  SoundManager::Instance->ToggleSound({});
  Run(0.1);
  EXPECT_TRUE(Playing().count("music")) << "sound on: the music again";
  SoundManager::Instance->SetMusicVolume(0.75f);
  EXPECT_EQ(Prefs::GetInt(SoundManager::MUSIC_VOLUME), 75);
  EXPECT_FLOAT_EQ(AudioSource::GroupVolume(SoundManager::kMusicGroup), 0.75f);
}

}  // namespace e2e

namespace e2e {

// The two volumes from the menu's settings, tapped as the report lists them: each tap steps the
// volume down through 100, 50 and 0 % and round again, shows it on its button, stores it and
// applies it to its mixer group at once; a restart keeps them.
TEST_F(MineSound, TheSettingsStepTheMusicAndTheEffectsVolumes) {
  Prefs::SetInt(SoundManager::MUSIC_VOLUME, 40);  // set by hand: between the steps
  Start();
  Run(0.2);
  ASSERT_TRUE(TapButton("SETTINGS"));
  Run(0.5);
  struct Button {
    const char* caption;
    const std::string& key;
    int group;
  };
  const Button buttons[] = {{"MUSIC", SoundManager::MUSIC_VOLUME, SoundManager::kMusicGroup},
                            {"EFFECTS", SoundManager::EFFECTS_VOLUME, SoundManager::kEffectsGroup}};
  struct Step {
    int button;
    std::string shownBefore;
    int after;
  };
  const Step steps[] = {{0, "40%", 0}, {0, "0%", 100}, {0, "100%", 50}, {1, "100%", 50},
                        {1, "50%", 0}, {1, "0%", 100}, {1, "100%", 50}};
  for (const Step& s : steps) {
    const Button& b = buttons[s.button];
    const std::vector<sim::ScreenButton> listed = sim::ClickableButtons();
    const sim::ScreenButton* button = sim::FindButton(listed, b.caption);
    ASSERT_TRUE(button) << b.caption << " is not on the screen";
    EXPECT_NE(std::find(button->labels.begin(), button->labels.end(), s.shownBefore),
              button->labels.end())
        << b.caption << " shows another volume than " << s.shownBefore;
    input.Tap(button->center.x, button->center.y);
    Run(0.3);
    EXPECT_EQ(Prefs::GetInt(b.key), s.after) << b.caption;
    EXPECT_FLOAT_EQ(AudioSource::GroupVolume(b.group), static_cast<float>(s.after) / 100.0f)
        << b.caption;
  }
  for (const Button& b : buttons) AudioSource::SetGroupVolume(b.group, 1.0f);
  Start();  // read back from the store
  Run(0.2);
  EXPECT_FLOAT_EQ(AudioSource::GroupVolume(SoundManager::kMusicGroup), 0.5f);
  EXPECT_FLOAT_EQ(AudioSource::GroupVolume(SoundManager::kEffectsGroup), 0.5f);
}

}  // namespace e2e
