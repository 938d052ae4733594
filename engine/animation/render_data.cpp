// Meshes, materials and the renderer components with their per-kind lists.
#include "platform/render_data.h"
#include "engine/runtime/context.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <typeinfo>

#include "engine/animation/registry.h"
#include "platform/render.h"

namespace eng {

// ---- bounds and meshes ----------------------------------------------------------------------

BoundingBox BoundingBox::Transformed(const Mat4& m) const {
  BoundingBox out;
  bool first = true;
  // The three bits of i pick min or max on each axis; i = 5 gives max.x, min.y, max.z. The result
  // encloses the turned box, so it can be looser than a box fitted to the turned vertices.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    Vec3 p = Vec3(m * Vec4(corner, 1.0f));
    if (first) {
      out.min = out.max = p;
      first = false;
    } else {
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
  }
  return out;
}

// Set positions before calling this: the indices are checked against them, and the vertex count
// decides the index width. Adding vertices later does not revise that choice until the next call.
void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  GS_CHECK(indices.size() % 3 == 0,
           "mesh " << name << ": index count " << indices.size() << " is not a multiple of 3");
  const size_t n = positions.size();
  uint32_t top = 0;
  for (uint32_t i : indices) top = std::max(top, i);
  GS_CHECK(indices.empty() || top < n,
           "mesh " << name << ": index " << top << " beyond " << n << " vertices");
  indices_ = std::move(indices);
  indices16_.clear();
  // 65536 vertices still fit, as the highest index is then 65535. The 32-bit list is kept in both
  // cases, since the other mesh methods read that one.
  if (n <= 65536u) {
    format_ = IndexFormat::UInt16;
    indices16_.reserve(indices_.size());
    for (uint32_t i : indices_) indices16_.push_back(static_cast<uint16_t>(i));
  } else {
    format_ = IndexFormat::UInt32;
  }
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = BoundingBox{};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  bounds_.min = bounds_.max = positions[0];
  for (const Vec3& p : positions) {
    bounds_.min = glm::min(bounds_.min, p);
    bounds_.max = glm::max(bounds_.max, p);
  }
}

// Sums the face normals at each corner's vertex and normalises at the end. Triangles that share a
// vertex are smoothed together, while vertices duplicated at the same place keep a hard edge. The
// winding order decides which way the normals point.
void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Unnormalised: its length is twice the area, which weights the average.
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) n = Normalized(n);
}

