// Text layout with the embedded font: wrapping, characters as laid out, truncation, alignment,
// best fit, and the glyph atlas.
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::uitest;

namespace {

// Lays text out directly with the default font and its own atlas, so these tests need no canvas or
// running engine.
TextLayoutResult Lay(std::string_view s, Rect r, TextSettings st) {
  TextLayoutResult out;
  const Font& f = Font::Default();
  TextLayout::Layout(s, r, st, f, f.atlas(), out);
  return out;
}

TextSettings Size(float size) {
  TextSettings st;
  st.fontSize = size;
  return st;
}

}  // namespace

TEST(TextTest, FontMetrics) {
  const Font& f = Font::Default();
  EXPECT_GT(f.Ascent(100), 80.0f);
  // Descent is negative because it is measured upward from the baseline. Ascent minus descent is
  // therefore the full height of a line's box, as used in the tests below.
  EXPECT_LT(f.Descent(100), -10.0f);
  EXPECT_GT(f.LineHeight(100), f.Ascent(100) - f.Descent(100) - 0.01f);
  EXPECT_GT(f.Advance('W', 40), 2.0f * f.Advance('i', 40));
  EXPECT_NEAR(f.Advance('W', 80), 2.0f * f.Advance('W', 40), 1e-3f);
  EXPECT_TRUE(f.HasGlyph(0x20AC));  // euro sign
}

TEST(TextTest, WrapsAtWordsInsideTheRectangle) {
  const Font& f = Font::Default();
  const std::string s = "gold mine lift shaft coins";
  // The rectangle is a little over two of these words wide, so the five words must take at least
  // two lines.
  float word = TextLayout::PreferredWidth("shaft ", Size(40), f);
  Rect r(0, 0, word * 2.2f, 1000);
  TextLayoutResult out = Lay(s, r, Size(40));
  ASSERT_GE(out.lines.size(), 2u);
  EXPECT_EQ(out.characterCount, static_cast<int>(s.size())) << "spaces count, as laid out";
  for (const TextLine& l : out.lines) EXPECT_LE(l.width, r.width + 1e-3f);
  // No word is cut: every line break falls after a space.
  for (size_t i = 1; i < out.lines.size(); ++i)
    EXPECT_EQ(s[static_cast<size_t>(out.lines[i].firstChar) - 1], ' ');
  EXPECT_TRUE(out.fits);

  TextSettings overflow = Size(40);
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  TextLayoutResult one = Lay(s, r, overflow);
  EXPECT_EQ(one.lines.size(), 1u);
  EXPECT_FALSE(one.fits);
  // The preferred width is measured without wrapping, so it matches the extent of the single
  // overflowing line even though that line is wider than the rectangle.
  EXPECT_NEAR(one.extent.x, TextLayout::PreferredWidth(s, Size(40), f), 1e-3f);

  // A word wider than the line is cut where it must be.
  TextLayoutResult cut = Lay("abcdefghijklmnop", Rect(0, 0, 100, 1000), Size(40));
  // With no space to break at, the sixteen letters are spread over several lines, and the count
  // shows that none is dropped.
  EXPECT_GT(cut.lines.size(), 2u);
  EXPECT_EQ(cut.characterCount, 16);
}

TEST(TextTest, CharacterCountAsLaidOut) {
  // Spaces count but line breaks do not, so "12\n34" gives 4. Characters are counted, not bytes:
  // the last row holds five UTF-8 bytes that form two characters.
  const struct {
    const char* text;
    int count;
  } cases[] = {{"", 0},      {"7", 1},      {"123", 3},
               {"1 500", 5}, {"12\n34", 4}, {"\xc3\xa9\xe2\x82\xac", 2}};
  for (const auto& c : cases) {
    TextSettings st = Size(40);
    st.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay(c.text, Rect(0, 0, 500, 500), st).characterCount, c.count) << c.text;
  }
  // Lines cut off at the bottom are not laid out.
  TextSettings st = Size(40);
  // A box of one line plus 10 units has room for "one" but not for a second line, so 3 characters
  // remain. With vertical overflow all three lines are kept: 3 + 3 + 5 = 11.
  float lineBox = Font::Default().Ascent(40) - Font::Default().Descent(40);
  TextLayoutResult out = Lay("one\ntwo\nthree", Rect(0, 0, 500, lineBox + 10), st);
  EXPECT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.characterCount, 3);
  EXPECT_FALSE(out.fits);
  st.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(Lay("one\ntwo\nthree", Rect(0, 0, 500, lineBox + 10), st).characterCount, 11);
}

