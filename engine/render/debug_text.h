// Text for the statistics overlay, made of plain quads (no font texture needed).
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"

namespace eng::render {

// Appends `text` (lines split at '\n') in screen pixels, its top-left corner at `topLeft`
// (bottom-left origin), on a dark panel. `scale` 1 gives letters about 7 pixels high.
void BuildDebugText(std::vector<QuadVertex>& out, std::string_view text, const Vec2& topLeft,
                    float scale);

}  // namespace eng::render
