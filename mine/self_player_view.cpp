/*
 * Turns the body's forward ray, bag and lift events, and trigger contacts into digging, notices
 * and sales. Each physics step first renews the subscriptions, then lets the layer hit and the
 * bag's fill decide between digging and the MAX notice. A sale can begin from two sides, the miner
 * walking onto the unloading spot or the lift arriving while he stands there, and both go through
 * StartSale. That only switches on the gold effect; its completion event later loads the cart and
 * unloads the lift.
 */
#include "mine/self_player_view.h"

#include "core/constants.h"
#include "mine/collection_box_view.h"
#include "mine/gold_effect_view.h"
#include "mine/gold_loader_view.h"
#include "mine/lift_view.h"
#include "mine/mine_locator.h"
#include "mine/player_view.h"
#include "mine/selling_point_view.h"
#include "platform/log.h"
#include "upgrades/popup_state.h"
#include "upgrades/tutorial_controller.h"

using namespace eng;

void SelfPlayerView::Awake() {
  if (!playerView) playerView = GetComponent<PlayerView>();
  // Digging reads this physics step's forward ray.
  GS_CHECK(!playerView || mine::HooksRunBefore(*playerView, *this),
           "SelfPlayerView on " << gameObject().name()
                                << " runs before its PlayerView: add the body first");
}

void SelfPlayerView::OnEnable() { Subscribe(); }

void SelfPlayerView::OnDisable() {
  bagUpdate_.Disconnect();
  goldTransfered_.Disconnect();
  readyToUnload_.Disconnect();
  // Forgotten together with its connection: if it were kept, Subscribe would find the same bag
  // after switching on again and never reconnect.
  listenedBag_.reset();
  unloadSpot_.reset();
  // A notice cut short by switching off must not block the next one.
  isShowingMAX = false;
  if (goldLoaderView) mine::SetShown(goldLoaderView->max, false);
}

void SelfPlayerView::Subscribe() {
  // Runs every physics step, so it reconnects only when the body's bag differs from the one
  // listened to.
  if (playerView && !(listenedBag_ == playerView->bagView)) ListenToBag(playerView->bagView.get());
  LiftView* lift = mine::Lift();
  if (!lift) return;
  Ref<SelfPlayerView> self(this);
  if (!goldTransfered_.connected() && lift->goldEffectView)
    goldTransfered_ = lift->goldEffectView->OnGoldCompleted.Subscribe([self] {
      if (self) self->OnGoldTransferedToLift();
    });
  if (!readyToUnload_.connected())
    readyToUnload_ = lift->OnReadyToUnload.Subscribe([self] {
      if (self) self->OnLiftReadyToUnload();
    });
}

void SelfPlayerView::ListenToBag(BagView* bag) {
  // Leaving the old bag first keeps this view on one bag at a time; a null bag leaves it listening
  // to none.
  bagUpdate_.Disconnect();
  listenedBag_ = bag;
  if (!bag) return;
  Ref<SelfPlayerView> self(this);
  bagUpdate_ = bag->OnBagUpdate.Subscribe([self](BagStatus s) {
    if (self) self->OnBagUpdate(s);
  });
}

void SelfPlayerView::OnMessage(std::string_view name, const MessageArg& arg) {
  if (name != "OnUpdateBag") return;
  auto* obj = std::get_if<Object*>(&arg);
  auto* g = obj ? dynamic_cast<GameObject*>(*obj) : nullptr;
  // Takes the new bag at once, but the next FixedUpdate goes by playerView->bagView and switches
  // again if that differs.
  if (g && isActiveAndEnabled()) ListenToBag(g->GetComponent<BagView>());
}

void SelfPlayerView::FixedUpdate() {
  Subscribe();  // the bag may have been swapped, or the level built after this body
  DiggingCheck(playerView ? playerView->MiddleHitLayer() : -1);
}

void SelfPlayerView::DiggingCheck(int hitLayer) {
  if (!playerView) return;
  PlayerView& body = *playerView;
  Animator* anim = body.anim.get();
  if (anim) anim->SetFloat(AnimationHash::MineSpeed, static_cast<float>(miningSpeed));
  BagView* bag = body.bagView.get();
  if (hitLayer != Layers::Rock || !bag) {
    if (anim) anim->SetBool(AnimationHash::Mine, false);
    return;
  }
  // Strictly greater: with capacity 20, a bag at 15 digs and one at 20 is full. A bag of capacity
  // 0 counts as full too.
  if (bag->capacity > bag->currentValue) {
    if (anim) anim->SetBool(AnimationHash::Mine, true);
    return;
  }
  // This is reached on every step spent facing rock with a full bag; without the flag each step
  // would start another notice.
  if (!isShowingMAX) StartRoutine(ShowMax());
  if (anim) anim->SetBool(AnimationHash::Mine, false);
}

