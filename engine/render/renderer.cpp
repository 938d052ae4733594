// Frame setup, the two 3-D passes, the canvases, the statistics overlay and read-back.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <glm/gtc/type_ptr.hpp>
#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>  // multisampled textures, for the resolve program
#endif

#include "engine/render/canvas_pass.h"
#include "engine/render/debug_text.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/scene_gather.h"
#include "engine/render/shaders.h"
#include "engine/render/textures.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/ui_draw.h"

namespace eng::render {

// Draws a whole frame and can read it back as a picture. DrawFrame gathers the main camera's and
// the overlay cameras' draw lists, then submits the scene, scales it up if it was drawn smaller,
// lays canvases, overlay cameras and statistics over it, and last resolves the multisampled frame
// into the window. This struct holds the GL objects that live across frames; most are made on
// first use and remade when their size changes. The steps share GL state, so several of them put
// back the atlas, viewport or uniforms that the next one relies on. RenderModule runs DrawFrame
// from the engine and serves screen captures after it.
struct Renderer::Impl {
  GLsync inFlight = nullptr;  // set when the frame last shown was handed over
  GlProgram lit;
  GlProgram quad;
  MeshCache meshes;
  DrawList list;
  Textures textures;
  CanvasPass canvases;
  SceneGather gather;
  std::vector<GatherHook> hooks;
  std::vector<UIDrawList> uiLists;
  // Overlay cameras of this frame, each with its own draw list.
  std::vector<Camera*> overlays;
  // Paired with `overlays` by index. It only grows, so it can hold more lists than there are
  // cameras this frame.
  std::vector<std::unique_ptr<DrawList>> overlayLists;
  std::vector<int> overlayOrders;
  std::vector<QuadVertex> overlay;
  StreamBuffer overlayBuffer;
  GLuint overlayVao = 0;
  // The size given to the last DrawFrame, at least 1 x 1; ReadPixels reads this much.
  int width = 1;
  int height = 1;

  // The scene's own framebuffer for a render scale below 1: colour as a texture, depth.
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneWidth = 0, sceneHeight = 0;
  StreamBuffer sceneQuadBuffer;
  GLuint sceneQuadVao = 0;
  // Binds the scene framebuffer at w x h, making it when missing or of another size.
  void BindSceneTarget(int w, int h);
  // Draws the scene framebuffer's picture over the whole frame.
  void DrawSceneTarget(PassCounters& counters);

  void SetLitUniforms(const Mat4& viewProj, const Vec3& cameraPos);
  void SetQuadUniforms(const Mat4& viewProj, const Vec3& cameraPos, bool fog);
  void DrawOverlay(const FrameStats& stats, PassCounters& counters);
  // One overlay camera's view into its viewport, over what is drawn.
  void DrawOverlayCamera(const Camera& cam, DrawList& list, PassCounters& counters);
  // Copies the window's multisampled frame into a plain one and binds that for reading.
  void ResolveInto(int w, int h);

