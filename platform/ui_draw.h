// What a renderer needs to draw the UI: per canvas group, triangles with positions, atlas uvs and
// colours, split into commands by texture, in drawing order.
//
// Positions: for overlay canvases, screen pixels from the bottom-left (z 0), to be drawn with an
// orthographic projection over the screen; for camera and world canvases, world space, to be drawn
// through `camera` (camera canvases in front of everything, world canvases with the scene).
// Clipping by RectMask2D is already applied to the triangles. Blend with straight alpha
// (src alpha, one minus src alpha); the font atlas is coverage in one channel (use it as alpha,
// white colour). Lists come lowest sortingOrder first: draw them in order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui_graphic.h"

namespace eng {

struct UIDrawCommand {
  UITexture texture = UITexture::Sprites;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct UIDrawList {
  Ref<Canvas> canvas;  // the root or overriding nested canvas of the group
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> camera;  // camera and world canvases: the camera to draw through
  int sortingOrder = 0;
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UIDrawCommand> commands;
  int graphics = 0;  // graphics drawn (quads and texts)
};

class UIDraw {
 public:
  // Lays the canvases out and fills one list per canvas group (lists are reused, so a frame
  // allocates nothing once sizes have settled).
  static void Build(std::vector<UIDrawList>& lists);
};

}  // namespace eng
