// The local backends: event logs as well-formed JSON lines whatever the text, screenshots saved
// as PNG files, the games service's best scores, and an ad network that never has anything.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/local_services.h"
#include "platform/app.h"
#include "platform/log.h"

using namespace eng;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "gs-services-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::vector<Json> ReadLines(const fs::path& file) {
  std::vector<Json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(Json::parse(line));  // throws on a bad line
  return out;
}

size_t LineCount(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) ++n;
  return n;
}

// Text that breaks hand-written JSON: quotes, backslashes, line breaks, control characters,
// non-Latin letters and an emoji, and a byte that is not UTF-8 at all.
const std::string kAwkward = "say \"hi\" \\ C:\\path\nsecond line\r\t\x01 Золото 金 ⛏️";
const std::string kBroken = std::string("bad \xff byte");

TEST(LocalAnalytics, SendWritesOneWellFormedLinePerEventInOrder) {
  TempDir dir;
  LocalAnalyticsSdk sdk(dir.path);
  sdk.ReportEvent("level_start", EventParams()
                                     .Add("level_number", 3)
                                     .Add("level_name", kAwkward)
                                     .Add("level_random", false)
                                     .Add("level_count", INT32_MIN));
  sdk.ReportEvent(kAwkward, EventParams().Add("step_name", kBroken));
  EXPECT_FALSE(fs::exists(sdk.path()));  // buffered until sent
  sdk.SendEventsBuffer();
  sdk.SendEventsBuffer();  // nothing new: no empty or repeated lines

  ASSERT_EQ(LineCount(sdk.path()), 2u);
  auto lines = ReadLines(sdk.path());
  EXPECT_EQ(lines[0]["name"], "level_start");
  const Json& p = lines[0]["params"];
  std::vector<std::string> keys;
  for (auto& [k, v] : p.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_number", "level_name", "level_random",
                                            "level_count"}));
  EXPECT_TRUE(p["level_number"].is_number_integer());
  EXPECT_EQ(p["level_number"], 3);
  EXPECT_EQ(p["level_name"], kAwkward);
  EXPECT_TRUE(p["level_random"].is_boolean());
  EXPECT_EQ(p["level_count"], INT32_MIN);
  EXPECT_TRUE(lines[0]["time"].is_string());
  EXPECT_EQ(lines[1]["name"], kAwkward);
  EXPECT_EQ(lines[1]["params"]["step_name"], "bad \xEF\xBF\xBD byte");  // replaced, not dropped
}

TEST(LocalAnalytics, UnsentEventsAreWrittenWhenTheBackendCloses) {
  TempDir dir;
  fs::path file;
  {
    LocalAnalyticsSdk sdk(dir.path);
    sdk.ReportEvent("technical", EventParams().Add("step_name", "loading"));
    file = sdk.path();
  }
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"]["step_name"], "loading");
}

TEST(LocalAnalytics, KeepsEventsQueuedWhenTheFileCannotBeWritten) {
  TempDir dir;
  fs::path blocked = dir.path / "blocked";
  std::ofstream(blocked) << "a file where the data directory should be";
  SetLogToStderr(false);
  LocalAnalyticsSdk sdk(blocked);
  sdk.ReportEvent("technical", {});
  sdk.SendEventsBuffer();
  SetLogToStderr(true);
  EXPECT_EQ(sdk.queued(), 1u);
  fs::remove(blocked);
  sdk.SendEventsBuffer();
  EXPECT_EQ(sdk.queued(), 0u);
  EXPECT_EQ(ReadLines(sdk.path()).size(), 1u);
}

TEST(LocalSocial, InitialisesOnceThenLogsEachEventAsALine) {
  TempDir dir;
  LocalSocialSdk sdk(dir.path);
  EXPECT_FALSE(sdk.IsInitialised());
  int completions = 0;
  sdk.Initialise([&] {
    ++completions;
    EXPECT_TRUE(sdk.IsInitialised());
  });
  EXPECT_EQ(completions, 1);
  sdk.ActivateApp();
  sdk.LogAppEvent("game_start");
  sdk.LogAppEvent(kAwkward, 2.5f, EventParams().Add("why", kBroken).Add("n", 7));

  auto lines = ReadLines(sdk.path());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["type"], "initialise");
  EXPECT_EQ(lines[0]["success"], true);
  EXPECT_EQ(lines[1]["type"], "activate_app");
  EXPECT_EQ(lines[2]["name"], "game_start");
  EXPECT_FALSE(lines[2].contains("value_to_sum"));
  EXPECT_EQ(lines[3]["name"], kAwkward);
  EXPECT_EQ(lines[3]["value_to_sum"], 2.5);
  EXPECT_EQ(lines[3]["params"]["n"], 7);

  LocalSocialSdk failing(dir.path / "other");
  failing.failInitialise = true;
  failing.Initialise([&] { ++completions; });
  EXPECT_EQ(completions, 2);  // the callback runs on failure too
  EXPECT_FALSE(failing.IsInitialised());
}

TEST(MemorySocial, DeferredInitialisationCompletesLater) {
  MemorySocialSdk sdk;
  sdk.deferInitialise = true;
  int completions = 0;
  sdk.Initialise([&] { ++completions; });
  EXPECT_TRUE(sdk.initialising());
  EXPECT_FALSE(sdk.IsInitialised());
  sdk.CompleteInitialise();
  sdk.CompleteInitialise();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sdk.IsInitialised());
}