  // The multisampled frame (Renderer::msaaSamples): colour in a multisampled texture that the
  // resolve program averages into the window (OpenGL ES 3.1), or else in a renderbuffer that a
  // blit resolves; depth and stencil in a renderbuffer.
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  // Tells which kind of name msaaColor is, so it must be set before the colour is made and stay
  // unchanged until FreeMsaaTarget has deleted it.
  bool msaaColorIsTexture = false;
  int msaaWidth = 0, msaaHeight = 0, msaaSamplesMade = 0;
  bool msaaUnavailable = false;  // the context cannot make it: frames go straight to the window
  GLint maxSamples = -1;         // the context's GL_MAX_SAMPLES, asked once
  GlProgram resolveProgram;
  std::string rasteriser;
  GLint resolveSamplesUniform = -1;
  // Binds the multisampled frame at w x h with `samples`, making it when missing or of another
  // size; false (nothing bound) when multisampling is off or unavailable.
  bool BindMsaaTarget(int w, int h, int samples);
  void FreeMsaaTarget();
  // Averages the multisampled frame into the window's framebuffer, which is left bound.
  void ResolveMsaa(PassCounters& counters);
  // The plain copy that ResolveInto fills for ReadPixels; not part of drawing a frame.
  GLuint resolveFbo = 0;
  GLuint resolveColor = 0;
  int resolveWidth = 0;
  int resolveHeight = 0;
};

// Blits the window into a single-sampled renderbuffer of the same size, remaking its storage only
// when the size changes. On return the copy is bound for reading and the window for drawing, so
// the caller must bind 0 for reading when done.
void Renderer::Impl::ResolveInto(int w, int h) {
  if (!resolveFbo) {
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
  }
  if (w != resolveWidth || h != resolveHeight) {
    // The copy must have the window's exact format.
    GLint alpha = 0;
    // GL_BACK names an attachment of the default framebuffer only, so the window must be bound
    // here.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, alpha > 0 ? GL_RGBA8 : GL_RGB8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resolveWidth = w, resolveHeight = h;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
  // A blit out of a multisampled framebuffer needs identical source and destination rectangles, so
  // this one cannot scale.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
}

namespace {
// Squares each channel as a cheap approximation of sRGB decoding, so 0.5 becomes 0.25; alpha is
// dropped.
Vec3 ToLinear(const Color& c) { return Vec3(c) * Vec3(c); }

#ifndef __EMSCRIPTEN__
// One triangle over the whole target; each pixel the mean of its samples, as a resolving blit
// makes it.
const char* const kResolveVertex = R"(#version 310 es
void main() {
  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";
// Fetches by the pixel's own coordinates without scaling, so the window and the frame must have
// the same size. With four samples of which three are 1.0 and one is 0.0, the pixel becomes 0.75.
const char* const kResolveFragment = R"(#version 310 es
precision mediump float;
uniform highp sampler2DMS uFrame;
uniform int uSamples;
out vec4 oColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < uSamples; ++i) sum += texelFetch(uFrame, p, i);
  oColor = sum / float(uSamples);
}
)";
constexpr GLint kResolveUnit = 2;  // out of the atlas's and the glyphs' way
#endif
}  // namespace

// Deletes whatever part of the target exists, so it also cleans up after a half-made attempt.
// Zeroing the names and sizes makes the next BindMsaaTarget build a new one.
void Renderer::Impl::FreeMsaaTarget() {
  if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
  if (msaaColor && msaaColorIsTexture) glDeleteTextures(1, &msaaColor);
  if (msaaColor && !msaaColorIsTexture) glDeleteRenderbuffers(1, &msaaColor);
  if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
  msaaFbo = msaaColor = msaaDepth = 0;
  msaaWidth = msaaHeight = msaaSamplesMade = 0;
}

