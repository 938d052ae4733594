// Scene renderers into draw items.
#include "engine/render/scene_gather.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/particles.h"
#include "platform/render_data.h"
#include "platform/ui_font.h"

namespace eng::render {

namespace {
// Turns the scene's renderers into one camera's draw list, and UI draw lists into quad vertices.
// Gather visits ungrouped meshes, culling groups, sprites, lines, ungrouped texts, particle
// systems and world-space canvases in that order. Meshes go in through AddMesh with a cached world
// matrix; the rest is written as quads between BeginQuads and an End call that gives the run its
// sort position. Frustum skips meshes by sphere, and culling groups and particle systems by box.
// The layout_ and order_ members are scratch buffers refilled for each text or particle system, so
// one SceneGather must not run two gathers at once.
MeshUpload Describe(const Mesh& m) { return MeshUpload{m.positions, m.indices(), m.colors}; }

// The six planes of a view-projection (x, y, z: inward normal, w: offset), for sphere tests.
struct Frustum {
  // Left, right, bottom, top, near, far. After normalising, dot(n, p) + w is a signed distance in
  // world units, positive inside.
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp) {
    // glm stores columns, so the transpose makes t[i] row i of the matrix. Inside the view -w <= x
    // <= w holds in clip space, and w + x is (row 3 + row 0) applied to the point, so each sum or
    // difference of rows is one plane. Near as row 3 + row 2 relies on the camera's -1..1 depth
    // range.
    const glm::mat4 t = glm::transpose(vp);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // All four components are divided by the normal's length; otherwise the distance would be in
    // other units than the radius it is compared with.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // Errs towards drawing: a sphere beyond a corner of the view can pass all the planes. At
  // distance -3 from a plane a radius of 2 is rejected and a radius of 4 is kept.
  bool Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
  // False when the box lies wholly outside one plane.
  bool Sees(const BoundingBox& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      // The corner farthest along the inward normal: if even this one is behind the plane, the
      // whole box is. A normal pointing along (1, 0, -1) picks (max.x, max.y, min.z).
      const Vec3 far(n.x >= 0.0f ? b.max.x : b.min.x, n.y >= 0.0f ? b.max.y : b.min.y,
                     n.z >= 0.0f ? b.max.z : b.min.z);
      if (glm::dot(n, far) + p.w < 0.0f) return false;
    }
    return true;
  }
};

// The length of the longest axis column, so a bounding sphere still encloses its mesh under uneven
// scale: a rotation with scale (1, 3, 2) gives 3. Squared lengths are compared, which leaves a
// single square root.
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// Only the horizontal part matters here: the layout rectangle is as high as the text, and AddText
// places the whole block by the text's anchor.
TextAnchor LayoutAnchor(TextMesh::Alignment a) {
  switch (a) {
    case TextMesh::Alignment::Left:
      return TextAnchor::UpperLeft;
    case TextMesh::Alignment::Right:
      return TextAnchor::UpperRight;
    default:
      return TextAnchor::UpperCenter;
  }
}
}  // namespace

// Writes one vertex per index, so corners shared by two triangles are repeated, and keeps what
// `out` already holds.
void AppendUIList(std::vector<QuadVertex>& out, const UIDrawList& list) {
  for (const UIDrawCommand& cmd : list.commands) {
    const float mode =
        static_cast<float>(cmd.texture == UITexture::Font ? kQuadGlyph : kQuadSprite);
    // A command reaching past the index list is cut short: first 90, count 30 in a list of 100
    // ends at 100.
    const uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount,
                                            static_cast<uint32_t>(list.indices.size()));
    for (uint32_t i = cmd.firstIndex; i < end; ++i) {
      const uint32_t vi = list.indices[i];
      if (vi >= list.vertices.size()) continue;
      const UIVertex& v = list.vertices[vi];
      QuadVertex q;
      q.position = v.position;
      q.uv = v.uv;
      SetColor(q, v.color);
      q.mode = mode;
      out.push_back(q);
    }
  }
}

