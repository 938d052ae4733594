// The sprite atlas: every sprite drawn in code (no image files) into one RGBA texture at start-up,
// and found by name.
//
// Built-in sprites: "white" (solid), "panel" (rounded rectangle, nine-slice), "panel_outline",
// "circle", "ring" (joystick base), "knob", "bar" (progress fill, nine-slice), "star", "check",
// "cross", "arrow_up", "arrow_down", "arrow_left", "arrow_right". Shapes meant for tinting are
// white; the star carries its own colours. Edges are anti-aliased from signed distances (see
// platform/ui_paint.h, which a program's own sprites can use too).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sprite.h"

namespace eng {

// RGBA pixels, 4 bytes each, straight (not premultiplied) alpha, bottom row first (ready for a GL
// upload; sprite uvs have their origin bottom-left).
struct SpriteAtlas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::vector<Sprite> sprites;
  const Sprite* Find(std::string_view name) const;
  // Writes the atlas as a PNG (top row first, as images are viewed). False when it cannot.
  bool WritePng(const std::string& path) const;
};

// Packs painted sprites into one atlas. A painter fills a w x h RGBA float image (straight alpha)
// whose (0, 0) is the bottom-left pixel; x + 0.5, y + 0.5 is a pixel's centre.
class SpriteAtlasBuilder {
 public:
  using Painter = std::function<void(int w, int h, std::vector<Color>& pixels)>;
  // A name added again replaces the earlier sprite of that name.
  void Add(std::string name, int w, int h, Painter paint, const Vec4& border = Vec4(0.0f));
  bool Has(std::string_view name) const;
  // Shelf packing, 2 pixels of padding with edge pixels repeated into it, at the power-of-two
  // width (at most maxWidth) that needs the least area; the height is a multiple of 64.
  SpriteAtlas Build(int maxWidth = 1024) const { return Paint(Layout(maxWidth), 1); }
  // Build in two halves: where every sprite goes (sizes and uvs, no pixels), then the pixels of
  // that layout, painted by `threads` threads at once (the same pixels however many).
  SpriteAtlas Layout(int maxWidth = 1024) const;
  SpriteAtlas Paint(SpriteAtlas layout, int threads) const;

 private:
  struct Entry {
    std::string name;
    int w, h;
    Painter paint;
    Vec4 border;
  };
  std::vector<Entry> entries_;
};

class Sprites {
 public:
  // The sprite of that name, or nullptr (logged once per name).
  static const Sprite* Get(std::string_view name);
  // The sprite of that name, or nullptr, without a word.
  static const Sprite* Find(std::string_view name);
  // The atlas with its pixels, built on first use (waiting for a painting already under way).
  // Sprites and their uvs are laid out without painting: Get and Find paint nothing.
  static const SpriteAtlas& atlas();
  // Starts painting the atlas's pixels on threads of their own, so that a program opening its
  // window meanwhile finds them ready; the sprites are fixed from then on, as on first use.
  static void PaintInBackground();
  // Adds (or replaces) a sprite of the program's own; only before the atlas is first built. Later
  // calls return false: a name the atlas already holds is kept as built, a new one is logged.
  static bool Add(std::string name, int w, int h, SpriteAtlasBuilder::Painter paint,
                  const Vec4& border = Vec4(0.0f));
  static std::vector<std::string> Names();
};

}  // namespace eng
