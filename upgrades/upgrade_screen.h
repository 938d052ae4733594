// What the three upgrade pop-ups share: going up and down, the level read from an item id, the
// confetti, the screen layer they hide while up, the coin balance, the buy button and the browse
// arrows, capacities read from item templates, and how an instance is hung on a point (a rig's
// hand, a showcase's stand).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine.h"

namespace eng {
class Text;
}

namespace upgrades {

// The first run of decimal digits in an item id ("Lift3" -> 3, "Bag12" -> 12); 0 without digits.
int ItemLevel(const std::string& id);

// Plays the confetti over the screen from its start.
void PlayConfetti();
// Shows or hides the screen layer of the target indicators (the shafts' boards).
void ShowTargetIndicators(bool show);
int CoinBalance();
void SetShown(const eng::Ref<eng::GameObject>& o, bool on);
void SetText(const eng::Ref<eng::Text>& t, const std::string& s);

// A pop-up going up: its flag (PopUpState) set, its modal layer on top under `layer`, its preview
// stage shown (when it has one), and `refreshButton` run whenever coins arrive (a sale can make
// the browsed level affordable) for as long as the returned connection is kept.
eng::Connection PopUpShown(eng::Component& popUp, bool& flag, const char* layer,
                           const eng::Ref<eng::GameObject>& stage,
                           std::function<void()> refreshButton);
// And going down: all of that undone, `wallet` (what PopUpShown returned) dropped.
void PopUpHidden(const eng::Component& popUp, bool& flag, const eng::Ref<eng::GameObject>& stage,
                 eng::Connection& wallet);
// Closing by its button: the shafts' boards come back and the pop-up goes.
void ClosePopUp(eng::Component& popUp);

// The buy button as the coins allow: `canBuy` when they cover `price`, `cannotBuy` when not,
// neither when nothing is `offered` (the top level).
void ShowBuyButton(const eng::Ref<eng::GameObject>& canBuy,
                   const eng::Ref<eng::GameObject>& cannotBuy, bool offered, int price);
// The browse arrows: on to the next level while below `top`, back while above the one after
// the owned level.
void ShowArrows(const eng::Ref<eng::GameObject>& next, const eng::Ref<eng::GameObject>& prev,
                int browsed, int owned, int top);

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
