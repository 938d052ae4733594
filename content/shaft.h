// A shaft of the mine, as the starting shaft in scene 0 and as the "Prefabs/Shafts/Shaft<v>"
// templates: floor and layered rock, the diggable rock face with gold veins, the ladder with its
// climbing points, the collection box with its gold flight and label, the lift's stop, the
// workers' spawn point and digging stretch, and the shaft's UI (worker level, upgrade badge and
// the new-shaft button).
#pragma once

#include "platform/engine.h"

class ShaftView;

namespace content {

inline constexpr int kShaftVariants = 2;

// Builds the shaft's look on `root` and wires it (WireShaft: its ShaftView on root). The top
// ladder piece reaches up to the surface; bought shafts hide it. Bottom soil and new-shaft button
// start hidden.
ShaftView& BuildShaft(eng::GameObject& root, int variant);

}  // namespace content
