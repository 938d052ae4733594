// A burst of coin pictures for the gift panels: on Play each piece flies from the centre to a
// random point around it, spinning, and fades out. The pieces are its children, made by the scene.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace eng {
class Image;
}

class UICoinBurst : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Image>> pieces;
  float radius = 420.0f;  // canvas units
  float duration = 0.9f;  // seconds

  void Play();
  bool isPlaying() const { return t_ >= 0.0f; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;  // a panel switched off mid-burst shows none of it again

 private:
  void Place(float t);
  float t_ = -1.0f;
  std::vector<eng::Vec3> targets_;
  std::vector<float> spins_;
};
