// Gathering, sorting and drawing one frame's 3-D work.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shaders.h"

namespace eng::render {

// Collects a frame's meshes and quads, puts them in drawing order and issues the GL calls. Clear
// and SetCamera come first, because adding an item already computes its view depth. Prepare then
// sorts and copies everything into two arrays, instances_ for meshes and ordered_ for quad
// vertices, and records batches and runs as ranges in them. Submit uploads both arrays and walks
// those ranges, opaque work first. Quads are built here as six loose vertices, without an index
// buffer, so any stretch of neighbouring quads can go out in one glDrawArrays.
void PushQuad(std::vector<QuadVertex>& out, const Vec3& a, const Vec3& b, const Vec3& c,
              const Vec3& d, const Vec2& uvMin, const Vec2& uvMax, const Color& color,
              QuadMode mode) {
  QuadVertex v[4];
  v[0].position = a, v[0].uv = uvMin;
  v[1].position = b, v[1].uv = Vec2(uvMax.x, uvMin.y);
  v[2].position = c, v[2].uv = uvMax;
  v[3].position = d, v[3].uv = Vec2(uvMin.x, uvMax.y);
  for (QuadVertex& q : v) {
    SetColor(q, color);
    q.mode = static_cast<float>(mode);
  }
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// The attribute pointers record the buffer's name, not its storage, so the vertex array stays
// valid when the buffer is refilled or grows under the same name.
GLuint MakeQuadVao(GLuint buffer) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(kAttrQuadPosition);
  glVertexAttribPointer(kAttrQuadPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(kAttrQuadUv);
  glVertexAttribPointer(kAttrQuadUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(kAttrQuadColor);
  // Normalised: byte 255 reaches the shader as 1.0.
  glVertexAttribPointer(kAttrQuadColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glEnableVertexAttribArray(kAttrQuadMode);
  glVertexAttribPointer(kAttrQuadMode, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, mode)));
  glBindVertexArray(0);
  return vao;
}

DrawList::~DrawList() {
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
}

// The vectors keep their capacity, so a later frame of similar size allocates little. Runs and
// quad counts are set anew by Prepare.
void DrawList::Clear() {
  opaque_.clear();
  batches_.clear();
  transparent_.clear();
  transparentInstances_.clear();
  scratch_.clear();
  decals_.clear();
  ordered_.clear();
  instances_.clear();
  order_ = 0;
}

void DrawList::SetCamera(const Mat4& view, const Vec3& cameraPosition) {
  view_ = view;
  cameraPosition_ = cameraPosition;
}

float DrawList::Depth(const Vec3& world) const {
  // Distance along the view axis (row 2 of a left-handed view matrix).
  return view_[0][2] * world.x + view_[1][2] * world.y + view_[2][2] * world.z + view_[3][2];
}

namespace {
// Layout of an opaque key: pass in bit 62, mirroring in bit 61, mesh id from bit 32, insertion
// order in the low 32 bits. A mesh id must stay below 2^29 or it would run into the mirror bit.
constexpr uint64_t kMirrorBit = uint64_t{1} << 61;
constexpr int kPassShift = 62;

// A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) mirrors, while (-1,
// -1, 1) is just a half turn.
bool Mirrors(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }
}  // namespace

void DrawList::AddMesh(const GpuMesh* mesh, const Mat4& model, const Color& color, MeshPass pass) {
  if (!mesh || mesh->indexCount == 0) return;
  Instance in;
  std::memcpy(in.model, glm::value_ptr(model), sizeof(in.model));
  std::memcpy(in.color, &color[0], sizeof(in.color));
  const bool mirrored = Mirrors(model);
  if (pass != MeshPass::Transparent) {
    uint64_t key = (uint64_t{pass == MeshPass::Unlit} << kPassShift) | (mirrored ? kMirrorBit : 0) |
                   (uint64_t{mesh->id} << 32) | order_++;
    // The longest transformed axis bounds how far the sphere can grow. With scale (1, 3, 2),
    // radius 2 and a centre at depth 10, nearest is 10 - 2 * 3 = 4.
    const float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])),
                                            glm::dot(Vec3(model[1]), Vec3(model[1])),
                                            glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    const float nearest =
        Depth(Vec3(model * Vec4(mesh->boundsCenter, 1.0f))) - mesh->boundsRadius * scale;
    opaque_.push_back(MeshItem{key, mesh, in, nearest});
    return;
  }
  Vec3 center = Vec3(model * Vec4(mesh->boundsCenter, 1.0f));
  // The item stores the index its instance is about to get, so it has to be pushed before the
  // instance is.
  transparent_.push_back(TransparentItem{Depth(center), 0, order_++, mesh,
                                         static_cast<uint32_t>(transparentInstances_.size()), 0,
                                         mirrored});
  transparentInstances_.push_back(in);
}

