// The embedded font through stb_truetype: metrics, kerning and glyph atlases.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/log.h"
#include "platform/ui_font.h"

// Generated at build time from the font file (cmake/embed_file.cmake).
extern const unsigned char gs_embedded_font[];
extern const size_t gs_embedded_font_size;

namespace eng {

struct Font::Impl {
  stbtt_fontinfo info{};
  // Multiplied by a font size, this turns font units into pixels. With 2048 units per em it is
  // 1/2048, so an advance of 1024 units at size 20 is 10 pixels.
  float emScale = 1.0f;  // font units to pixels for a font size of 1
  int ascent = 0, descent = 0, lineGap = 0;
  // Glyph index and advance (font units) by codepoint; the first 256 in a table.
  int asciiGlyph[256];
  int asciiAdvance[256];
  // Filled on demand from const methods, hence mutable.
  mutable std::unordered_map<uint32_t, int> glyphs;
  mutable std::unordered_map<uint64_t, int> kerning;
  mutable std::once_flag atlasOnce;
  mutable FontAtlas atlas;

  // Index 0 is the missing glyph. It is cached like any other result, so an unsupported codepoint
  // is searched for only once.
  int GlyphIndex(uint32_t cp) const {
    if (cp < 256) return asciiGlyph[cp];
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    glyphs.emplace(cp, g);
    return g;
  }
  int AdvanceUnits(uint32_t cp) const {
    if (cp < 256) return asciiAdvance[cp];
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, GlyphIndex(cp), &adv, &lsb);
    return adv;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

// Returns null for empty or unparsable data. stb_truetype keeps a pointer into ttf instead of
// copying it, so the bytes must outlive the font.
std::unique_ptr<Font> Font::FromMemory(std::span<const uint8_t> ttf) {
  if (ttf.empty()) return nullptr;
  std::unique_ptr<Font> f(new Font());
  Impl& m = *f->impl_;
  int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&m.info, ttf.data(), offset)) return nullptr;
  m.emScale = stbtt_ScaleForMappingEmToPixels(&m.info, 1.0f);
  stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
  for (int cp = 0; cp < 256; ++cp) {
    m.asciiGlyph[cp] = stbtt_FindGlyphIndex(&m.info, cp);
    int lsb = 0;
    stbtt_GetGlyphHMetrics(&m.info, m.asciiGlyph[cp], &m.asciiAdvance[cp], &lsb);
  }
  return f;
}

const Font& Font::Default() {
  static std::unique_ptr<Font> font = [] {
    auto f = FromMemory(std::span<const uint8_t>(gs_embedded_font, gs_embedded_font_size));
    GS_CHECK(f != nullptr, "the embedded font does not parse");
    return f;
  }();
  return *font;
}

float Font::Ascent(float size) const {
  return static_cast<float>(impl_->ascent) * impl_->emScale * size;
}
float Font::Descent(float size) const {
  return static_cast<float>(impl_->descent) * impl_->emScale * size;
}
// Font files normally store descent as a negative number, so subtracting it adds to the height.
// Ascent 1600, descent -400 and gap 48 give 2048 units, exactly one em when the em is 2048.
float Font::LineHeight(float size) const {
  return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale *
         size;
}
float Font::Advance(uint32_t cp, float size) const {
  return static_cast<float>(impl_->AdvanceUnits(cp)) * impl_->emScale * size;
}
float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  // The left codepoint fills the upper 32 bits, so the pairs AV and VA have different keys. Pairs
  // without kerning are cached as 0.
  uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  auto it = impl_->kerning.find(key);
  int k;
  if (it != impl_->kerning.end()) {
    k = it->second;
  } else {
    k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->GlyphIndex(left), impl_->GlyphIndex(right));
    impl_->kerning.emplace(key, k);
  }
  return static_cast<float>(k) * impl_->emScale * size;
}
bool Font::HasGlyph(uint32_t cp) const { return impl_->GlyphIndex(cp) != 0; }

// ---- atlases ----------------------------------------------------------------------------------

const Glyph* FontAtlas::Find(uint32_t cp) const {
  // Binary search, valid only while glyphs is sorted by codepoint; Bake keeps that order.
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  return it != glyphs.end() && it->codepoint == cp ? &*it : nullptr;
}

// Tries the codepoint, then '?', then the first glyph, and for an empty atlas a blank static
// glyph, so callers always get a valid reference.
const Glyph& FontAtlas::FindOrFallback(uint32_t cp) const {
  if (const Glyph* g = Find(cp)) return *g;
  if (const Glyph* g = Find('?')) return *g;
  static const Glyph none;
  return glyphs.empty() ? none : glyphs.front();
}

