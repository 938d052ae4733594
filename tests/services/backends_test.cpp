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
#include "tests/support/temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

using gstest::TempDir;

// Each line is parsed on its own, so a record broken over two lines, or a blank line, fails the
// test with an exception. A missing file gives an empty list, which is why callers check the count
// before indexing.
std::vector<Json> ReadLines(const fs::path& file) {
  std::vector<Json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(Json::parse(line));  // throws on a bad line
  return out;
}

// Counts without parsing, so it also works for logs whose lines are not JSON.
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
// The byte 0xff cannot occur in UTF-8. The space after it also ends the hex escape; a "b" directly
// behind it would be read as another hex digit.
const std::string kBroken = std::string("bad \xff byte");

TEST(LocalAnalytics, SendWritesOneWellFormedLinePerEventInOrder) {
  // The directory is declared before the backend and so is destroyed after it. The backend may
  // still write while closing, as the next test shows.
  TempDir dir;
  LocalAnalyticsSdk sdk(dir.path);
  // The values cover each kind that must keep its JSON type: integer, text and boolean. INT32_MIN
  // is -2147483648, whose positive counterpart does not fit in 32 bits, so it catches formatting
  // that negates first.
  sdk.ReportEvent("level_start", EventParams()
                                     .Add("level_number", 3)
                                     .Add("level_name", kAwkward)
                                     .Add("level_random", false)
                                     .Add("level_count", INT32_MIN));
  sdk.ReportEvent(kAwkward, EventParams().Add("step_name", kBroken));
  EXPECT_FALSE(fs::exists(sdk.path()));  // buffered until sent
  sdk.SendEventsBuffer();
  sdk.SendEventsBuffer();  // nothing new: no empty or repeated lines

  // Two events must give two lines although the text contains a line break; an unescaped break
  // would raise this count.
  ASSERT_EQ(LineCount(sdk.path()), 2u);
  auto lines = ReadLines(sdk.path());
  EXPECT_EQ(lines[0]["name"], "level_start");
  const Json& p = lines[0]["params"];
  std::vector<std::string> keys;
  // The order can be checked because Json is ordered_json, which keeps the order in the file.
  // Plain nlohmann::json would sort the keys and put "level_count" first.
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
    // The path is copied out because the backend is gone when the file is read. Nothing calls
    // SendEventsBuffer here, so the line can only come from closing.
    file = sdk.path();
  }
  auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"]["step_name"], "loading");
}

TEST(LocalAnalytics, KeepsEventsQueuedWhenTheFileCannotBeWritten) {
  TempDir dir;
  fs::path blocked = dir.path / "blocked";
  // The temporary stream closes at the end of this statement, so the file is in place before the
  // backend starts. A plain file where a directory is needed blocks writes even for a privileged
  // user, which permission bits would not.
  std::ofstream(blocked) << "a file where the data directory should be";
  SetLogToStderr(false);
  LocalAnalyticsSdk sdk(blocked);
  sdk.ReportEvent("technical", {});
  sdk.SendEventsBuffer();
  SetLogToStderr(true);
  EXPECT_EQ(sdk.queued(), 1u);
  // With the obstacle gone, the same backend object must be able to create what it needs and write
  // the event it kept, exactly once.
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
  // The callback runs inside this call, since the count is checked right after it. The state must
  // already be set when the callback starts, so code that reacts to completion can use the
  // service.
  sdk.Initialise([&] {
    ++completions;
    EXPECT_TRUE(sdk.IsInitialised());
  });
  EXPECT_EQ(completions, 1);
  sdk.ActivateApp();
  sdk.LogAppEvent("game_start");
  // 2.5 is exact in binary, so it survives the way from float through JSON text to double and can
  // be compared for equality. The event without a value must leave the key out instead of writing
  // zero.
  sdk.LogAppEvent(kAwkward, 2.5f, EventParams().Add("why", kBroken).Add("n", 7));

  // The file is read while the backend is still open and without any send call, so each record has
  // to reach the disk as it is logged. The four lines are the initialisation, the activation and
  // the two events.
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
  // With this set, Initialise only starts the process, and the test decides when the answer
  // arrives.
  sdk.deferInitialise = true;
  int completions = 0;
  sdk.Initialise([&] { ++completions; });
  EXPECT_TRUE(sdk.initialising());
  EXPECT_FALSE(sdk.IsInitialised());
  sdk.CompleteInitialise();
  // A second completion must not run the callback again, so the count below stays at 1.
  sdk.CompleteInitialise();
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sdk.IsInitialised());
}

// One byte differs from the fill: the first red value goes from 51 (0.2 * 255) to 255. The picture
// is therefore not uniform, and a shifted or mirrored copy would not match.
Picture Small() {
  Picture p = Picture::Filled(3, 2, Color(0.2f, 0.4f, 0.6f, 1.0f));
  p.pixels[0] = 255;
  return p;
}

