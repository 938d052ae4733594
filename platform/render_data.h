// What the renderer draws: meshes and their builders, materials, and the renderer components that
// scene objects carry (meshes, sprites, lines, 3-D text). Everything here is plain data that works
// headless; the GLES renderer walks the per-kind lists (MeshRenderer::All() and so on), which hold
// exactly the components that are active and enabled, so drawing never scans the scene.
//
// Conventions for the renderer:
//   - Left-handed world (x right, y up, z forward). Triangles wind clockwise seen from their front
//     face, and a face's normal is normalize(cross(b - a, c - a)): set glFrontFace(GL_CW).
//   - Builders make flat-shaded meshes: every face has its own vertices carrying the face normal.
//   - A mesh is immutable once shared (std::shared_ptr<const Mesh>); Primitives:: hands out one
//     shared mesh per distinct shape, so renderers with the same primitive can be instanced.
//   - A material's colour is RGBA as shown on screen (a lit face turned to the light shows about
//   that colour); Shader::Transparent blends by alpha, Opaque ignores it.
//   - Renderers are ColorTargets (platform/tween.h), so colour fades drive them directly; a mesh
//     renderer's colour is that of its own material.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/text_anchor.h"
#include "platform/tween.h"

namespace eng {

// An axis-aligned box (mesh space or world space, as the caller says).
struct BoundingBox {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
  // The box around this box after `m` (for world bounds of a renderer).
  BoundingBox Transformed(const Mat4& m) const;
};

enum class IndexFormat : uint8_t { UInt16, UInt32 };

class MeshRenderer;
class TextMesh;
class CullingGroup;

namespace detail {
// The meshes and 3-D texts of one culling group, or of no group (engine/animation keeps them).
struct DrawSet {
  std::vector<MeshRenderer*> meshes;
  std::vector<TextMesh*> texts;
};
// What the renderer keeps of a renderer between frames: its world matrix and bounding sphere,
// valid while its transform's version and its mesh stay the same.
struct DrawCache {
  const void* mesh = nullptr;
  uint32_t version = 0;
  bool valid = false;
  Mat4 world{1.0f};
  Vec3 center{0.0f};
  float radius = 0.0f;
};
// The renderers that belong to no culling group.
const DrawSet& UngroupedDrawSet();
}  // namespace detail

// A triangle mesh. Fill the vertex arrays, then SetTriangles (which also picks the index format
// and recomputes the bounds).
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per vertex, unit length
  std::vector<Color> colors;  // empty, or one per vertex (multiplies the material colour)
  std::vector<Vec2> uvs;      // empty, or one per vertex

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices_.size() / 3; }
  // Three indices per triangle, clockwise seen from the front.
  void SetTriangles(std::vector<uint32_t> indices);
  const std::vector<uint32_t>& indices() const { return indices_; }
  // The same triangles as 16-bit indices; filled when every index fits (indexFormat UInt16).
  const std::vector<uint16_t>& indices16() const { return indices16_; }
  IndexFormat indexFormat() const { return format_; }

  const BoundingBox& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles (smooth where vertices are shared).
  void RecalculateNormals();
  // Appends `other` transformed by `m` (normals by its rotation part); `tint`, when given, becomes
  // the vertex colour of the appended part, so several coloured parts draw as one mesh.
  void Append(const Mesh& other, const Mat4& m = Mat4(1.0f), const Color* tint = nullptr);
  // Empty when the mesh is well formed; otherwise what is wrong (array sizes, index range).
  std::string Validate() const;

 private:
  std::vector<uint32_t> indices_;
  std::vector<uint16_t> indices16_;
  IndexFormat format_ = IndexFormat::UInt16;
  BoundingBox bounds_;
};

// Flat-shaded primitives, centred on the origin. Heights run along y.
class MeshBuilder {
 public:
  static Mesh Box(const Vec3& size = Vec3(1.0f));
  // segments >= 3 around y.
  static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
  // Total height (caps included) along y; height below 2 * radius is raised to it.
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 10,
                      int capRings = 3);
  static Mesh Sphere(float radius = 0.5f, int segments = 10, int rings = 6);
  // Base at y = -height / 2, apex at +height / 2.
  static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
  // In the xy plane, facing -z (seen by a camera looking along +z).
  static Mesh Quad(const Vec2& size = Vec2(1.0f));
};

