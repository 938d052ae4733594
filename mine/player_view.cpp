/*
 * Gathers the body's parts on waking, then casts one forward ray per physics step and keeps the
 * result for others to read. Messages carrying a new bag or axe object replace the matching link
 * later.
 */
#include "mine/player_view.h"

#include <vector>

#include "mine/bag_view.h"
#include "mine/character_view.h"
#include "mine/climb_view.h"
#include "mine/tool_view.h"

using namespace eng;

namespace mine {
bool HooksRunBefore(const Component& earlier, const Component& later) {
  if (&earlier.gameObject() != &later.gameObject()) return true;
  std::vector<Component*> all;
  // The list comes in the order the components were added, so whichever of the two turns up first
  // decides.
  earlier.gameObject().GetComponents(all);
  for (Component* c : all) {
    if (c == &earlier) return true;
    if (c == &later) return false;
  }
  return true;
}
}  // namespace mine

void PlayerView::Awake() {
  characterView = GetComponentInChildren<CharacterView>(true);
  toolView = GetComponentInChildren<ToolView>(true);
  bagView = GetComponentInChildren<BagView>(true);
  // These three keep a link that was set beforehand, while the views above are looked up anew.
  if (!rb) rb = GetComponent<Rigidbody>();
  if (!anim) anim = GetComponentInChildren<Animator>(true);
  if (!climbView) climbView = GetComponent<ClimbView>();
  if (bagView) bagView->HideGold();
}

void PlayerView::FixedUpdate() {
  // Cleared first, so that a miss or the early return below leaves no hit from an earlier step.
  middleHit = RaycastHit{};
  middleHitCollider_.reset();
  if (AllClimbingMask == 0) {
    // A worker's body looks at nothing, ever: its physics steps pass it over from now on.
    if (!self) DropHook(kFixedUpdateHook);
    return;
  }
  Transform& t = transform();
  // The ray starts half a unit above the body's position and, by default, reaches 1.2 units ahead.
  Physics::Raycast(t.position() + middleCheckOffset, t.forward(), middleHit, hitDistance,
                   AllClimbingMask);
  middleHitCollider_ = middleHit.collider;
}

void PlayerView::OnMessage(std::string_view name, const MessageArg& arg) {
  auto* obj = std::get_if<Object*>(&arg);
  GameObject* g = obj ? dynamic_cast<GameObject*>(*obj) : nullptr;
  if (!g) return;
  if (name == "OnUpdateBag") OnUpdateBag(*g);
  if (name == "OnUpdateAxe") OnUpdateAxe(*g);
}

void PlayerView::OnUpdateBag(GameObject& g) {
  // An object without the component clears the link, so users of bagView must expect it empty.
  bagView = g.GetComponent<BagView>();
  if (bagView) bagView->HideGold();
}

void PlayerView::OnUpdateAxe(GameObject& g) { toolView = g.GetComponent<ToolView>(); }