// Adds the other mesh's vertices, transformed by m, behind the existing ones and shifts its
// indices to match. The optional tint multiplies the added colours only.
void Mesh::Append(const Mesh& other, const Mat4& m, const Color* tint) {
  const size_t base = positions.size();
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where m
  // itself would skew them.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool wantColors = !colors.empty() || !other.colors.empty() || tint;
  const bool wantUvs = !uvs.empty() || !other.uvs.empty();
  // Existing vertices are filled up with defaults before anything is added, so entry i of each
  // array in use still belongs to vertex i.
  if (wantColors) colors.resize(base, Color(1.0f));
  if (wantUvs) uvs.resize(base, Vec2(0.0f));
  normals.resize(base, Vec3(0.0f, 1.0f, 0.0f));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(m * Vec4(other.positions[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? Normalized(normalMatrix * other.normals[i])
                                               : Vec3(0.0f, 1.0f, 0.0f));
    if (wantColors) {
      Color c = i < other.colors.size() ? other.colors[i] : Color(1.0f);
      colors.push_back(tint ? c * *tint : c);
    }
    if (wantUvs) uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
  }
  // A mirroring transform turns the winding over; swap two corners to keep fronts in front.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  std::vector<uint32_t> all = indices_;
  all.reserve(all.size() + other.indices_.size());
  for (size_t t = 0; t + 2 < other.indices_.size(); t += 3) {
    const uint32_t a = other.indices_[t], b = other.indices_[t + 1], c = other.indices_[t + 2];
    // With 100 vertices already present, the other mesh's index 2 becomes 102.
    all.push_back(static_cast<uint32_t>(base + a));
    all.push_back(static_cast<uint32_t>(base + (mirrored ? c : b)));
    all.push_back(static_cast<uint32_t>(base + (mirrored ? b : c)));
  }
  // Comes last because it checks against the grown positions. It also picks the index width anew:
  // two meshes of 40000 vertices each need 32-bit indices once joined.
  SetTriangles(std::move(all));
}

// An empty result means the arrays agree. Colours and UVs may be missing altogether, but normals
// must match the vertex count. The scan reports the first bad index and stops.
std::string Mesh::Validate() const {
  std::ostringstream why;
  const size_t n = positions.size();
  if (normals.size() != n) why << "normals " << normals.size() << " for " << n << " vertices; ";
  if (!colors.empty() && colors.size() != n) why << "colors " << colors.size() << "; ";
  if (!uvs.empty() && uvs.size() != n) why << "uvs " << uvs.size() << "; ";
  if (indices_.size() % 3 != 0) why << "index count not a multiple of 3; ";
  for (uint32_t i : indices_) {
    if (i >= n) {
      why << "index " << i << " out of range; ";
      break;
    }
  }
  return why.str();
}

// ---- materials ------------------------------------------------------------------------------

Color Material::GetColor(int32_t id) const {
  if (id == kColorProperty) return color;
  for (const auto& [k, c] : extraColors_)
    if (k == id) return c;
  // An unset property reads as white; HasColor tells that apart from a white that was set.
  return Color(1.0f);
}

void Material::SetColor(int32_t id, const Color& c) {
  if (id == kColorProperty) {
    color = c;
    return;
  }
  for (auto& [k, v] : extraColors_) {
    if (k == id) {
      v = c;
      return;
    }
  }
  extraColors_.emplace_back(id, c);
}

bool Material::HasColor(int32_t id) const {
  if (id == kColorProperty) return true;
  return std::any_of(extraColors_.begin(), extraColors_.end(),
                     [id](const auto& e) { return e.first == id; });
}

// ---- renderers ------------------------------------------------------------------------------

RenderSettings& RenderSettings::Get() { return EngineState<RenderSettings>(); }
FrameStats& FrameStats::Last() { return EngineState<FrameStats>(); }

namespace {
// Each renderer type gets its own instantiation, and with it a list of its own in the engine
// state.
template <class T>
struct RendererList {
  std::vector<T*> list;
};
template <class T>
std::vector<T*>& ListOf() {
  return EngineState<RendererList<T>>().list;
}
}  // namespace

// ---- culling groups ---------------------------------------------------------------------------

namespace {
struct Ungrouped {
  detail::DrawSet set;
};
}  // namespace

const detail::DrawSet& detail::UngroupedDrawSet() { return EngineState<Ungrouped>().set; }

// Joins and leaves the draw sets; a renderer remembers its set and its slot in it.
struct DrawSetAccess {
  // The unnamed pointer only selects the overload, so Join and Leave can be written once for
  // meshes and texts.
  static std::vector<MeshRenderer*>& List(detail::DrawSet& s, MeshRenderer*) { return s.meshes; }
  static std::vector<TextMesh*>& List(detail::DrawSet& s, TextMesh*) { return s.texts; }

  // The set of the nearest enabled group on the object or above it, or the ungrouped one.
  static detail::DrawSet& SetFor(const Component& c) {
    // The walk starts at the object itself and returns at the first match, so an inner group wins
    // over an outer one. A CullingMember counts as the group it points to, which need not be an
    // ancestor.
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (const auto& comp : t->gameObject().components()) {
        const CullingGroup* g = nullptr;
        if (ComponentIsExactly<CullingGroup>(*comp))
          g = static_cast<const CullingGroup*>(comp.get());
        else if (ComponentIsExactly<CullingMember>(*comp))
          g = static_cast<const CullingMember&>(*comp).group.get();
        // A slot of 0 or more means the group is enabled. A disabled group is passed over and the
        // search goes on upwards.
        if (g && g->registry_ >= 0) return *g->members_;
      }
    return EngineState<Ungrouped>().set;
  }

  template <class T>
  static void Join(T& r, detail::DrawSet& set) {
    // A renderer belongs to at most one set. To move it, call Leave first, or this does nothing.
    if (r.set_) return;
    r.set_ = &set;
    detail::RegistryAdd(List(set, &r), &r, &T::setSlot_);
  }
  template <class T>
  static void Leave(T& r) {
    if (!r.set_) return;
    detail::RegistryRemove(List(*r.set_, &r), &r, &T::setSlot_);
    r.set_ = nullptr;
  }
  // The enabled meshes and texts at and below `o`, depth first, leave their sets for `to`.
  static void MoveTree(GameObject& o, detail::DrawSet& to) {
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      // Only an enabled renderer has a registry slot (a destroyed one is disabled first).
      if (auto* r = ComponentAs<MeshRenderer>(c); r && r->registry_ >= 0) {
        Leave(*r);
        Join(*r, to);
      } else if (auto* t = ComponentAs<TextMesh>(c); t && t->registry_ >= 0) {
        Leave(*t);
        Join(*t, to);
      }
    }
    for (Transform* ch : o.transform().children()) MoveTree(ch->gameObject(), to);
  }
  template <class T>
  static void Rehome(std::vector<T*>& from, detail::DrawSet& to) {
    // The list is taken out whole and the members' links are reset by hand. Without the reset,
    // Join would return early on the old set_, and RegistryAdd on the old slot.
    auto members = std::move(from);
    from.clear();
    for (T* r : members) {
      r->set_ = nullptr;
      r->setSlot_ = -1;
      Join(*r, to);
    }
  }
};

