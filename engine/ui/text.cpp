// Text layout (UTF-8, word wrapping, alignment, truncation, best fit) and the Text component.
#include <algorithm>
#include <cmath>

#include "engine/ui/internal.h"

namespace eng {

namespace {

// Turns UTF-8 text into positioned glyph quads: bytes become codepoints, codepoints are broken
// into lines, and each kept line is placed in a rectangle by its alignment. The TextLayout
// functions run these steps over buffers shared per thread, so the results of one call are
// overwritten by the next. The Text component sits on top and caches a layout, a preferred width
// and a preferred height, each recomputed only when a hash of its inputs changes. Its mesh and,
// for overflowing text, its bounds are built from the cached layout.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0, n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    int len;
    if (b < 0x80) {
      cp = b, len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, len = 4;
    } else {
      out.push_back(0xFFFD);  // a stray continuation or invalid lead byte
      ++i;
      continue;
    }
    // A sequence whose announced length runs past the end yields one U+FFFD and ends the decoding.
    if (i + static_cast<size_t>(len) > n) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skip only the lead byte, so that what follows is decoded on its own: E2 41 42 gives
      // U+FFFD, 'A', 'B'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
}

struct LineRange {
  int begin, end;  // [begin, end) into the codepoints, line break excluded
  float width;     // without trailing spaces
};

float Measure(const std::vector<uint32_t>& cps, int begin, int end, float size, const Font& font,
              bool trimTrailing) {
  if (trimTrailing)
    while (end > begin && cps[end - 1] == ' ') --end;
  float w = 0.0f;
  for (int i = begin; i < end; ++i) {
    // The first codepoint of a range has no left neighbour on its line, so no kerning is applied
    // to it; LayoutAt places glyphs by the same rule.
    if (i > begin) w += font.Kerning(cps[i - 1], cps[i], size);
    w += font.Advance(cps[i], size);
  }
  return w;
}

// Greedy breaking in one pass, with width holding the running width of the line from start. Empty
// text gives no lines at all, while text ending in a line break gives an empty last line.
void BreakLines(const std::vector<uint32_t>& cps, float size, float maxWidth, bool wrap,
                const Font& font, std::vector<LineRange>& lines) {
  lines.clear();
  int n = static_cast<int>(cps.size());
  if (n == 0) return;
  int start = 0, lastSpace = -1;
  float width = 0.0f;
  auto emit = [&](int b, int e) { lines.push_back({b, e, Measure(cps, b, e, size, font, true)}); };
  for (int i = 0; i < n; ++i) {
    uint32_t cp = cps[i];
    if (cp == '\r') continue;
    if (cp == '\n') {
      int e = i;
      if (e > start && cps[e - 1] == '\r') --e;
      emit(start, e);
      start = i + 1;
      lastSpace = -1;
      width = 0.0f;
      continue;
    }
    float adv = font.Advance(cp, size) + (i > start ? font.Kerning(cps[i - 1], cp, size) : 0.0f);
    // A space never starts a new line; it hangs past the edge and Measure trims it. The small
    // tolerance keeps rounding from wrapping text that exactly fills the width.
    if (wrap && cp != ' ' && i > start && width + adv > maxWidth + 1e-3f) {
      if (lastSpace >= start) {
        // Break after the last space; the word carried over starts the next line.
        emit(start, lastSpace + 1);
        // With advances of 10, no kerning and a limit of 40, "aa bb" overflows at the second b:
        // "aa " is emitted with width 20, start becomes 3, and the carried "b" gives width 10
        // before this b is added.
        start = lastSpace + 1;
        width = Measure(cps, start, i, size, font, false);
        adv = font.Advance(cp, size) + (i > start ? font.Kerning(cps[i - 1], cp, size) : 0.0f);
      } else {
        // The condition i > start guarantees at least one codepoint on the cut line, so even a
        // zero width makes progress.
        emit(start, i);  // one word wider than the line: cut it
        start = i;
        width = 0.0f;
        adv = font.Advance(cp, size);
      }
      lastSpace = -1;
    }
    width += adv;
    if (cp == ' ') lastSpace = i;
  }
  emit(start, n);
}

// One set per thread, reused to avoid allocating on each layout. LayoutAt refills lines but leaves
// cps alone, which lets the best-fit search decode once and try many sizes.
struct Scratch {
  std::vector<uint32_t> cps;
  std::vector<LineRange> lines;
};
Scratch& Tls() {
  thread_local Scratch s;
  return s;
}

// The first line counts from ascent to descent and each further one adds a full line step. Descent
// is subtracted, so it is expected to be negative: ascent 8, descent -2, line height 12 and
// spacing 1 give 34 for three lines.
float BlockHeight(int lines, float size, float lineSpacing, const Font& font) {
  if (lines <= 0) return 0.0f;
  return font.Ascent(size) - font.Descent(size) +
         static_cast<float>(lines - 1) * font.LineHeight(size) * lineSpacing;
}

// Lays out at one size; returns whether everything fits.
bool LayoutAt(const std::vector<uint32_t>& cps, const Rect& rect, const TextSettings& st,
              float size, const Font& font, const FontAtlas& atlas, TextLayoutResult* out) {
  bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<LineRange>& lines = Tls().lines;
  BreakLines(cps, size, rect.width, wrap, font, lines);
  int kept = static_cast<int>(lines.size());
  const float kTolerance = 0.5f;
  // Lines are dropped from the end; none remain if even one is too tall.
  if (st.verticalOverflow == VerticalWrapMode::Truncate)
    while (kept > 0 && BlockHeight(kept, size, st.lineSpacing, font) > rect.height + kTolerance)
      --kept;
  float maxWidth = 0.0f;
  for (int i = 0; i < kept; ++i) maxWidth = std::max(maxWidth, lines[i].width);
  // A dropped line counts as not fitting, which is what makes best fit try a smaller size. Width
  // is tested only without wrapping, since BreakLines has already used it as the limit.
  bool fits = kept == static_cast<int>(lines.size()) &&
              BlockHeight(kept, size, st.lineSpacing, font) <= rect.height + kTolerance &&
              (wrap || maxWidth <= rect.width + kTolerance);
  if (!out) return fits;

  out->quads.clear();
  out->lines.clear();
  out->characterCount = 0;
  out->fontSize = size;
  out->fits = fits;
  float h = BlockHeight(kept, size, st.lineSpacing, font);
  out->extent = Vec2(maxWidth, h);
  int a = static_cast<int>(st.alignment);
  // Alignment is read as a 3 by 3 grid, row by row from the top left: 5 gives column 2, row 1, so
  // right and middle.
  int col = a % 3, row = a / 3;
  // The y axis points up, so top is the upper edge of the block. For a rectangle from 0 to 100 and
  // h = 34 it is 100, 67 or 34.
  float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + h * 0.5f : rect.yMin() + h;
  float asc = font.Ascent(size);
  float lineStep = font.LineHeight(size) * st.lineSpacing;
  // Glyph boxes are stored at the atlas's pixel height; size 24 with a 48 pixel atlas scales them
  // by 0.5.
  float toUnits = atlas.pixelHeight > 0.0f ? size / atlas.pixelHeight : 0.0f;
  int charIndex = 0;
  for (int li = 0; li < kept; ++li) {
    const LineRange& L = lines[li];
    float baseline = top - asc - static_cast<float>(li) * lineStep;
    float x = col == 0   ? rect.xMin()
              : col == 1 ? rect.center().x - L.width * 0.5f
                         : rect.xMax() - L.width;
    TextLine tl;
    tl.firstChar = charIndex;
    tl.width = L.width;
    tl.baseline = baseline;
    for (int i = L.begin; i < L.end; ++i) {
      uint32_t cp = cps[i];
      if (cp == '\r') continue;
      if (i > L.begin) x += font.Kerning(cps[i - 1], cp, size);
      // Spaces advance x and take a character index but produce no quad, so "a b" has quads with
      // indices 0 and 2.
      if (cp != ' ') {
        const Glyph& g = atlas.FindOrFallback(cp);
        if (g.quadMax.x > g.quadMin.x) {
          GlyphQuad q;
          q.min = Vec2(x, baseline) + g.quadMin * toUnits;
          q.max = Vec2(x, baseline) + g.quadMax * toUnits;
          q.uvMin = g.uvMin;
          q.uvMax = g.uvMax;
          q.charIndex = charIndex;
          q.line = li;
          out->quads.push_back(q);
        }
      }
      x += font.Advance(cp, size);
      ++charIndex;
    }
    tl.charCount = charIndex - tl.firstChar;
    out->lines.push_back(tl);
  }
  out->characterCount = charIndex;
  return fits;
}

}  // namespace

