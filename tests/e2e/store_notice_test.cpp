// What the store has to tell the player reaches the screen: a disk that refuses every save shows
// one pop-up, which a tap on its button closes, and later failed saves show no second one.
#include "tests/e2e/mine_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "app/sim/report.h"
#include "engine/prefs/sqlite_prefs.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "tests/prefs/faulty_disk.h"
#include "ui/pop_up.h"

namespace e2e {

class StoreNoticeInScene : public MineFixture {};

TEST_F(StoreNoticeInScene, AFullDiskIsToldOnceAndTheGameGoesOn) {
  char tmpl[] = "/tmp/goldshaft-notice-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  eng::SetLogToStderr(false);
  {
    eng::test::FaultyDisk disk;
    std::string error;
    auto store = eng::SqlitePrefs::Open(dir, &error);
    ASSERT_TRUE(store) << error;
    eng::PrefStoreScope scope(*store);
    disk.SetNoGrowth(true);  // the starting coins are the first thing the scene cannot save
    Start();
    Run(1.0);
    PopUp* popUp = PopUp::Instance.get();
    ASSERT_TRUE(popUp);
    ASSERT_TRUE(popUp->IsOpen());
    EXPECT_NE(popUp->detailsTextValue->text().find("cannot be saved"), std::string::npos)
        << popUp->detailsTextValue->text();
    ASSERT_TRUE(TapButton("Ok"));
    Run(1.0);
    EXPECT_FALSE(popUp->IsOpen());
    EXPECT_GT(store->unsavedCount(), 0u);
    // Walking past the ladder writes the tutorial's progress, which fails too: no second word.
    ASSERT_TRUE(WalkTo(content::layout::kUnloadX));
    Run(1.0);
    EXPECT_FALSE(popUp->IsOpen());
    EXPECT_EQ(sim::Collect(*session).popup, "");
    session.reset();
  }
  eng::SetLogToStderr(true);
  std::filesystem::remove_all(dir);
}

}  // namespace e2e
