#include "app/sim/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/sim/report.h"
#include "content/layout.h"
#include "content/tuning.h"
#include "core/constants.h"
#include "core/store_manager.h"
#include "mine/bag_view.h"
#include "mine/collection_box_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "mine/player_controller.h"
#include "mine/player_view.h"
#include "mine/shaft_view.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "ui/modal_layers.h"
#include "ui/pop_up.h"
#include "upgrades/lift_upgrade_pop_up_view.h"
#include "upgrades/player_upgrade_pop_up_view.h"
#include "upgrades/worker_upgrade_pop_up.h"

namespace L = content::layout;
namespace tuning = content::tuning;

namespace sim {

namespace {

constexpr double kSettle = 0.5;        // after a tap, before looking at the screen again
constexpr double kPopUpOpening = 0.6;  // a pop-up zooms open before its buttons answer
constexpr float kFloorMargin = 0.35f;  // how far above a floor a climber steps off

// What the screen shows of the miner and the mine.
PlayerView* Me() {
  Controller* c = mine::Locator();
  PlayerController* pc = c ? c->playerController.get() : nullptr;
  return pc ? pc->selfPlayer.get() : nullptr;
}
eng::Vec3 Pos() {
  PlayerView* me = Me();
  return me ? me->transform().position() : eng::Vec3(0.0f);
}
bool Climbing() {
  PlayerView* me = Me();
  return me && me->climbing;
}
bool AtSurface() {
  PlayerView* me = Me();
  return me && !me->climbing && me->locationInfo == LocationInfo::Top;
}
int InShaft() {
  PlayerView* me = Me();
  if (!me || me->climbing || me->locationInfo != LocationInfo::Shaft || !me->currentShaft)
    return -1;
  return me->currentShaft->index;
}
float Bag() {
  PlayerView* me = Me();
  return me && me->bagView ? me->bagView->currentValue : 0.0f;
}
float BagCapacity() {
  PlayerView* me = Me();
  return me && me->bagView ? me->bagView->capacity : 0.0f;
}
int Coins() { return StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY); }
int Shafts() {
  LevelView* level = mine::Level();
  return level ? static_cast<int>(level->shaftViews.size()) : 0;
}
float FloorY(int shaft) {
  LevelView* level = mine::Level();
  if (!level || shaft < 0 || shaft >= static_cast<int>(level->shaftViews.size()) ||
      !level->shaftViews[static_cast<size_t>(shaft)])
    return 0.0f;
  return level->shaftViews[static_cast<size_t>(shaft)]->transform().position().y;
}
// Gold on its way to a sale: in the boxes and in the lift.
float GoldWaiting() {
  float g = 0.0f;
  if (LiftView* lift = mine::Lift()) g += lift->currentValue;
  if (LevelView* level = mine::Level())
    for (const auto& s : level->shaftViews)
      if (s && s->collectionBoxView) g += s->collectionBoxView->currentValue;
  return g;
}
float LiftCapacity() {
  LiftView* lift = mine::Lift();
  return lift ? lift->capacity : 0.0f;
}
int WorkerLevel(int shaft) {
  const UpgradeController* up = mine::Upgrades();
  const int stored = eng::Prefs::GetInt(Keys::WorkerAbility(shaft));
  return up ? up->WorkerLevelIndex(stored) : std::max(stored, 0);
}
// The level of the item in use ("Axe3" is 3).
int ItemLevel(const char* slot) {
  const std::string id = Keys::ItemInUse(slot);
  int n = 0;
  for (char c : id)
    if (std::isdigit(static_cast<unsigned char>(c)) && n < 100000) n = n * 10 + (c - '0');
  return std::max(n, 1);
}
int NextItemPrice(const char* slot, const std::vector<tuning::ItemLevel>& levels) {
  const int next = ItemLevel(slot) + 1;
  if (next > static_cast<int>(levels.size())) return -1;
  return levels[static_cast<size_t>(next - 1)].price;
}

// The miner's feet on the screen, as a fraction of its height from the top.
float ScreenY() {
  const eng::Camera* cam = eng::Camera::main();
  if (!cam || eng::Screen::height() <= 0) return 0.5f;
  const eng::Vec3 p = cam->WorldToScreenPoint(Pos());
  return 1.0f - p.y / static_cast<float>(eng::Screen::height());
}

bool Named(const ScreenButton& b, const char* name) { return b.name == name; }
bool Labelled(const ScreenButton& b, const char* label) {
  for (const std::string& l : b.labels) {
    std::string u = l;
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    if (u == label) return true;
  }
  return false;
}
// The button that leaves a pop-up without taking anything (or the plain OK of a message).
bool Dismisses(const ScreenButton& b) {
  for (const char* n : {"Close", "Back", "Ok", "Later", "No", "Cancel", "Skip"})
    if (Named(b, n)) return true;
  for (const char* l : {"OK", "BACK", "CLOSE", "LATER", "NO", "CANCEL", "SKIP", "NO THANKS"})
    if (Labelled(b, l)) return true;
  return false;
}
// Buttons a sensible player leaves alone: videos, ratings, shares, outside pages.
bool Avoided(const ScreenButton& b) {
  for (const char* n : {"WatchAd", "Rate", "Share", "Install"})
    if (Named(b, n)) return true;
  return false;
}

}  // namespace

