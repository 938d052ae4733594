/*
 * Builds one table of preference keys, each marked as text or as a number with inclusive limits,
 * and answers lookups by name from it. Several limits come from the tuning tables and follow them
 * when they change. Table and index are each built once, on first use.
 */
#include "content/pref_ranges.h"

#include <limits>
#include <unordered_map>

#include "content/tuning.h"
#include "core/constants.h"
#include "services/purchase_manager.h"

namespace content {

namespace {
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

std::vector<PrefKey> BuildKeys() {
  std::vector<PrefKey> keys;
  auto number = [&](std::string name, int32_t min, int32_t max) {
    keys.push_back({std::move(name), false, min, max});
  };
  auto text = [&](std::string name) { keys.push_back({std::move(name), true, 0, 0}); };
  // A starting item may also be one of the numbered slot items; this check keeps the loop over the
  // slots from listing it twice.
  auto has = [&](const std::string& name) {
    for (const PrefKey& k : keys)
      if (k.name == name) return true;
    return false;
  };
  number(Keys::VIRTUAL_CURRENCY, 0, kMaxInt);
  number(Keys::best_score_key, 0, kMaxInt);
  number(Keys::Level, 0, kMaxInt);
  number(Keys::PrefabLevelIndex, 0, 1000);
  number(Keys::Environment, 0, tuning::kEnvironmentCount);
  number(Keys::shaftIndex, 0, tuning::kMaxShafts);
  // Levels count from 0, so a table of five abilities would give the range 0 to 4.
  const int32_t lastWorkerLevel = static_cast<int32_t>(tuning::WorkerAbilities().size()) - 1;
  for (int s = 0; s <= tuning::kMaxShafts; ++s) number(Keys::WorkerAbility(s), 0, lastWorkerLevel);
  number(Keys::FirstTImeLift, 0, 1);
  // Past the last cycle reads as a finished tutorial, so only a sane bound matters.
  number(Keys::TutorialCycleIndex, 0, 100);
  number(Keys::ALREADY_RATED, 0, 1);
  number(Keys::CS_IS_LOGGED_IN, 0, 1);
  number(Keys::isSound, 0, 1);
  number(Keys::level_count, 0, kMaxInt);
  number(Keys::FIRST_TIME_OFFER, 0, 1);
  number("incentive_is_liked", 0, 1);
  // When the daily offer and the rating prompt were last shown: time stamps as text.
  text(Keys::DAILY_OFFER_TIME);
  text(Keys::DAILY_RATE_TIME);
  // Owned items: 1 once bought or granted.
  for (const std::string& id : PurchaseManager::kStartingItems) number(id, 0, 1);
  for (const char* slot : {Keys::Axe, Keys::Bag, Keys::Lift}) {
    const auto& levels = std::string(slot) == Keys::Axe   ? tuning::Axes()
                         : std::string(slot) == Keys::Bag ? tuning::Bags()
                                                          : tuning::Lifts();
    for (size_t n = 1; n <= levels.size(); ++n) {
      // Item numbers start at 1, so a table of three gives the slot's name followed by 1, 2 and 3.
      const std::string id = slot + std::to_string(n);
      if (!has(id)) number(id, 0, 1);
    }
    text(slot);  // the item in use
  }
  return keys;
}
}  // namespace

const std::vector<PrefKey>& StoredKeys() {
  static const std::vector<PrefKey> keys = BuildKeys();
  return keys;
}

std::optional<PrefKey> FindStoredKey(std::string_view name) {
  // The index holds views into the table's own strings, so it stays valid only because the table
  // is never changed after it is built.
  static const std::unordered_map<std::string_view, size_t> index = [] {
    std::unordered_map<std::string_view, size_t> m;
    const auto& keys = StoredKeys();
    for (size_t i = 0; i < keys.size(); ++i) m.emplace(keys[i].name, i);
    return m;
  }();
  auto it = index.find(name);
  if (it == index.end()) return std::nullopt;
  return StoredKeys()[it->second];
}

}  // namespace content
