// Atlas uploads.
#include "engine/render/textures.h"

#include "platform/ui_font.h"
#include "platform/ui_sprites.h"

namespace eng::render {

namespace {
// Keeps two GL textures in step with the sprite and font atlases held in memory. Init makes white
// one-pixel textures, Refresh replaces a texture once its atlas is filled and its version differs,
// and Bind puts both on the units the quads sample. All of it, the destructor included, needs the
// GL context to be current.
GLuint MakeTexture(GLint format, GLenum layout, int w, int h, const void* pixels, bool filter) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed. With GL's default alignment of 4, a glyph row 5 bytes wide would be
  // read as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, GL_UNSIGNED_BYTE, pixels);
  // No mipmaps are uploaded, so a mipmap filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}
}  // namespace

Textures::~Textures() {
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (glyphs_) glDeleteTextures(1, &glyphs_);
}

void Textures::Init() {
  const unsigned char white[4] = {255, 255, 255, 255};
  atlas_ = MakeTexture(GL_RGBA8, GL_RGBA, 1, 1, white, false);
  glyphs_ = MakeTexture(GL_R8, GL_RED, 1, 1, white, false);
}

void Textures::Refresh() {
  // Both atlases are built once, on first use; a rebuilt one has new storage or a new size.
  const SpriteAtlas& sprites = Sprites::atlas();
  // The version mixes the storage address with the size and does not look at the pixels.
  const uint64_t sv = reinterpret_cast<uintptr_t>(sprites.rgba.data()) ^
                      (uint64_t(sprites.width) << 48) ^ (uint64_t(sprites.height) << 32);
  // The size check keeps GL from reading past the buffer. The version is stored only after an
  // upload, so an unfilled atlas is tried again on the next call.
  if (sv != atlasVersion_ && sprites.width > 0 &&
      sprites.rgba.size() == size_t(sprites.width) * sprites.height * 4) {
    glDeleteTextures(1, &atlas_);
    atlas_ =
        MakeTexture(GL_RGBA8, GL_RGBA, sprites.width, sprites.height, sprites.rgba.data(), true);
    atlasVersion_ = sv;
  }
  const FontAtlas& font = Font::Default().atlas();
  const uint64_t fv = reinterpret_cast<uintptr_t>(font.pixels.data()) ^
                      (uint64_t(font.width) << 48) ^ (uint64_t(font.height) << 32);
  if (fv != glyphVersion_ && font.width > 0 &&
      font.pixels.size() == size_t(font.width) * font.height) {
    glDeleteTextures(1, &glyphs_);
    glyphs_ = MakeTexture(GL_R8, GL_RED, font.width, font.height, font.pixels.data(), true);
    glyphVersion_ = fv;
  }
}

void Textures::Bind() const {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphs_);
  // Unit 0 comes last and stays the active one.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
}

}  // namespace eng::render
