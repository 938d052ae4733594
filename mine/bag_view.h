// The bag on a character's back: strikes of the axe fill it, a collection box empties it. "Full"
// is exact equality with the capacity, so capacities should be whole multiples of the yields.
#pragma once

#include "platform/engine.h"

class ToolView;
class CharacterView;

enum class BagStatus { Loading = 0, Filled = 1, UnloadSuccess = 2, UnloadFailed = 3 };

class BagView : public eng::Component {
 public:
  float capacity = 20.0f;          // gold units; per bag model, or the ability level's for workers
  float currentValue = 0.0f;       // gold units in the bag; lost on reload
  eng::Ref<eng::GameObject> gold;  // the heap shown on a full bag
  eng::Event<BagStatus> OnBagUpdate;
  // Registered as step 1 of the keyboard demonstration object, when one is in the scene.
  eng::Ref<eng::GameObject> diamondHolder;

  void Awake() override;

  // One strike of `toolView` by `characterView`'s body.
  void Fill(ToolView* toolView, CharacterView* characterView);
  // Empties the bag; raises OnBagUpdate(UnloadSuccess) when it held gold.
  void Unload();
  // Asks the lift to re-check its load.
  void UnloadFinish();

  void ShowGold();
  void HideGold();
};