// Shared immutable primitives: the same arguments give the same mesh object, so renderers of one
// primitive can be drawn instanced. Kept until ClearCache (meshes still in use stay alive).
class Primitives {
 public:
  static std::shared_ptr<const Mesh> Box(const Vec3& size = Vec3(1.0f));
  static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                              int segments = 12);
  static std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                             int segments = 10, int capRings = 3);
  static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 10, int rings = 6);
  static std::shared_ptr<const Mesh> Cone(float radius = 0.5f, float height = 1.0f,
                                          int segments = 12);
  static std::shared_ptr<const Mesh> Quad(const Vec2& size = Vec2(1.0f));
  // A composite mesh built once per engine and kept under `key` (content's models): the first call
  // with a key builds it, later ones return the same mesh.
  static std::shared_ptr<const Mesh> Shared(
      std::string_view key, const std::function<std::shared_ptr<const Mesh>()>& build);
  static size_t cacheSize();
  static void ClearCache();
};

enum class Shader : uint8_t {
  Opaque,       // lit, alpha ignored
  Transparent,  // lit, blended by alpha, drawn back to front after the opaque pass
  Unlit,        // flat colour, no lighting, opaque
};

// A colour and a shader. Named colour properties beside the main one serve effects that address a
// property by id (PropertyToID); the main colour answers to kColorProperty ("_Color").
class Material {
 public:
  Color color{1.0f};
  Shader shader = Shader::Opaque;
  std::string name;

  Material() = default;
  explicit Material(const Color& c, Shader s = Shader::Opaque) : color(c), shader(s) {}
  virtual ~Material() = default;
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  static constexpr int32_t PropertyToID(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return static_cast<int32_t>(h);
  }
  static constexpr int32_t kColorProperty = NameHash("_Color");

  // A material belongs to no object, so fades go through its renderer (MeshRenderer is a
  // ColorTarget on its own material).
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  // White when the property was never set.
  Color GetColor(int32_t propertyId) const;
  void SetColor(int32_t propertyId, const Color& c);
  bool HasColor(int32_t propertyId) const;

 private:
  std::vector<std::pair<int32_t, Color>> extraColors_;
};

// A mesh drawn with a material at its object's transform.
class MeshRenderer : public Component, public ColorTarget {
 public:
  std::shared_ptr<const Mesh> mesh;
  bool castShadows = true;

  MeshRenderer();
  // Drawing `mesh` with `material` (a default material when empty) from the start.
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
  ~MeshRenderer() override;

  // The material as assigned; possibly shared with other renderers. Never null.
  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own material: on first use, a copy of the shared one replaces it (later
  // sharedMaterial() returns the copy too), so changing it leaves other renderers alone.
  Material& material();
  bool hasInstanceMaterial() const { return instanced_; }

  // The colour of its own material (the instance is made on the first SetColor).
  Color GetColor() const override { return shared_->color; }
  void SetColor(const Color& c) override { material().color = c; }
  GameObject& colorOwner() override { return gameObject(); }
  // Swaps the shader of its own material (the see-through effect).
  void SetShader(Shader s) { material().shader = s; }

  // The mesh bounds around the object in world space; an empty box at the position without mesh.
  BoundingBox worldBounds() const;

  static const std::vector<MeshRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

  // Kept by the renderer from frame to frame.
  mutable detail::DrawCache drawCache;

 private:
  friend struct DrawSetAccess;
  std::shared_ptr<Material> shared_;
  bool instanced_ = false;
  int32_t registry_ = -1;
  detail::DrawSet* set_ = nullptr;  // its culling group's, or the ungrouped one
  int32_t setSlot_ = -1;
};

// A flat sprite (a region of the atlas) of `size` world units in the object's xy plane, facing -z,
// or turned toward the camera when `billboard`.
class SpriteRenderer : public Component, public ColorTarget {
 public:
  const Sprite* sprite = nullptr;  // nullptr: a plain quad of `color`
  Color color{1.0f};
  Vec2 size{1.0f};
  bool billboard = false;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;  // higher draws later among transparent items at equal depth
  // A decal lies on what is drawn under it (a soft shadow, darkening where surfaces meet): all
  // decals blend over the opaque pass in one call, before anything else transparent.
  bool decal = false;

