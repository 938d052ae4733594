// The look of the mine: the warm flat palette, shared materials and meshes, and small helpers that
// put meshes, labels and world-space UI on scene objects. Meshes are built once and shared, so
// the renderer can draw every copy of a piece in one instanced call.
//
// The camera looks along -z (the miner walks toward -x when the stick points right), so every
// label, sprite and canvas that must read on screen is turned half a turn about y.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render_data.h"

namespace eng {
class Canvas;
class RectTransform;
class Text;
class Image;
}  // namespace eng

namespace look {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

// An sRGB colour from 0xRRGGBB (the renderer takes material and vertex colours as sRGB).
constexpr Color Hex(uint32_t rgb, float a = 1.0f) {
  return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
               static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
               static_cast<float>(rgb & 0xff) / 255.0f, a);
}

namespace pal {
inline constexpr Color sky = Hex(0x8fd3f4);
inline constexpr Color grass = Hex(0x8cc152);
inline constexpr Color grassDark = Hex(0x6fa03c);
inline constexpr Color soil = Hex(0xa86f3d);
inline constexpr Color soilDark = Hex(0x7d4f2a);
inline constexpr Color rockDark = Hex(0x5b4636);
inline constexpr Color rockMid = Hex(0x7a5c45);
inline constexpr Color rockLight = Hex(0x9c7a5b);
inline constexpr Color cave = Hex(0x3e2c22);
inline constexpr Color gold = Hex(0xffc93c);
inline constexpr Color goldDeep = Hex(0xe8a317);
inline constexpr Color wood = Hex(0xc98b4f);
inline constexpr Color woodDark = Hex(0x8e5a2f);
inline constexpr Color iron = Hex(0x6d7278);
inline constexpr Color ironDark = Hex(0x4a4e53);
inline constexpr Color rope = Hex(0xd9c29a);
inline constexpr Color skin = Hex(0xf2c29b);
inline constexpr Color helmet = Hex(0xffd23f);
inline constexpr Color workerHelmet = Hex(0xf5f1e6);
inline constexpr Color overalls = Hex(0x3f7cc8);
inline constexpr Color workerOveralls = Hex(0xe07a3f);
inline constexpr Color shirt = Hex(0xd94f3d);
inline constexpr Color boots = Hex(0x4b3526);
inline constexpr Color sack = Hex(0xb98a55);
inline constexpr Color lamp = Hex(0xfff2b0);
inline constexpr Color red = Hex(0xe5533d);
inline constexpr Color green = Hex(0x4fbf5a);
inline constexpr Color blue = Hex(0x4a90d9);
inline constexpr Color purple = Hex(0x9a6fd6);
inline constexpr Color white = Hex(0xffffff);
inline constexpr Color ink = Hex(0x2b1d14);
inline constexpr Color grey = Hex(0x9a9a9a);
}  // namespace pal

// One shared material per colour and shader.
std::shared_ptr<eng::Material> Mat(const Color& c, eng::Shader shader = eng::Shader::Opaque);
// White: for meshes whose parts carry their own colours.
std::shared_ptr<eng::Material> Painted();

// A piece of a combined mesh: a shared primitive placed, turned (Euler degrees), scaled, tinted.
struct Part {
  std::shared_ptr<const eng::Mesh> mesh;
  Vec3 pos{0.0f};
  Vec3 euler{0.0f};
  Vec3 scale{1.0f};
  Color tint{1.0f};
};
// The parts as one vertex-coloured mesh (draw it with Painted()).
std::shared_ptr<const eng::Mesh> Combine(std::string name, std::initializer_list<Part> parts);
std::shared_ptr<const eng::Mesh> Combine(std::string name, const std::vector<Part>& parts);
// An axis-aligned box between two corners, as a part.
Part Block(Vec3 min, Vec3 max, const Color& c);
// A box whose colour runs from `from` at min[axis] to `to` at max[axis]: darkening into a corner
// where two surfaces meet.
Part Gradient(Vec3 min, Vec3 max, const Color& from, const Color& to, int axis);
// The box between two corners cut along x into blocks about `width` wide, each a little lighter
// or darker than `c` (by up to `vary`), so rock and soil read as blocks, not one plane. The same
// seed gives the same blocks.
void Blocks(std::vector<Part>& out, Vec3 min, Vec3 max, const Color& c, float width, float vary,
            uint32_t seed);
// A deterministic number in [0, 1) from a seed and an index.
float Hash(uint32_t seed, uint32_t i);

// An object under `parent` at a local pose.
eng::GameObject& Node(std::string name, eng::Transform* parent, Vec3 pos = Vec3(0.0f),
                      Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f));
eng::MeshRenderer& Draw(eng::GameObject& o, std::shared_ptr<const eng::Mesh> mesh,
                        std::shared_ptr<eng::Material> material);
// An object that draws `mesh`: with Painted() when `material` is empty.
eng::GameObject& Piece(std::string name, eng::Transform* parent,
                       std::shared_ptr<const eng::Mesh> mesh,
                       std::shared_ptr<eng::Material> material = nullptr, Vec3 pos = Vec3(0.0f),
                       Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f));

// Relative luminance of a display colour, and the contrast ratio of two (1 to 21).
float Luminance(const Color& c);
float Contrast(const Color& a, const Color& b);
// A rim of dark ink around a light text (white around a dark one), sized to the text, so it
// reads whatever is behind it.
void Outline(eng::TextMesh& t, float lineHeight);
void Outline(eng::Text& t);

// A soft round shadow lying on the ground under `parent` (a decal), `size` world units across,
// a little toward the camera and the way the light falls so it shows beside what casts it.
eng::SpriteRenderer& Shadow(eng::Transform* parent, Vec2 size, float opacity = 0.5f,
                            Vec3 pos = Vec3(0.12f, 0.02f, 0.3f));
// A glint that flashes now and then at `pos` (gold in the rock).
eng::GameObject& Glint(eng::Transform* parent, Vec3 pos, float size);

// A 3-D label on its own child object, `height` world units per line, facing the camera, with an
// outline.
eng::TextMesh& Label(eng::Transform* parent, std::string name, std::string text, Vec3 pos,
                     float height, const Color& color, bool billboard = false);

// A world-space canvas of `size` canvas units, `unit` world units per canvas unit, facing the
// camera, catching taps through the main camera.
eng::Canvas& WorldCanvas(std::string name, eng::Transform* parent, Vec3 pos, Vec2 size,
                         float unit = 0.01f);
// UI pieces: a rectangle with anchors at its parent's centre, an image, a text (outlined).
eng::RectTransform& Rect(std::string name, eng::Transform* parent, Vec2 pos, Vec2 size);
eng::Image& Picture(eng::RectTransform& rt, const char* sprite, const Color& color,
                    bool raycast = false);
eng::Text& Caption(eng::RectTransform& rt, std::string text, float fontSize, const Color& color);

}  // namespace look
