/*
 * Runs the game without a window: the constructor resets the shared state and installs silent
 * haptics, LoadScene0 builds the scene, and Step advances it one timed frame. Statics, input,
 * screen size and haptics are process-wide, so two sessions alive at once would disturb each
 * other.
 */
#include "app/sim/session.h"

#include <time.h>

#include <string>

#include "content/register.h"
#include "core/cmath.h"
#include "core/constants.h"
#include "core/game_statics.h"
#include "core/store_manager.h"
#include "engine/services/screen_capture_module.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "platform/camera.h"
#include "platform/haptics.h"
#include "platform/input.h"

namespace sim {

namespace {
class SilentHaptics final : public eng::HapticsBackend {
 public:
  void Play(eng::HapticType) override {}
};
}  // namespace

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

Session::Session(uint64_t seed, int fps, int width, int height)
    : runner_(seed, 1.0f / static_cast<float>(fps > 0 ? fps : 60)), fps_(fps > 0 ? fps : 60) {
  ResetGameStatics();  // as a fresh start of the program has them
  capture_ = std::make_unique<eng::ScreenCaptureModule>(runner_.engine());
  haptics_ = std::make_unique<SilentHaptics>();
  eng::Haptics::Install(haptics_.get());
  eng::Input::Reset();
  eng::Screen::SetSize(width, height);
  // The lift's sale credits the wallet while the lift still holds the load it sells.
  purchases_ = StoreManager::OnPurchaseComplete().Subscribe([this](const std::string& id, bool) {
    // The amount is read off the lift's load, so other purchases, an empty lift and one still in
    // the shaft add nothing.
    if (id != Keys::VIRTUAL_CURRENCY) return;
    LiftView* lift = mine::Lift();
    if (lift && !lift->isInShaftPosition && lift->currentValue > 0.0f)
      coinsEarned_ += WholeGold(lift->currentValue);
  });
}

Session::~Session() {
  // Withdraws the raw pointer before haptics_ frees the backend, and disconnects the handler that
  // captures `this`.
  eng::Haptics::Install(nullptr);
  purchases_.Disconnect();
  runner_.engine().Clear();
  capture_.reset();
  eng::Input::Reset();
}

void Session::LoadScene0() {
  content::RegisterAll();
  runner_.engine().LoadSceneNow(0);
}

void Session::Step() {
  const double start = ThreadCpuSeconds();
  runner_.Step();
  frameCosts_.Add((ThreadCpuSeconds() - start) * 1000.0);
  ++frames_;
}

void Session::RunFor(double seconds) {
  // Counts from the current time: at 3 s, RunFor(2) ends at about 5 s. The slack stops rounding
  // from costing an extra frame.
  const double end = eng::Time::time() + seconds - 1e-9;
  while (eng::Time::time() < end) Step();
}

}  // namespace sim
