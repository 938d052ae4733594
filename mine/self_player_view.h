// The player's own miner: digs while facing rock with room in the bag, shows the "MAX" notice on
// a full bag, and reacts to the trigger volumes it walks into (tutorial markers, collection
// boxes, the lift's unloading spot, the two upgrade spots).
#pragma once

#include "mine/bag_view.h"
#include "platform/engine.h"
#include "platform/physics.h"

class PlayerView;
class GoldLoaderView;
class PlayerMovement;

class SelfPlayerView : public eng::Component {
 public:
  eng::Ref<PlayerView> playerView;  // the body's, taken when created
  eng::Ref<GoldLoaderView> goldLoaderView;
  eng::Ref<PlayerMovement> playerMovement;
  int miningSpeed = 1;  // "MineSpeed" of the digging animation
  bool isShowingMAX = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnMessage(std::string_view name, const eng::MessageArg& arg) override;

  // The digging rule for a forward ray that hit layer `hitLayer` (-1: nothing).
  void DiggingCheck(int hitLayer);
  void OnBagUpdate(BagStatus status);
  // The lift's gold has reached the cart: present the sale, then sell.
  void OnGoldTransferedToLift();
  // A full lift has arrived at the surface: a miner standing on its unloading spot sells.
  void OnLiftReadyToUnload();

 private:
  eng::Routine ShowMax();
  // Listens to the bag the body carries now and to the lift's flight, once they exist.
  void Subscribe();
  void ListenToBag(BagView* bag);
  // Sends the lift's load to the cart when the lift is away from the shafts with gold aboard and
  // no sale is on its way (so a load is never sold twice).
  void StartSale();
  // The body still overlaps the unloading spot it last walked into.
  bool OnUnloadSpot() const;

  eng::Ref<BagView> listenedBag_;
  eng::Connection bagUpdate_;
  eng::Connection goldTransfered_;
  eng::Connection readyToUnload_;
  eng::Ref<eng::Collider> unloadSpot_;  // the unloading spot walked into last
};