// Reuses the target when size and sample count match; otherwise frees it and tries a texture for
// the colour, then a renderbuffer. Once both fail, msaaUnavailable stays set and later calls
// return at once, so the failure is logged once and not every frame.
bool Renderer::Impl::BindMsaaTarget(int w, int h, int samples) {
  if (samples <= 1 || msaaUnavailable) return false;
  if (maxSamples < 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparison below: a request for 8 where the context offers 4 is stored and
  // compared as 4. Comparing the raw 8 would rebuild the target every frame.
  samples = std::min(samples, static_cast<int>(maxSamples));
  if (samples <= 1) {
    msaaUnavailable = true;
    Log("multisampling: not offered by the context; drawing without");
    return false;
  }
  if (msaaFbo && w == msaaWidth && h == msaaHeight && samples == msaaSamplesMade) {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    return true;
  }
  FreeMsaaTarget();
#ifndef __EMSCRIPTEN__
  // The resolve program needs OpenGL ES 3.1; it is made once, with the first target.
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (!resolveProgram.valid() && (major > 3 || (major == 3 && minor >= 1))) {
    static const char* const kNames[] = {"uFrame", "uSamples"};
    resolveProgram = GlProgram("resolve", kResolveVertex, kResolveFragment, kNames);
    if (resolveProgram.valid()) {
      glUseProgram(resolveProgram.id());
      glUniform1i(resolveProgram.Uniform(0), kResolveUnit);
      resolveSamplesUniform = resolveProgram.Uniform(1);
      glUseProgram(0);
    }
  }
#endif
  // The texture first, then the renderbuffer a blit resolves.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool texture = attempt == 0;
    // Without a resolve program nothing could average a multisampled texture, so only the
    // renderbuffer is tried. Under Emscripten that is always the case.
    if (texture && !resolveProgram.valid()) continue;
    glGenFramebuffers(1, &msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    // Set before the colour is made, so that FreeMsaaTarget picks the right delete call if this
    // attempt fails.
    msaaColorIsTexture = texture;
    if (texture) {
#ifndef __EMSCRIPTEN__
      glGenTextures(1, &msaaColor);
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColor);
      glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, w, h, GL_TRUE);
      glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                             msaaColor, 0);
#endif
    } else {
      // A blit resolves only into the window's exact format.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      GLint alpha = 0;
      // Asks the window, bound just above, whether it has alpha bits; msaaFbo is bound again
      // afterwards so that the attachments go to it.
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                            GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      glGenRenderbuffers(1, &msaaColor);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alpha > 0 ? GL_RGBA8 : GL_RGB8, w,
                                       h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    }
    glGenRenderbuffers(1, &msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Storage that cannot be allocated shows as a GL error, so both the status and the error are
    // checked before the target is accepted.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && CheckGl("msaa")) {
      msaaWidth = w, msaaHeight = h, msaaSamplesMade = samples;
      return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FreeMsaaTarget();
  }
  msaaUnavailable = true;
  Log("multisampling: the context cannot make a multisampled frame; drawing without");
  return false;
}

// Needs the target from a successful BindMsaaTarget and a window of the same size. A renderbuffer
// is resolved by a blit, a texture by drawing one triangle; both ways leave the scissor test off
// and the window bound.
void Renderer::Impl::ResolveMsaa(PassCounters& counters) {
  // Under Emscripten the blit is the only way, and the parameter would otherwise be unused.
  static_cast<void>(counters);  // a blit is no draw call
  // The scissor rectangle clips blits as well as draws, so one left on would cut the picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, msaaWidth, msaaHeight);
  if (!msaaColorIsTexture) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, msaaWidth, msaaHeight, 0, 0, msaaWidth, msaaHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
#ifndef __EMSCRIPTEN__
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(resolveProgram.id());
  glUniform1i(resolveSamplesUniform, msaaSamplesMade);
  glActiveTexture(GL_TEXTURE0 + kResolveUnit);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColor);
  // The vertex shader makes its positions from gl_VertexID, so no vertex array or buffer is
  // needed.
  glBindVertexArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
  glActiveTexture(GL_TEXTURE0);
  // What the frame drew stays with the frame: no need to keep it (a tiled GPU skips the write).
  const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
  // Comes after the draw that samples the colour: once invalidated, the contents are undefined.
  // The next frame must therefore clear or cover everything it reads from this target.
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++counters.drawCalls;
  counters.triangles += 1;
#endif
}