Routine SelfPlayerView::ShowMax() {
  isShowingMAX = true;
  if (goldLoaderView) mine::SetShown(goldLoaderView->max, true);
  co_await Wait::two;
  // Checked again because the loader view may have gone during the wait.
  if (goldLoaderView) mine::SetShown(goldLoaderView->max, false);
  isShowingMAX = false;
}

void SelfPlayerView::OnBagUpdate(BagStatus status) {
  if (!goldLoaderView || !playerView || !playerView->bagView) return;
  if (status == BagStatus::Loading) goldLoaderView->Show();
  const BagView& bag = *playerView->bagView;
  // 15 of 20 fills 0.75; a capacity of 0 shows empty instead of dividing by zero.
  goldLoaderView->SetFill(bag.capacity != 0.0f ? bag.currentValue / bag.capacity : 0.0f);
}

void SelfPlayerView::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  BagView* bag = playerView ? playerView->bagView.get() : nullptr;
  switch (o.layer()) {
    case Layers::Tutorial: {
      if (auto* tv = o.GetComponent<TutorialView>()) {
        tv->completed = true;
        TutorialController* tutorial = mine::Tutorial();
        if (tutorial && tv->goToNextTutorialAutomatically) tutorial->ShowNextTutorial(false, 0);
        if (tutorial) tutorial->FinishCurrentCycle(0, 3);
      }
      o.SetActive(false);
      break;
    }
    case Layers::CollectionBox: {
      if (!bag || !(bag->currentValue > 0.0f)) break;
      CollectionBoxView* box = o.GetComponentInParent<CollectionBoxView>(true);
      if (!box) break;
      // The callback holds the bag whose gold was handed over, so that one is unloaded even if the
      // body has changed bags by then.
      Ref<BagView> emptied(bag);
      box->Fill(bag->currentValue, [emptied](bool) {
        if (emptied) emptied->Unload();
      });
      break;
    }
    case Layers::LiftUnload:
      // Kept for a lift that arrives later, when no new trigger contact would start the sale.
      unloadSpot_ = &other;
      StartSale();
      break;
    case Layers::AxeBagUpgrade: {
      UpgradeController* up = mine::Upgrades();
      if (up && up->playerUpgradePopUpView) up->playerUpgradePopUpView->Open();
      break;
    }
    case Layers::LiftUpgrade: {
      UpgradeController* up = mine::Upgrades();
      if (up && up->liftUpgradePopUpView) up->liftUpgradePopUpView->Open();
      break;
    }
    default:
      break;
  }
}

void SelfPlayerView::StartSale() {
  LiftView* lift = mine::Lift();
  if (!lift || lift->isInShaftPosition || !(lift->currentValue > 0.0f) || !lift->goldEffectView)
    return;
  GameObject& flight = lift->goldEffectView->gameObject();
  if (!flight.activeSelf()) flight.SetActive(true);
}

bool SelfPlayerView::OnUnloadSpot() const {
  const Collider* spot = unloadSpot_.get();
  if (!spot || !spot->isActiveAndEnabled()) return false;
  const Bounds area = spot->bounds();
  std::vector<Collider*> body;
  gameObject().GetComponents(body);
  for (const Collider* c : body) {
    // Only the solid, enabled colliders stand for the body; its triggers may reach further.
    if (c->isTrigger || !c->isActiveAndEnabled()) continue;
    const Bounds b = c->bounds();
    // Compares bounding boxes on all three axes, edges included: 0 to 2 and 2 to 5 still overlap.
    if (glm::all(glm::lessThanEqual(b.min(), area.max())) &&
        glm::all(glm::lessThanEqual(area.min(), b.max())))
      return true;
  }
  return false;
}

void SelfPlayerView::OnLiftReadyToUnload() {
  if (OnUnloadSpot()) StartSale();
}

void SelfPlayerView::OnGoldTransferedToLift() {
  LevelView* level = mine::Level();
  if (!level) return;
  if (level->sellingPointView) level->sellingPointView->LoadCart();
  if (level->liftView) level->liftView->Unload();
}
