// Address checks, recording instead of launching, reachability, the quit flag, and screen
// capture served after the frame.
#include <gtest/gtest.h>

#include "engine/headless/runner.h"
#include "engine/services/screen_capture_module.h"
#include "platform/app.h"
#include "platform/camera.h"

using namespace eng;

namespace {

// The opener and the list of opened addresses are static state of Application, so they would carry
// over from one test to the next. Both are reset before and after each test. The reset afterwards
// also matters because the openers installed below capture local variables by reference, and those
// are gone once the test body returns.
struct UrlTest : ::testing::Test {
  void SetUp() override {
    Application::SetURLOpener(nullptr);
    Application::ClearOpenedURLs();
    SetLogToStderr(false);
  }
  void TearDown() override {
    Application::SetURLOpener(nullptr);
    Application::ClearOpenedURLs();
    SetLogToStderr(true);
  }
};

TEST_F(UrlTest, RefusesAddressesThatCouldBeMisreadAndLaunchesNothing) {
  // The entries cover different reasons to refuse: an empty address, a leading dash that a command
  // line could take for an option, control bytes including 0x7f, a missing scheme, a leading
  // space, a scheme starting with a digit, an empty scheme, and a space inside the scheme.
  const char* refused[] = {
      "",
      "-",
      "--help",
      "-https://x.org",
      "https://x.org/\nrm",
      "https://x.org/\r",
      "https://x.org/\t",
      "https://x.org/\x7f",
      "https://x.org/\x01",
      "x.org/page",
      "/etc/passwd",
      " https://x.org",
      "1http://x.org",
      ":x",
      "ht tp://x.org",
  };
  int opened = 0;
  // The comma expression counts the call and then answers true, so an address that got through
  // would show up in the count as well as in the result.
  Application::SetURLOpener([&](const std::string&) { return ++opened, true; });
  for (const char* url : refused) EXPECT_FALSE(Application::OpenURL(url)) << '"' << url << '"';
  EXPECT_EQ(opened, 0);
  EXPECT_NE(RecentLog(1).find("OpenURL refused"), std::string::npos);
}

TEST_F(UrlTest, RecordsAcceptedAddressesWhileNoOpenerIsInstalled) {
  const std::string store = "market://details?id=" + Application::identifier();
  EXPECT_TRUE(Application::OpenURL(store));
  // Spaces and quotes are accepted after the scheme, and the recorded text must equal the input
  // exactly, with no escaping added.
  EXPECT_TRUE(Application::OpenURL("https://example.org/a page?q=\"x\"&r=1#top"));
  EXPECT_EQ(Application::openedURLs(),
            (std::vector<std::string>{store, "https://example.org/a page?q=\"x\"&r=1#top"}));

  std::vector<std::string> got;
  Application::SetURLOpener([&](const std::string& u) { return got.push_back(u), false; });
  EXPECT_FALSE(Application::OpenURL("https://example.org/"));  // the opener's own answer
  EXPECT_EQ(got, std::vector<std::string>{"https://example.org/"});
  EXPECT_EQ(Application::openedURLs().size(), 2u);  // not recorded once an opener is installed
}

TEST(Application, ReachabilityAnswersAndCanBeForced) {
  // The unforced answer depends on the machine running the test, so either of two values passes.
  // The forced values below must match exactly.
  NetworkReachability r = Application::internetReachability();
  EXPECT_TRUE(r == NetworkReachability::NotReachable ||
              r == NetworkReachability::ReachableViaLocalAreaNetwork);
  Application::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(Application::internetReachability(),
            NetworkReachability::ReachableViaCarrierDataNetwork);
  // An empty optional lifts the override. It is static state, so leaving it set would change what
  // later tests in the same process see.
  Application::SetReachabilityOverride(std::nullopt);
}

TEST(Application, QuitFlagAndFrameRate) {
  HeadlessRunner runner;
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
  Application::CancelQuit();
  EXPECT_FALSE(Application::quitRequested());
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Time::targetFrameRate(), 30);
  EXPECT_EQ(Application::targetFrameRate(), 30);
}

