/*
 * Runs the shop page. At the start each carousel is moved to the card stored as selected, and from
 * then on a card that settles and is owned goes to the purchase manager's Select. The manager's
 * selection event comes back to OnSelectItem, whose flag opens the coin offer. That event is heard
 * only while the page is enabled, the carousels' events from Start until the page is destroyed.
 */
#include "ui/ui_purchase.h"

#include "core/store_manager.h"
#include "platform/prefs.h"
#include "services/analytics_service.h"
#include "services/incentive_pop_up.h"
#include "services/item_info.h"
#include "services/purchase_manager.h"
#include "ui/scroll_snap_layout_group.h"

using namespace eng;

void UIPurchase::OnEnable() {
  AnalyticsService::Report("purchase_scene");
  Ref<UIPurchase> self(this);
  // The handler captures a reference it can test instead of the bare pointer, so it does nothing
  // if the page is gone.
  selectItem_ = PurchaseManager::OnSelectItem().Subscribe([self](ItemInfo& info, bool short_) {
    if (self) self->OnSelectItem(info, short_);
  });
}

void UIPurchase::OnDisable() { selectItem_.Disconnect(); }

void UIPurchase::Start() {
  // Both carousels are placed before their OnSelect is subscribed, so an event raised during this
  // move is not taken for the player's choice.
  SetPositions(playerGroup.get());
  SetPositions(stickGroup.get());
  for (ScrollSnapLayoutGroup* g : {playerGroup.get(), stickGroup.get()})
    if (g) g->gameObject().SetActive(true);
  if (playerGroup)
    playerSelect_ = playerGroup->OnSelect.Subscribe([](GameObject& card) { SelectIfOwned(card); });
  if (stickGroup)
    stickSelect_ = stickGroup->OnSelect.Subscribe([](GameObject& card) { SelectIfOwned(card); });
}

void UIPurchase::OnDestroy() {
  playerSelect_.Disconnect();
  stickSelect_.Disconnect();
}

void UIPurchase::OnMessage(std::string_view name, const MessageArg& arg) {
  if (name != "OnUIDisabling") return;
  const auto* cb = std::get_if<MessageCallback>(&arg);
  OnUIDisabling(cb ? *cb : MessageCallback());
}

void UIPurchase::OnUIDisabling(const MessageCallback& isFinished) {
  if (isFinished) isFinished(true);
}

void UIPurchase::SetPositions(ScrollSnapLayoutGroup* group) {
  if (!group || !group->scrollPanel) return;
  const Transform& content = group->scrollPanel->transform();
  if (content.childCount() == 0) return;
  ItemInfo* first = content.GetChild(0).gameObject().GetComponent<ItemInfo>();
  if (!first) return;
  // The first card's key stands for the whole carousel: it names the preference that holds the
  // selected card. That value is compared with object names, so renaming a card in the scene
  // breaks the match and the carousel stays where it was.
  const std::string selected = Prefs::GetString(first->key);
  for (Transform* card : content.children())
    if (card->gameObject().name() == selected) {
      group->MoveTo(card->gameObject());
      return;
    }
}

void UIPurchase::SelectIfOwned(GameObject& card) {
  // The object's name is also the id the purchase is looked up by, so a card that is not owned can
  // be scrolled to without being selected.
  if (!StoreManager::IsPurchased(card.name())) return;
  ItemInfo* info = card.GetComponent<ItemInfo>();
  PurchaseManager* manager = PurchaseManager::Instance.get();
  if (info && manager) manager->Select(*info, true);
}

void UIPurchase::OnSelectItem(ItemInfo&, bool notEnoughCurrency) {
  if (notEnoughCurrency) NotEnoughVC();
}

void UIPurchase::NotEnoughVC() {
  if (IncentivePopUp* offer = IncentivePopUp::Instance.get()) offer->OpenCoinPopUp();
  if (!coinRoot) return;
  // A shake still running is stopped first, or two sequences would move the same counter.
  if (notEnoughCurrencySequence.IsActive()) notEnoughCurrencySequence.Kill();
  Transform& t = coinRoot->transform();
  notEnoughCurrencySequence = Tweens::NewSequence(coinRoot.get());
  // Three moves of 0.1 s, to -9, to 9 and back to 0. The targets are fixed, so repeated shakes do
  // not let the counter drift.
  notEnoughCurrencySequence.Append(Tweens::MoveLocalX(t, -kShake, kShakeStep))
      .Append(Tweens::MoveLocalX(t, kShake, kShakeStep))
      .Append(Tweens::MoveLocalX(t, 0.0f, kShakeStep));
}
