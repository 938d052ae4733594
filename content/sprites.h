// The game's own sprites, painted into the engine's sprite atlas: the coin, the gift, the lock,
// the two pictures of the sound switch ("coin", "gift", "lock", "icon_sound_on",
// "icon_sound_off") and the upgrade pop-ups' icons ("icon_helmet", "icon_speed", "icon_pick",
// "icon_sack", "icon_axe", "icon_lift"). The coin and the gift carry their own colours; the others
// are white, for tinting.
#pragma once

namespace content {

// Adds them to the atlas; before anything looks a sprite up (the atlas is built on first use).
// Called by RegisterAll; calling it again changes nothing.
void RegisterSprites();

}  // namespace content