// Makes the names once and the storage again on each change of size, then leaves the framebuffer
// bound for the scene. It has to run after BindMsaaTarget, which binds its own framebuffer.
void Renderer::Impl::BindSceneTarget(int w, int h) {
  if (!sceneFbo) {
    glGenFramebuffers(1, &sceneFbo);
    glGenTextures(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
  }
  if (w != sceneWidth || h != sceneHeight) {
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and the default minifying filter expects mipmaps, which
    // would leave it incomplete. Linear filtering also smooths the picture when it is enlarged.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              sceneDepth);
    sceneWidth = w, sceneHeight = h;
    textures.Bind();  // the atlas back on unit 0
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
}

// Used where a blit cannot scale, into a multisampled frame. The caller must have bound the
// destination first: sampling sceneColor while sceneFbo is still the target would read and write
// the same texture.
void Renderer::Impl::DrawSceneTarget(PassCounters& counters) {
  // Two triangles over the frame in clip space, sampling the scene's picture as a sprite would.
  std::vector<QuadVertex> q;
  PushQuad(q, Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0), Vec2(0.0f),
           Vec2(1.0f), Color(1.0f), kQuadSprite);
  sceneQuadBuffer.Upload(q.data(), q.size() * sizeof(QuadVertex));
  // The vertex array is made after the first upload, because it needs the id of an existing
  // buffer.
  if (!sceneQuadVao) sceneQuadVao = MakeQuadVao(sceneQuadBuffer.id());
  const Mat4 identity(1.0f);
  // Fog is off because the scene's picture already contains it.
  SetQuadUniforms(identity, Vec3(0.0f), false);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  glDisable(GL_DEPTH_TEST);
  // Blending is off so that the picture replaces what is there, whatever its alpha.
  glDisable(GL_BLEND);
  glBindVertexArray(sceneQuadVao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(q.size()));
  glBindVertexArray(0);
  ++counters.drawCalls;
  // Unit 0 held the scene's picture; the canvases that follow expect the atlas there.
  textures.Bind();
}

namespace {
// Fog uniforms shared by both programs; `on` false switches both kinds off (canvases).
void SetFogUniforms(const GlProgram& p, bool on) {
  const RenderSettings& s = RenderSettings::Get();
  // Kept above zero, so equal or reversed start and end give a very steep fog and not a division
  // by zero.
  const float range = std::max(s.fogEnd - s.fogStart, 1e-3f);
  glUniform4f(p.Uniform(kUniformFog), s.fogStart, 1.0f / range, on && s.fog ? 1.0f : 0.0f, 0.0f);
  glUniform3fv(p.Uniform(kUniformFogColor), 1, glm::value_ptr(Vec3(s.fogColor)));
  const float depth = s.fogHeightTop - s.fogHeightBottom;
  // Height fog has no flag of its own: it is on when the top lies above the bottom, whatever s.fog
  // says. A top of 5 and a bottom of 1 send 1/4 = 0.25.
  const bool height = on && depth > 1e-3f;
  glUniform3f(p.Uniform(kUniformHeightFog), s.fogHeightTop, height ? 1.0f / depth : 0.0f,
              height ? 1.0f : 0.0f);
  glUniform3fv(p.Uniform(kUniformHeightFogColor), 1, glm::value_ptr(Vec3(s.fogHeightColor)));
}
}  // namespace

// Leaves the lit program in use. The light direction is negated because the shader gets the
// direction towards the light, while the setting tells where the light travels.
void Renderer::Impl::SetLitUniforms(const Mat4& viewProj, const Vec3& cameraPos) {
  const RenderSettings& s = RenderSettings::Get();
  glUseProgram(lit.id());
  glUniformMatrix4fv(lit.Uniform(kUniformViewProj), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(lit.Uniform(kUniformCameraPos), 1, glm::value_ptr(cameraPos));
  Vec3 toLight = Normalized(-s.lightDirection);
  // A zero direction falls back to light from straight above, so the shader still gets a unit
  // vector.
  if (toLight == Vec3(0.0f)) toLight = Vec3(0, 1, 0);
  glUniform3fv(lit.Uniform(kUniformLightDir), 1, glm::value_ptr(toLight));
  const Vec3 light = ToLinear(s.lightColor) * s.lightIntensity;
  glUniform3fv(lit.Uniform(kUniformLightColor), 1, glm::value_ptr(light));
  const Vec3 sky = ToLinear(s.ambientSky), ground = ToLinear(s.ambientGround);
  glUniform3fv(lit.Uniform(kUniformAmbientSky), 1, glm::value_ptr(sky));
  glUniform3fv(lit.Uniform(kUniformAmbientGround), 1, glm::value_ptr(ground));
  glUniform1f(lit.Uniform(kUniformUnlit), 0.0f);
  SetFogUniforms(lit, true);
}

// Leaves the quad program in use, which later uploads through its uniform locations depend on. The
// atlas is read from texture unit 0 and the glyphs from unit 1.
void Renderer::Impl::SetQuadUniforms(const Mat4& viewProj, const Vec3& cameraPos, bool fog) {
  glUseProgram(quad.id());
  glUniformMatrix4fv(quad.Uniform(kUniformViewProj), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(quad.Uniform(kUniformCameraPos), 1, glm::value_ptr(cameraPos));
  glUniform1i(quad.Uniform(kUniformAtlas), 0);
  glUniform1i(quad.Uniform(kUniformGlyphs), 1);
  SetFogUniforms(quad, fog);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Deletes the names that Impl holds as plain integers; programs, stream buffers and meshes are
// released by their own destructors when impl_ goes, after this body. The GL context must still be
// current for both.
Renderer::~Renderer() {
  if (impl_->inFlight) glDeleteSync(impl_->inFlight);
  if (impl_->overlayVao) glDeleteVertexArrays(1, &impl_->overlayVao);
  if (impl_->resolveFbo) glDeleteFramebuffers(1, &impl_->resolveFbo);
  if (impl_->resolveColor) glDeleteRenderbuffers(1, &impl_->resolveColor);
  if (impl_->sceneFbo) glDeleteFramebuffers(1, &impl_->sceneFbo);
  if (impl_->sceneColor) glDeleteTextures(1, &impl_->sceneColor);
  if (impl_->sceneDepth) glDeleteRenderbuffers(1, &impl_->sceneDepth);
  if (impl_->sceneQuadVao) glDeleteVertexArrays(1, &impl_->sceneQuadVao);
  impl_->FreeMsaaTarget();
}

// Returns null when either program fails to build; the unfinished renderer is then destroyed,
// which works because its unset names are 0 and skipped. A GL context must be current.
std::unique_ptr<Renderer> Renderer::Create() {
  std::unique_ptr<Renderer> r(new Renderer());
  Impl& m = *r->impl_;
  // Both programs look up the same name list, so one kUniform index serves either. A uniform that
  // a program lacks has location -1, which glUniform calls ignore.
  m.lit = GlProgram("lit", kLitVertex, kLitFragment, kUniformNames);
  m.quad = GlProgram("quad", kQuadVertex, kQuadFragment, kUniformNames);
  if (!m.lit.valid() || !m.quad.valid()) return nullptr;
  m.textures.Init();
  // glGetString can return null; the name then stays empty and softwareRasteriser answers false.
  if (const GLubyte* name = glGetString(GL_RENDERER))
    m.rasteriser = reinterpret_cast<const char*>(name);
  CheckGl("renderer set-up");
  return r;
}

const std::string& Renderer::rasteriserName() const { return impl_->rasteriser; }

bool Renderer::softwareRasteriser() const {
  std::string name = impl_->rasteriser;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

// Hooks run in the order added, once per frame and only when there is a main camera; overlay
// cameras' lists do not pass through them.
void Renderer::AddGatherHook(GatherHook hook) { impl_->hooks.push_back(std::move(hook)); }

// Works in two halves: first all lists are built on the CPU, then they are submitted in the order
// in which they must cover each other. The two timings in the statistics split at that point.
void Renderer::DrawFrame(int width, int height) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  Impl& m = *impl_;
  m.width = std::max(1, width);
  m.height = std::max(1, height);
  FrameStats& stats = FrameStats::Last();
  PassCounters counters;
  stats.objects = 0;
  stats.uiQuads = 0;

  // Runs before this frame's lists are filled, so they never hold a mesh that it frees. At 60
  // frames a second this comes round every two seconds.
  if (Time::frameCount() % 120 == 0) m.meshes.Collect();

  // Everything the frame draws, gathered and ordered before the first GL call.
  UIDraw::Build(m.uiLists);
  Camera* cam = Camera::main();
  Mat4 viewProj(1.0f);
  Vec3 cameraPos(0.0f);
  m.list.Clear();
  if (cam) {
    const Mat4 view = cam->viewMatrix();
    viewProj = cam->projectionMatrix() * view;
    cameraPos = cam->transform().position();
    m.list.SetCamera(view, cameraPos);
    stats.objects += m.gather.Gather(m.list, m.meshes, *cam, m.uiLists);
    // After the gathering and before Prepare, so that what the hooks add is prepared together with
    // the rest.
    for (auto& hook : m.hooks) hook(m.list, m.meshes);
    m.list.Prepare();
  }
  Camera::Overlays(m.overlays);
  m.overlayOrders.clear();
  // Lists are kept from frame to frame and cleared before use, so a steady number of cameras
  // creates no new ones.
  while (m.overlayLists.size() < m.overlays.size())
    m.overlayLists.push_back(std::make_unique<DrawList>());
  for (size_t i = 0; i < m.overlays.size(); ++i) {
    const Camera& oc = *m.overlays[i];
    DrawList& ol = *m.overlayLists[i];
    ol.Clear();
    ol.SetCamera(oc.viewMatrix(), oc.transform().position());
    stats.objects += m.gather.Gather(ol, m.meshes, oc, m.uiLists);
    ol.Prepare();
    m.overlayOrders.push_back(oc.overlaySortingOrder);
  }
  stats.uiQuads = m.canvases.Prepare(m.uiLists, m.width, m.height, m.overlayOrders);
  for (const UIDrawList& l : m.uiLists)
    stats.objects += l.renderMode != RenderMode::WorldSpace ? l.graphics : 0;
  const auto built = Clock::now();

  m.textures.Refresh();
  m.textures.Bind();
  // The scale stays between a quarter and full size, and anything from 0.999 up draws straight
  // into the frame. At 1280 x 720 a scale of 0.5 draws the scene at 640 x 360.
  const float scale = std::clamp(renderScale, 0.25f, 1.0f);
  const bool scaled = scale < 0.999f;
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(m.width) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(m.height) * scale)));
  // The window's framebuffer, or the multisampled frame resolved into it at the end.
  const bool msaa = m.BindMsaaTarget(m.width, m.height, msaaSamples);
  const GLuint frameTarget = msaa ? m.msaaFbo : 0;
  if (scaled) m.BindSceneTarget(sw, sh);
  glViewport(0, 0, scaled ? sw : m.width, scaled ? sh : m.height);
  glDisable(GL_CULL_FACE);
  // glClear obeys the scissor rectangle, so the test must be off for the whole target to be
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  const Color clear = cam ? cam->backgroundColor : Camera().backgroundColor;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (cam) {
    // Submit is handed both programs, so the uniforms of both are set beforehand.
    m.SetLitUniforms(viewProj, cameraPos);
    m.SetQuadUniforms(viewProj, cameraPos, true);
    m.list.Submit(DrawList::Programs{m.lit.id(), m.lit.Uniform(kUniformUnlit), m.quad.id()},
                  counters);
  }
  if (scaled) {
    // From here on everything is drawn at full size, so canvases and text stay sharp however small
    // the scene was.
    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    glViewport(0, 0, m.width, m.height);
    // A plain window takes a filtered copy; a multisampled one cannot, and gets a drawn quad.
    GLint samples = 0;
    // GL_SAMPLES describes the framebuffer now bound for drawing, so this also catches a window
    // that is multisampled by itself while msaa is false.
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples == 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, m.sceneFbo);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    } else {
      m.DrawSceneTarget(counters);
    }
  }

  // Canvases and the overlay: pixels, bottom-left origin.
  const Mat4 screen = glm::orthoLH_NO(0.0f, static_cast<float>(m.width), 0.0f,
                                      static_cast<float>(m.height), -1.0f, 1.0f);
  // Positions are now pixels: in an 800 x 600 frame, (400, 300) lands at the centre. Fog is off
  // for them.
  m.SetQuadUniforms(screen, Vec3(0.0f), false);
  for (size_t i = 0; i < m.overlays.size(); ++i) {
    m.canvases.Submit(m.quad.id(), m.quad.Uniform(kUniformViewProj), counters,
                      m.overlays[i]->overlaySortingOrder);
    m.DrawOverlayCamera(*m.overlays[i], *m.overlayLists[i], counters);
    // The camera left its own matrix and fog in the quad program; the next canvases need the pixel
    // matrix again.
    m.SetQuadUniforms(screen, Vec3(0.0f), false);
  }
  m.canvases.Submit(m.quad.id(), m.quad.Uniform(kUniformViewProj), counters);
  // Submit is given this location and may change the matrix, so it is set back for the statistics
  // text.
  glUniformMatrix4fv(m.quad.Uniform(kUniformViewProj), 1, GL_FALSE, glm::value_ptr(screen));
  if (showStats) m.DrawOverlay(stats, counters);
  // Has to be last: anything drawn into the multisampled frame after this would not reach the
  // window.
  if (msaa) m.ResolveMsaa(counters);

  stats.frame = Time::frameCount();
  stats.drawCalls = counters.drawCalls;
  stats.triangles = counters.triangles;
  // Covers the CPU time spent issuing the frame, not the time the GPU takes to finish it.
  stats.renderCpuMs = std::chrono::duration<float, std::milli>(Clock::now() - start).count();
  stats.buildCpuMs = std::chrono::duration<float, std::milli>(built - start).count();
  CheckGl("frame");
}

