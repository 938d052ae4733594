/*
 * Turns short descriptions of shapes, colours and text into meshes and scene objects. Shapes go in
 * as Parts, from Block, Gradient, Blocks or by hand, and Combine bakes them into one mesh; Piece
 * then makes a Node and has Draw put the mesh on it, by default with the white material from
 * Painted. Labels and captions pass through Outline, which picks a rim from the text's luminance.
 * The only state kept between calls is the material cache in Mat.
 */
#include "content/look.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "platform/ui.h"
#include "toolkit/ground_shadow.h"

using namespace eng;

namespace look {

// The key is the exact colour components plus the shader, so equal requests get the same object
// and a change made to it shows on everything that uses it. The cache holds its own reference, so
// materials live until the program ends.
std::shared_ptr<Material> Mat(const Color& c, Shader shader) {
  using Key = std::tuple<float, float, float, float, int>;
  static std::map<Key, std::shared_ptr<Material>> cache;
  Key k{c.r, c.g, c.b, c.a, static_cast<int>(shader)};
  auto it = cache.find(k);
  if (it != cache.end()) return it->second;
  auto m = std::make_shared<Material>(c, shader);
  cache.emplace(k, m);
  return m;
}

std::shared_ptr<Material> Painted() { return Mat(pal::white); }

std::shared_ptr<const Mesh> Combine(std::string name, std::initializer_list<Part> parts) {
  // The explicit vector selects the other overload; passing the list on as it is would call this
  // function again without end.
  return Combine(std::move(name), std::vector<Part>(parts));
}

// The unit box is centred on its origin, so the midpoint places it and the difference sizes it:
// corners (0, 0, 0) and (2, 1, 1) give position (1, 0.5, 0.5) and scale (2, 1, 1).
Part Block(Vec3 mn, Vec3 mx, const Color& c) {
  return Part{Primitives::Box(), (mn + mx) * 0.5f, Vec3(0.0f), mx - mn, c};
}

Part Gradient(Vec3 mn, Vec3 mx, const Color& from, const Color& to, int axis) {
  // A fresh box on every call, not the shared one, because the colours are written into its
  // vertices. The part's tint stays white so that these colours carry the look.
  auto box = std::make_shared<Mesh>(MeshBuilder::Box());
  box->colors.resize(box->positions.size());
  for (size_t i = 0; i < box->positions.size(); ++i)
    box->colors[i] = Lerp(from, to, box->positions[i][axis] + 0.5f);  // the unit box spans ±0.5
  return Part{box, (mn + mx) * 0.5f, Vec3(0.0f), mx - mn, Color(1.0f)};
}

// Unsigned arithmetic wraps by definition, so the result is the same on every run.
float Hash(uint32_t seed, uint32_t i) {
  uint32_t h = seed * 0x9e3779b9u ^ (i + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // The top 24 bits fit a float exactly, and the largest, 16777215, divided by 16777216 stays
  // below 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Walks from mn.x to mx.x, adding a block at each step. The width must be positive, or x would
// never advance; an empty span adds nothing.
void Blocks(std::vector<Part>& out, Vec3 mn, Vec3 mx, const Color& c, float width, float vary,
            uint32_t seed) {
  float x = mn.x;
  for (uint32_t i = 0; x < mx.x - 1e-4f; ++i) {
    // Even indices draw the widths and odd ones the shades, so the two don't follow each other. A
    // width lies between 0.7 and 1.3 of the one asked for.
    const float w = width * (0.7f + 0.6f * Hash(seed, 2 * i));
    // A remainder under 0.4 of the width joins this block instead of becoming a sliver: with width
    // 1, x = 2, w = 0.7 and an end at 3, the 0.3 left over is absorbed and the block ends at
    // exactly 3.
    const float next = mx.x - (x + w) < 0.4f * width ? mx.x : x + w;
    const float k = 1.0f + vary * (2.0f * Hash(seed, 2 * i + 1) - 1.0f);
    // Clamped because a bright colour times k can pass 1; alpha is kept as given.
    const Color tint(glm::clamp(Vec3(c) * k, Vec3(0.0f), Vec3(1.0f)), c.w);
    out.push_back(Block({x, mn.y, mn.z}, {next, mx.y, mx.z}, tint));
    x = next;
  }
}

std::shared_ptr<const Mesh> Combine(std::string name, const std::vector<Part>& parts) {
  Mesh m;
  m.name = std::move(name);
  for (const Part& p : parts) {
    // A part without a mesh is skipped.
    if (!p.mesh) continue;
    // Read from right to left: scale along the part's own axes, then turn, then move, so a turned
    // part is not skewed by its scale and pos is in the axes of the combined mesh.
    Mat4 t = glm::translate(Mat4(1.0f), p.pos) * glm::mat4_cast(Euler(p.euler)) *
             glm::scale(Mat4(1.0f), p.scale);
    m.Append(*p.mesh, t, &p.tint);
  }
  return std::make_shared<const Mesh>(std::move(m));
}

GameObject& Node(std::string name, Transform* parent, Vec3 pos, Vec3 euler, Vec3 scale) {
  GameObject& o = CreateObject(std::move(name), parent);
  Transform& t = o.transform();
  t.SetLocalPosition(pos);
  // Rotation and scale are written only when they differ from the defaults, which relies on a new
  // object starting unrotated at unit scale.
  if (euler != Vec3(0.0f)) t.SetLocalRotation(Euler(euler));
  if (scale != Vec3(1.0f)) t.SetLocalScale(scale);
  return o;
}

MeshRenderer& Draw(GameObject& o, std::shared_ptr<const Mesh> mesh,
                   std::shared_ptr<Material> material) {
  return o.AddComponent<MeshRenderer>(std::move(mesh), material ? std::move(material) : Painted());
}

GameObject& Piece(std::string name, Transform* parent, std::shared_ptr<const Mesh> mesh,
                  std::shared_ptr<Material> material, Vec3 pos, Vec3 euler, Vec3 scale) {
  GameObject& o = Node(std::move(name), parent, pos, euler, scale);
  Draw(o, std::move(mesh), std::move(material));
  return o;
}

SpriteRenderer& Shadow(Transform* parent, Vec2 size, float opacity, Vec3 pos) {
  // The quarter turn about x lays the upright sprite flat, so its height runs along the ground's
  // z.
  GameObject& o = Node("Shadow", parent, pos, Vec3(90, 0, 0));
  SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
  s.sprite = Sprites::Get("blob");
  s.color = Color(0.0f, 0.0f, 0.0f, opacity);
  s.size = size;
  s.decal = true;
  return s;
}

// Starts fully transparent and at size zero, so nothing shows until the component drives the
// sprite. The component's type needs the leading colons because this function has the same name.
GameObject& Glint(Transform* parent, Vec3 pos, float size) {
  GameObject& o = Node("Glint", parent, pos);
  SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
  s.sprite = Sprites::Get("glint");
  s.billboard = true;
  s.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
  s.size = Vec2(0.0f);
  s.sortingOrder = 2;
  ::Glint& g = o.AddComponent<::Glint>();
  g.size = Vec2(size);
  return o;
}

TextMesh& Label(Transform* parent, std::string name, std::string text, Vec3 pos, float height,
                const Color& color, bool billboard) {
  // A fixed label gets the half turn toward the camera; a billboard is left unturned.
  GameObject& o = Node(std::move(name), parent, pos, billboard ? Vec3(0.0f) : Vec3(0, 180, 0));
  TextMesh& t = o.AddComponent<TextMesh>();
  t.text = std::move(text);
  t.fontSize = 10;
  t.characterSize = height;
  t.color = color;
  t.billboard = billboard;
  // Must come after the colour is set, since the rim is chosen from it.
  Outline(t, height);
  return t;
}

// Undoes the sRGB curve for each channel before weighting, because the weights hold for linear
// light. They add up to 1, so white gives 1 and black 0.
float Luminance(const Color& c) {
  auto lin = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// The lighter colour goes on top, so the order of arguments doesn't matter. The 0.05 keeps black
// from dividing by zero: white on black gives 1.05 / 0.05 = 21, equal colours give 1.
float Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void Outline(TextMesh& t, float lineHeight) {
  // Around 0.18 black and white contrast about equally with the text: 0.23 / 0.05 = 4.6 against
  // 1.05 / 0.23 = 4.57. Lighter text is better served by the dark rim, darker text by the white
  // one.
  t.outlineColor = Luminance(t.color) > 0.18f ? pal::ink : pal::white;
  t.outlineWidth = 0.07f * lineHeight;
}

void Outline(Text& t) {
  t.outlineColor = Luminance(t.color) > 0.18f ? pal::ink : pal::white;
  // At least 2 units, so small text keeps a visible rim: size 25 would give 1.5 and gets 2, while
  // size 58 gets 3.48.
  t.outlineWidth = std::max(2.0f, 0.06f * t.fontSize);
}

Canvas& WorldCanvas(std::string name, Transform* parent, Vec3 pos, Vec2 size, float unit) {
  RectTransform& rt = CreateUIObject(std::move(name), parent);
  GameObject& o = rt.gameObject();
  Canvas& c = o.AddComponent<Canvas>();
  c.renderMode = RenderMode::WorldSpace;
  c.sortingOrder = 10;  // above the joystick's full-screen catcher, so its buttons take taps
  rt.SetSizeDelta(size);
  o.transform().SetLocalPosition(pos);
  o.transform().SetLocalRotation(Euler(0, 180, 0));
  // Scales canvas units to world units: 260 by 300 at 0.01 covers 2.6 by 3.
  o.transform().SetLocalScale(Vec3(unit));
  return c;
}

RectTransform& Rect(std::string name, Transform* parent, Vec2 pos, Vec2 size) {
  RectTransform& rt = CreateUIObject(std::move(name), parent);
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
  return rt;
}

Image& Picture(RectTransform& rt, const char* sprite, const Color& color, bool raycast) {
  Image& img = rt.gameObject().AddComponent<Image>();
  img.sprite = sprite ? Sprites::Get(sprite) : nullptr;
  // A sprite with a border is sliced, so its corners keep their shape when the rectangle
  // stretches. Without a sprite the type is left alone.
  if (img.sprite && img.sprite->border != Vec4(0.0f)) img.type = Image::Type::Sliced;
  img.color = color;
  img.raycastTarget = raycast;
  return img;
}

// Text may spill over its rectangle instead of wrapping or being cut; a caller that wants it
// fitted changes that on the returned text. It takes no touches, so they reach what lies beneath.
Text& Caption(RectTransform& rt, std::string text, float fontSize, const Color& color) {
  Text& t = rt.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  t.horizontalOverflow = HorizontalWrapMode::Overflow;
  t.verticalOverflow = VerticalWrapMode::Overflow;
  t.raycastTarget = false;
  // Last, because it reads both colour and font size; a later change to either does not update the
  // rim.
  Outline(t);
  return t;
}

}  // namespace look