TEST(TextTest, AlignsInsideTheRectangle) {
  // The rectangle is centred on the origin, from -200 to 200 across and -100 to 100 up, so centred
  // text should have its middle near x = 0.
  Rect r(-200, -100, 400, 200);
  for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    TextSettings st = Size(40);
    st.alignment = a;
    TextLayoutResult out = Lay("Play", r, st);
    ASSERT_EQ(out.lines.size(), 1u);
    // Starting from opposite extremes lets the first quad replace both bounds.
    Vec2 mn(1e9f), mx(-1e9f);
    for (const GlyphQuad& q : out.quads) mn = glm::min(mn, q.min), mx = glm::max(mx, q.max);
    float mid = (mn.x + mx.x) * 0.5f;
    float baseline = out.lines[0].baseline;
    switch (a) {
      case TextAnchor::UpperLeft:
        // The side checks allow a few units because glyph quads need not touch the edge exactly.
        // The baseline follows from the font metrics alone and is held to 1e-3.
        EXPECT_NEAR(mn.x, r.xMin(), 6.0f);
        EXPECT_NEAR(baseline, r.yMax() - Font::Default().Ascent(40), 1e-3f);
        break;
      case TextAnchor::MiddleCenter:
        EXPECT_NEAR(mid, 0.0f, 4.0f);
        break;
      // Only LowerRight gets here, as the loop has three anchors. Descent is negative, so
      // subtracting it lifts the baseline above the bottom edge.
      default:
        EXPECT_NEAR(mx.x, r.xMax(), 6.0f);
        EXPECT_NEAR(baseline, r.yMin() - Font::Default().Descent(40), 1e-3f);
    }
    for (const GlyphQuad& q : out.quads) {
      EXPECT_LT(q.uvMin.x, q.uvMax.x);
      EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
  }
}

TEST(TextTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings st;
  st.bestFit = true;
  st.bestFitMinSize = 10;
  st.bestFitMaxSize = 120;
  const char* s = "NOT ENOUGH COINS";
  TextLayoutResult small = Lay(s, Rect(0, 0, 300, 80), st);
  TextLayoutResult large = Lay(s, Rect(0, 0, 900, 300), st);
  EXPECT_TRUE(small.fits);
  EXPECT_TRUE(large.fits);
  // Together with the limit of 120 below, this shows that the small text was stopped by its
  // rectangle and not by the maximum size. The check one size up depends on that.
  EXPECT_GT(large.fontSize, small.fontSize);
  EXPECT_LE(large.fontSize, 120.0f);
  // One step larger no longer fits.
  TextSettings fixed = st;
  fixed.bestFit = false;
  fixed.fontSize = small.fontSize + 1;
  EXPECT_FALSE(Lay(s, Rect(0, 0, 300, 80), fixed).fits);
}

TEST(TextTest, AtlasHoldsPrintableGlyphs) {
  const FontAtlas& a = Font::Default().atlas();
  ASSERT_GT(a.width, 0);
  ASSERT_EQ(a.pixels.size(), static_cast<size_t>(a.width) * a.height);
  // The range runs from '!' to '~'. Space, at 32, is left out because it has no ink to find.
  for (uint32_t c = 33; c < 127; ++c) {
    const Glyph* g = a.Find(c);
    ASSERT_NE(g, nullptr) << static_cast<char>(c);
    EXPECT_GT(g->advance, 0.0f);
    EXPECT_LT(g->quadMin.x, g->quadMax.x);
    EXPECT_GE(g->uvMin.x, 0.0f);
    EXPECT_LE(g->uvMax.y, 1.0f);
    // Some coverage inside the glyph's region.
    int x0 = static_cast<int>(g->uvMin.x * a.width), x1 = static_cast<int>(g->uvMax.x * a.width);
    // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives the pixel bounds
    // of the glyph's region. The end bounds are exclusive in the loops.
    int y0 = static_cast<int>(g->uvMin.y * a.height), y1 = static_cast<int>(g->uvMax.y * a.height);
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += a.pixels[static_cast<size_t>(y) * a.width + x] > 128;
    EXPECT_GT(ink, 0) << static_cast<char>(c);
  }
  // A code point with no glyph in the atlas comes back as the question mark's glyph.
  EXPECT_EQ(a.FindOrFallback(0x4E2D).codepoint, static_cast<uint32_t>('?'));
  FontAtlas sdf = Font::Default().Bake(32, std::vector<uint32_t>{'A', 'B'}, true);
  EXPECT_TRUE(sdf.sdf);
  // Only the requested characters are baked, with no extra fallback glyph.
  EXPECT_EQ(sdf.glyphs.size(), 2u);
}

class TextComponentTest : public UITest {};

TEST_F(TextComponentTest, RelaysOutWhenTextOrSizeChanges) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt =
      Box(canvas, "label", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(300, 60));
  Text& t = rt.gameObject().AddComponent<Text>();
  t.fontSize = 40;
  t.SetText("12");
  // No frame is run anywhere in this test, so the counts must be up to date when they are asked
  // for, including after a plain write to fontSize.
  EXPECT_EQ(t.characterCount(), 2);
  t.SetText("1.5K");
  EXPECT_EQ(t.characterCount(), 4);
  float w = t.preferredWidth();
  t.fontSize = 80;
  // Doubling the font size doubles the preferred width, whatever the rectangle allows.
  EXPECT_NEAR(t.preferredWidth(), 2 * w, 1e-2f);
  EXPECT_EQ(t.characterCount(), 0) << "an 80 size line does not fit a 60 high rectangle";
  // At size 100 the metrics test puts a line's box above 90 units, so at size 80 it is over 72.
  // That is too tall for 60 but leaves room in 120.
  rt.SetSizeDelta(Vec2(300, 120));
  EXPECT_EQ(t.characterCount(), 4);
}