Picture Small() {
  Picture p = Picture::Filled(3, 2, Color(0.2f, 0.4f, 0.6f, 1.0f));
  p.pixels[0] = 255;
  return p;
}

TEST(LocalShare, SavesTheDecodedPictureUnderScreenshots) {
  TempDir dir;
  LocalShare share(dir.path);
  std::vector<uint8_t> png = EncodeToPNG(Small());
  std::string text = Base64Encode(png);

  ASSERT_TRUE(share.ShareImage("#Title", "Hey \"you\"\nlook", text));
  fs::path first = share.lastFile();
  ASSERT_TRUE(share.ShareImage("#Title", "again", text));
  fs::path second = share.lastFile();
  EXPECT_NE(first, second);  // a quick second share never overwrites the first
  for (const fs::path& f : {first, second}) {
    EXPECT_EQ(f.parent_path(), dir.path / "screenshots");
    EXPECT_EQ(f.filename().string().rfind("share-", 0), 0u);
    EXPECT_EQ(f.extension(), ".png");
    std::ifstream in(f, std::ios::binary);
    std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, png);
  }
  EXPECT_NE(RecentLog(2).find("\"Hey \"you\"\\nlook\" ->"), std::string::npos);  // one line

  SetLogToStderr(false);
  EXPECT_FALSE(share.ShareImage("t", "m", "not base64!"));
  EXPECT_FALSE(
      share.ShareImage("t", "m", Base64Encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8})));
  SetLogToStderr(true);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "screenshots"), {}), 2);

  EXPECT_TRUE(share.IsPermitted(kWriteExternalStoragePermission));
  std::vector<PermissionResult> results;
  share.RequestPermission(kWriteExternalStoragePermission,
                          [&](PermissionResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<PermissionResult>{PermissionResult::Granted});
}

TEST(LocalGames, KeepsTheBestScoreAndRefusesReportsWhileSignedOut) {
  SetLogToStderr(false);
  LocalGamesService games;
  std::vector<bool> results;
  auto note = [&](bool ok) { results.push_back(ok); };
  games.ReportScore(10, "board", note);  // not signed in yet
  games.failSignIn = true;
  games.Authenticate(note);
  EXPECT_FALSE(games.IsAuthenticated());
  games.failSignIn = false;
  games.Authenticate(note);
  EXPECT_TRUE(games.IsAuthenticated());
  games.ReportScore(50, "board", note);
  games.ReportScore(20, "board", note);
  games.ReportScore(5, "other");
  games.ReportProgress("ach", 100.0, note);
  games.ReportProgress("ach", 40.0);
  EXPECT_EQ(results, (std::vector<bool>{false, false, true, true, true, true}));
  EXPECT_EQ(games.bestScores(), (std::map<std::string, int64_t>{{"board", 50}, {"other", 5}}));
  EXPECT_EQ(games.achievements().at("ach"), 100.0);

  int shown = 0;
  games.onShowAchievements = [&] { ++shown; };
  games.ShowAchievementsUI();
  games.ShowLeaderboardUI();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(games.leaderboardShows(), 1);
  SetLogToStderr(true);
}

TEST(Ads, NothingIsEverAvailableAndEveryRequestFails) {
  SetLogToStderr(false);
  AdsNetwork& ads = AdsNetwork::Get();  // the default, no network connected
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
    for (const char* unit : {"", "unit-1"}) {
      EXPECT_FALSE(ads.IsAvailable(f, unit));
      std::vector<bool> results;
      ads.Load(f, unit, [&](bool ok) { results.push_back(ok); });
      ads.Show(f, unit, [&](bool ok) { results.push_back(ok); });
      EXPECT_EQ(results, (std::vector<bool>{false, false})) << AdFormatName(f);
    }
  }
  bool initialised = true;
  ads.Initialise([&](bool ok) { initialised = ok; });
  EXPECT_FALSE(initialised);
  SetLogToStderr(true);
}

TEST(LocalServices, InstallsForItsLifetimeAndPutsTheDefaultsBack) {
  TempDir dir;
  SocialSdk* before = &SocialSdk::Get();
  {
    LocalServices services(dir.path);
    EXPECT_EQ(&SocialSdk::Get(), &services.social);
    EXPECT_EQ(&AnalyticsSdk::Get(), &services.analytics);
    EXPECT_EQ(&GamesService::Get(), &services.games);
    EXPECT_EQ(&NativeShare::Get(), &services.share);
    EXPECT_EQ(&AdsNetwork::Get(), &services.ads);
    EXPECT_EQ(&PushService::Get(), &services.push);
    AnalyticsSdk::Get().ReportEvent("technical", {});
    AnalyticsSdk::Get().SendEventsBuffer();
    EXPECT_TRUE(fs::exists(dir.path / "analytics_events.jsonl"));
  }
  EXPECT_EQ(&SocialSdk::Get(), before);
  EXPECT_NE(dynamic_cast<MemoryAnalyticsSdk*>(&AnalyticsSdk::Get()), nullptr);
}

}  // namespace
