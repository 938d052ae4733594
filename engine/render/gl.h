// The OpenGL ES 3.0 entry points and the few helpers the passes share: shader programs and
// growable streaming buffers. Only engine/render includes this.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace eng::render {

// A linked program; invalid (id 0) when compiling or linking failed, with the reason logged. The
// locations of `uniforms` are looked up once, at link time, and read by their index in that list.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const char* name, const char* vertexSource, const char* fragmentSource,
            std::span<const char* const> uniforms = {});
  ~GlProgram();
  GlProgram(GlProgram&& o) noexcept : id_(o.id_), uniforms_(std::move(o.uniforms_)) { o.id_ = 0; }
  GlProgram& operator=(GlProgram&& o) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  GLuint id() const { return id_; }
  bool valid() const { return id_ != 0; }
  // The location of uniforms[slot]; -1 when the program has no such uniform.
  GLint Uniform(size_t slot) const { return slot < uniforms_.size() ? uniforms_[slot] : -1; }

 private:
  GLuint id_ = 0;
  std::vector<GLint> uniforms_;
};

// A buffer object refilled every frame; grows by doubling so steady frames never reallocate.
class StreamBuffer {
 public:
  explicit StreamBuffer(GLenum target = GL_ARRAY_BUFFER) : target_(target) {}
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Binds and uploads `bytes` (orphaning the previous contents).
  void Upload(const void* data, size_t bytes);
  GLuint id() const { return id_; }

 private:
  GLenum target_;
  GLuint id_ = 0;
  size_t capacity_ = 0;
};

// Logs any pending GL error with `where`; true when there was none.
bool CheckGl(const char* where);

}  // namespace eng::render