  ~SpriteRenderer() override;
  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }
  GameObject& colorOwner() override { return gameObject(); }

  static const std::vector<SpriteRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t registry_ = -1;
};

// A polyline of camera-facing segments. Points are world positions when useWorldSpace, else local
// to the object.
class LineRenderer : public Component, public ColorTarget {
 public:
  float width = 0.1f;
  Color color{1.0f};
  bool useWorldSpace = true;

  LineRenderer() : positions_(2, Vec3(0.0f)) {}
  ~LineRenderer() override;

  size_t positionCount() const { return positions_.size(); }
  // At least two points; new points start at zero.
  void SetPositionCount(size_t n);
  Vec3 GetPosition(size_t i) const;
  void SetPosition(size_t i, const Vec3& p);
  void SetPositions(std::span<const Vec3> points);
  const std::vector<Vec3>& positions() const { return positions_; }
  // Point i in world space, whatever useWorldSpace says.
  Vec3 WorldPosition(size_t i) const;

  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }
  GameObject& colorOwner() override { return gameObject(); }

  static const std::vector<LineRenderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vec3> positions_;
  int32_t registry_ = -1;
};

// A text label in the world, drawn with the embedded font in the object's xy plane (reading along
// +x, facing -z). A line is characterSize * fontSize / 10 world units tall.
class TextMesh : public Component, public ColorTarget {
 public:
  // Which point of the text block sits at the object's position.
  using Anchor = TextAnchor;
  // How the lines of a multi-line text line up with each other.
  enum class Alignment : uint8_t { Left, Center, Right };

  std::string text;
  float characterSize = 1.0f;
  int fontSize = 10;
  Color color{1.0f};
  Anchor anchor = Anchor::MiddleCenter;
  Alignment alignment = Alignment::Center;
  float lineSpacing = 1.0f;
  bool billboard = false;
  int sortingOrder = 0;
  // A rim of outlineColor around every glyph, outlineWidth world units wide (0: none), so a
  // label reads against sky and rock alike.
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;

  ~TextMesh() override;
  float lineHeight() const { return characterSize * static_cast<float>(fontSize) * 0.1f; }
  Color GetColor() const override { return color; }
  void SetColor(const Color& c) override { color = c; }
  GameObject& colorOwner() override { return gameObject(); }

  static const std::vector<TextMesh*>& All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct DrawSetAccess;
  int32_t registry_ = -1;
  detail::DrawSet* set_ = nullptr;
  int32_t setSlot_ = -1;
};

// Links an object (and what is below it) to a culling group it is not below: CullingGroup::Adopt.
class CullingMember final : public Component {
 public:
  Ref<CullingGroup> group;
};

// A part of a large scene that is drawn only while its box is in view: while `bounds` (in this
// object's space) is out of the camera's view, the renderer passes over every mesh and 3-D text
// below it without looking at them, so what is out of view costs next to nothing. The box must
// hold what is below wherever it moves. A mesh or text belongs to the nearest group on its object
// or above it that is enabled when the mesh or text is; a group switched off hands its members
// to no group.
class CullingGroup final : public Component {
 public:
  BoundingBox bounds;

  CullingGroup();
  ~CullingGroup() override;
  static const std::vector<CullingGroup*>& All();
  const detail::DrawSet& members() const { return *members_; }
  // Puts `root` and what is below it in this group though it is not below the group's object (a
  // character walking the part of the scene that the box covers): its meshes and texts join now,
  // later ones as they are enabled.
  void Adopt(GameObject& root);
  // The bounds in world space, from the current transform.
  const BoundingBox& worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct DrawSetAccess;
  void Release();
  std::unique_ptr<detail::DrawSet> members_;
  int32_t registry_ = -1;
  mutable BoundingBox world_;
  mutable BoundingBox worldFrom_;  // the local bounds world_ was made from
  mutable uint32_t worldVersion_ = 0;
  mutable bool worldValid_ = false;
};

}  // namespace eng