void TextLayout::Layout(std::string_view utf8, const Rect& rect, const TextSettings& st,
                        const Font& font, const FontAtlas& atlas, TextLayoutResult& out) {
  std::vector<uint32_t>& cps = Tls().cps;
  DecodeUtf8(utf8, cps);
  float size = std::max(st.fontSize, 0.0f);
  if (st.bestFit) {
    int lo = std::max(1, static_cast<int>(std::floor(st.bestFitMinSize)));
    int hi = std::max(lo, static_cast<int>(std::floor(st.bestFitMaxSize)));
    int best = lo;
    // Binary search for the largest whole size that fits, assuming that smaller sizes fit whenever
    // a larger one does. From 10 to 20 with 13 the largest fit, it tries 15, 12, 13, 14 and keeps
    // 13. If nothing fits, the minimum stays.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (LayoutAt(cps, rect, st, static_cast<float>(mid), font, atlas, nullptr)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  LayoutAt(cps, rect, st, size, font, atlas, &out);
}

float TextLayout::PreferredWidth(std::string_view utf8, const TextSettings& st, const Font& font) {
  std::vector<uint32_t>& cps = Tls().cps;
  DecodeUtf8(utf8, cps);
  std::vector<LineRange>& lines = Tls().lines;
  BreakLines(cps, st.fontSize, 0.0f, false, font, lines);
  float w = 0.0f;
  for (const LineRange& l : lines) w = std::max(w, l.width);
  return w;
}

float TextLayout::PreferredHeight(std::string_view utf8, float width, const TextSettings& st,
                                  const Font& font) {
  std::vector<uint32_t>& cps = Tls().cps;
  DecodeUtf8(utf8, cps);
  std::vector<LineRange>& lines = Tls().lines;
  // A negative width means no width is known, so only explicit line breaks count.
  bool wrap = width >= 0.0f && st.horizontalOverflow == HorizontalWrapMode::Wrap;
  BreakLines(cps, st.fontSize, width, wrap, font, lines);
  return BlockHeight(static_cast<int>(lines.size()), st.fontSize, st.lineSpacing, font);
}

// ---- Text -------------------------------------------------------------------------------------

void Text::SetText(std::string_view s) {
  if (s == text_) return;
  text_.assign(s);
  // The version stands for the text in the cache keys, so it must change whenever text_ does.
  ++textVersion_;
  // A laid-out label may change its size: the next pass (light or full) looks again.
  if (RectTransform* rt = rectTransform()) UIAccess::MarkLayoutDirty(*rt);
}

TextSettings Text::settings() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.bestFit = bestFit;
  s.bestFitMinSize = bestFitMinSize;
  s.bestFitMaxSize = bestFitMaxSize;
  return s;
}

