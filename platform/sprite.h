// Sprites: named regions of the one sprite atlas that the game generates in code at start-up.
// Images and sprite renderers hold a const Sprite*; nullptr draws a plain white quad.
#pragma once

#include <string>

#include "platform/math.h"

namespace eng {

struct Sprite {
  std::string name;
  Vec2 uvMin{0.0f};  // atlas texture coordinates, origin bottom-left
  Vec2 uvMax{1.0f};
  Vec2 size{1.0f};    // pixels in the atlas
  Vec4 border{0.0f};  // nine-slice border in pixels: left, bottom, right, top
};

}  // namespace eng
