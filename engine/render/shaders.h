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

// The uniforms of both programs, by slot. A program looks every one up once, when it links; one it
// does not have reads -1 (which GL ignores).
enum UniformSlot : unsigned {
  kUniformViewProj,
  kUniformCameraPos,
  kUniformLightDir,
  kUniformLightColor,
  kUniformAmbientSky,
  kUniformAmbientGround,
  kUniformUnlit,
  kUniformFog,
  kUniformFogColor,
  kUniformHeightFog,
  kUniformHeightFogColor,
  kUniformAtlas,
  kUniformGlyphs,
  kUniformCount
};
extern const char* const kUniformNames[kUniformCount];

// Lit meshes: flat normals from screen-space derivatives, one directional light, hemisphere
// ambient, distance and height fog. Colours are lit in linear space (gamma 2) and written back.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Streamed quads; the mode picks plain colour, sprite atlas, glyph coverage or a soft dot.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace eng::render
