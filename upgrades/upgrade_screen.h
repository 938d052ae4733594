// What the three upgrade pop-ups share: the level read from an item id, the confetti, the screen
// layer they hide while up, the coin balance, capacities read from item templates, and how an
// instance is hung on a point (a rig's hand, a showcase's stand).
#pragma once

#include <map>
#include <string>

#include "platform/engine.h"

namespace upgrades {

// The first run of decimal digits in an item id ("Lift3" -> 3, "Bag12" -> 12); 0 without digits.
int ItemLevel(const std::string& id);

// Plays the confetti over the screen from its start.
void PlayConfetti();
// Shows or hides the screen layer of the target indicators (the shafts' boards).
void ShowTargetIndicators(bool show);
int CoinBalance();
void SetShown(const eng::Ref<eng::GameObject>& o, bool on);

// An instance of `prefab` as a child of `point` at its origin, unturned and unscaled, active, on
// the point's layer (so a preview camera that draws the point's layer draws it). nullptr for an
// empty prefab.
eng::GameObject* Hang(const eng::Prefab& prefab, eng::Transform& point);
// Takes an item off: hidden at once (later searches skip it), freed at the end of the frame.
void Remove(eng::Ref<eng::GameObject>& item);

// The `capacity` of the T on a template's root, read once per path from a copy built under a
// hidden holder; 0 when the template is missing or has no T.
template <class T>
class TemplateCapacities {
 public:
  float Get(const std::string& path) {
    auto it = values_.find(path);
    if (it != values_.end()) return it->second;
    float value = 0.0f;
    if (eng::Prefab p = eng::Resources::Load(path)) {
      eng::GameObject& holder = eng::CreateObject("TemplateReader");
      holder.SetActive(false);
      if (eng::GameObject* copy = eng::Instantiate(p, &holder.transform()))
        if (T* t = copy->GetComponent<T>()) value = t->capacity;
      eng::Destroy(holder);
    }
    return values_[path] = value;
  }

 private:
  std::map<std::string, float> values_;
};

}  // namespace upgrades