// Lays the text out around its anchor in local space, then pushes rim and fill as a single run, so
// they are sorted as one object.
void SceneGather::AddText(DrawList& list, const TextMesh& text, const Vec3& camRight,
                          const Vec3& camUp) {
  if (text.text.empty() || text.color.w <= 0.0f) return;
  const Font& font = Font::Default();
  const FontAtlas& atlas = font.atlas();
  TextSettings settings;
  settings.fontSize = text.lineHeight();
  settings.alignment = LayoutAnchor(text.alignment);
  settings.lineSpacing = text.lineSpacing;
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  // A block as wide as its widest line, placed so that its anchor point is the origin.
  const float w = TextLayout::PreferredWidth(text.text, settings, font);
  const float h = TextLayout::PreferredHeight(text.text, -1.0f, settings, font);
  // The anchor is read as a cell of a 3 by 3 grid, row by row from the upper left. Value 5 gives
  // ax = 1 and ay = 0.5, so the rectangle starts at (-w, -h / 2) and the origin is the middle of
  // its right edge.
  const int a = static_cast<int>(text.anchor);
  const float ax = static_cast<float>(a % 3) * 0.5f;         // left, centre, right
  const float ay = 1.0f - static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower
  TextLayout::Layout(text.text, Rect(-w * ax, -h * ay, w, h), settings, font, atlas, layout_);

  const Transform& t = text.transform();
  Mat4 m = t.localToWorldMatrix();
  if (text.billboard) {
    const Vec3 s = t.lossyScale();
    // The camera's axes replace the rotation, while scale and position are kept. Glyph corners
    // have z = 0, so the third column does not move them.
    m = Mat4(Vec4(camRight * s.x, 0.0f), Vec4(camUp * s.y, 0.0f),
             Vec4(glm::cross(camRight, camUp) * s.z, 0.0f), Vec4(t.position(), 1.0f));
  }
  list.BeginQuads();
  auto& out = list.quads();
  auto glyphs = [&](const Vec2& o, const Color& c) {
    for (const GlyphQuad& g : layout_.quads) {
      auto at = [&](float x, float y) { return Vec3(m * Vec4(x + o.x, y + o.y, 0.0f, 1.0f)); };
      PushQuad(out, at(g.min.x, g.min.y), at(g.max.x, g.min.y), at(g.max.x, g.max.y),
               at(g.min.x, g.max.y), g.uvMin, g.uvMax, c, kQuadGlyph);
    }
  };
  // The rim is the whole text repeated at each offset. It has to be pushed before the fill, which
  // would otherwise be covered. The offsets are in local units and grow with the text's scale.
  if (text.outlineWidth > 0.0f) {
    Color rim = text.outlineColor;
    // The rim fades with the text: outline alpha 0.8 at text alpha 0.5 gives 0.4.
    rim.w *= text.color.w;
    for (const Vec2& d : kOutlineOffsets) glyphs(d * text.outlineWidth, rim);
  }
  glyphs(Vec2(0.0f), text.color);
  list.EndQuads(t.position(), true, text.sortingOrder);
}