Autopilot::Autopilot(ScriptedInput& input, uint64_t seed) : input_(input), rng_(seed) {
  const char* t = std::getenv("GOLDSHAFT_AUTOPILOT_TRACE");
  trace_ = t && *t;
}

void Autopilot::Trace(const std::string& what) const {
  if (!trace_) return;
  const eng::Vec3 p = Pos();
  std::fprintf(stderr, "autopilot %9.2f  %-14s x %6.2f y %7.2f  coins %d  %s\n", now_,
               goal_.c_str(), p.x, p.y, Coins(), what.c_str());
}

const std::vector<ScreenButton>& Autopilot::Buttons() {
  if (now_ - buttonsAt_ >= 0.1) {
    buttons_ = ClickableButtons();
    buttonsAt_ = now_;
  }
  return buttons_;
}

bool Autopilot::TapBoardButton(const std::function<bool(const ScreenButton&)>& which) {
  // Each shaft's board hangs over the rock under its floor: the miner's own is the nearest one
  // below his feet on the screen.
  const float feet = ScreenY();
  const ScreenButton* best = nullptr;
  for (const ScreenButton& b : Buttons())
    if (which(b) && b.center.y > feet && (!best || b.center.y < best->center.y)) best = &b;
  if (!best) return false;
  const ScreenButton chosen = *best;
  return TapButton(
      [&](const ScreenButton& b) { return b.name == chosen.name && b.center == chosen.center; });
}

bool Autopilot::TapButton(const std::function<bool(const ScreenButton&)>& which) {
  for (const ScreenButton& b : Buttons()) {
    if (!which(b)) continue;
    input_.Tap(b.center.x, b.center.y);
    Trace("tap " + b.name + (b.labels.empty() ? "" : " \"" + b.labels[0] + "\""));
    waitUntil_ = now_ + kSettle;
    buttonsAt_ = -1.0;
    return true;
  }
  return false;
}

void Autopilot::Then(std::string what, double seconds, std::function<bool()> run) {
  plan_.push_back({std::move(what), seconds, std::move(run)});
}

bool Autopilot::Walk(float x, float tolerance) {
  const eng::Vec3 p = Pos();
  if (std::abs(p.x - x) < tolerance) {
    input_.Release();
    return true;
  }
  // Pushing the stick right walks toward -x.
  input_.Stick(p.x < x ? -1.0f : 1.0f, 0.0f);
  return false;
}

void Autopilot::WalkTo(float x) {
  Then("walk", 20.0, [this, x] { return Walk(x, 0.15f); });
}

void Autopilot::GoToSurface() {
  if (AtSurface()) return;
  if (!Climbing()) {
    WalkTo(L::kLadderX);
    Then("onto the ladder", 3.0, [this] {
      input_.Stick(0.0f, 1.0f);
      return Climbing();
    });
  }
  Then("climb up", 60.0, [this] {
    if (AtSurface()) {
      input_.Release();
      return true;
    }
    input_.Stick(0.0f, 1.0f);
    return false;
  });
}

void Autopilot::GoToShaft(int shaft) {
  const int here = InShaft();
  if (here == shaft) return;
  // Only down the column: from a deeper shaft, or from the middle of the ladder, by the surface.
  if (here > shaft || Climbing()) GoToSurface();
  WalkTo(L::kLadderX);
  Then("onto the ladder", 3.0, [this] {
    input_.Stick(0.0f, 1.0f);
    return Climbing();
  });
  Then("climb down", 60.0, [this, shaft] {
    if (Pos().y <= FloorY(shaft) + kFloorMargin) return true;
    input_.Stick(0.0f, -1.0f);
    return false;
  });
  Then("step off", 3.0, [this, shaft] {
    if (!Climbing()) {
      input_.Release();
      return InShaft() == shaft;
    }
    input_.Stick(1.0f, 0.0f);
    return false;
  });
}