// Steps three bytes at a time, so it suits only RGB pictures; with four channels the colours would
// drift out of step. An empty picture returns true, so the result says nothing about size.
bool AllPixels(const Picture& p, uint8_t r, uint8_t g, uint8_t b) {
  for (size_t i = 0; i < p.pixels.size(); i += 3)
    if (p.pixels[i] != r || p.pixels[i + 1] != g || p.pixels[i + 2] != b) return false;
  return true;
}

TEST(ScreenCapture, HeadlessPictureIsTheScreenInTheCameraBackground) {
  HeadlessRunner runner;
  Screen::SetSize(36, 64);
  GameObject& camObject = CreateObject("Main Camera");
  camObject.AddComponent<Camera>().backgroundColor = Color(1.0f, 0.5f, 0.0f, 1.0f);

  std::vector<Picture> got;
  ScreenCapture::CaptureAfterFrame([&](const Picture& p) { got.push_back(p); });
  ASSERT_EQ(got.size(), 1u);  // nothing draws frames here: served at once
  EXPECT_EQ(got[0].width, 36);
  EXPECT_EQ(got[0].height, 64);
  EXPECT_EQ(got[0].channels, 3);
  EXPECT_TRUE(got[0].valid());
  // Channels are scaled to bytes with rounding: 0.5 * 255 is 127.5 and becomes 128, while 1.0
  // gives 255 and 0.0 gives 0.
  EXPECT_TRUE(AllPixels(got[0], 255, 128, 0));
  Screen::SetSize(1080, 1920);
}

TEST(ScreenCapture, WaitsForTheRenderPhaseAndUsesTheProvider) {
  HeadlessRunner runner;
  // While this module lives, requests wait for a frame step instead of being served inside the
  // call as in the test above.
  ScreenCaptureModule module;
  Screen::SetSize(2, 2);
  int provided = 0;
  ScreenCapture::SetProvider([&] {
    ++provided;
    // Sixteen bytes are 2 * 2 pixels of 4 channels. All are 9, so dropping the alpha must leave
    // twelve bytes of 9.
    Picture p{2, 2, 4, std::vector<uint8_t>(16, 9)};
    return p;  // RGBA from a renderer comes back as RGB
  });

  std::vector<Picture> got;
  ScreenCapture::CaptureAfterFrame([&](const Picture& p) { got.push_back(p); });
  ScreenCapture::CaptureAfterFrame([&](const Picture& p) { got.push_back(p); });
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(ScreenCapture::HasPending());
  runner.Step();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(provided, 1);  // one read serves every request of the frame
  EXPECT_EQ(got[0].channels, 3);
  EXPECT_TRUE(AllPixels(got[0], 9, 9, 9));
  runner.Step();
  EXPECT_EQ(got.size(), 2u);  // each request once

  // A renderer that hands back nothing usable still yields a screen-sized picture.
  ScreenCapture::SetProvider([] { return Picture{}; });
  SetLogToStderr(false);
  ScreenCapture::CaptureAfterFrame([&](const Picture& p) { got.push_back(p); });
  runner.Step();
  SetLogToStderr(true);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_TRUE(got[2].valid());
  EXPECT_EQ(got[2].width, 2);

  // The provider is static as well; clearing it keeps the empty picture from being handed to later
  // tests.
  ScreenCapture::SetProvider(nullptr);
  Screen::SetSize(1080, 1920);
}

TEST(ScreenCapture, RequestsStillWaitingWhenTheModuleGoesAreDropped) {
  HeadlessRunner runner;
  int calls = 0;
  {
    // The block ends the module before any frame has run, so the request cannot have been served
    // yet. The later Step then shows that it was discarded and not merely postponed.
    ScreenCaptureModule module;
    ScreenCapture::CaptureAfterFrame([&](const Picture&) { ++calls; });
  }
  EXPECT_FALSE(ScreenCapture::HasPending());
  runner.Step();
  EXPECT_EQ(calls, 0);
}

}  // namespace
