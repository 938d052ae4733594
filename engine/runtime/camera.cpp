// Cameras, screen size and the projections between screen and world.
#include "platform/camera.h"
#include "engine/runtime/context.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
// Keeps the list of enabled cameras and converts between world and screen positions. A camera
// enters the list in OnEnable and leaves it in OnDisable; main and Overlays choose from it on each
// call. The list belongs to the running engine, while the screen size is shared by the whole
// process. Aspect and projections follow that size and the camera's viewport.
int g_width = 1080;
int g_height = 1920;
struct CameraList {
  std::vector<Ref<Camera>> cameras;
};
std::vector<Ref<Camera>>& Cameras() { return EngineState<CameraList>().cameras; }
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
// At least 1 by 1, since the size is a divisor in aspect and ScreenPointToRay.
void Screen::SetSize(int w, int h) {
  g_width = std::max(1, w);
  g_height = std::max(1, h);
}
float Screen::dpi() { return 160.0f; }

// The greatest depth wins; on a tie the camera enabled first stays, as the comparison is strict.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (auto& r : Cameras()) {
    Camera* c = r.get();
    if (c && c->isMain && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  }
  return best;
}

void Camera::Overlays(std::vector<Camera*>& out) {
  out.clear();
  for (auto& r : Cameras()) {
    Camera* c = r.get();
    if (c && c->overlay && !c->isMain && c->isActiveAndEnabled()) out.push_back(c);
  }
  // Stable, so cameras equal in both keys keep the order in which they were enabled.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->overlaySortingOrder != b->overlaySortingOrder)
      return a->overlaySortingOrder < b->overlaySortingOrder;
    return a->depth < b->depth;
  });
}

void Camera::OnEnable() { Cameras().emplace_back(this); }
void Camera::OnDisable() {
  // Entries whose camera is gone are dropped along the way.
  std::erase_if(Cameras(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

// The viewport's z and w are shares of the screen: 1080 by 1920 gives 0.5625 in full and 1.125 at
// half height.
float Camera::aspect() const {
  const float w = static_cast<float>(Screen::width()) * std::max(viewport.z, 1e-6f);
  const float h = static_cast<float>(Screen::height()) * std::max(viewport.w, 1e-6f);
  return w / h;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  Vec3 p = t.position();
  return glm::lookAtLH(p, p + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    // The size is half the visible height: 5 at aspect 0.5625 shows 10 by 5.625 units.
    float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

// Rebuilds only when an input differs. A new input to either matrix must join both the comparison
// and the copy, or stale matrices are returned.
const Camera::Matrices& Camera::CurrentMatrices() const {
  Matrices& m = matrices_;
  const Transform& t = transform();
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  const bool same = m.valid && m.position == p && m.rotation == q && m.fieldOfView == fieldOfView &&
                    m.nearClipPlane == nearClipPlane && m.farClipPlane == farClipPlane &&
                    m.orthographic == orthographic && m.orthographicSize == orthographicSize &&
                    m.viewport == viewport && m.screenWidth == Screen::width() &&
                    m.screenHeight == Screen::height();
  if (!same) {
    m.position = p, m.rotation = q;
    m.fieldOfView = fieldOfView, m.nearClipPlane = nearClipPlane, m.farClipPlane = farClipPlane;
    m.orthographic = orthographic, m.orthographicSize = orthographicSize, m.viewport = viewport;
    m.screenWidth = Screen::width(), m.screenHeight = Screen::height();
    m.view = viewMatrix();
    m.viewProjection = projectionMatrix() * m.view;
    m.valid = true;
  }
  return m;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Matrices& m = CurrentMatrices();
  Vec4 clip = m.viewProjection * Vec4(world, 1.0f);
  Vec3 viewPos = Vec3(m.view * Vec4(world, 1.0f));
  // In perspective, w is near zero in the plane through the camera, where no screen position
  // exists.
  if (std::abs(clip.w) < 1e-8f) return Vec3(0.0f, 0.0f, viewPos.z);
  Vec3 ndc = Vec3(clip) / clip.w;
  // With a full viewport of 1080 by 1920, the centre (0, 0) lands on (540, 960). Behind a
  // perspective camera x and y come out mirrored, so callers must check for a negative z.
  return Vec3(
      (viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z) * static_cast<float>(Screen::width()),
      (viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w) * static_cast<float>(Screen::height()),
      viewPos.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Ray r = ScreenPointToRay(Vec2(screen));
  // z is the depth along forward from the camera, as WorldToScreenPoint gives it; the ray starts
  // on the near plane.
  const Vec3 forward = transform().forward();
  float along = glm::dot(r.direction, forward);
  // Orthographic rays are parallel to forward, so only the depth left after the near plane is
  // added: near 0.3 and z 10 move 9.7.
  if (orthographic || along < 1e-6f)
    return r.origin + forward * (screen.z - glm::dot(r.origin - transform().position(), forward));
  // Dividing by the cosine turns depth into distance along the ray: 10 at 0.8 gives 12.5.
  return transform().position() + r.direction * (screen.z / along);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const float fx = screen.x / static_cast<float>(Screen::width());
  const float fy = screen.y / static_cast<float>(Screen::height());
  float nx = (fx - viewport.x) / std::max(viewport.z, 1e-6f) * 2.0f - 1.0f;
  float ny = (fy - viewport.y) / std::max(viewport.w, 1e-6f) * 2.0f - 1.0f;
  Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  // Depth -1 is the near plane and 1 the far plane; both points need the division by w before they
  // give a direction.
  Vec4 a = inv * Vec4(nx, ny, -1.0f, 1.0f);
  Vec4 b = inv * Vec4(nx, ny, 1.0f, 1.0f);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return Ray{pa, glm::normalize(pb - pa)};
}

}  // namespace eng