// The viewport holds fractions of the frame: (0.75, 0, 0.25, 0.25) at 1280 x 720 becomes a 320 x
// 180 area at x = 960, y = 0. An empty area or list returns before any GL state is touched.
void Renderer::Impl::DrawOverlayCamera(const Camera& cam, DrawList& list, PassCounters& counters) {
  const Vec4 v = cam.viewport;
  const int x = static_cast<int>(std::lround(v.x * static_cast<float>(width)));
  const int y = static_cast<int>(std::lround(v.y * static_cast<float>(height)));
  const int w = static_cast<int>(std::lround(v.z * static_cast<float>(width)));
  const int h = static_cast<int>(std::lround(v.w * static_cast<float>(height)));
  if (w <= 0 || h <= 0 || list.empty()) return;
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, which keeps the clear inside this camera's
  // area. Only depth is cleared: the picture beneath stays, and earlier depths cannot hide this
  // camera's objects.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  const Mat4 viewProj = cam.projectionMatrix() * cam.viewMatrix();
  const Vec3 pos = cam.transform().position();
  SetLitUniforms(viewProj, pos);
  SetQuadUniforms(viewProj, pos, true);
  list.Submit(DrawList::Programs{lit.id(), lit.Uniform(kUniformUnlit), quad.id()}, counters);
  glViewport(0, 0, width, height);
}

