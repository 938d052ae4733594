/*
 * Builds the shop page: a background, a title bar with the coin counter, two carousels and a timed
 * video offer, with UIPurchase on the root given the parts it drives. Carousel makes an empty
 * snapping view and sets its spacing, which Cards then reads to place one card per catalogue item,
 * so the two run in that order. A card's button passes its ItemInfo to BuyCharacter and changes
 * nothing on the card itself. ShopCardView notices the result by comparing the store and the saved
 * choice with what it last showed.
 */
#include "content/shop_page.h"

#include <string>
#include <vector>

#include "content/look.h"
#include "content/shell_widgets.h"
#include "content/tuning.h"
#include "content/widgets.h"
#include "core/store_manager.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "services/item_info.h"
#include "toolkit/bindings.h"
#include "ui/scroll_snap_layout_group.h"
#include "ui/ui_button.h"
#include "ui/ui_purchase.h"
#include "ui/ui_video_offer.h"

using namespace eng;
namespace pal = look::pal;
namespace w = content::widgets;
namespace sw = content::shell;

namespace content {

namespace {

constexpr Color kWood = look::Hex(0x3a261a);
constexpr Color kCardForSale = look::Hex(0xf1e2c2);
// The card colours tint the face under the icon, while the three below tint the button; the in-use
// colour also serves the rim.
constexpr Color kCardOwned = look::Hex(0xfff4dc);
constexpr Color kInUse = look::Hex(0xe8a317);
constexpr Color kBuy = pal::green;
constexpr Color kOwned = look::Hex(0x7d7468);

// What a card shows beside the catalogue's own states: BUY with the price, OWNED, or IN USE with a
// gold rim when the slot wears it.
class ShopCardView : public Component {
 public:
  Ref<ItemInfo> info;
  Ref<Image> rim, face, buttonFace;
  Ref<Text> buttonText;
  Ref<GameObject> priceRow;

  // Polls each frame instead of listening, so a card also follows a change made through another
  // card: when one item is put on, the one worn before drops back to USE.
  void Update() override {
    ItemInfo* i = info.get();
    if (!i) return;
    const bool owned = StoreManager::IsPurchased(i->itemName);
    // The slot's key holds the name of the one item worn, so at most one card per slot can match.
    // Ownership is required too: a saved name alone does not show an item as in use.
    const bool inUse = owned && Prefs::GetString(i->key) == i->itemName;
    // Without started_, an unowned card would match the initial false values and never get its
    // first colours and caption.
    if (inUse == inUse_ && owned == owned_ && started_) return;
    started_ = true;
    inUse_ = inUse;
    owned_ = owned;
    if (rim) rim->color = inUse ? kInUse : w::kRim;
    if (face) face->color = owned ? kCardOwned : kCardForSale;
    if (buttonFace) buttonFace->color = inUse ? kInUse : (owned ? kOwned : kBuy);
    if (buttonText) buttonText->SetText(inUse ? "IN USE" : (owned ? "USE" : "BUY"));
    // The price disappears once the item is owned, as the button then offers USE or IN USE.
    if (priceRow) priceRow->SetActive(!owned);
  }

