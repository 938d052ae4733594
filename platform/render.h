// What the game may tell the renderer (light, ambient, fog) and what the renderer reports back
// about the last drawn frame (draw calls, objects, times) for the statistics overlay and tests.
// Headless builds keep the defaults and report zero draw calls.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace eng {

// Scene lighting: one directional light and a sky/ground ambient, with optional fog by distance
// and by depth. Colours here and in materials are display colours: a face turned full to the light
// shows about its material colour; faces turned away fall toward the ambient.
struct RenderSettings {
  Vec3 lightDirection{0.45f, -0.8f, 0.4f};  // the way the light travels, world space
  Color lightColor{1.0f, 0.93f, 0.8f, 1.0f};
  float lightIntensity = 0.85f;
  Color ambientSky{0.62f, 0.62f, 0.68f, 1.0f};
  Color ambientGround{0.42f, 0.34f, 0.28f, 1.0f};
  bool fog = false;
  Color fogColor{0.16f, 0.11f, 0.08f, 1.0f};
  float fogStart = 12.0f;  // distance from the camera where fog begins
  float fogEnd = 40.0f;    // and where it is total
  // Darkening with depth below fogHeightTop, total at fogHeightBottom (world y); off when equal.
  float fogHeightTop = 0.0f;
  float fogHeightBottom = 0.0f;
  Color fogHeightColor{0.1f, 0.07f, 0.05f, 1.0f};

  static RenderSettings& Get();  // the running engine's
};

// Counts and times of the last frame the renderer drew.
struct FrameStats {
  int64_t frame = 0;  // Time::frameCount() of that frame
  int drawCalls = 0;  // every glDraw* call, 3-D and UI
  int objects = 0;    // renderers drawn (meshes, sprites, lines, texts, particle systems, UI)
  int uiQuads = 0;    // canvas quads
  int triangles = 0;
  float frameMs = 0.0f;  // wall-clock time between the last two frames
  // Time spent in the renderer for the frame: building it and issuing the GL calls (with a
  // software rasteriser this includes the driver's vertex work), and of that the part before any
  // GL call (gathering renderers, ordering, filling the buffers).
  float renderCpuMs = 0.0f;
  float buildCpuMs = 0.0f;

  static FrameStats& Last();  // the running engine's
};

}  // namespace eng
