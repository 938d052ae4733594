// Cameras and the screen. The screen size is the drawable size in pixels (the headless runner
// keeps a portrait 1080 x 1920 unless told otherwise).
#pragma once

#include <vector>

#include "platform/engine.h"

namespace eng {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static float dpi();
};

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective (or orthographic) camera looking along its object's +z. The first enabled camera
// tagged main (isMain) is Camera::main(); the renderer draws its view first, then the screen
// canvases. An overlay camera draws between the canvases (a 3-D model on a panel, effects over
// the screen): after every canvas whose sortingOrder is below overlaySortingOrder and before the
// rest, into its viewport, on a fresh depth buffer and over what is there (no background).
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  Color backgroundColor{0.45f, 0.7f, 0.95f, 1.0f};
  bool isMain = true;
  int depth = 0;
  // Layers it draws: bit n for layer n.
  uint32_t cullingMask = 0xffffffffu;
  // The part of the screen it draws into, as fractions from the bottom-left: x, y, width, height.
  // The projection takes the viewport's aspect, and screen points map into it.
  Vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  bool overlay = false;  // drawn as an overlay camera (set isMain false too)
  int overlaySortingOrder = 0;

  static Camera* main();
  // The enabled overlay cameras, lowest overlaySortingOrder first (then lowest depth).
  static void Overlays(std::vector<Camera*>& out);
  bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  // Screen points are pixels from the bottom-left corner; z is the distance along the view.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The view and view-projection matrices as last worked out, with what they were worked out
  // from: many points are turned into screen points between two moves of the camera.
  struct Matrices {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f, nearClipPlane = 0.0f, farClipPlane = 0.0f, orthographicSize = 0.0f;
    bool orthographic = false, valid = false;
    Vec4 viewport{0.0f};
    int screenWidth = 0, screenHeight = 0;
    Mat4 view{1.0f}, viewProjection{1.0f};
  };
  const Matrices& CurrentMatrices() const;
  mutable Matrices matrices_;
};

}  // namespace eng