 private:
  bool inUse_ = false, owned_ = false, started_ = false;
};

// The slot's cards, laid out at the carousel's spacing so the first layout can start on the one
// in use.
void Cards(RectTransform& content, ScrollSnapLayoutGroup& group,
           const std::vector<tuning::ShopItem>& slot, const char* key, const char* icon,
           bool lamp) {
  // The tap action outlives this function, so it keeps checked references and does nothing once
  // the carousel or the card is gone.
  Ref<ScrollSnapLayoutGroup> carousel(group);
  for (size_t n = 0; n < slot.size(); ++n) {
    const tuning::ShopItem& item = slot[n];
    const Vec2 size(300, 420);
    // At a spacing of 340 the cards start at 0, 340, 680 and so on, which leaves 40 between cards
    // 300 wide.
    RectTransform& card = look::Rect(item.id, &content.transform(),
                                     Vec2(group.spacing * static_cast<float>(n), 0), size);
    Transform* ct = &card.transform();
    // The rim is the card's full rectangle and takes the touches. The face on top is 20 smaller
    // each way, so a border of 10 shows all round.
    Image& rim = look::Picture(card, "panel", w::kRim, true);
    Button& tap = card.gameObject().AddComponent<Button>();
    tap.targetGraphic = &rim;
    Ref<GameObject> self(card.gameObject());
    // Tapping the card goes to the carousel; buying or wearing needs the button at its foot.
    card.gameObject().AddComponent<ButtonAction>().action = [carousel, self] {
      if (carousel && self) carousel->Tap(*self);
    };
    RectTransform& faceRt = look::Rect("Face", ct, Vec2(0, 0), size - Vec2(20, 20));
    Image& face = look::Picture(faceRt, "panel", kCardForSale);
    RectTransform& disc = look::Rect("Disc", ct, Vec2(0, 70), Vec2(190, 190));
    look::Picture(disc, "circle", look::Hex(0x2b1d14, 0.12f));
    RectTransform& iconRt = look::Rect("Icon", ct, Vec2(0, 76), Vec2(170, 170));
    Image& iconImage = look::Picture(iconRt, icon, item.color);
    if (lamp) {
      // A child of the icon, so it moves and scales with the helmet, yet it keeps its own colours
      // because the item's tint is on the icon's picture.
      RectTransform& l = look::Rect("Lamp", &iconRt.transform(), Vec2(0, 8), Vec2(54, 54));
      look::Picture(l, "helmet_lamp", pal::white);
    }
    RectTransform& name = look::Rect("Name", ct, Vec2(0, -50), Vec2(280, 50));
    // Left empty here, like the price below; both texts are handed to the card's ItemInfo.
    Text& nameText = look::Caption(name, "", 40, pal::ink);

    RectTransform& price = look::Rect("Price", ct, Vec2(0, -102), Vec2(260, 50));
    RectTransform& coin = look::Rect("Coin", &price.transform(), Vec2(-80, 0), Vec2(44, 44));
    Image& mark = look::Picture(coin, "coin", pal::white);
    RectTransform& amount = look::Rect("Amount", &price.transform(), Vec2(24, 0), Vec2(160, 50));
    Text& priceText = look::Caption(amount, "", 40, w::kRim);

    ItemInfo& info = card.gameObject().AddComponent<ItemInfo>();
    // All cards of a slot share this key, and ShopCardView reads the worn item's name from it.
    info.key = key;
    info.itemDisplayName = item.name;
    info.itemBGImage = &face;
    info.itemIconImage = &iconImage;
    info.itemIconSprite = Sprites::Get(icon);
    info.purchaseImage = &mark;
    info.itemPriceText = &priceText;
    info.itemNameText = &nameText;
    // Both states get the same pictures, so the difference between owned and for sale comes from
    // ShopCardView's colours and texts.
    info.purchaseableBGSprite = info.alreadyPurchasedBGSprite = Sprites::Get("panel");
    info.purchaseableSprite = info.alreadyPurchasedSprite = Sprites::Get("coin");

    Ref<ItemInfo> infoRef(info);
    w::ButtonParts buy = w::Button(
        ct, "Buy", Vec2(0, -170), Vec2(220, 78), kBuy, "BUY",
        [infoRef] {
          UIButton::ClickSound();
          // The same call serves BUY, USE and IN USE; the caption changes, the action does not.
          if (infoRef) infoRef->BuyCharacter(*infoRef);
        },
        38);
    // Added last, since it needs the button's face and caption as well as the card's own parts.
    ShopCardView& view = card.gameObject().AddComponent<ShopCardView>();
    view.info = &info;
    view.rim = &rim;
    view.face = &face;
    view.buttonFace = buy.face;
    view.buttonText = buy.caption;
    view.priceRow = &price.gameObject();
  }
}

// One carousel across the page at height `y` (from the top), its section title above it.
ScrollSnapLayoutGroup& Carousel(Transform* page, const char* name, const char* title, float y) {
  // The title's centre lies 280 above the view's. The view reaches 235 up and the title 35 down,
  // so 10 stays free between them.
  RectTransform& heading = sw::Anchored(std::string(name) + "Title", page, Vec2(0.5f, 1),
                                        Vec2(0, y + 280), Vec2(900, 70));
  sw::Shadowed(heading, title, 56, look::Hex(0xffe7b0));
  RectTransform& view = CreateUIObject(name, page);
  // Anchored to both sides with a width of 0 added, so the view is as wide as the page whatever
  // the screen.
  view.Set(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(0, 470));
  look::Picture(view, nullptr, look::Hex(0x000000, 0.18f), true);  // drags start anywhere on it
  ScrollSnapLayoutGroup& group = sw::SnapCarousel(view, false);
  group.spacing = 340.0f;
  // A centred card grows from 420 to about 470 high, which just fills the view. It is 336 wide and
  // its neighbours 246, so at 340 apart about 49 stays free between them.
  group.selectedSize = 1.12f;
  group.deselectedSize = 0.82f;
  return group;
}

// The countdown offer's listeners; it stays up only when a video can be shown at all.
class OfferWhenReady : public Component {
 public:
  // Keeps the subscriptions made in VideoOffer on the panel they belong to.
  Connections ends;
  // Looked up once, at the start; a video that becomes ready later does not bring the panel back.
  void Start() override {
    if (!AdService::IsVideoAvailable()) gameObject().SetActive(false);
  }
};

// The countdown offer of a coin video.
void VideoOffer(Transform* page) {
  RectTransform& panel =
      sw::Anchored("VideoOffer", page, Vec2(0.5f, 0), Vec2(0, 250), Vec2(940, 250));
  Transform* pt = &panel.transform();
  look::Picture(panel, "panel", look::Hex(0x2b1d14, 0.85f), true);
  UIVideoOffer& offer = panel.gameObject().AddComponent<UIVideoOffer>();
  RectTransform& icon = look::Rect("Icon", pt, Vec2(-370, 30), Vec2(120, 120));
  look::Picture(icon, "icon_video", pal::gold);
  RectTransform& text = look::Rect("Text", pt, Vec2(-60, 60), Vec2(480, 70));
  // The amount is plain caption text. GiveCoin takes no sum from here, so a change to the reward
  // has to be made in both places.
  look::Caption(text, "FREE 50 COINS", 54, pal::white);
  RectTransform& bar = look::Rect("Bar", pt, Vec2(-60, -10), Vec2(480, 34));
  look::Picture(bar, "bar", look::Hex(0x000000, 0.45f));
  // Five smaller than the bar on each side, so the dark bar frames the gold fill.
  RectTransform& fillRt = look::Rect("Fill", &bar.transform(), Vec2(0, 0), Vec2(470, 24));
  Image& fill = look::Picture(fillRt, "white", pal::gold);
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  offer.fillImage = &fill;
  w::Button(pt, "Watch", Vec2(300, 20), Vec2(240, 110), pal::green, "WATCH",
            CallOn(offer, &UIVideoOffer::Click), 46);
  w::ButtonParts skip = w::Button(pt, "Skip", Vec2(-60, -80), Vec2(260, 60), look::Hex(0x7d7468),
                                  "NO THANKS", CallOn(offer, &UIVideoOffer::Close), 30);
  offer.skipButton = skip.object;
  // What the scene does at each end: a watched video pays, every end puts the offer away.
  OfferWhenReady& listeners = panel.gameObject().AddComponent<OfferWhenReady>();
  Ref<GameObject> shown(panel.gameObject());
  // One handler shared by all three endings; it holds a checked reference because the events may
  // fire after the panel is gone.
  auto hide = [shown] {
    if (shown) shown->SetActive(false);
  };
  listeners.ends += offer.onClosed.Subscribe(hide);
  // The only ending that pays; closing the offer or breaking off the video just hides the panel.
  listeners.ends += offer.onVideoFinished.Subscribe([hide] {
    UIButton::GiveCoin();
    hide();
  });
  listeners.ends += offer.onVideoNotFinished.Subscribe(hide);
}

}  // namespace

void BuildShopPage(GameObject& root) {
  RectTransform& page = root.AddComponent<RectTransform>();
  page.Stretch();
  Transform* pt = &page.transform();
  look::Picture(page, nullptr, kWood, true);
  RectTransform& band = CreateUIObject("TopShade", pt);
  band.Set(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 420));
  look::Picture(band, "shade", look::Hex(0x000000, 0.35f));
  UIPurchase& shop = root.AddComponent<UIPurchase>();

