// Canvas drawing.
#include "engine/render/canvas_pass.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/scene_gather.h"

namespace eng::render {

// Turns the UI's draw lists into one run of quad vertices cut into batches, then draws those
// batches in one or more parts. Prepare rebuilds the batches and resets the cursor submitted_;
// each Submit moves that cursor forward, so a batch is drawn at most once per Prepare. The
// vertices reach the GPU with the first Submit that has something to draw. The vertex array lives
// until the destructor, which needs the GL context current to free it.
CanvasPass::~CanvasPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

int CanvasPass::Prepare(const std::vector<UIDrawList>& lists, int width, int height,
                        const std::vector<int>& splits) {
  vertices_.clear();
  batches_.clear();
  submitted_ = 0;
  uploaded_ = false;
  const Mat4 screen = glm::orthoLH_NO(0.0f, static_cast<float>(width), 0.0f,
                                      static_cast<float>(height), -1.0f, 1.0f);
  for (const UIDrawList& list : lists) {
    if (list.renderMode == RenderMode::WorldSpace || list.indices.empty()) continue;
    Mat4 vp = screen;
    if (list.renderMode == RenderMode::ScreenSpaceCamera) {
      const Camera* cam = list.camera.get();
      if (!cam) cam = Camera::main();
      if (!cam) continue;
      vp = cam->projectionMatrix() * cam->viewMatrix();
    }
    const size_t first = vertices_.size();
    AppendUIList(vertices_, list);
    const size_t count = vertices_.size() - first;
    if (count == 0) continue;
    // Counts the splits at or below the order: with splits 10 and 20, order 9 gives part 0, order
    // 10 gives part 1 and order 25 gives part 2.
    const size_t part = static_cast<size_t>(
        std::upper_bound(splits.begin(), splits.end(), list.sortingOrder) - splits.begin());
    if (!batches_.empty() && batches_.back().viewProj == vp && batches_.back().part == part) {
      batches_.back().count += count;
    } else {
      batches_.push_back(Batch{vp, first, count, list.sortingOrder, part});
    }
  }
  return static_cast<int>(vertices_.size() / 6);
}

// Stops at the first batch at or above belowOrder, so the lists must have come to Prepare in
// ascending sorting order.
void CanvasPass::Submit(GLuint quadProgram, GLint viewProjUniform, PassCounters& counters,
                        int belowOrder) {
  if (submitted_ >= batches_.size() || batches_[submitted_].sortingOrder >= belowOrder) return;
  if (!uploaded_) {
    buffer_.Upload(vertices_.data(), vertices_.size() * sizeof(QuadVertex));
    uploaded_ = true;
  }
  // Upload creates the buffer's name, so the vertex array can only be made after it.
  if (!vao_) vao_ = MakeQuadVao(buffer_.id());
  glUseProgram(quadProgram);
  glBindVertexArray(vao_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Source alpha is weighted by one so that coverage adds up: 0.5 over 0.5 leaves 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (; submitted_ < batches_.size() && batches_[submitted_].sortingOrder < belowOrder;
       ++submitted_) {
    const Batch& b = batches_[submitted_];
    glUniformMatrix4fv(viewProjUniform, 1, GL_FALSE, glm::value_ptr(b.viewProj));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++counters.drawCalls;
    counters.triangles += static_cast<int>(b.count / 3);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace eng::render
