// The see-through ray and the fade back.
#include "toolkit/clear_sight.h"

#include "platform/physics.h"

void AutoTransparent::Awake() { Renderer(); }

eng::MeshRenderer* AutoTransparent::Renderer() {
  if (!renderer_) renderer_ = GetComponent<eng::MeshRenderer>();
  return renderer_.get();
}

void AutoTransparent::BeTransparent(eng::Shader shader) {
  SetEnabled(true);
  m_Transparency = kTargetTransparency;
  eng::MeshRenderer* r = Renderer();
  if (!r) return;
  eng::Material& m = r->material();
  if (!saved_) {
    savedShader_ = m.shader;
    savedColor_ = m.color;
    saved_ = true;
  }
  m.shader = shader;
}

void AutoTransparent::Update() {
  eng::MeshRenderer* r = Renderer();
  // Nothing was made see-through (added by hand, or the renderer is gone): nothing to restore,
  // and writing the unset saved colour back would paint the object black.
  if (!r || !saved_) {
    SetEnabled(false);
    return;
  }
  eng::Material& m = r->material();
  if (m_Transparency < 1.0f) {
    m.color.a = m_Transparency;
  } else {
    m.shader = savedShader_;
    m.color = savedColor_;
    saved_ = false;
    SetEnabled(false);
  }
  m_Transparency += (1.0f - kTargetTransparency) * eng::Time::deltaTime() / kFallOff;
}

void ClearSight::Update() {
  const eng::Transform& t = transform();
  for (const eng::RaycastHit& hit :
       eng::Physics::RaycastAll(t.position(), t.forward(), DistanceToPlayer)) {
    if (!hit.object || !hit.object->GetComponent<eng::MeshRenderer>()) continue;
    AutoTransparent* at = hit.object->GetComponent<AutoTransparent>();
    if (!at) at = &hit.object->AddComponent<AutoTransparent>();
    at->BeTransparent(transparentShader);
  }
}
