// The OpenGL ES 3.0 renderer: draws the main camera's view of the scene (lit flat-shaded meshes,
// then transparent meshes, sprites, texts, lines and particles back to front) and the canvases on
// top, with the overlay cameras' views between the canvases of their sorting orders, counting draw
// calls, and reads the frame back for screen captures.
//
// Needs a current GLES 3.0 context (engine/sdl/window.h makes one). Install a RenderModule to draw
// in the engine's render phase.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace eng::render {

class DrawList;
class MeshCache;

class Renderer {
 public:
  // nullptr (with the reason logged) when the context lacks what the programs need.
  static std::unique_ptr<Renderer> Create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame into the current framebuffer of width x height pixels and fills
  // FrameStats::Last() (all but frameMs, which the frame loop measures).
  void DrawFrame(int width, int height);
  // After the frame is handed to the display: waits until the frame before it is drawn, so at
  // most one frame is queued behind the screen. A display's swap waits for the screen by itself;
  // an offscreen surface does not, and a software rasteriser slower than the frame rate would
  // queue frames (and their memory) without end.
  void FrameShown();
  // The frame last drawn, top row first: RGB (3) or RGBA (4). Valid until the buffers are swapped.
  Picture ReadPixels(int channels = 3) const;

  // The statistics overlay (frame time, draw calls, objects), toggled with F3 by the frame loop.
  bool showStats = false;
  // The 3-D scene is drawn at this share of the frame's width and height (0.25 .. 1) and scaled
  // up, the canvases at full size on top: fewer pixels to fill where filling is what costs (a
  // software rasteriser, a large screen). 1 draws straight into the frame.
  float renderScale = 1.0f;

  // Extra 3-D work added after the scene's renderers each frame (debug drawing, tools).
  using GatherHook = std::function<void(DrawList&, MeshCache&)>;
  void AddGatherHook(GatherHook hook);

  struct Impl;

 private:
  Renderer();
  std::unique_ptr<Impl> impl_;
};

// Draws with `renderer` in the engine's render phase and serves screen captures right after, so a
// capture holds the frame just drawn. While `visible` is false (window minimised) nothing is drawn
// and captures wait.
class RenderModule : public FrameModule {
 public:
  RenderModule(Engine& engine, Renderer& renderer);
  ~RenderModule() override;
  RenderModule(const RenderModule&) = delete;
  RenderModule& operator=(const RenderModule&) = delete;

  void SetTarget(int width, int height) { width_ = width, height_ = height; }
  bool visible = true;
  void Render() override;

 private:
  Engine* engine_;
  Renderer* renderer_;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace eng::render