TEST(LocalShare, SavesTheDecodedPictureUnderScreenshots) {
  TempDir dir;
  LocalShare share(dir.path);
  std::vector<std::string> notices;
  share.SetNotice([&](bool ok, const std::string& text) {
    notices.push_back((ok ? "ok " : "failed ") + text);
  });
  // The encoded bytes are kept for comparison with the saved file, which must hold exactly these
  // bytes and not a fresh encoding of the picture.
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
    // The empty braces stand for a default iterator, which marks the end of the stream.
    std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, png);
  }
  // The line break in the message is logged as a backslash and an "n", while the inner quotes stay
  // as they are.
  EXPECT_NE(RecentLog(2).find("\"Hey \"you\"\\nlook\" ->"), std::string::npos);  // one line
  // The message goes beside the picture, and the toast says where the picture is.
  fs::path message = first;
  // replace_extension changes the path in place, so it works on a copy; the original is still
  // needed for the notice check below.
  std::ifstream in(message.replace_extension(".txt"));
  std::string text1, text2;
  std::getline(in, text1);
  std::getline(in, text2);
  // The title takes the first line and the message starts on the second. The message keeps its own
  // line break here, so "look" falls on a third line that is not read.
  EXPECT_EQ(text1 + "|" + text2, "#Title|Hey \"you\"");
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0], "ok Screenshot saved to " + first.string());

  SetLogToStderr(false);
  // Two different failures follow: text that is not Base64, and valid Base64 whose eight bytes are
  // not a PNG.
  EXPECT_FALSE(share.ShareImage("t", "m", "not base64!"));
  EXPECT_FALSE(
      share.ShareImage("t", "m", Base64Encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8})));
  SetLogToStderr(true);
  // Two successful shares left a picture and a text file each, so four entries. The failed ones
  // must add nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "screenshots"), {}), 4);
  EXPECT_EQ(notices.back().rfind("failed ", 0), 0u);

  EXPECT_TRUE(share.IsPermitted(kWriteExternalStoragePermission));
  std::vector<PermissionResult> results;
  share.RequestPermission(kWriteExternalStoragePermission,
                          [&](PermissionResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<PermissionResult>{PermissionResult::Granted});
}

TEST(LocalServices, InstallsForItsLifetimeAndPutsTheDefaultsBack) {
  TempDir dir;
  SocialSdk* before = &SocialSdk::Get();
  {
    LocalServices services(dir.path);
    EXPECT_EQ(&SocialSdk::Get(), &services.social);
    EXPECT_EQ(&AnalyticsSdk::Get(), &services.analytics);
    EXPECT_EQ(&GamesService::Get(), services.gamesStore());
    EXPECT_EQ(&NativeShare::Get(), &services.share);
    EXPECT_EQ(&AdsNetwork::Get(), &services.house()) << "house is the default network";
    EXPECT_EQ(&PushService::Get(), &services.push);
    AnalyticsSdk::Get().ReportEvent("technical", {});
    AnalyticsSdk::Get().SendEventsBuffer();
    EXPECT_TRUE(fs::exists(dir.path / "analytics_events.jsonl"));
  }
  // The social service must be the very same object as before, while analytics is checked by its
  // type and the ad network by its name.
  EXPECT_EQ(&SocialSdk::Get(), before);
  EXPECT_NE(dynamic_cast<MemoryAnalyticsSdk*>(&AnalyticsSdk::Get()), nullptr);
  EXPECT_STREQ(AdsNetwork::Get().name(), "none");
  {
    LocalServices services(dir.path, {.adsNetwork = "none"});
    EXPECT_FALSE(AdsNetwork::Get().connected());
  }
}

TEST(LocalServices, AnUnwritableDataDirectoryLeavesEveryServiceWorking) {
  TempDir dir;
  const fs::path blocked = dir.path / "blocked";
  std::ofstream(blocked) << "a file where the data directory should be";
  SetLogToStderr(false);
  // Counts how often the text occurs in the recent log, moving one character past each hit.
  auto count = [](const std::string& what) {
    const std::string log = RecentLog(200);
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  // The log is shared by the whole process and earlier tests may have mentioned these files, so
  // the counts are taken first and only the increase is checked.
  const size_t social = count("social_events.jsonl"), analytics = count("analytics_events.jsonl");
  {
    LocalServices services(blocked);
    // A null store means the database could not be opened. The service reached through Get must
    // still sign in and keep scores.
    EXPECT_EQ(services.gamesStore(), nullptr);
    bool signedIn = false;
    GamesService::Get().Authenticate([&](bool ok) { signedIn = ok; });
    GamesService::Get().ReportScore(40, "board");
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(GamesService::Get().TopScores("board", 10).size(), 1u) << "kept in memory";
    // Five rounds make repeated failures for both logs. The counts are read after the block, so
    // failed writes during closing are included too.
    for (int i = 0; i < 5; ++i) {
      SocialSdk::Get().LogAppEvent("event");
      AnalyticsSdk::Get().ReportEvent("event", {});
      AnalyticsSdk::Get().SendEventsBuffer();
    }
  }
  SetLogToStderr(true);
  // One line per log file however many writes failed.
  EXPECT_EQ(count("social_events.jsonl"), social + 1) << RecentLog(40);
  EXPECT_EQ(count("analytics_events.jsonl"), analytics + 1) << RecentLog(40);
}

TEST(EventLogs, AFullLogIsRotatedIntoOneOlderFile) {
  TempDir dir;
  services::RecordFile file(dir.path / "log.jsonl", 100);
  const std::string line(40, 'x');
  // A record is 42 bytes: 40 letters, a digit and the line break. Two make 84, and a third would
  // make 126, over the limit of 100. So 0-1, 2-3 and 4-5 are rotated out in turn, each replacing
  // the older file. That leaves 4 and 5 in log.jsonl.1 and 6 in log.jsonl.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(file.Append(line + std::to_string(i) + "\n"));
  // 41 bytes a record, 100 at most: two records a file; the newest file holds the last record.
  EXPECT_EQ(LineCount(dir.path / "log.jsonl"), 1u);
  EXPECT_EQ(LineCount(dir.path / "log.jsonl.1"), 2u);
  EXPECT_FALSE(fs::exists(dir.path / "log.jsonl.2"));
  std::ifstream last(dir.path / "log.jsonl");
  std::string text;
  std::getline(last, text);
  EXPECT_EQ(text, line + "6");
}

}  // namespace
