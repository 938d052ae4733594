// The games service's two screens as the game draws them on the desktop: the best scores of the
// leaderboard with the date each was reached, and the seven score achievements with their unlocked
// state. It installs itself as the service's screen opener and reads the records at every open.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/games_service.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class LeaderboardScreen : public eng::Component {
 public:
  static constexpr size_t kRows = 8;

  static inline eng::Ref<LeaderboardScreen> Instance;

  struct AchievementRow {
    eng::Ref<eng::Text> label;
    eng::Ref<eng::Text> state;
    eng::Ref<eng::Image> badge;
  };

  eng::Ref<eng::GameObject> canvas;  // on while the screen is shown
  eng::Ref<eng::GameObject> scoresPage, achievementsPage;
  eng::Ref<eng::Text> title;
  std::vector<eng::Ref<eng::Text>> scoreRows;  // best first
  eng::Ref<eng::Text> emptyText;
  std::vector<AchievementRow> achievementRows;  // in threshold order

  void Awake() override;
  void OnDestroy() override;

  void Open(eng::GamesScreen screen);
  void Close();
  bool isOpen() const;
  eng::GamesScreen page() const { return page_; }

  // "7 Mar 2024" in local time.
  static std::string DateText(int64_t unixTime);

 private:
  void Fill();
  eng::GamesScreen page_ = eng::GamesScreen::Leaderboard;
};
