// The game's font (DejaVu Sans Bold, built into the program), its glyph atlases and text layout.
//
// Sizes are font sizes: the em height in the caller's units (canvas units for UI texts). A glyph
// atlas is a single-channel bitmap, rows bottom first (ready for a GL upload, texture origin
// bottom-left, like the sprite atlas); a glyph's quad is given in atlas pixels relative to the pen
// on the baseline, y up, and scales linearly to any font size.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui_layout.h"

namespace eng {

struct Glyph {
  uint32_t codepoint = 0;
  float advance = 0.0f;  // pen advance in atlas pixels
  Vec2 quadMin{0.0f};    // bitmap box relative to the pen, atlas pixels, y up
  Vec2 quadMax{0.0f};
  Vec2 uvMin{0.0f};  // texture coordinates, origin bottom-left
  Vec2 uvMax{0.0f};
};

class FontAtlas {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height coverage (or distance) bytes, bottom row first
  float pixelHeight = 0.0f;     // the font size the glyphs were baked at
  bool sdf = false;             // pixels hold a signed distance: 128 on the edge
  float sdfSpread = 0.0f;       // distance in atlas pixels from edge to 0 or 255 (sdf only)
  std::vector<Glyph> glyphs;    // sorted by codepoint

  const Glyph* Find(uint32_t codepoint) const;
  // The glyph for a codepoint the atlas lacks ('?', then the first glyph).
  const Glyph& FindOrFallback(uint32_t codepoint) const;
};

class Font {
 public:
  // The embedded DejaVu Sans Bold.
  static const Font& Default();
  // A font from TrueType bytes that outlive the Font (nullptr when they do not parse).
  static std::unique_ptr<Font> FromMemory(std::span<const uint8_t> ttf);
  ~Font();

  // Vertical metrics at a font size: ascent above the baseline (positive), descent below it
  // (negative), and the baseline-to-baseline distance.
  float Ascent(float size) const;
  float Descent(float size) const;
  float LineHeight(float size) const;
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;
  bool HasGlyph(uint32_t codepoint) const;

  // Bakes the glyphs into one atlas (power-of-two width, height a multiple of 64; glyphs 2 pixels
  // apart, each with a 1-pixel empty margin inside its quad).
  // With sdf each glyph carries a distance field of `spread` pixels around its outline.
  FontAtlas Bake(float pixelHeight, std::span<const uint32_t> codepoints, bool sdf = false,
                 float spread = 6.0f) const;
  // The atlas UI texts draw with: printable ASCII, Latin-1 and a few symbols, baked once on first
  // use at kAtlasPixelHeight as coverage.
  const FontAtlas& atlas() const;
  static constexpr float kAtlasPixelHeight = 72.0f;

  struct Impl;

 private:
  Font();
  std::unique_ptr<Impl> impl_;
};

// The eight directions, unit length, in which an outline repeats a text's glyphs behind it.
inline const Vec2 kOutlineOffsets[8] = {
    {1.0f, 0.0f},       {-1.0f, 0.0f},       {0.0f, 1.0f},        {0.0f, -1.0f},
    {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;  // multiplies the line height
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // Best fit: the largest size in [minSize, maxSize] (whole steps) at which the text fits.
  bool bestFit = false;
  float bestFitMinSize = 10.0f;
  float bestFitMaxSize = 40.0f;
};

// One glyph drawn: its quad in the rectangle's space (the same space as `rect`), its texture
// coordinates in the font's atlas, and the index of its character in the laid-out text.
struct GlyphQuad {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
  int charIndex = 0;
  int line = 0;
};

struct TextLine {
  int firstChar = 0;  // index among the laid-out characters
  int charCount = 0;
  float width = 0.0f;
  float baseline = 0.0f;  // y of the baseline in the rectangle's space
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;  // visible glyphs (spaces draw none)
  std::vector<TextLine> lines;
  // Characters laid out: every codepoint placed on a kept line, spaces included, line breaks not;
  // characters cut off by a truncated bottom edge are not counted.
  int characterCount = 0;
  float fontSize = 0.0f;  // the size used (the best-fit result when bestFit)
  Vec2 extent{0.0f};      // widest line and total height of the kept lines
  bool fits = true;       // nothing was cut off
};

class TextLayout {
 public:
  // Lays out UTF-8 text in `rect` (wrapping at its width, aligned inside it).
  static void Layout(std::string_view utf8, const Rect& rect, const TextSettings& settings,
                     const Font& font, const FontAtlas& atlas, TextLayoutResult& out);
  // The unwrapped width of the widest line, and the height of the text wrapped at `width`
  // (width < 0: unwrapped), at settings.fontSize.
  static float PreferredWidth(std::string_view utf8, const TextSettings& settings,
                              const Font& font);
  static float PreferredHeight(std::string_view utf8, float width, const TextSettings& settings,
                               const Font& font);
};

}  // namespace eng
