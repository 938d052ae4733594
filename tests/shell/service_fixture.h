// A small headless scene for the outside services' tests: the game's statics and a store of the
// test's own, the in-memory backends of every outside SDK emptied and installed, and helpers to
// add a service, read what the backends received and press buttons where a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/ads_network.h"
#include "platform/analytics_sdk.h"
#include "platform/app.h"
#include "platform/games_service.h"
#include "platform/share.h"
#include "platform/social_sdk.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"

namespace svc {

inline eng::MemoryAnalyticsSdk& Analytics() {
  return dynamic_cast<eng::MemoryAnalyticsSdk&>(eng::AnalyticsSdk::Get());
}
inline eng::MemorySocialSdk& Social() {
  return dynamic_cast<eng::MemorySocialSdk&>(eng::SocialSdk::Get());
}
inline eng::LocalGamesService& Games() {
  return dynamic_cast<eng::LocalGamesService&>(eng::GamesService::Get());
}
inline eng::MemoryShare& Share() {
  return dynamic_cast<eng::MemoryShare&>(eng::NativeShare::Get());
}

// Every backend back to its in-memory default, emptied.
inline void ResetBackends() {
  eng::SocialSdk::Install(nullptr);
  eng::AnalyticsSdk::Install(nullptr);
  eng::GamesService::Install(nullptr);
  eng::NativeShare::Install(nullptr);
  eng::AdsNetwork::Install(nullptr);
  Analytics().Clear();
  Social().Reset();
  Social().failInitialise = Social().deferInitialise = false;
  Games().Reset();
  Games().failSignIn = false;
  Games().SetScreenOpener({});
  Share().Reset();
  Share().SetNotice({});
  eng::Application::SetReachabilityOverride(std::nullopt);
  eng::Application::ClearOpenedURLs();
  eng::Application::SetURLOpener(nullptr);
}

// "name a=1 b=true c=text" for each sent analytics event, oldest first.
inline std::string Describe(const eng::MemoryAnalyticsSdk::Event& e) {
  std::string out = e.name;
  for (const auto& [key, value] : e.params.items()) {
    out += " " + key + "=";
    if (auto* i = std::get_if<int32_t>(&value)) out += std::to_string(*i);
    if (auto* b = std::get_if<bool>(&value)) out += *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&value)) out += *s;
  }
  return out;
}
inline std::vector<std::string> SentEvents() {
  std::vector<std::string> out;
  for (const auto& e : Analytics().sent()) out.push_back(Describe(e));
  return out;
}
inline std::vector<std::string> AppEvents() {
  std::vector<std::string> out;
  for (const auto& e : Social().events()) out.push_back(e.name);
  return out;
}

class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() {
    ResetBackends();
    eng::Screen::SetSize(1080, 1920);
  }
  ~ServiceTest() override {
    runner.engine().Clear();
    ResetBackends();
  }

  // A new object with one T, woken at once.
  template <class T>
  T& Add(const char* name) {
    T* made = nullptr;
    eng::BuildScope([&] { made = &eng::CreateObject(name).AddComponent<T>(); });
    return *made;
  }
  // Builds with a content builder taking the root object.
  template <class F>
  auto& Build(const char* name, F builder) {
    decltype(&builder(std::declval<eng::GameObject&>())) made = nullptr;
    eng::BuildScope([&] { made = &builder(eng::CreateObject(name)); });
    return *made;
  }
  // A press and release at the centre of a shown button's face, as a player taps it.
  void Tap(eng::GameObject& button) {
    eng::Canvas::ForceUpdateCanvases();
    eng::Transform* face = button.transform().Find("Face");
    const eng::Vec3 p = (face ? face : &button.transform())->position();
    eng::EventSystem::current()->PointerDown(-1, eng::Vec2(p.x, p.y));
    eng::EventSystem::current()->PointerUp(-1, eng::Vec2(p.x, p.y));
  }

  eng::MemoryPrefs store;
  gstest::GameScope scope{store};
  eng::GameRunner runner{1, 0.02f};  // 50 frames a second
};

}  // namespace svc
