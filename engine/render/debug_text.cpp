// The overlay's text through stb_easy_font, which builds letters out of rectangles.
#include "engine/render/debug_text.h"

#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace eng::render {

// Lays the text out with stb_easy_font and appends a translucent panel, then one plain quad per
// letter rectangle, to the caller's vertices. The library's y runs down from the top line, so each
// point is scaled and flipped around topLeft: with a top of 700 and scale 2, y 7 lands at 686.
void BuildDebugText(std::vector<QuadVertex>& out, std::string_view text, const Vec2& topLeft,
                    float scale) {
  // The library reads up to a terminating zero, which a string_view need not have.
  std::string copy(text);
  struct EasyVertex {
    float x, y, z;
    unsigned char color[4];
  };
  std::vector<EasyVertex> quads(copy.size() * 4 * 70);  // ample for any glyph
  unsigned char white[4] = {255, 255, 255, 255};
  const int n = stb_easy_font_print(0.0f, 0.0f, copy.data(), white, quads.data(),
                                    static_cast<int>(quads.size() * sizeof(EasyVertex)));
  const float w = static_cast<float>(stb_easy_font_width(copy.data()));
  const float h = static_cast<float>(stb_easy_font_height(copy.data()));
  auto at = [&](float x, float y) {
    return Vec3(topLeft.x + x * scale, topLeft.y - y * scale, 0.0f);
  };
  const float pad = 4.0f;
  // The panel goes in first so the letters blend over it. The padding is scaled too: 4 units at
  // scale 2 are 8 pixels.
  PushQuad(out, at(-pad, h + pad), at(w + pad, h + pad), at(w + pad, -pad), at(-pad, -pad),
           Vec2(0.0f), Vec2(1.0f), Color(0.0f, 0.0f, 0.0f, 0.6f), kQuadPlain);
  const Color textColor(1.0f, 0.95f, 0.6f, 1.0f);
  for (int q = 0; q < n; ++q) {
    const EasyVertex* v = &quads[static_cast<size_t>(q) * 4];
    PushQuad(out, at(v[3].x, v[3].y), at(v[2].x, v[2].y), at(v[1].x, v[1].y), at(v[0].x, v[0].y),
             Vec2(0.0f), Vec2(1.0f), textColor, kQuadPlain);
  }
}

}  // namespace eng::render
