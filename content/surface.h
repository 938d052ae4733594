// The surface of the mine: the ground with the column's entrance and its top ladder, the lift's
// head frame, the selling point with its cart and coin burst, the lift's unloading spot, the two
// upgrade spots and the scenery around them.
#pragma once

#include "platform/engine.h"

class ShaftView;
class SellingPointView;
class LadderCollider;

namespace content {

struct SurfaceParts {
  LadderCollider* topLadder = nullptr;
  SellingPointView* sellingPoint = nullptr;
  eng::GameObject* headTop = nullptr;     // where the lift's rope hangs from
  eng::GameObject* soldPoint = nullptr;   // where the amount sold pops up
  eng::GameObject* coinEffect = nullptr;  // the coin burst; the caller sets where it flies
};

// Builds under `root` (at world origin). `startingShaft` owns the top ladder.
SurfaceParts BuildSurface(eng::GameObject& root, ShaftView& startingShaft);

// How much higher the hints at the unloading spot stand: over the lift's load gauge, which
// floats above the cage where a hint's arrow would be.
inline constexpr float kSellHintRaise = 0.85f;

// A bobbing hint: an arrow and a caption above `at`, under `parent`; `raise` lifts them higher
// (metres), over what else shows there.
eng::GameObject& HintMarker(eng::Transform* parent, const char* name, const eng::Vec3& at,
                            const char* caption, float raise = 0.0f);

}  // namespace content
