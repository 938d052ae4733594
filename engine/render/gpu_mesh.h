// Meshes uploaded to the GPU, one per shared CPU mesh, kept while that mesh lives.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <unordered_map>

#include "engine/render/gl.h"
#include "platform/math.h"

namespace eng::render {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLuint colorBuffer = 0;  // 0: white (the material colour alone)
  GLsizei indexCount = 0;
  int triangles = 0;
  uint32_t id = 0;  // stable while uploaded; orders instanced batches
  Vec3 boundsCenter{0.0f};
  float boundsRadius = 0.0f;
};

struct MeshUpload {
  std::span<const Vec3> positions;
  std::span<const uint32_t> indices;  // triangles; empty draws the positions as triangles
  std::span<const Color> colors;      // empty, or one per position
};

class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The GPU copy of the mesh at `key`, uploading it on first use. `life` tells when the CPU mesh
  // is gone, so a new mesh at a reused address is never mistaken for the old one.
  template <class T>
  const GpuMesh* Get(const std::shared_ptr<T>& mesh,
                     MeshUpload (*describe)(const std::type_identity_t<T>&)) {
    const void* key = mesh.get();
    auto it = entries_.find(key);
    if (it != entries_.end() && !it->second.life.expired()) return &it->second.gpu;
    if (it != entries_.end()) Free(it);
    return Add(key, std::weak_ptr<const void>(mesh), describe(*mesh));
  }
  // A mesh the renderer owns itself (built-in quads and tests), kept until the cache dies.
  const GpuMesh* GetStatic(const void* key, const MeshUpload& upload);
  // Frees the GPU copies of meshes that no longer exist.
  void Collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const void> life;
    bool permanent = false;
    GpuMesh gpu;
  };
  using Map = std::unordered_map<const void*, Entry>;
  const GpuMesh* Add(const void* key, std::weak_ptr<const void> life, const MeshUpload& upload,
                     bool permanent = false);
  void Free(Map::iterator it);
  Map entries_;
  uint32_t nextId_ = 1;
};

}  // namespace eng::render