// Covers what the preferred sizes depend on. Alignment is left out because it moves glyphs without
// resizing the text; layout() mixes it in itself.
uint64_t Text::SettingsKey() const {
  uint64_t h = HashMix(0x54455854, textVersion_);
  h = HashMix(h, static_cast<uint64_t>(horizontalOverflow) * 4 +
                     static_cast<uint64_t>(verticalOverflow) * 2 + (bestFit ? 1 : 0));
  for (float f : {fontSize, lineSpacing, bestFitMinSize, bestFitMaxSize}) h = HashFloat(h, f);
  return h;
}

const TextLayoutResult& Text::layout() const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  uint64_t key = HashMix(SettingsKey(), static_cast<uint64_t>(alignment));
  // Position matters as well as size, because the quads are stored in the rectangle's coordinates.
  for (float f : {r.x, r.y, r.width, r.height}) key = HashFloat(key, f);
  if (key != cacheKey_) {
    const Font& font = Font::Default();
    TextLayout::Layout(text_, r, settings(), font, font.atlas(), cache_);
    cacheKey_ = key;
  }
  return cache_;
}

float Text::preferredWidth() const {
  uint64_t key = SettingsKey();
  if (key != prefWidthKey_) {
    prefWidth_ = TextLayout::PreferredWidth(text_, settings(), Font::Default());
    prefWidthKey_ = key;
  }
  return prefWidth_;
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : -1.0f;
  uint64_t key = HashFloat(SettingsKey(), width);
  if (key != prefHeightKey_) {
    prefHeight_ = TextLayout::PreferredHeight(text_, width, settings(), Font::Default());
    prefHeightKey_ = key;
  }
  return prefHeight_;
}

float Text::LayoutPreferred(int axis) const {
  return axis == 0 ? preferredWidth() : preferredHeight();
}

uint64_t Text::LayoutInputKey() const { return SettingsKey(); }

Rect Text::localBounds() const {
  Rect r = Graphic::localBounds();
  if (horizontalOverflow == HorizontalWrapMode::Wrap &&
      verticalOverflow == VerticalWrapMode::Truncate) {
    // Kept inside the rectangle but for glyph bearings: a margin says enough without laying out.
    float m = fontSize * 0.25f;
    return Rect(r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m);
  }
  // Starting from the rectangle means overflowing glyphs can only enlarge the bounds.
  Vec2 mn = r.min(), mx = r.max();
  for (const GlyphQuad& q : layout().quads) mn = glm::min(mn, q.min), mx = glm::max(mx, q.max);
  return Rect::MinMax(mn, mx);
}

void Text::PopulateMesh(UIMesh& mesh) const {
  const TextLayoutResult& l = layout();
  if (l.quads.empty()) return;
  Color col = drawColor();
  if (outlineWidth > 0.0f) {
    Color rim = outlineColor;
    // The outline fades with the text: alpha 0.8 under a text alpha of 0.5 becomes 0.4.
    rim.w *= col.w;
    for (const Vec2& d : kOutlineOffsets) {
      const Vec2 o = d * outlineWidth;
      for (const GlyphQuad& q : l.quads) mesh.AddQuad(q.min + o, q.max + o, q.uvMin, q.uvMax, rim);
    }
  }
  // Added after the outline copies so that the text itself is drawn over them.
  for (const GlyphQuad& q : l.quads) mesh.AddQuad(q.min, q.max, q.uvMin, q.uvMax, col);
}

}  // namespace eng
