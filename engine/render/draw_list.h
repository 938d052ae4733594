// One frame's 3-D work, gathered from the scene and then drawn in two passes: opaque meshes
// instanced by mesh (the batches nearest first), opaque quads in one call, decals blended over them
// in one call; then everything transparent back to front, with neighbouring items of the same mesh,
// or neighbouring quads, merged into one call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/gpu_mesh.h"
#include "platform/math.h"

namespace eng::render {

// kQuadFlatSprite: a sprite seen at a grazing angle (a decal on the floor). The atlas has no
// mipmaps, so it samples as any sprite; should it gain them, this one wants the level of its
// footprint's shorter side, to keep its colour instead of fading into the atlas.
enum QuadMode : uint8_t {
  kQuadPlain = 0,
  kQuadSprite = 1,
  kQuadGlyph = 2,
  kQuadDot = 3,
  kQuadFlatSprite = 4
};

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  uint8_t color[4];
  float mode;
};
static_assert(sizeof(QuadVertex) == 28);

inline void SetColor(QuadVertex& v, const Color& c) {
  for (int i = 0; i < 4; ++i) {
    float x = c[i] < 0.0f ? 0.0f : (c[i] > 1.0f ? 1.0f : c[i]);
    v.color[i] = static_cast<uint8_t>(x * 255.0f + 0.5f);
  }
}

// Appends two triangles (a b c, a c d) of one mode and colour to `out`.
void PushQuad(std::vector<QuadVertex>& out, const Vec3& a, const Vec3& b, const Vec3& c,
              const Vec3& d, const Vec2& uvMin, const Vec2& uvMax, const Color& color,
              QuadMode mode);

// A vertex array reading QuadVertex records from `buffer`.
GLuint MakeQuadVao(GLuint buffer);

struct Instance {
  float model[16];
  float color[4];
};
static_assert(sizeof(Instance) == 80);

struct PassCounters {
  int drawCalls = 0;
  int triangles = 0;
};

enum class MeshPass : uint8_t { Opaque, Unlit, Transparent };

class DrawList {
 public:
  DrawList() = default;
  ~DrawList();
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  void Clear();
  void SetCamera(const Mat4& view, const Vec3& cameraPosition);

  // One renderer's mesh (clockwise front faces; a mirroring matrix is handled).
  void AddMesh(const GpuMesh* mesh, const Mat4& model, const Color& color, MeshPass pass);
  // Quads: append vertices to quads() between BeginQuads and EndQuads. Transparent quads sort by
  // `center`, then by sortingOrder (higher later) at equal depth.
  std::vector<QuadVertex>& quads() { return scratch_; }
  void BeginQuads() { quadStart_ = scratch_.size(); }
  void EndQuads(const Vec3& center, bool transparent, int sortingOrder = 0);
  // Ends quads that blend onto the opaque pass in one call, in the order added.
  void EndDecals();

  size_t opaqueMeshes() const { return opaque_.size(); }
  bool empty() const { return opaque_.empty() && transparent_.empty() && ordered_.empty(); }
  size_t transparentItems() const { return transparent_.size(); }

  struct Programs {
    GLuint lit = 0;
    GLint litUnlit = -1;  // the lit program's uUnlit uniform
    GLuint quad = 0;
  };
  // Sorts and lays out this frame's instances and vertices (CPU only).
  void Prepare();
  // Uploads and draws both passes; the programs' other uniforms and the textures are the caller's.
  void Submit(const Programs& programs, PassCounters& counters);
  void Draw(const Programs& programs, PassCounters& counters) {
    Prepare();
    Submit(programs, counters);
  }

 private:
  struct MeshItem {
    uint64_t key;  // pass, mirroring, mesh id, then insertion order
    const GpuMesh* mesh;
    Instance instance;
    float nearest;  // view depth of the nearest point of its bounding sphere
  };
  // One instanced draw of the opaque pass. Batches go nearest first, so the rasteriser can skip
  // what they hide instead of shading it over and over.
  struct OpaqueBatch {
    const GpuMesh* mesh;
    size_t first, count;  // instances
    bool unlit, mirrored;
    float nearest;
  };
  std::vector<OpaqueBatch> batches_;
  struct TransparentItem {
    float depth;
    int sortingOrder;
    uint32_t order;
    const GpuMesh* mesh;  // nullptr: quads
    uint32_t first;       // instance index, or first quad vertex in scratch_
    uint32_t count;       // quad vertices
    bool mirrored;
  };
  void DrawInstanced(const GpuMesh* mesh, size_t firstInstance, size_t count,
                     PassCounters& counters);
  void DrawQuads(size_t firstVertex, size_t count, PassCounters& counters);
  float Depth(const Vec3& world) const;

  Mat4 view_{1.0f};
  Vec3 cameraPosition_{0.0f};
  std::vector<MeshItem> opaque_;
  std::vector<Instance> transparentInstances_;
  std::vector<TransparentItem> transparent_;
  std::vector<QuadVertex> scratch_;  // transparent quad vertices as gathered
  std::vector<QuadVertex> decals_;   // decal vertices as gathered
  std::vector<QuadVertex> ordered_;  // what goes to the GPU: opaque quads, then back to front
  std::vector<Instance> instances_;  // what goes to the GPU, in draw order
  struct TransparentRun {
    const GpuMesh* mesh;  // nullptr: quads
    bool mirrored;
    size_t first, count;
  };
  std::vector<TransparentRun> runs_;
  size_t opaqueQuads_ = 0;
  size_t decalQuads_ = 0;
  size_t quadStart_ = 0;
  uint32_t order_ = 0;
  StreamBuffer instanceBuffer_;
  StreamBuffer quadBuffer_;
  GLuint quadVao_ = 0;
};

}  // namespace eng::render