// The CPU times shown are those of the previous frame, because DrawFrame stores the new ones only
// after this returns. The draw call count adds one for this text itself.
void Renderer::Impl::DrawOverlay(const FrameStats& stats, PassCounters& counters) {
  char text[256];
  std::snprintf(text, sizeof(text),
                "frame %.2f ms (%.0f fps)\nrender cpu %.2f ms (build %.2f)\ndraw calls %d\n"
                "objects %d  ui quads %d\ntriangles %d",
                stats.frameMs, stats.frameMs > 0.0f ? 1000.0f / stats.frameMs : 0.0f,
                stats.renderCpuMs, stats.buildCpuMs, counters.drawCalls + 1, stats.objects,
                stats.uiQuads, counters.triangles);
  // Whole steps of text size: a height of 720 gives 1.125 and so 1, and 1440 gives 2.25 and so 2.
  // The text then starts 16 pixels from the left and the top.
  const float scale = std::max(1.0f, std::round(static_cast<float>(height) / 640.0f));
  overlay.clear();
  BuildDebugText(overlay, text, Vec2(8.0f * scale, static_cast<float>(height) - 8.0f * scale),
                 scale);
  if (overlay.empty()) return;
  overlayBuffer.Upload(overlay.data(), overlay.size() * sizeof(QuadVertex));
  if (!overlayVao) overlayVao = MakeQuadVao(overlayBuffer.id());
  glBindVertexArray(overlayVao);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque frame stays opaque: text of alpha 0.5 over alpha 1
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.size()));
  ++counters.drawCalls;
  glBindVertexArray(0);
}

