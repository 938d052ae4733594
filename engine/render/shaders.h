// GLSL ES 3.00 sources of the renderer's programs and the attribute slots they share.
#pragma once

namespace eng::render {

// Mesh vertex attributes, then the per-instance ones.
enum Attribute : unsigned {
  kAttrPosition = 0,
  kAttrVertexColor = 1,
  kAttrModel0 = 2,  // 2..5: the model matrix columns
  kAttrColor = 6,
  // Streamed quads (sprites, text, particles, lines, canvases).
  kAttrQuadPosition = 0,
  kAttrQuadUv = 1,
  kAttrQuadColor = 2,
  kAttrQuadMode = 3,
};

// Lit meshes: flat normals from screen-space derivatives, one directional light, hemisphere
// ambient, distance and height fog. Colours are lit in linear space (gamma 2) and written back.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Streamed quads; the mode picks plain colour, sprite atlas, glyph coverage or a soft dot.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace eng::render
