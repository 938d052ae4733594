// The shell's pictures, painted into the sprite atlas: white icons for tinting ("icon_gear",
// "icon_play", "icon_home", "icon_replay", "icon_cart", "icon_trophy", "icon_heart", "icon_hand",
// "icon_helmet", "icon_overalls", "icon_video", "icon_more", "icon_wrench", "icon_pick",
// "icon_bag", "icon_lift"), the helmet's lamp
// ("helmet_lamp", in its own colours) and a vertical fade ("shade").
#pragma once

namespace content {

// Before the atlas is first built; called by RegisterAll.
void RegisterShellSprites();

}  // namespace content