  w::RoundButton(
      &sw::Anchored("BackButton", pt, Vec2(0, 1), Vec2(110, -110), Vec2(132, 132)).transform(),
      "Back", Vec2(0, 0), "arrow_left", look::Hex(0x7d7468), "BACK", [] { UIButton::Back(); });
  RectTransform& title = sw::Anchored("Title", pt, Vec2(0.5f, 1), Vec2(0, -110), Vec2(500, 120));
  sw::Shadowed(title, "LOOKS", 96, pal::gold);
  RectTransform& coins = sw::CoinCounter(pt, "Coins", Vec2(1, 1), Vec2(-190, -110));
  // An empty object between the pill and its contents, so that shaking it moves the icon and the
  // number while the dark background stays still.
  shop.coinRoot = &CreateUIObject("Shake", &coins.transform()).gameObject();
  // The counter's contents move inside its pill when it shakes.
  for (const char* part : {"Icon", "Text"})
    if (Transform* t = coins.transform().Find(part))
      t->SetParent(&shop.coinRoot->transform(), false);
  // Must follow the loop, because the text is found under its new parent. The result is used
  // unchecked, so the name "Text" has to match CoinCounter's.
  shop.currency = coins.transform().Find("Shake/Text")->gameObject().GetComponent<Text>();

  ScrollSnapLayoutGroup& helmets = Carousel(pt, "Helmets", "HELMETS", -620);
  Cards(*helmets.scrollPanel, helmets, tuning::Helmets(), tuning::kHelmetKey, "icon_helmet", true);
  // The views are 650 apart. The first ends 855 from the top and the second's title is centred at
  // 990, so they do not touch.
  ScrollSnapLayoutGroup& outfits = Carousel(pt, "Outfits", "OVERALLS", -1270);
  Cards(*outfits.scrollPanel, outfits, tuning::Outfits(), tuning::kOutfitKey, "icon_overalls",
        false);
  // Switched on by the page when it starts, once each carousel knows where to begin.
  helmets.gameObject().SetActive(false);
  outfits.gameObject().SetActive(false);
  // The helmets go in as the player group and the outfits as the stick group; swapping them would
  // give each slot the other's cards.
  shop.playerGroup = &helmets;
  shop.stickGroup = &outfits;

  // At the reference height of 1920 the offer's top edge lies 1545 from the top, 40 below the
  // second carousel.
  VideoOffer(pt);
  RectTransform& hint = sw::Anchored("Hint", pt, Vec2(0.5f, 0), Vec2(0, 90), Vec2(900, 50));
  look::Caption(hint, "SWIPE TO BROWSE  -  YOUR NEW LOOK SHOWS IN THE MINE", 30,
                look::Hex(0xffe7b0, 0.8f));
}

}  // namespace content
