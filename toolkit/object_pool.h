// A pool of template instances under the pool's object. Callers take a free (inactive) instance,
// place it and switch it on; the instance switches itself off when done, which frees it.
#pragma once

#include <vector>

#include "platform/engine.h"

class ObjectPool : public eng::Component {
 public:
  std::vector<eng::Prefab> prefabs;
  int noOfPreloadObjects = 20;
  bool autoPreload = true;

  void Awake() override;

  // Replaces the list with noOfPreloadObjects fresh instances of each template, in order.
  void PreloadObjects();
  // The first free instance named like the template, else a new one. Returned inactive.
  eng::GameObject* Pool(const eng::Prefab& prefab);
  eng::GameObject* Pool(int prefabIndex);
  eng::GameObject* PoolRandomly();
  eng::GameObject* PoolFirstPrefab();
  void DestroyObject(eng::GameObject& instance);
  // Forgets the instance without destroying it; the caller owns it from now on.
  void Remove(eng::GameObject& instance);
  void DestroyObjects();

  const std::vector<eng::Ref<eng::GameObject>>& list() const { return list_; }
  int count() const { return count_; }

 private:
  eng::GameObject* CreateInstance(const eng::Prefab& prefab);
  void Forget(eng::GameObject& instance);

  std::vector<eng::Ref<eng::GameObject>> list_;
  int count_ = 0;
};
