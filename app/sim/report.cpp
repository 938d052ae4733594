/*
 * Reads the state of a running game into a plain Report and turns that into JSON. Collect gathers
 * from the scene's objects, the store and the session; where an object is absent, its fields keep
 * their defaults. PointOf cuts a timeline entry out of a Report, while ReadStoredProgress needs
 * only the store, so Play can call it before the scene loads. Collect fills neither the timeline
 * nor the two stored snapshots: the caller adds them before ToJson runs.
 */
#include "app/sim/report.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "app/sim/session.h"
#include "audio/sound_manager.h"
#include "core/constants.h"
#include "core/currency_controller.h"
#include "core/store_manager.h"
#include "mine/bag_view.h"
#include "mine/collection_box_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "mine/player_controller.h"
#include "mine/shaft_view.h"
#include "platform/prefs.h"
#include "ui/modal_layers.h"
#include "ui/navigation.h"
#include "ui/page_manager.h"
#include "ui/score_manager.h"
#include "ui/ui_controller.h"
#include "upgrades/tutorial_controller.h"
#include "upgrades/upgrade_controller.h"

namespace sim {

// The first match wins: the scene index, then the shop page, then the game over, play and menu
// panels in that order. With the game over and play panels both active, the answer is "gameover".
std::string ShownScreen() {
  switch (eng::SceneManager::activeSceneIndex()) {
    case 1:
      return "workshop";
    case 2:
      return "showcase";
    default:
      break;
  }
  if (UI* pages = UI::Instance.get())
    if (pages->purchasePrefab && pages->currentPageName() == pages->purchasePrefab.name())
      return "shop";
  Controller* c = mine::Locator();
  UIController* ui = c ? c->uiController.get() : nullptr;
  if (!ui) return "";
  // A panel counts only while its parents are active too.
  auto shown = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); };
  if (shown(ui->gameOver)) return "gameover";
  if (shown(ui->gamePlay)) return "play";
  if (shown(ui->menu)) return "menu";
  return "";
}

Report Collect(const Session& session) {
  Report r;
  r.seconds = session.seconds();
  r.frames = session.frames();
  r.coins = StoreManager::GetBalance(Keys::VIRTUAL_CURRENCY);
  r.shaftIndex = eng::Prefs::GetInt(Keys::shaftIndex);
  r.tutorialCycle = eng::Prefs::GetInt(Keys::TutorialCycleIndex);
  r.coinsEarned = session.coinsEarned();
  if (CurrencyController* c = mine::Currency()) r.unsoldGold = c->totalGoldCollected;
  const UpgradeController* up = mine::Upgrades();
  if (LevelView* level = mine::Level()) {
    for (const auto& s : level->shaftViews) {
      // Empty entries are passed over, so the shaft count and both lists cover just the views that
      // exist.
      if (!s) continue;
      ++r.shafts;
      // Read without creating the key: the report leaves the store as it was.
      const int stored = eng::Prefs::GetInt(Keys::WorkerAbility(s->index));
      // The upgrade controller turns the stored number into the level index in use; without one
      // the stored number is reported as it is.
      r.workerLevels.push_back(up ? up->WorkerLevelIndex(stored) : stored);
      r.workers += static_cast<int>(s->workerPlayerViews.size());
      // A shaft without a box still adds 0, which keeps this list in step with the worker levels.
      r.boxes.push_back(s->collectionBoxView ? s->collectionBoxView->currentValue : 0.0);
    }
  }
  if (LiftView* lift = mine::Lift()) {
    r.liftValue = lift->currentValue;
    r.liftCapacity = lift->capacity;
    r.liftTrips = lift->trips();
    // Any time the lift is not in its shaft position counts as at the surface.
    r.liftAtSurface = !lift->isInShaftPosition;
  }
  Controller* c = mine::Locator();
  PlayerController* pc = c ? c->playerController.get() : nullptr;
  // Each link of the chain yields null when the one before is missing, so without a player the
  // location stays "" and the shaft -1.
  if (PlayerView* p = pc ? pc->selfPlayer.get() : nullptr) {
    r.location = p->locationInfo == LocationInfo::Top ? "Top" : "Shaft";
    r.playerShaft = p->currentShaft ? p->currentShaft->index : -1;
    if (p->bagView) {
      r.bagValue = p->bagView->currentValue;
      r.bagCapacity = p->bagView->capacity;
    }
    r.playerPosition = p->transform().position();
    r.climbing = p->climbing;
  }
  r.axe = Keys::ItemInUse(Keys::Axe);
  r.bag = Keys::ItemInUse(Keys::Bag);
  r.lift = Keys::ItemInUse(Keys::Lift);
  r.buttons = ClickableButtons();
  r.popup = ModalLayers::Top();
  r.screen = ShownScreen();
  r.loading = Navigation::Instance && Navigation::Instance->isLoading();
  r.score = ScoreManager::score;
  r.bestScore = ScoreManager::GetBestScore();
  r.sound = SoundManager::isSound;
  // Worked out anew on each call, so a Collect in mid-run covers the frames up to that moment.
  r.cpu = session.frameCosts().Summary();
  return r;
}