FontAtlas Font::Bake(float pixelHeight, std::span<const uint32_t> codepoints, bool sdf,
                     float spread) const {
  const Impl& m = *impl_;
  FontAtlas atlas;
  atlas.pixelHeight = pixelHeight;
  atlas.sdf = sdf;
  atlas.sdfSpread = sdf ? spread : 0.0f;
  float scale = m.emScale * pixelHeight;
  const int kMargin = 1;  // transparent pixels kept around each bitmap, inside its quad
  const int kGap = 2;

  // w and h include the margin and stay 0 for glyphs without a bitmap. x and y are the top left
  // corner in the atlas, counted from the top.
  struct Baked {
    Glyph g;
    int w = 0, h = 0;
    std::vector<uint8_t> bits;
    int x = 0, y = 0;
  };
  std::vector<uint32_t> cps(codepoints.begin(), codepoints.end());
  std::sort(cps.begin(), cps.end());
  cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
  std::vector<Baked> baked;
  baked.reserve(cps.size());
  for (uint32_t cp : cps) {
    int gi = m.GlyphIndex(cp);
    // Codepoints the font lacks are left out, so that FindOrFallback can substitute for them.
    if (gi == 0 && cp != 0) continue;
    Baked b;
    b.g.codepoint = cp;
    b.g.advance = static_cast<float>(m.AdvanceUnits(cp)) * scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* bits = nullptr;
    if (sdf) {
      int pad = static_cast<int>(std::ceil(spread));
      // The outline gets value 128, and each pixel of distance changes it by 128 / spread. With a
      // spread of 4 that is 32 per pixel, reaching 0 four pixels outside, which is why the padding
      // is the spread rounded up.
      bits = stbtt_GetGlyphSDF(&m.info, scale, gi, pad, 128, 128.0f / spread, &w, &h, &xoff, &yoff);
    } else {
      bits = stbtt_GetGlyphBitmap(&m.info, scale, scale, gi, &w, &h, &xoff, &yoff);
    }
    // A space has no bitmap. It is still stored, with an empty quad, because its advance is
    // needed.
    if (bits && w > 0 && h > 0) {
      b.w = w + 2 * kMargin;
      b.h = h + 2 * kMargin;
      b.bits.assign(static_cast<size_t>(b.w * b.h), 0);
      for (int y = 0; y < h; ++y)
        std::copy(bits + y * w, bits + y * w + w, b.bits.begin() + (y + kMargin) * b.w + kMargin);
      // Bitmap rows run downward from yoff (below the baseline is positive).
      b.g.quadMin =
          Vec2(static_cast<float>(xoff - kMargin), static_cast<float>(-(yoff + h + kMargin)));
      // With yoff = -10 and h = 12 the quad runs from y = -3 to y = 11: the 12 bitmap rows plus
      // one margin pixel at each end.
      b.g.quadMax =
          Vec2(static_cast<float>(xoff + w + kMargin), static_cast<float>(-(yoff - kMargin)));
    }
    if (bits) stbtt_FreeBitmap(bits, nullptr);
    baked.push_back(std::move(b));
  }

  // Shelf packing, tallest first, at the smallest power-of-two width no less than the height.
  std::vector<size_t> order(baked.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not baked itself, because the glyphs must be written out in codepoint order.
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
  long area = 0;
  // The total area only gives a starting width. For 20000 pixels, 128 * 128 = 16384 is too small,
  // so packing starts at 256.
  for (const Baked& b : baked) area += static_cast<long>(b.w + kGap) * (b.h + kGap);
  int width = 64;
  while (static_cast<long>(width) * width < area) width *= 2;
  int height = 0;
  // Packs everything again from scratch at each width, doubling until the height no longer exceeds
  // it.
  for (;; width *= 2) {
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i : order) {
      Baked& b = baked[i];
      if (b.w == 0) continue;
      if (x + b.w + kGap > width) {
        x = kGap;
        y += shelf + kGap;
        shelf = 0;
      }
      b.x = x;
      b.y = y;
      x += b.w + kGap;
      shelf = std::max(shelf, b.h);
    }
    height = y + shelf + kGap;
    if (height <= width) break;
  }
  // Height is rounded up to a multiple of 64 (130 becomes 192), so it need not be a power of two
  // as the width is.
  int h2 = (height + 63) / 64 * 64;
  atlas.width = width;
  atlas.height = h2;
  atlas.pixels.assign(static_cast<size_t>(width) * h2, 0);
  for (Baked& b : baked) {
    if (b.w > 0) {
      // Rows bottom first: the bitmap's top row goes highest.
      for (int y = 0; y < b.h; ++y) {
        // With h2 = 128 and b.y = 2, the top row lands in row 125, whose upper edge is 126 / 128,
        // the same value uvMax.y gets below.
        int row = h2 - 1 - (b.y + y);
        std::copy(b.bits.begin() + y * b.w, b.bits.begin() + y * b.w + b.w,
                  atlas.pixels.begin() + static_cast<long>(row) * width + b.x);
      }
      float fw = static_cast<float>(width), fh = static_cast<float>(h2);
      b.g.uvMin = Vec2(static_cast<float>(b.x) / fw, static_cast<float>(h2 - b.y - b.h) / fh);
      b.g.uvMax = Vec2(static_cast<float>(b.x + b.w) / fw, static_cast<float>(h2 - b.y) / fh);
    }
    atlas.glyphs.push_back(b.g);
  }
  return atlas;
}

// Baked on the first call; call_once makes concurrent first callers wait for that one bake. Later
// calls return the same atlas.
const FontAtlas& Font::atlas() const {
  std::call_once(impl_->atlasOnce, [this] {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
          0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u, 0x2715u, 0x221Eu, 0xFFFDu})
      cps.push_back(c);
    impl_->atlas = Bake(kAtlasPixelHeight, cps, false);
  });
  return impl_->atlas;
}

}  // namespace eng
