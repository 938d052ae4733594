// The camera rig: a follow node placed at the miner every frame with a soft sideways offset, a
// framing node tweened between the surface and shaft poses, and the camera whose field of view
// eases toward the current framing's value.
#pragma once

#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"

namespace Cam {

class CameraController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> mainCamParent;
  eng::Ref<eng::GameObject> root;
  eng::Ref<eng::Camera> mainCamera;
  float fieldOfView = 60.0f;
  float normalFieldView = 70.0f;
  float actionFieldView = 50.0f;
  eng::Ref<eng::Component> anim;  // not used
  eng::Ref<eng::GameObject> topPoint;
  eng::Ref<eng::GameObject> shaftPoint;
  eng::Ref<eng::GameObject> liftUpgradeDemonstrationPoint;
  bool isShowingLiftDemonstration = false;
  eng::Vec3 offset{0.0f, 2.0f, -9.0f};
  float maxOffset = 2.0f;

  static constexpr float kRightThreshold = 2.5f;
  static constexpr float kOffsetEasing = 0.8f;
  static constexpr float kFieldOfViewEasing = 0.3f;

  // The lift upgrade demonstration, seconds: the flight there and back, and the two waits.
  static constexpr float kDemonstrationFlight = 0.5f;
  static constexpr float kDemonstrationWait = 1.0f;

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  // After `wait` real seconds, pulls the field of view to `fv` over one second.
  void UpdateFieldView(float fv, float wait);
  // Starts ShowLiftUpgradeDemonstration on this rig.
  void StartLiftUpgradeDemonstration();
  // Flies the follow node to the demonstration point, has the upgrade controller build the bought
  // lift while it watches, and flies back; the rig stops following (and the miner stops walking)
  // until the flight back has turned home.
  eng::Routine ShowLiftUpgradeDemonstration();

 private:
  eng::Routine FieldViewRoutine(float fv, float wait);
  eng::RoutineHandle fieldView_;
};

}  // namespace Cam

// A keyboard-driven demonstration object that hops along a list of points (key T).
class DiamondDemoView : public eng::Component {
 public:
  static inline eng::Ref<DiamondDemoView> Instance;
  std::vector<eng::Ref<eng::GameObject>> steps;
  int count = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
};