// Renderers keep a raw pointer to this set, so it lives on the heap at an address that stays fixed
// for the group's life.
CullingGroup::CullingGroup() : members_(std::make_unique<detail::DrawSet>()) {}
CullingGroup::~CullingGroup() {
  // Hands the members to the ungrouped set before members_ is destroyed, since their set_ points
  // into it.
  Release();
  detail::RegistryRemove(ListOf<CullingGroup>(), this, &CullingGroup::registry_);
}
const std::vector<CullingGroup*>& CullingGroup::All() { return ListOf<CullingGroup>(); }
void CullingGroup::OnEnable() {
  detail::RegistryAdd(ListOf<CullingGroup>(), this, &CullingGroup::registry_);
}
void CullingGroup::OnDisable() {
  Release();
  detail::RegistryRemove(ListOf<CullingGroup>(), this, &CullingGroup::registry_);
}
void CullingGroup::Release() {
  if (!Engine::Exists()) return;
  detail::DrawSet& none = EngineState<Ungrouped>().set;
  DrawSetAccess::Rehome(members_->meshes, none);
  DrawSetAccess::Rehome(members_->texts, none);
}

// Puts a link to this group on root, reusing one that is already there, so adopting the same root
// again just redirects it. Renderers enabled later below root find the group through the link in
// SetFor.
void CullingGroup::Adopt(GameObject& root) {
  CullingMember* link = root.GetComponent<CullingMember>();
  if (!link) link = &root.AddComponent<CullingMember>();
  link->group = this;
  if (registry_ < 0) return;  // members join once this group is enabled and they are
  DrawSetAccess::MoveTree(root, *members_);
}

// Caches the world box and recomputes it when the transform's version or the local bounds have
// changed. The bounds are compared by value, so an edit to them needs no notification.
const BoundingBox& CullingGroup::worldBounds() const {
  const Transform& t = transform();
  const bool same = worldValid_ && worldVersion_ == t.version() && worldFrom_.min == bounds.min &&
                    worldFrom_.max == bounds.max;
  if (!same) {
    world_ = bounds.Transformed(t.localToWorldMatrix());
    worldFrom_ = bounds;
    worldVersion_ = t.version();
    worldValid_ = true;
  }
  return world_;
}

// ---- renderers ------------------------------------------------------------------------------

MeshRenderer::MeshRenderer() : shared_(std::make_shared<Material>()) {}
MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)), shared_(material ? std::move(material) : std::make_shared<Material>()) {}
MeshRenderer::~MeshRenderer() {
  DrawSetAccess::Leave(*this);
  detail::RegistryRemove(ListOf<MeshRenderer>(), this, &MeshRenderer::registry_);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  shared_ = m ? std::move(m) : std::make_shared<Material>();
  // The next call to material() must copy again, or it would edit the newly shared material for
  // its other users.
  instanced_ = false;
}

