// Mesh upload and release.
#include "engine/render/gpu_mesh.h"

#include <algorithm>
#include <vector>

#include "engine/render/shaders.h"

namespace eng::render {

// Turns CPU meshes into GPU buffers and keeps them by address. Get and GetStatic look the address
// up and go to Add on a miss, which fills the buffers, the bounds and the map entry; Collect and
// this destructor release entries through Free. A returned pointer holds until its entry is freed,
// since an unordered_map never moves its elements when it grows. The GL context must be current
// throughout.
MeshCache::~MeshCache() {
  while (!entries_.empty()) Free(entries_.begin());
}

const GpuMesh* MeshCache::GetStatic(const void* key, const MeshUpload& upload) {
  auto it = entries_.find(key);
  if (it != entries_.end()) return &it->second.gpu;
  return Add(key, {}, upload, true);
}

const GpuMesh* MeshCache::Add(const void* key, std::weak_ptr<const void> life,
                              const MeshUpload& upload, bool permanent) {
  Entry e;
  e.life = std::move(life);
  e.permanent = permanent;
  GpuMesh& g = e.gpu;
  g.id = nextId_++;

  std::vector<uint32_t> sequential;
  std::span<const uint32_t> indices = upload.indices;
  if (indices.empty()) {
    // Rounded down to whole triangles: 8 positions give the indices 0 to 5, and the last two are
    // not drawn.
    sequential.resize(upload.positions.size() / 3 * 3);
    for (size_t i = 0; i < sequential.size(); ++i) sequential[i] = static_cast<uint32_t>(i);
    indices = sequential;
  }
  g.indexCount = static_cast<GLsizei>(indices.size());
  g.triangles = g.indexCount / 3;

  Vec3 lo(0.0f), hi(0.0f);
  if (!upload.positions.empty()) {
    lo = hi = upload.positions[0];
    for (const Vec3& p : upload.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  }
  // The sphere around the bounding box: corners (0,0,0) and (2,2,0) give centre (1,1,0) and radius
  // 1.41.
  g.boundsCenter = (lo + hi) * 0.5f;
  g.boundsRadius = glm::length(hi - lo) * 0.5f;

  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.positions.size_bytes()),
               upload.positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttrPosition);
  glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  // A colour count that differs from the positions would let the GPU read past the buffer, so such
  // colours are dropped and colorBuffer stays 0.
  if (!upload.colors.empty() && upload.colors.size() == upload.positions.size()) {
    glGenBuffers(1, &g.colorBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.colorBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.colors.size_bytes()),
                 upload.colors.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrVertexColor);
    glVertexAttribPointer(kAttrVertexColor, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
  }
  glGenBuffers(1, &g.indexBuffer);
  // The vertex array records this binding, so it must happen while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
               indices.data(), GL_STATIC_DRAW);
  // Instance attributes: pointers are set per batch, into the frame's instance buffer.
  for (unsigned a = kAttrModel0; a <= kAttrColor; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);

  auto [it, _] = entries_.insert_or_assign(key, std::move(e));
  return &it->second.gpu;
}

void MeshCache::Free(Map::iterator it) {
  GpuMesh& g = it->second.gpu;
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vertexBuffer);
  glDeleteBuffers(1, &g.indexBuffer);
  if (g.colorBuffer) glDeleteBuffers(1, &g.colorBuffer);
  entries_.erase(it);
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Free erases the entry and invalidates its iterator, so the next one is taken first.
    auto next = std::next(it);
    if (!it->second.permanent && it->second.life.expired()) Free(it);
    it = next;
  }
}

}  // namespace eng::render