// Keeps the CPU from running far ahead of the GPU: it sets a fence behind the frame just shown,
// then waits for the fence of the one before. The first call has nothing to wait for. A wait that
// times out is not treated as an error; the old fence is deleted and drawing goes on.
void Renderer::FrameShown() {
#ifndef __EMSCRIPTEN__  // the browser paces the frames itself
  GLsync shown = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (impl_->inFlight) {
    glClientWaitSync(impl_->inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);  // 1 s at most
    glDeleteSync(impl_->inFlight);
  }
  impl_->inFlight = shown;
#endif
}

// Reads the framebuffer bound for reading, at the size of the last frame, and returns the rows
// from top to bottom. Any channel count other than 4 gives 3.
Picture Renderer::ReadPixels(int channels) const {
  Picture p;
  p.width = impl_->width;
  p.height = impl_->height;
  p.channels = channels == 4 ? 4 : 3;
  std::vector<uint8_t> rgba(static_cast<size_t>(p.width) * p.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Clears errors left by earlier calls, so that the check below sees only what this read caused.
  while (glGetError() != GL_NO_ERROR) {
  }
  // RGBA bytes are read even for three channels, because OpenGL ES guarantees that combination for
  // normalised colour buffers while RGB may be refused.
  glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  if (glGetError() == GL_INVALID_OPERATION && samples > 0) {
    // Drivers that refuse to read a multisampled window directly: read a plain copy of it.
    impl_->ResolveInto(p.width, p.height);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  }
  p.pixels.resize(static_cast<size_t>(p.width) * p.height * p.channels);
  for (int y = 0; y < p.height; ++y) {
    // OpenGL's first row is the bottom one, so the rows are flipped: in a picture 3 high, row 0
    // comes from row 2.
    const uint8_t* src = rgba.data() + static_cast<size_t>(p.height - 1 - y) * p.width * 4;
    uint8_t* dst = p.pixels.data() + static_cast<size_t>(y) * p.width * p.channels;
    for (int x = 0; x < p.width; ++x) {
      for (int c = 0; c < p.channels; ++c) dst[x * p.channels + c] = src[x * 4 + c];
      // The window's alpha is replaced, so the picture is fully opaque whatever blending left
      // there.
      if (p.channels == 4) dst[x * 4 + 3] = 255;
    }
  }
  return p;
}

// ---- RenderModule ----------------------------------------------------------------------------

RenderModule::RenderModule(Engine& engine, Renderer& renderer)
    : engine_(&engine), renderer_(&renderer) {
  engine_->AddModule(this);
  // The provider keeps a pointer to this module, so the module must stay at its address until the
  // destructor takes the provider away.
  ScreenCapture::SetProvider([this] { return renderer_->ReadPixels(3); });
}

RenderModule::~RenderModule() {
  engine_->RemoveModule(this);
  ScreenCapture::SetProvider(nullptr);
}

// Captures are served right after the frame is drawn, while its pixels can still be read. While
// not visible, nothing is drawn and ServePending is not called from here.
void RenderModule::Render() {
  if (!visible) return;
  renderer_->DrawFrame(width_, height_);
  ScreenCapture::ServePending();
}

}  // namespace eng::render