int SceneGather::Gather(DrawList& list, MeshCache& meshes, const Camera& camera,
                        const std::vector<UIDrawList>& canvases) {
  int objects = 0;
  // Projection times view takes world positions, so the planes and every test against them are in
  // world space.
  const Frustum frustum(camera.projectionMatrix() * camera.viewMatrix());
  const Transform& ct = camera.transform();
  const Vec3 camPos = ct.position();
  const Vec3 camRight = ct.right(), camUp = ct.up(), camForward = ct.forward();

  const auto drawn = [&camera](const Component& c) {
    return camera.DrawsLayer(c.gameObject().layer());
  };
  // Meshes: world matrix and bounding sphere kept while the transform and mesh stay.
  auto addMeshes = [&](const std::vector<MeshRenderer*>& renderers) {
    for (const MeshRenderer* r : renderers) {
      if (!r->mesh || r->mesh->indices().empty() || !drawn(*r)) continue;
      const Material& mat = *r->sharedMaterial();
      if (mat.shader == Shader::Transparent && mat.color.w <= 0.0f) continue;
      // Fetched before the visibility test because the bounds come from the GPU mesh.
      const GpuMesh* g = meshes.Get(r->mesh, &Describe);
      detail::DrawCache& cache = r->drawCache;
      const Transform& t = r->transform();
      // Colour and shader are read afresh each time, so changing a material needs no new cache
      // entry; only a new transform version or another GPU mesh does.
      if (!cache.valid || cache.version != t.version() || cache.mesh != g) {
        cache.world = t.localToWorldMatrix();
        cache.center = Vec3(cache.world * Vec4(g->boundsCenter, 1.0f));
        cache.radius = g->boundsRadius * MaxScale(cache.world);
        cache.version = t.version();
        cache.mesh = g;
        cache.valid = true;
      }
      if (!frustum.Sees(cache.center, cache.radius)) continue;
      const MeshPass pass = mat.shader == Shader::Transparent ? MeshPass::Transparent
                            : mat.shader == Shader::Unlit     ? MeshPass::Unlit
                                                              : MeshPass::Opaque;
      Color c = mat.color;
      // Outside the transparent pass the material's alpha is ignored, and 1 is passed on in its
      // place.
      if (pass != MeshPass::Transparent) c.w = 1.0f;
      list.AddMesh(g, cache.world, c, pass);
      ++objects;
    }
  };
  auto addTexts = [&](const std::vector<TextMesh*>& texts) {
    for (const TextMesh* t : texts) {
      if (!drawn(*t)) continue;
      AddText(list, *t, camRight, camUp);
      ++objects;
    }
  };
  const detail::DrawSet& ungrouped = detail::UngroupedDrawSet();
  addMeshes(ungrouped.meshes);
  // A group out of view is passed over whole.
  for (const CullingGroup* group : CullingGroup::All()) {
    // Meshes of a visible group are still tested one by one in addMeshes; its texts rely on this
    // test alone.
    if (!frustum.Sees(group->worldBounds())) continue;
    addMeshes(group->members().meshes);
    addTexts(group->members().texts);
  }

  for (const SpriteRenderer* s : SpriteRenderer::All()) {
    if (s->color.w <= 0.0f || !drawn(*s)) continue;
    const Transform& t = s->transform();
    Vec3 right, up;
    if (s->billboard) {
      const Vec3 scale = t.lossyScale();
      right = camRight * scale.x, up = camUp * scale.y;
    } else {
      right = t.TransformDirection(Vec3(1, 0, 0)) * t.lossyScale().x;
      up = t.TransformDirection(Vec3(0, 1, 0)) * t.lossyScale().y;
    }
    // Half extents, so p plus or minus both gives the corners: size 2 by 1 at scale 3 makes them 3
    // and 1.5 long.
    right *= s->size.x * 0.5f;
    up *= s->size.y * 0.5f;
    const Vec3 p = t.position();
    Vec2 uvMin = s->sprite ? s->sprite->uvMin : Vec2(0.0f);
    Vec2 uvMax = s->sprite ? s->sprite->uvMax : Vec2(0.0f);
    // Flipping swaps texture coordinates and leaves the corners alone, so the winding stays the
    // same.
    if (s->flipX) std::swap(uvMin.x, uvMax.x);
    if (s->flipY) std::swap(uvMin.y, uvMax.y);
    list.BeginQuads();
    PushQuad(list.quads(), p - right - up, p + right - up, p + right + up, p - right + up, uvMin,
             uvMax, s->color, !s->sprite ? kQuadPlain : (s->decal ? kQuadFlatSprite : kQuadSprite));
    if (s->decal)
      list.EndDecals();
    else
      list.EndQuads(p, true, s->sortingOrder);
    ++objects;
  }

  for (const LineRenderer* l : LineRenderer::All()) {
    const size_t n = l->positionCount();
    if (n < 2 || l->color.w <= 0.0f || l->width <= 0.0f || !drawn(*l)) continue;
    const bool transparent = l->color.w < 1.0f;
    list.BeginQuads();
    Vec3 sum(0.0f);
    Vec3 prev = l->WorldPosition(0);
    for (size_t i = 1; i < n; ++i) {
      const Vec3 next = l->WorldPosition(i);
      const Vec3 d = next - prev;
      // Segments turn their flat side to the camera.
      Vec3 side = glm::cross(d, camPos - (prev + next) * 0.5f);
      const float len = glm::length(side);
      // The cross product vanishes when a segment has no length or points straight at the camera;
      // the camera's right axis then stands in, which avoids a division by zero.
      side = len > 1e-8f ? side * (l->width * 0.5f / len) : camRight * (l->width * 0.5f);
      PushQuad(list.quads(), prev - side, prev + side, next + side, next - side, Vec2(0.0f),
               Vec2(0.0f), l->color, kQuadPlain);
      sum += prev;
      prev = next;
    }
    // The sum lacks the last point, which prev holds after the loop, so this is the average of all
    // n points.
    list.EndQuads((sum + prev) / static_cast<float>(n), transparent);
    ++objects;
  }

  addTexts(ungrouped.texts);

  for (const ParticleSystem* ps : ParticleSystem::All()) {
    const auto& particles = ps->particles();
    if (particles.empty() || !ps->renderer.enabled || !drawn(*ps)) continue;
    const Mat4 toWorld = ps->particleToWorld();
    const ParticleSystem::RendererModule& rm = ps->renderer;
    const QuadMode mode = rm.sprite                                    ? kQuadSprite
                          : rm.mode == ParticleSystem::RenderMode::Dot ? kQuadDot
                                                                       : kQuadPlain;
    const Vec2 uvMin = rm.sprite ? rm.sprite->uvMin : Vec2(0.0f);
    // Without a sprite the coordinates run over 0..1, because the soft dot is shaped by the
    // distance from their centre.
    const Vec2 uvMax = rm.sprite ? rm.sprite->uvMax : Vec2(1.0f);
    Vec3 axisX = camRight, axisY = camUp;
    if (!rm.billboard) {
      const Transform& t = ps->transform();
      axisX = t.TransformDirection(Vec3(1, 0, 0));
      axisY = t.TransformDirection(Vec3(0, 1, 0));
    }
    // Back to front within the system, so soft dots overlap correctly; a system wholly out of
    // view (a burst in a shaft nobody looks at) is passed over.
    order_.clear();
    // Starts inverted, so the first particle sets both corners.
    BoundingBox box{Vec3(std::numeric_limits<float>::max()),
                    Vec3(std::numeric_limits<float>::lowest())};
    float largest = 0.0f;
    for (uint32_t i = 0; i < particles.size(); ++i) {
      const Vec3 w = Vec3(toWorld * Vec4(particles[i].position, 1.0f));
      // Depth is measured along the camera's forward axis, not as distance. The index leads back
      // to the particle, which itself is not moved by the sort.
      order_.push_back({glm::dot(w - camPos, camForward), i, w});
      box.min = glm::min(box.min, w);
      box.max = glm::max(box.max, w);
      largest = std::max(largest, particles[i].size);
    }
    // Positions are centres. A turned square reaches about 0.71 of its size from its centre, so a
    // margin of the largest size covers it at any rotation.
    box.min -= Vec3(largest);
    box.max += Vec3(largest);
    if (!frustum.Sees(box)) continue;
    std::sort(order_.begin(), order_.end(),
              [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
    list.BeginQuads();
    Vec3 sum(0.0f);
    for (const Sorted& s : order_) {
      const Particle& p = particles[s.index];
      if (p.color.w <= 0.0f || p.size <= 0.0f) continue;
      const float half = p.size * 0.5f;
      const float rad = p.rotation * kDeg2Rad;
      // The half size is folded into cosine and sine, making x and y half extents. Size 2 turned
      // by 90 degrees gives x = axisY and y = -axisX.
      const float cr = std::cos(rad) * half, sr = std::sin(rad) * half;
      const Vec3 x = axisX * cr + axisY * sr;
      const Vec3 y = axisY * cr - axisX * sr;
      PushQuad(list.quads(), s.world - x - y, s.world + x - y, s.world + x + y, s.world - x + y,
               uvMin, uvMax, p.color, mode);
      sum += s.world;
    }
    list.EndQuads(sum / static_cast<float>(std::max<size_t>(order_.size(), 1)), true,
                  rm.sortingOrder);
    ++objects;
  }

  for (const UIDrawList& ui : canvases) {
    if (ui.renderMode != RenderMode::WorldSpace || ui.vertices.empty()) continue;
    const Canvas* canvas = ui.canvas.get();
    if (canvas && !drawn(*canvas)) continue;
    list.BeginQuads();
    AppendUIList(list.quads(), ui);
    // A list without a canvas skips the layer test above and is sorted as if it stood at the world
    // origin.
    list.EndQuads(canvas ? canvas->transform().position() : Vec3(0.0f), true, ui.sortingOrder);
    objects += ui.graphics;
  }
  return objects;
}

}  // namespace eng::render
