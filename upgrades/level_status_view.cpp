#include "upgrades/level_status_view.h"

#include <string>

#include "platform/ui.h"

#include <algorithm>
#include <climits>
#include <cstdint>

using namespace eng;

void LevelStatusView::Init() {
  Log("Current level ", currentLevelIndex);
  // The first level of the block of five that holds the current level: 6 for 6 to 10.
  const int64_t index = currentLevelIndex;  // wide: a stored level near the top must not wrap
  const int first =
      index <= 5 ? 1
                 : static_cast<int>(std::min<int64_t>(5 * ((index + 4) / 5) - 4, INT32_MAX - 5));
  for (size_t i = 0; i < levels.size(); ++i) {
    GameObject* badge = levels[i].get();
    if (!badge) continue;
    const int level = first + static_cast<int>(i);
    if (Transform* label = badge->transform().Find("Text (TMP)"))
      if (Text* text = label->gameObject().GetComponent<Text>())
        text->SetText(std::to_string(level));
    badge->SetActive(level <= currentLevelIndex);
  }
}
