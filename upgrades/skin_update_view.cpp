#include "upgrades/skin_update_view.h"

#include "core/constants.h"
#include "mine/bag_view.h"
#include "mine/tool_view.h"
#include "upgrades/upgrade_screen.h"

using namespace eng;

namespace {
// The saved item's template; the first level's when the saved one has none, so a rig is never
// left without its bag or axe.
Prefab Saved(const char* key, const std::string& folder) {
  Prefab p = Resources::Load(folder + Keys::ItemInUse(key));
  return p ? p : Resources::Load(folder + key + "1");
}
}  // namespace

GameObject* SkinUpdateView::Change(const Prefab& prefab, GameObject& point) {
  return upgrades::Hang(prefab, point.transform());
}

void SkinUpdateView::ApplySavedItems() {
  BagView* bag = GetComponentInChildren<BagView>();
  ToolView* axe = GetComponentInChildren<ToolView>();
  existedBag = bag ? &bag->gameObject() : nullptr;
  existedAxe = axe ? &axe->gameObject() : nullptr;
  upgrades::Remove(existedBag);
  upgrades::Remove(existedAxe);
  if (bagHolderPoint) existedBag = Change(Saved(Keys::Bag, "Prefabs/Bags/"), *bagHolderPoint);
  if (axeHolderPoint) existedAxe = Change(Saved(Keys::Axe, "Prefabs/Axe/"), *axeHolderPoint);
  if (existedBag)
    gameObject().SendMessageUpwards("OnUpdateBag", static_cast<Object*>(existedBag.get()));
  if (existedAxe)
    gameObject().SendMessageUpwards("OnUpdateAxe", static_cast<Object*>(existedAxe.get()));
}
