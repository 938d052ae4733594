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
  // What the framing keeps in sight where the screen is wide enough, as long as the miner stays
  // in sight: a span of world x at the surface and one in the shafts (from > to: nothing), with
  // `keepMargin` world units between it and the view's edges.
  eng::Vec2 topKeepInView{0.0f, -1.0f};
  eng::Vec2 shaftKeepInView{0.0f, -1.0f};
  float keepMargin = 0.4f;

  static constexpr float kRightThreshold = 2.5f;
  static constexpr float kOffsetEasing = 0.8f;
  static constexpr float kFieldOfViewEasing = 0.3f;
  // World units kept in sight on either side of the miner: his gauge and its pop-ups.
  static constexpr float kMinerRoom = 1.65f;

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
  // Moves the follow node after the miner, keeping the location's span in sight.
  void Follow();
  eng::Routine FieldViewRoutine(float fv, float wait);
  // The follow node's x after keeping the location's span and the miner in sight.
  float KeepInView(float x, const eng::Vec3& miner, bool top);
  eng::RoutineHandle fieldView_;
  eng::Vec2 bounds_{0.0f};  // the camera x range that shows the span, eased between locations
  bool boundsSet_ = false;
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