void Autopilot::Plan() {
  if (!Me()) return;
  const int coins = Coins();
  // The cheapest next purchase the coins cover.
  struct Option {
    const char* goal;
    int price;
    int shaft;
  };
  std::vector<Option> options;
  const int deepest = Shafts() - 1;
  const int bought = std::max(eng::Prefs::GetInt(Keys::shaftIndex), 0);
  const auto& prices = tuning::ShaftPrices();
  if (bought < tuning::kMaxShafts && !prices.empty())
    options.push_back(
        {"shaft", prices[std::min(static_cast<size_t>(bought) + 1, prices.size() - 1)], deepest});
  const auto& table = tuning::WorkerAbilities();
  for (int s = 0; s <= deepest; ++s) {
    const int next = WorkerLevel(s) + 1;
    if (next < static_cast<int>(table.size()))
      options.push_back({"workers", table[static_cast<size_t>(next)].price, s});
  }
  for (const int price :
       {NextItemPrice(Keys::Axe, tuning::Axes()), NextItemPrice(Keys::Bag, tuning::Bags())})
    if (price >= 0) options.push_back({"axe and bag", price, -1});
  if (const int price = NextItemPrice(Keys::Lift, tuning::Lifts()); price >= 0)
    options.push_back({"lift", price, -1});
  const Option* best = nullptr;
  for (const Option& o : options)
    if (o.price <= coins && (!best || o.price < best->price)) best = &o;

  if (best) {
    goal_ = best->goal;
    const int shaft = best->shaft;
    if (goal_ == "shaft") {
      GoToShaft(shaft);
      Then("tap NEW SHAFT", 5.0, [this] {
        const bool tapped =
            TapBoardButton([](const ScreenButton& b) { return Labelled(b, "NEW SHAFT"); });
        if (tapped) ++purchases_;
        return tapped;
      });
    } else if (goal_ == "workers") {
      GoToShaft(shaft);
      Then("tap WORKERS", 5.0, [this] {
        return TapBoardButton([](const ScreenButton& b) { return Named(b, "LevelPanel"); });
      });
    } else {
      GoToSurface();
      const char* layer =
          goal_ == "lift" ? LiftUpgradePopUpView::kLayerName : PlayerUpgradePopUpView::kLayerName;
      const float spot = goal_ == "lift" ? L::kLiftSpotX : L::kAxeBagSpotX;
      // Into the spot until its pop-up comes up (the one on the way is answered as it comes).
      answered_.clear();
      Then("into the spot", 25.0, [this, layer, spot] {
        if (answered_ == layer) {
          input_.Release();
          return true;
        }
        Walk(spot, 0.15f);  // toward the spot's middle: its trigger catches the miner
        return false;
      });
      // Out of the spot again, so that the next visit enters it anew.
      Then("out of the spot", 10.0, [this] { return Walk(L::kLadderX, 0.3f); });
    }
    return;
  }

  // Nothing to buy: sell what is on its way up, or dig some more.
  const float waiting = GoldWaiting();
  if (waiting >= std::max(0.5f * LiftCapacity(), std::min(BagCapacity(), LiftCapacity()))) {
    goal_ = "sell";
    GoToSurface();
    Then("onto the unloading spot", 20.0, [this] { return Walk(L::kUnloadX, 0.3f); });
    const double patience = 40.0 + static_cast<double>(rng_() % 20);
    Then("wait for the lift", patience, [this] {
      if (Coins() > coinsAtSpot_) return true;
      return false;
    });
    return;
  }
  goal_ = "dig";
  GoToShaft(std::max(deepest, 0));
  Then("dig", 60.0, [this] {
    if (BagCapacity() > 0.0f && Bag() >= BagCapacity() - 1e-3f) {
      input_.Release();
      return true;
    }
    input_.Stick(1.0f, 0.0f);  // toward the rock face
    return false;
  });
  Then("empty the bag", 20.0, [this] {
    if (Bag() <= 0.0f) {
      input_.Release();
      return true;
    }
    input_.Stick(-1.0f, 0.0f);  // toward the box
    return false;
  });
}

