// See-through obstacles: a ray forward from the camera (or whatever carries ClearSight) makes every
// rendered object it passes through translucent; each one fades back to opaque by itself half a
// second after the ray last touched it.
#pragma once

#include "platform/render_data.h"

// Fades one object's own material back to opaque after BeTransparent; switched off while opaque.
class AutoTransparent : public eng::Component {
 public:
  static constexpr float kTargetTransparency = 0.3f;
  static constexpr float kFallOff = 0.5f;  // seconds from the last hit back to opaque

  // Keeps the object at kTargetTransparency for this frame with `shader` on its material.
  void BeTransparent(eng::Shader shader);
  float transparency() const { return m_Transparency; }

  void Awake() override;
  void Update() override;

 private:
  eng::MeshRenderer* Renderer();

  eng::Ref<eng::MeshRenderer> renderer_;
  eng::Shader savedShader_ = eng::Shader::Opaque;
  eng::Color savedColor_{0.0f, 0.0f, 0.0f, 1.0f};
  bool saved_ = false;  // the material's own look is held until the next restore
  float m_Transparency = kTargetTransparency;
};

class ClearSight : public eng::Component {
 public:
  float DistanceToPlayer = 5.0f;
  eng::Shader transparentShader = eng::Shader::Transparent;

  void Update() override;
};
