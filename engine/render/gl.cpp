// Shader compilation and streaming buffers.
#include "engine/render/gl.h"

#include <vector>

#include "platform/log.h"

namespace eng::render {

namespace {
// Builds shader programs and keeps GL buffers that are refilled again and again. Constructing a
// GlProgram compiles both stages, links them and looks up the uniforms; if a step fails, the
// driver's message is logged and id_ ends up 0. A StreamBuffer creates its buffer on the first
// Upload and grows it under the same name. CheckGl logs pending GL errors.
GLuint Compile(const char* name, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so an empty log still prints as a valid string.
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    Log("shader ", name, (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
        " does not compile: ", text.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                     std::span<const char* const> uniforms) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so errors in both get logged in one go.
  if (vs && fs) {
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint len = 0;
      glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
      std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1));
      glGetProgramInfoLog(id_, len, nullptr, text.data());
      Log("shader ", name, " does not link: ", text.data());
      glDeleteProgram(id_);
      id_ = 0;
    }
  }
  // Locations keep the order of the given names; a name the program does not use gets -1.
  if (id_)
    for (const char* u : uniforms) uniforms_.push_back(glGetUniformLocation(id_, u));
  // An attached shader is only marked here and goes away with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
  if (this != &o) {
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    uniforms_ = std::move(o.uniforms_);
    // Leaves the source without a program, so its destructor does not delete the one taken over.
    o.id_ = 0;
  }
  return *this;
}

StreamBuffer::~StreamBuffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
  if (!id_) glGenBuffers(1, &id_);
  glBindBuffer(target_, id_);
  if (bytes > capacity_) {
    // Doubles from 4096, so 10000 bytes give a capacity of 16384, and the buffer never shrinks.
    size_t cap = capacity_ ? capacity_ : 4096;
    while (cap < bytes) cap *= 2;
    capacity_ = cap;
  }
  // Orphaning lets the driver hand out fresh storage instead of waiting for last frame's draws.
  glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

bool CheckGl(const char* where) {
  bool ok = true;
  // GL may hold several error flags and each call returns and clears one, hence the loop.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    Log("GL error 0x", std::hex, e, std::dec, " at ", where);
    ok = false;
  }
  return ok;
}

}  // namespace eng::render