// Closes the range opened by BeginQuads. There is a single start mark, so ranges cannot nest.
// Opaque vertices move to ordered_ at once, while transparent ones stay in scratch_ and are
// referred to by offset until Prepare has sorted them.
void DrawList::EndQuads(const Vec3& center, bool transparent, int sortingOrder) {
  size_t count = scratch_.size() - quadStart_;
  if (count == 0) return;
  if (!transparent) {
    ordered_.insert(ordered_.end(), scratch_.begin() + static_cast<ptrdiff_t>(quadStart_),
                    scratch_.end());
    // Cuts off just the moved range; the transparent ranges before it keep their offsets.
    scratch_.resize(quadStart_);
    return;
  }
  transparent_.push_back(TransparentItem{Depth(center), sortingOrder, order_++, nullptr,
                                         static_cast<uint32_t>(quadStart_),
                                         static_cast<uint32_t>(count), false});
}

void DrawList::EndDecals() {
  decals_.insert(decals_.end(), scratch_.begin() + static_cast<ptrdiff_t>(quadStart_),
                 scratch_.end());
  scratch_.resize(quadStart_);
}

// Appends to ordered_ and instances_ without emptying them, so Clear must run between two calls.
void DrawList::Prepare() {
  // Order everything first so each buffer is uploaded once.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const MeshItem& a, const MeshItem& b) { return a.key < b.key; });
  // Farthest first. The insertion order settles the remaining ties, so the result is the same each
  // time although std::sort is not stable.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const TransparentItem& a, const TransparentItem& b) {
              if (a.depth != b.depth) return a.depth > b.depth;
              if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
              return a.order < b.order;
            });
  instances_.reserve(opaque_.size() + transparentInstances_.size());
  batches_.clear();
  // Runs one step past the end to close the last group. Keys with equal upper halves share pass,
  // mirroring and mesh: for groups A A B, i = 2 closes the two A and i = 3 closes B.
  for (size_t start = 0, i = 1; i <= opaque_.size(); ++i) {
    if (i < opaque_.size() && (opaque_[i].key >> 32) == (opaque_[start].key >> 32)) continue;
    float nearest = opaque_[start].nearest;
    for (size_t k = start + 1; k < i; ++k) nearest = std::min(nearest, opaque_[k].nearest);
    const uint64_t group = opaque_[start].key;
    batches_.push_back(OpaqueBatch{opaque_[start].mesh, start, i - start,
                                   ((group >> kPassShift) & 1) != 0, (group & kMirrorBit) != 0,
                                   nearest});
    start = i;
  }
  std::stable_sort(
      batches_.begin(), batches_.end(),
      [](const OpaqueBatch& a, const OpaqueBatch& b) { return a.nearest < b.nearest; });
  // Until here first indexes opaque_; copying the instances in batch order turns it into an index
  // into instances_.
  for (OpaqueBatch& b : batches_) {
    const size_t first = instances_.size();
    for (size_t k = b.first; k < b.first + b.count; ++k) instances_.push_back(opaque_[k].instance);
    b.first = first;
  }
  // These counts are in vertices. With 12 opaque and 6 decal vertices, decals start at 12 and
  // transparent quads at 18.
  opaqueQuads_ = ordered_.size();
  ordered_.insert(ordered_.end(), decals_.begin(), decals_.end());
  decalQuads_ = decals_.size();
  runs_.clear();
  for (const TransparentItem& t : transparent_) {
    size_t first = t.mesh ? instances_.size() : ordered_.size();
    if (t.mesh) {
      instances_.push_back(transparentInstances_[t.first]);
    } else {
      ordered_.insert(ordered_.end(), scratch_.begin() + t.first,
                      scratch_.begin() + t.first + t.count);
    }
    // Merges direct neighbours only, since joining items further apart would break the
    // back-to-front order. Items A, A, 6 quad vertices, 12 quad vertices, A become three runs: two
    // A, 18 vertices, one A.
    if (!runs_.empty() && runs_.back().mesh == t.mesh && runs_.back().mirrored == t.mirrored) {
      runs_.back().count += t.mesh ? 1 : t.count;
    } else {
      runs_.push_back(TransparentRun{t.mesh, t.mirrored, first, t.mesh ? 1 : t.count});
    }
  }
}

