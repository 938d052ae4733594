// Shader sources.
#include "engine/render/shaders.h"

namespace eng::render {

// Holds the GLSL of two programs, one for instanced lit meshes and one for quads already in world
// space, and the names of their uniforms. Both vertex shaders hand on the world position, from
// which both fragment shaders work out height fog and then distance fog by the same formulas, so
// meshes and quads fade alike. The names are indexed by UniformSlot and must keep its order, and
// the layout locations must match Attribute.
const char* const kUniformNames[kUniformCount] = {
    "uViewProj",       "uCameraPos", "uLightDir", "uLightColor", "uAmbientSky",
    "uAmbientGround",  "uUnlit",     "uFog",      "uFogColor",   "uHeightFog",
    "uHeightFogColor", "uAtlas",     "uGlyphs"};

// The model matrix arrives as four columns in locations 2 to 5. No normal is sent, since the
// fragment shader derives it from vWorld.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out highp vec3 vWorld;
out mediump vec4 vColor;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vColor = iColor * aColor;
  gl_Position = uViewProj * world;
}
)";

// The normal is turned towards the camera, so both sides of a triangle are lit. Squaring and the
// later root cancel out under a total light of 1: 0.5 becomes 0.25 and then 0.5 again. Unlit
// colours skip the lighting but still take fog. With height fog from top 10 to bottom 0, a point
// at y = 5 gets (10 - 5) * 0.1 = 0.5.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
in highp vec3 vWorld;
in mediump vec4 vColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;   // linear, intensity applied
uniform vec3 uAmbientSky;   // linear
uniform vec3 uAmbientGround;
uniform vec4 uFog;          // start, 1 / (end - start), on (0 or 1), unused
uniform vec3 uFogColor;     // sRGB
uniform vec3 uHeightFog;    // top, 1 / (top - bottom), on
uniform vec3 uHeightFogColor;
uniform float uUnlit;       // 1: the colour as it is
out vec4 oColor;
void main() {
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  vec3 toCamera = uCameraPos - vWorld;
  if (dot(n, toCamera) < 0.0) n = -n;
  vec3 base = vColor.rgb * vColor.rgb;  // gamma 2: close to sRGB and cheap
  float diffuse = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = base * (ambient + uLightColor * diffuse);
  vec3 c = mix(sqrt(lit), vColor.rgb, uUnlit);
  float depthFog = uHeightFog.z * clamp((uHeightFog.x - vWorld.y) * uHeightFog.y, 0.0, 1.0);
  c = mix(c, uHeightFogColor, depthFog);
  float fog = uFog.z * clamp((length(toCamera) - uFog.x) * uFog.y, 0.0, 1.0);
  c = mix(c, uFogColor, fog);
  oColor = vec4(c, vColor.a);
}
)";

// The mode is passed flat, so it reaches the fragment shader without interpolation.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out highp vec3 vWorld;
out mediump vec2 vUv;
out mediump vec4 vColor;
flat out mediump float vMode;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The mode is a float, so it is matched by ranges around whole numbers. Dots (3) and glyphs (2)
// must be tested first, because the last branch takes everything else above 0.5. A dot is solid up
// to 0.55 of its radius and gone at 1. Discarded pixels write neither colour nor depth.
const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
in highp vec3 vWorld;
in mediump vec2 vUv;
in mediump vec4 vColor;
flat in mediump float vMode;
uniform sampler2D uAtlas;   // sprites, RGBA
uniform sampler2D uGlyphs;  // font coverage in red
uniform highp vec3 uCameraPos;
uniform vec4 uFog;          // as in the lit program; off for canvases
uniform vec3 uFogColor;
uniform vec3 uHeightFog;
uniform vec3 uHeightFogColor;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  // A software rasteriser runs every branch for every pixel: one atlas read serves both kinds of
  // sprite (the atlas has no mipmaps, so a flat one needs no footprint of its own).
  if (vMode > 2.5 && vMode < 3.5) {
    float d = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.55, 1.0, d);
  } else if (vMode > 1.5 && vMode < 2.5) {
    c.a *= texture(uGlyphs, vUv).r;
  } else if (vMode > 0.5) {
    c *= texture(uAtlas, vUv);
  }
  if (c.a <= 0.002) discard;
  float depthFog = uHeightFog.z * clamp((uHeightFog.x - vWorld.y) * uHeightFog.y, 0.0, 1.0);
  vec3 rgb = mix(c.rgb, uHeightFogColor, depthFog);
  float fog = uFog.z * clamp((length(uCameraPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0);
  oColor = vec4(mix(rgb, uFogColor, fog), c.a);
}
)";

}  // namespace eng::render
