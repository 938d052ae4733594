// Screen canvases on top of the scene: the UI's draw lists of overlay canvases (screen pixels) and
// camera canvases (through their camera, over everything), in sorting order. Both atlases are
// bound at once and each vertex says which it samples, so neighbouring canvases that share a
// projection go out in one draw call, whatever mix of sprites and text they hold. Overlay cameras
// draw between canvases: the pass is split at their sorting orders and submitted in parts.
#pragma once

#include <limits>
#include <vector>

#include "engine/render/draw_list.h"
#include "platform/ui_draw.h"

namespace eng::render {

class CanvasPass {
 public:
  CanvasPass() = default;
  ~CanvasPass();
  CanvasPass(const CanvasPass&) = delete;
  CanvasPass& operator=(const CanvasPass&) = delete;

  // Turns the lists into batches for a width x height framebuffer; returns the number of quads.
  // No batch spans one of `splits` (sorting orders, ascending): canvases below a split and those
  // at or above it go out in different parts.
  int Prepare(const std::vector<UIDrawList>& lists, int width, int height,
              const std::vector<int>& splits = {});
  // Draws the batches not drawn yet whose canvases sort below `belowOrder`, with the quad
  // program, the textures bound.
  void Submit(GLuint quadProgram, GLint viewProjUniform, PassCounters& counters,
              int belowOrder = std::numeric_limits<int>::max());

 private:
  std::vector<QuadVertex> vertices_;
  struct Batch {
    Mat4 viewProj;
    size_t first, count;
    int sortingOrder;  // of its first canvas
    size_t part;       // splits at or below it
  };
  std::vector<Batch> batches_;
  size_t submitted_ = 0;
  bool uploaded_ = false;
  StreamBuffer buffer_;
  GLuint vao_ = 0;
};

}  // namespace eng::render
