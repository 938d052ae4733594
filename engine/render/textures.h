// The two textures every quad can sample: the sprite atlas (RGBA) and the font's glyph atlas
// (coverage). Both are generated in code by the UI; they are uploaded again when they change.
#pragma once

#include <cstdint>

#include "engine/render/gl.h"

namespace eng::render {

class Textures {
 public:
  Textures() = default;
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  void Init();
  // Uploads whichever atlas changed since the last frame.
  void Refresh();
  // Sprite atlas on unit 0, glyphs on unit 1.
  void Bind() const;

 private:
  GLuint atlas_ = 0;
  GLuint glyphs_ = 0;
  uint64_t atlasVersion_ = ~uint64_t{0};
  uint64_t glyphVersion_ = ~uint64_t{0};
};

}  // namespace eng::render