// Expects Prepare to have run for this frame. Depth writes and blending are switched per stage and
// put back after it.
void DrawList::Submit(const Programs& programs, PassCounters& counters) {
  if (!instances_.empty()) {
    instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
  }
  if (!ordered_.empty()) {
    quadBuffer_.Upload(ordered_.data(), ordered_.size() * sizeof(QuadVertex));
    if (!quadVao_) quadVao_ = MakeQuadVao(quadBuffer_.id());
  }

  GLuint current = 0;
  // Skips redundant binds. It must come before glUniform1f, which acts on the program in use.
  auto use = [&](GLuint program) {
    if (program != current) glUseProgram(current = program);
  };
  // Mesh faces wind clockwise; a mirroring transform turns them around.
  auto cull = [](bool on, bool mirrored) {
    if (!on) {
      glDisable(GL_CULL_FACE);
      return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CCW : GL_CW);
  };
  // Meshes without vertex colours read this constant.
  glVertexAttrib4f(kAttrVertexColor, 1.0f, 1.0f, 1.0f, 1.0f);

  // Opaque.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (!batches_.empty()) {
    use(programs.lit);
    for (const OpaqueBatch& b : batches_) {
      cull(true, b.mirrored);
      glUniform1f(programs.litUnlit, b.unlit ? 1.0f : 0.0f);
      DrawInstanced(b.mesh, b.first, b.count, counters);
    }
    // Transparent meshes use the same program and do not set this uniform, so it must not stay at
    // unlit.
    glUniform1f(programs.litUnlit, 0.0f);
  }
  if (opaqueQuads_) {
    use(programs.quad);
    cull(false, false);
    DrawQuads(0, opaqueQuads_, counters);
  }
  if (decalQuads_) {
    use(programs.quad);
    cull(false, false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Decals are tested against the scene's depth but leave it unchanged, so they do not hide what
    // is drawn later.
    glDepthMask(GL_FALSE);
    DrawQuads(opaqueQuads_, decalQuads_, counters);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // Transparent, back to front.
  if (!runs_.empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const TransparentRun& r : runs_) {
      if (r.mesh) {
        use(programs.lit);
        cull(true, r.mirrored);
        DrawInstanced(r.mesh, r.first, r.count, counters);
      } else {
        use(programs.quad);
        cull(false, false);
        DrawQuads(r.first, r.count, counters);
      }
    }
    // The depth mask also governs glClear; left off, it would keep the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// Selects the first instance by moving the attribute pointers on the mesh's own vertex array.
// Instance 3 starts at byte 240, so its matrix columns lie at 240, 256, 272 and 288 and its colour
// at 304.
void DrawList::DrawInstanced(const GpuMesh* mesh, size_t firstInstance, size_t count,
                             PassCounters& counters) {
  glBindVertexArray(mesh->vao);
  // Each pointer call below captures the buffer bound at that moment, so this bind has to come
  // first.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
  const size_t base = firstInstance * sizeof(Instance);
  for (unsigned c = 0; c < 4; ++c) {
    glVertexAttribPointer(kAttrModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + c * 16));
  }
  glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++counters.drawCalls;
  counters.triangles += mesh->triangles * static_cast<int>(count);
}

// Both arguments count vertices in ordered_, not quads; three vertices make a triangle.
void DrawList::DrawQuads(size_t firstVertex, size_t count, PassCounters& counters) {
  glBindVertexArray(quadVao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(firstVertex), static_cast<GLsizei>(count));
  ++counters.drawCalls;
  counters.triangles += static_cast<int>(count / 3);
}

}  // namespace eng::render
