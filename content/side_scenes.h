// Scenes 1 and 2, opened from the menu's shop panel: the workshop (every item the coins buy, in a
// grid, owned or priced) and the showcase (the lifts on a bent column of cards, the centred one
// turning on a stand). Each has its way back to the mine, and the back key leads there too.
#pragma once

namespace content {

void BuildWorkshopScene();
void BuildShowcaseScene();

}  // namespace content
