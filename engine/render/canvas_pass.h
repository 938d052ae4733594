// Screen canvases on top of the scene: the UI's draw lists of overlay canvases (screen pixels) and
// camera canvases (through their camera, over everything), in sorting order. Both atlases are
// bound at once and each vertex says which it samples, so neighbouring canvases that share a
// projection go out in one draw call, whatever mix of sprites and text they hold.
#pragma once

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
  int Prepare(const std::vector<UIDrawList>& lists, int width, int height);
  // Draws the batches with the quad program, the textures bound.
  void Submit(GLuint quadProgram, GLint viewProjUniform, PassCounters& counters);

 private:
  std::vector<QuadVertex> vertices_;
  struct Batch {
    Mat4 viewProj;
    size_t first, count;
  };
  std::vector<Batch> batches_;
  StreamBuffer buffer_;
  GLuint vao_ = 0;
};

}  // namespace eng::render
