// Turns the scene's renderers (meshes, sprites, lines, 3-D texts, particles) and the world-space
// canvases into one frame's draw list.
#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gpu_mesh.h"
#include "platform/camera.h"
#include "platform/ui_draw.h"

namespace eng {
class TextMesh;
}

namespace eng::render {

class SceneGather {
 public:
  // Adds what `camera` sees (the layers of its culling mask, in its frustum); returns the number
  // of renderers added.
  int Gather(DrawList& list, MeshCache& meshes, const Camera& camera,
             const std::vector<UIDrawList>& canvases);

 private:
  void AddText(DrawList& list, const TextMesh& text, const Vec3& camRight, const Vec3& camUp);
  TextLayoutResult layout_;
  struct Sorted {
    float depth;
    uint32_t index;
    Vec3 world;
  };
  std::vector<Sorted> order_;
};

// Appends the triangles of a UI draw list as quad vertices (atlas or glyph mode per command).
void AppendUIList(std::vector<QuadVertex>& out, const UIDrawList& list);

}  // namespace eng::render
