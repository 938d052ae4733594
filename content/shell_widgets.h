// Pieces the shell's screens share: rectangles tied to a corner or edge, titles with a drop
// shadow, the coin counter, big tiles, snapping carousels, small idle motions, and the coin video
// that says so when there is none.
#pragma once

#include <string>

#include "platform/engine.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng
class ScrollSnapLayoutGroup;

namespace content::shell {

// A rectangle tied to `anchor` (a corner, an edge's middle or the centre): its centre lies `pos`
// from that point.
eng::RectTransform& Anchored(std::string name, eng::Transform* parent, eng::Vec2 anchor,
                             eng::Vec2 pos, eng::Vec2 size);
// A text with a dark copy behind it, a little down and to the right, that follows what the front
// one says; returns the front one.
eng::Text& Shadowed(eng::RectTransform& rt, std::string text, float fontSize,
                    const eng::Color& color);
// The coin balance in a dark pill with the coin icon, following the wallet by itself. Returns
// the pill (the object a shop shakes).
eng::RectTransform& CoinCounter(eng::Transform* parent, const char* name, eng::Vec2 anchor,
                                eng::Vec2 pos);
// A big square button with an icon and a caption under it.
void Tile(eng::Transform* parent, const char* name, eng::Vec2 pos, const char* icon,
          const eng::Color& color, const char* caption, void (*action)());
// A carousel of cards on `view`, scrolled along one axis: the cards go under its scrollPanel; it
// measures from a centre object of its own and moves the scroll rect itself (no inertia, no wheel
// scrolling of the rect's own). Spacing and card sizes are the caller's.
ScrollSnapLayoutGroup& SnapCarousel(eng::RectTransform& view, bool vertical);
// Idle motions while the object is shown: moving by `offset` and back, or a slow swell.
void Bob(eng::GameObject& o, eng::Vec3 offset, float seconds);
void Breathe(eng::GameObject& o);
// The coin video: asked for when one is ready, otherwise the message line says there is none.
void CoinVideo();

}  // namespace content::shell
