// The reward pieces' screens: the incentive pop-up (message box and coin offer box), the
// free-gift and character-gift panels, and the rating prompt. Each goes on its own overlay layer.
#pragma once

#include "platform/engine.h"

class IncentivePopUp;
class RateService;
class UICharacterGift;
class UIFreeGift;

namespace content {

inline constexpr int kGiftSortingOrder = 40;
inline constexpr int kRatePromptSortingOrder = 60;
inline constexpr int kIncentivePopUpSortingOrder = 90;

// Each puts its component on `root` (a plain object that stays active) and its layer under it.
IncentivePopUp& BuildIncentivePopUp(eng::GameObject& root);
RateService& BuildRatePrompt(eng::GameObject& root);
// The panels start switched off; switching one on shows it. `root` carries their layer.
UIFreeGift& BuildFreeGiftPanel(eng::GameObject& root);
UICharacterGift& BuildCharacterGiftPanel(eng::GameObject& root);

}  // namespace content
