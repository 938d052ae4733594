// What the UI draws: images (sprites from the atlas, plain, nine-sliced or partly filled) and text
// labels. Each graphic turns itself into triangles in its rectangle's local space; the draw lists
// (platform/ui_draw.h) place them on the screen or in the world.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sprite.h"
#include "platform/tween.h"
#include "platform/ui_font.h"
#include "platform/ui_layout.h"
#include "platform/ui_rect.h"

namespace eng {

struct UIVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color color{1.0f};
};

// Triangles of graphics, three indices each, counter-clockwise seen from the screen (draw the UI
// without face culling: mirrored scales flip them).
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  uint32_t AddVertex(const Vec2& p, const Vec2& uv, const Color& c);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // An axis-aligned quad, min to max, uvs min to max.
  void AddQuad(const Vec2& mn, const Vec2& mx, const Vec2& uvMin, const Vec2& uvMax,
               const Color& c);
};

// Which texture a graphic's uvs refer to: the sprite atlas (Sprites::atlas()) or the font atlas
// (Font::Default().atlas()).
enum class UITexture : uint8_t { Sprites, Font };

// The base of what is drawn. Its colour is a tween target (Tween::Fade, Tween::ColorTo).
class Graphic : public UIBehaviour, public ColorTarget {
 public:
  Color color{1.0f};
  bool raycastTarget = true;  // catches pointer events (and blocks those behind it)

  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }
  GameObject& colorOwner() override { return gameObject(); }
  // A multiplier over `color` that selectables set for their pressed or disabled look; separate
  // so tweens of `color` and the tint do not fight.
  Color tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  // color x tint x the alpha of the canvas groups above: what is drawn.
  Color drawColor() const;

  virtual UITexture texture() const { return UITexture::Sprites; }
  // Appends this graphic's triangles in its rectangle's local space, colour drawColor().
  virtual void PopulateMesh(UIMesh& mesh) const = 0;
  // What the mesh may cover, local space: the rectangle, or more for texts whose glyphs may
  // spill out (a bound, not the exact extent).
  virtual Rect localBounds() const;

 private:
  Color tint_{1.0f};
};

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
  enum class Origin180 { Bottom, Left, Top, Right };
  enum class Origin360 { Bottom, Right, Top, Left };

  const Sprite* sprite = nullptr;  // nullptr: a plain quad of `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;  // 0..1 (clamped when drawn)
  bool fillCenter = true;   // sliced: draw the middle
  bool preserveAspect = false;
  // Sliced: canvas units per sprite border pixel.
  float pixelsPerUnitMultiplier = 1.0f;

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  // The part of the rectangle drawn (smaller than rect() with preserveAspect), local space.
  Rect drawingRect() const;

  void PopulateMesh(UIMesh& mesh) const override;
  float LayoutPreferred(int axis) const override;
  uint64_t LayoutInputKey() const override;
};

class Text : public Graphic, public ILayoutElement {
 public:
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool bestFit = false;
  float bestFitMinSize = 10.0f;
  float bestFitMaxSize = 40.0f;
  // A rim of outlineColor around every glyph, outlineWidth canvas units wide (0: none), so a
  // label reads on any background.
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;

  const std::string& text() const { return text_; }
  void SetText(std::string_view s);

  TextSettings settings() const;
  // The text laid out in the current rectangle (cached until text, settings or size change).
  const TextLayoutResult& layout() const;
  // Characters as laid out (see TextLayoutResult::characterCount).
  int characterCount() const { return layout().characterCount; }
  // Unwrapped width; height wrapped at the current width.
  float preferredWidth() const;
  float preferredHeight() const;

  UITexture texture() const override { return UITexture::Font; }
  void PopulateMesh(UIMesh& mesh) const override;
  Rect localBounds() const override;
  float LayoutPreferred(int axis) const override;
  uint64_t LayoutInputKey() const override;

 private:
  std::string text_;
  uint32_t textVersion_ = 1;
  uint64_t SettingsKey() const;
  mutable TextLayoutResult cache_;
  mutable uint64_t cacheKey_ = 0;
  mutable uint64_t prefWidthKey_ = 0, prefHeightKey_ = 0;
  mutable float prefWidth_ = 0.0f, prefHeight_ = 0.0f;
};

}  // namespace eng
