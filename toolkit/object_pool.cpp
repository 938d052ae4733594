/*
 * Hands out inactive instances of templates, reusing one before building another. An instance
 * counts as free merely by being inactive, so a caller has to switch it on before asking again, or
 * it may get the same one twice. The list holds references that can turn empty when an instance is
 * destroyed elsewhere, and count_ follows the list's size.
 */
#include "toolkit/object_pool.h"

#include <algorithm>

using namespace eng;

void ObjectPool::Awake() {
  if (autoPreload) PreloadObjects();
}

void ObjectPool::PreloadObjects() {
  list_.clear();
  count_ = 0;
  for (const Prefab& p : prefabs)
    for (int i = 0; i < noOfPreloadObjects; ++i) CreateInstance(p);
}

GameObject* ObjectPool::Pool(const Prefab& prefab) {
  if (!prefab.valid()) return nullptr;
  for (int i = 0; i < count_; ++i) {
    GameObject* o = list_[static_cast<size_t>(i)].get();
    // Templates that share a name also share instances, and an instance renamed by a caller is no
    // longer found.
    if (o && !o->activeSelf() && o->name() == prefab.name()) return o;
  }
  return CreateInstance(prefab);
}

GameObject* ObjectPool::Pool(int prefabIndex) {
  GS_CHECK(prefabIndex >= 0 && static_cast<size_t>(prefabIndex) < prefabs.size(),
           "pool template index " << prefabIndex << " out of range on " << name());
  if (prefabIndex < 0 || static_cast<size_t>(prefabIndex) >= prefabs.size()) return nullptr;
  return Pool(prefabs[static_cast<size_t>(prefabIndex)]);
}

GameObject* ObjectPool::PoolRandomly() {
  if (prefabs.empty()) return nullptr;
  return Pool(Random::Range(0, static_cast<int>(prefabs.size())));
}

GameObject* ObjectPool::PoolFirstPrefab() { return prefabs.empty() ? nullptr : Pool(0); }

void ObjectPool::Forget(GameObject& instance) {
  // Erasing shifts later entries down, so count_ is taken again from the list.
  std::erase_if(list_, [&](const Ref<GameObject>& r) { return r.get() == &instance; });
  count_ = static_cast<int>(list_.size());
}

void ObjectPool::DestroyObject(GameObject& instance) {
  Forget(instance);
  Destroy(instance);
}

void ObjectPool::Remove(GameObject& instance) { Forget(instance); }

void ObjectPool::DestroyObjects() {
  for (auto& r : list_)
    if (GameObject* o = r.get()) Destroy(*o);
  list_.clear();
  count_ = 0;
}

GameObject* ObjectPool::CreateInstance(const Prefab& prefab) {
  // Built switched off, so the instance wakes when the caller first switches it on.
  GameObject* o = nullptr;
  BuildScope([&] {
    o = Instantiate(prefab, &transform());
    if (o) o->SetActive(false);
  });
  if (!o) return nullptr;
  // Pool finds instances by this name, so it has to equal the template's.
  o->SetName(prefab.name());
  list_.emplace_back(o);
  count_ = static_cast<int>(list_.size());
  return o;
}
