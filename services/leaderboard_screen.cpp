/*
 * Draws the games service's two pages on one canvas. Awake registers a callback with GamesService
 * that leads to Open; Open stores the page, switches the canvas on and calls Fill, which reads
 * scores and achievement records afresh. While one component holds Instance, later ones leave
 * Awake without registering.
 */
#include "services/leaderboard_screen.h"

#include <ctime>

#include "core/constants.h"
#include "platform/ui.h"
#include "services/social_service.h"

using namespace eng;

namespace {
constexpr Color kUnlocked(1.0f, 1.0f, 1.0f, 1.0f);
constexpr Color kLocked(1.0f, 1.0f, 1.0f, 0.3f);
}  // namespace

void LeaderboardScreen::Awake() {
  if (Instance) return;
  Instance = this;
  if (canvas) canvas->SetActive(false);
  Ref<LeaderboardScreen> self(*this);
  GamesService::Get().SetScreenOpener([self](GamesScreen screen) {
    if (self) self->Open(screen);
  });
}

void LeaderboardScreen::OnDestroy() {
  // A duplicate that left Awake early must not clear the opener that belongs to the registered
  // screen.
  if (Instance.get() == this) GamesService::Get().SetScreenOpener({});
}

bool LeaderboardScreen::isOpen() const { return canvas && canvas->activeSelf(); }

void LeaderboardScreen::Open(GamesScreen screen) {
  page_ = screen;
  if (canvas) canvas->SetActive(true);
  Fill();
}

void LeaderboardScreen::Close() {
  if (canvas) canvas->SetActive(false);
}

std::string LeaderboardScreen::DateText(int64_t unixTime) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d %b %Y", &tm);
  // %d pads the day with a zero, so "07 Mar 2024" is returned from its second character as "7 Mar
  // 2024", while "17 Mar 2024" stays whole.
  return buf[0] == '0' ? buf + 1 : buf;
}

void LeaderboardScreen::Fill() {
  const bool scores = page_ == GamesScreen::Leaderboard;
  if (title) title->SetText(scores ? "BEST SCORES" : "ACHIEVEMENTS");
  if (scoresPage) scoresPage->SetActive(scores);
  if (achievementsPage) achievementsPage->SetActive(!scores);
  GamesService& games = GamesService::Get();
  const auto top = games.TopScores(CONSTANT::LEADERBOARD_ID, scoreRows.size());
  for (size_t i = 0; i < scoreRows.size(); ++i) {
    Text* row = scoreRows[i].get();
    if (!row) continue;
    row->gameObject().SetActive(i < top.size());
    if (i < top.size())
      row->SetText(std::to_string(i + 1) + ".  " + std::to_string(top[i].score) + "   " +
                   DateText(top[i].time));
  }
  if (emptyText) emptyText->gameObject().SetActive(top.empty());

  const auto records = games.Achievements();
  size_t i = 0;
  for (const auto& [threshold, id] : SocialService::AchievementIds()) {
    // Rows pair with thresholds by position, in the map's ascending key order; thresholds beyond
    // the last row are not shown.
    if (i >= achievementRows.size()) break;
    AchievementRow& row = achievementRows[i++];
    const AchievementRecord* r = nullptr;
    for (const auto& rec : records)
      if (rec.id == id) r = &rec;
    // An id without a record counts as locked, and the test of r also guards the read of
    // unlockedTime below.
    const bool unlocked = r && r->unlocked();
    if (row.label) row.label->SetText("SCORE " + std::to_string(threshold));
    if (row.state)
      row.state->SetText(unlocked ? "UNLOCKED\n" + DateText(r->unlockedTime) : "LOCKED");
    if (row.badge) row.badge->SetColor(unlocked ? kUnlocked : kLocked);
  }
}
