// The stream of gold pieces that flies from a box to the lift, and from the lift to the cart.
#pragma once

#include "mine/gold_effect_view.h"
#include "platform/engine.h"

namespace content {

// A switched-off flight object under `parent` with its pieces, timed from the tuning table.
GoldEffectView& BuildGoldFlight(eng::Transform& parent, eng::Vec3 localPosition = eng::Vec3(0.0f));

}  // namespace content