void Autopilot::AnswerPopUp(const std::string& popup) {
  if (popup != popup_) {
    popup_ = popup;
    popupStep_ = 0;
    popupSince_ = now_;
    answered_ = popup;
    input_.Release();
    Trace("pop-up " + popup);
  }
  if (now_ - popupSince_ < kPopUpOpening) return;
  auto upgrade = [](const ScreenButton& b) { return Named(b, "Upgrade"); };
  auto close = [](const ScreenButton& b) { return Named(b, "Close"); };
  if (popup == PopUp::kLayerName) {
    if (!TapButton([](const ScreenButton& b) { return Dismisses(b); }))
      TapButton([](const ScreenButton&) { return true; });
  } else if (popup == WorkerUpgradePopUp::kLayerName) {
    if (popupStep_ == 0 && TapButton(upgrade)) {
      ++purchases_;
      popupStep_ = 1;
    } else {
      popupStep_ = 1;
      TapButton(close);
    }
  } else if (popup == PlayerUpgradePopUpView::kLayerName) {
    // The axe's tab, then the bag's; each bought when the coins allow.
    if (popupStep_ == 0) {
      if (TapButton(upgrade)) ++purchases_;
      popupStep_ = 1;
    } else if (popupStep_ == 1) {
      TapButton([](const ScreenButton& b) { return Named(b, "BagTab"); });
      popupStep_ = 2;
    } else if (popupStep_ == 2) {
      if (TapButton(upgrade)) ++purchases_;
      popupStep_ = 3;
    } else {
      TapButton(close);
    }
  } else if (popup == LiftUpgradePopUpView::kLayerName) {
    if (popupStep_ == 0 && TapButton(upgrade)) {
      ++purchases_;
      popupStep_ = 1;
      waitUntil_ = now_ + 4.0;  // the camera shows the new lift going in
    } else {
      popupStep_ = 1;
      TapButton(close);
    }
  } else if (popup == "FreeGift" && popupStep_ == 0) {
    // A free gift is opened before it is closed.
    TapButton([](const ScreenButton& b) { return Named(b, "Tap"); });
    popupStep_ = 1;
    waitUntil_ = now_ + 1.5;
  } else {
    if (!TapButton([](const ScreenButton& b) { return Dismisses(b) && !Avoided(b); }) &&
        now_ - popupSince_ > 10.0)
      if (!TapButton([](const ScreenButton& b) { return !Avoided(b); }))
        TapButton([](const ScreenButton&) { return true; });
  }
}

void Autopilot::BeforeFrame(double t) {
  now_ = t;
  if (!Me()) return;
  if (t < waitUntil_) return;
  const std::string popup = ModalLayers::Top();
  if (!popup.empty()) {
    AnswerPopUp(popup);
    return;
  }
  popup_.clear();
  // The menu first, as a player starts: PLAY; a finished level: on to the next.
  const std::string screen = ShownScreen();
  if (screen == "menu" || screen == "gameover") {
    if (plan_.empty() || stepBegun_) input_.Release();
    if (TapButton([&](const ScreenButton& b) {
          return screen == "menu" ? Labelled(b, "PLAY") : Labelled(b, "NEXT");
        }))
      return;
  }
  if (plan_.empty()) {
    Plan();
    stepBegun_ = false;
    if (plan_.empty()) return;
  }
  Step& step = plan_.front();
  if (!stepBegun_) {
    stepBegun_ = true;
    stepStarted_ = t;
    Trace(step.what);
    if (step.what == "wait for the lift") coinsAtSpot_ = Coins();
  }
  if (step.run()) {
    plan_.pop_front();
    stepBegun_ = false;
    failures_ = 0;
    return;
  }
  if (t - stepStarted_ > step.seconds) {
    // Out of time: let go, think again. Waiting for the lift in vain is no failure.
    if (step.what != "wait for the lift") ++failures_;
    Trace("out of time: " + step.what);
    plan_.clear();
    stepBegun_ = false;
    input_.Release();
    // Stuck somewhere odd: a while with the stick let go, then from the surface again.
    if (failures_ >= 3) {
      failures_ = 0;
      waitUntil_ = t + 1.0 + static_cast<double>(rng_() % 100) / 100.0;
      GoToSurface();
    }
  }
}

}  // namespace sim