TimelinePoint PointOf(const Report& r) {
  TimelinePoint p;
  // Kept to thousandths of a minute: 90 s gives 1.5, and 60.017 s gives 1.
  p.minute = std::round(r.seconds / 60.0 * 1000.0) / 1000.0;
  p.coins = r.coins;
  p.coinsEarned = r.coinsEarned;
  p.shafts = r.shafts;
  p.workers = r.workers;
  p.axe = r.axe;
  p.bag = r.bag;
  p.lift = r.lift;
  p.unsoldGold = r.unsoldGold;
  // A lift holding 5 and boxes holding 10 and 20 give 35; the player's bag is not counted.
  double g = r.liftValue;
  for (double b : r.boxes) g += b;
  p.goldInMine = g;
  return p;
}

StoredProgress ReadStoredProgress() {
  StoredProgress s;
  s.coins = eng::Prefs::GetInt(Keys::VIRTUAL_CURRENCY);
  s.shaftIndex = eng::Prefs::GetInt(Keys::shaftIndex);
  // The bound is inclusive: a stored index of 2 reads shafts 0, 1 and 2. The clamp makes a
  // negative index read shaft 0 alone and stops a huge one at 100000, while the index itself is
  // reported as stored.
  for (int i = 0; i <= std::clamp(s.shaftIndex, 0, 100000); ++i)
    s.workerLevels.push_back(eng::Prefs::GetInt(Keys::WorkerAbility(i)));
  s.axe = Keys::ItemInUse(Keys::Axe);
  s.bag = Keys::ItemInUse(Keys::Bag);
  s.lift = Keys::ItemInUse(Keys::Lift);
  s.tutorialCycle = eng::Prefs::GetInt(Keys::TutorialCycleIndex);
  return s;
}

// The json type keeps its keys sorted by name, so the order of the assignments here does not show
// in the output.
std::string ToJson(const Report& r) {
  using nlohmann::json;
  // Trims the tail a float shows once widened to double: 1.2f would print as 1.2000000476837158
  // and comes out as 1.2.
  auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  auto round4 = [](double v) { return std::round(v * 10000.0) / 10000.0; };
  json j;
  j["seconds"] = round3(r.seconds);
  j["frames"] = r.frames;
  j["coins"] = r.coins;
  j["unsoldGold"] = r.unsoldGold;
  j["shaftIndex"] = r.shaftIndex;
  j["shafts"] = r.shafts;
  j["workers"] = r.workers;
  j["boxes"] = r.boxes;
  j["lift"] = {{"value", r.liftValue},
               {"capacity", r.liftCapacity},
               {"trips", r.liftTrips},
               {"atSurface", r.liftAtSurface}};
  j["coinsEarned"] = r.coinsEarned;
  j["player"] = {
      {"location", r.location},
      {"shaft", r.playerShaft},
      {"bag", r.bagValue},
      {"bagCapacity", r.bagCapacity},
      {"position",
       {round3(r.playerPosition.x), round3(r.playerPosition.y), round3(r.playerPosition.z)}},
      {"climbing", r.climbing}};
  j["tutorialCycle"] = r.tutorialCycle;
  j["workerLevels"] = r.workerLevels;
  j["items"] = {{"axe", r.axe}, {"bag", r.bag}, {"lift", r.lift}};
  // No pop-up is written as null, whereas an unknown screen stays an empty string.
  j["popup"] = r.popup.empty() ? json(nullptr) : json(r.popup);
  j["screen"] = r.screen;
  j["loading"] = r.loading;
  j["score"] = r.score;
  j["bestScore"] = r.bestScore;
  j["sound"] = r.sound;
  // Made an array from the start, so that no buttons come out as [] and not as null.
  json buttons = json::array();
  for (const ScreenButton& b : r.buttons)
    buttons.push_back({{"name", b.name},
                       {"path", b.path},
                       {"labels", b.labels},
                       {"center", {round4(b.center.x), round4(b.center.y)}},
                       {"size", {round4(b.size.x), round4(b.size.y)}}});
  j["buttons"] = buttons;
  json timeline = json::array();
  for (const TimelinePoint& p : r.timeline)
    timeline.push_back({{"minute", p.minute},
                        {"coins", p.coins},
                        {"coinsEarned", p.coinsEarned},
                        {"shafts", p.shafts},
                        {"workers", p.workers},
                        {"items", {{"axe", p.axe}, {"bag", p.bag}, {"lift", p.lift}}},
                        {"unsoldGold", p.unsoldGold},
                        {"goldInMine", p.goldInMine}});
  j["timeline"] = timeline;
  // One shape for both snapshots, so a reader can compare start and end field by field.
  auto stored = [](const StoredProgress& s) {
    return json{{"coins", s.coins},
                {"shaftIndex", s.shaftIndex},
                {"workerLevels", s.workerLevels},
                {"items", {{"axe", s.axe}, {"bag", s.bag}, {"lift", s.lift}}},
                {"tutorialCycle", s.tutorialCycle}};
  };
  j["stored"] = {{"atStart", stored(r.storedAtStart)}, {"atEnd", stored(r.storedAtEnd)}};
  j["cpuPerFrameMs"] = {{"mean", round4(r.cpu.meanMs)},
                        {"median", round4(r.cpu.medianMs)},
                        {"p99", round4(r.cpu.p99Ms)},
                        {"max", round4(r.cpu.maxMs)}};
  // dump throws when a string is not valid UTF-8, so button names, paths and labels must be.
  return j.dump(2) + "\n";
}

}  // namespace sim