// The first call replaces the shared material with a private copy; later calls return that same
// copy. Changes made through it therefore stay with this renderer.
Material& MeshRenderer::material() {
  if (!instanced_) {
    shared_ = std::make_shared<Material>(*shared_);
    instanced_ = true;
  }
  return *shared_;
}

BoundingBox MeshRenderer::worldBounds() const {
  if (!mesh) {
    Vec3 p = transform().position();
    // Without a mesh the box has no size and sits at the object's position.
    return BoundingBox{p, p};
  }
  return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return ListOf<MeshRenderer>(); }
void MeshRenderer::OnEnable() {
  // Takes the registry slot as well as a draw set, because MoveTree reads that slot to tell
  // whether a renderer is enabled.
  detail::RegistryAdd(ListOf<MeshRenderer>(), this, &MeshRenderer::registry_);
  DrawSetAccess::Join(*this, DrawSetAccess::SetFor(*this));
}
void MeshRenderer::OnDisable() {
  DrawSetAccess::Leave(*this);
  detail::RegistryRemove(ListOf<MeshRenderer>(), this, &MeshRenderer::registry_);
}

SpriteRenderer::~SpriteRenderer() {
  detail::RegistryRemove(ListOf<SpriteRenderer>(), this, &SpriteRenderer::registry_);
}
const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return ListOf<SpriteRenderer>(); }
void SpriteRenderer::OnEnable() {
  // Sprites enter just this list and no draw set, unlike meshes and texts.
  detail::RegistryAdd(ListOf<SpriteRenderer>(), this, &SpriteRenderer::registry_);
}
void SpriteRenderer::OnDisable() {
  detail::RegistryRemove(ListOf<SpriteRenderer>(), this, &SpriteRenderer::registry_);
}

LineRenderer::~LineRenderer() {
  detail::RegistryRemove(ListOf<LineRenderer>(), this, &LineRenderer::registry_);
}

// A line keeps at least two points, so asking for 0 or 1 gives 2. Added points start at zero.
void LineRenderer::SetPositionCount(size_t n) {
  positions_.resize(std::max<size_t>(n, 2), Vec3(0.0f));
}

Vec3 LineRenderer::GetPosition(size_t i) const {
  GS_CHECK(i < positions_.size(), "line point " << i << " of " << positions_.size());
  return i < positions_.size() ? positions_[i] : Vec3(0.0f);
}

void LineRenderer::SetPosition(size_t i, const Vec3& p) {
  GS_CHECK(i < positions_.size(), "line point " << i << " of " << positions_.size());
  if (i < positions_.size()) positions_[i] = p;
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
  positions_.assign(points.begin(), points.end());
  // A single point is doubled into a line of no length at that place; an empty span gives two
  // points at zero.
  if (positions_.size() < 2) positions_.resize(2, positions_.empty() ? Vec3(0.0f) : positions_[0]);
}

// Points are local to the object unless useWorldSpace is set.
Vec3 LineRenderer::WorldPosition(size_t i) const {
  Vec3 p = GetPosition(i);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

const std::vector<LineRenderer*>& LineRenderer::All() { return ListOf<LineRenderer>(); }
void LineRenderer::OnEnable() {
  detail::RegistryAdd(ListOf<LineRenderer>(), this, &LineRenderer::registry_);
}
void LineRenderer::OnDisable() {
  detail::RegistryRemove(ListOf<LineRenderer>(), this, &LineRenderer::registry_);
}

TextMesh::~TextMesh() {
  DrawSetAccess::Leave(*this);
  detail::RegistryRemove(ListOf<TextMesh>(), this, &TextMesh::registry_);
}
const std::vector<TextMesh*>& TextMesh::All() { return ListOf<TextMesh>(); }
void TextMesh::OnEnable() {
  detail::RegistryAdd(ListOf<TextMesh>(), this, &TextMesh::registry_);
  // Texts join draw sets the same way as meshes, so a culling group above them takes them in too.
  DrawSetAccess::Join(*this, DrawSetAccess::SetFor(*this));
}
void TextMesh::OnDisable() {
  DrawSetAccess::Leave(*this);
  detail::RegistryRemove(ListOf<TextMesh>(), this, &TextMesh::registry_);
}

}  // namespace eng
