/*
 * Creates the service components, the reward screens, the house ad, the leaderboard and the share
 * toast, then the play screen's round buttons that lead to them. BuildOutsideServices runs it all:
 * services first, then one root object per screen, then the buttons, which need the free-gift
 * panel to exist already. Pointers to the parts that other code may need come back in
 * OutsideParts. The screen builders leave their texts blank where the component is to fill them,
 * and hand over pointers to those texts. Most components sit outside the part of the tree that
 * gets hidden, so they keep working while their screen is off.
 */
#include "content/outside.h"

#include <functional>

#include "content/look.h"
#include "content/offers.h"
#include "content/widgets.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "services/analytics_service.h"
#include "services/house_ad_card.h"
#include "services/incentive_service.h"
#include "services/leaderboard_screen.h"
#include "services/push_notification.h"
#include "services/rate_service.h"
#include "services/share_toast.h"
#include "services/social_service.h"
#include "services/ui_character_gift.h"
#include "services/ui_free_gift.h"
#include "toolkit/bindings.h"
#include "toolkit/screen_anchor.h"
#include "ui/modal_layers.h"
#include "ui/score_manager.h"
#include "ui/ui_button.h"

using namespace eng;
namespace pal = look::pal;
namespace w = content::widgets;

namespace content {

namespace {

// Shows its first child only while `when` holds (a button with nothing behind it hides).
class ShowWhen : public Component {
 public:
  // Asked again on every Update, so it should be cheap. Nothing happens until both this and
  // `target` are set.
  std::function<bool()> when;
  // This must be another object than the one holding the component. A switched-off object gets no
  // Update, so a component that hid itself could not come back.
  Ref<GameObject> target;
  void Update() override {
    if (target && when) {
      const bool on = when();
      // The state is compared first, so SetActive runs only on a change and not every frame.
      if (target->activeSelf() != on) target->SetActive(on);
    }
  }
};

// The scene's own check of the rating rule, once per load.
class RateCheck : public Component {
 public:
  Ref<RateService> rate;
  void Start() override {
    // The service decides whether a rating is due; this only asks once and shows the prompt.
    // `rate` is assigned after the component is added, and an unset one skips the check.
    if (rate && rate->IsToShowDailyRating()) rate->ShowRatingPopUp();
  }
};

// Gives each service its own named object under `parent` and returns the component, so the caller
// can set its fields straight away.
template <class T>
T& Service(Transform* parent, const char* name) {
  return look::Node(name, parent).AddComponent<T>();
}

}  // namespace

HouseAdCard& BuildHouseAdCard(GameObject& root) {
  RectTransform& layer = w::Layer("HouseAdCanvas", &root.transform(), kHouseAdSortingOrder);
  // The component is on the layer, above both the card and the banner, so either can be switched
  // off without stopping it.
  HouseAdCard& ad = layer.gameObject().AddComponent<HouseAdCard>();
  Transform* lt = &layer.transform();

  // The full-screen card: the game's own advertisement.
  RectTransform& card = CreateUIObject("Card", lt);
  card.Stretch();
  // Only the card is marked as a modal layer; the banner is its sibling and does not count as one.
  card.gameObject().AddComponent<ModalLayer>().layerName = "HouseAd";
  look::Picture(card, nullptr, look::Hex(0x2a1c14), true);
  Transform* ct = &card.transform();
  RectTransform& sky = look::Rect("Sky", ct, Vec2(0, 420), Vec2(1080, 1100));
  look::Picture(sky, nullptr, pal::sky);
  RectTransform& hill = look::Rect("Hill", ct, Vec2(0, -60), Vec2(1400, 300));
  look::Picture(hill, "panel", pal::grass);
  RectTransform& kind = CreateUIObject("Kind", ct);
  // Anchors and pivot are all the top left corner, so the label stays 40 in from the left and top
  // edges whatever the screen's shape.
  kind.Set(Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(40, -40), Vec2(520, 70));
  ad.kindText = &look::Caption(kind, "AD", 44, pal::ink);
  ad.kindText->alignment = TextAnchor::MiddleLeft;
  RectTransform& name = look::Rect("Name", ct, Vec2(0, 560), Vec2(1000, 160));
  look::Caption(name, "GOLDSHAFT", 150, pal::gold);
  RectTransform& line = look::Rect("Line", ct, Vec2(0, 420), Vec2(960, 90));
  look::Caption(line, "DIG DEEPER. HIRE MORE MINERS.", 56, pal::white);
  RectTransform& coin = look::Rect("Coin", ct, Vec2(-170, 160), Vec2(260, 260));
  look::Picture(coin, "coin", pal::white);
  RectTransform& gift = look::Rect("Gift", ct, Vec2(170, 160), Vec2(260, 260));
  look::Picture(gift, "gift", pal::white);
  RectTransform& count = look::Rect("Countdown", ct, Vec2(0, -420), Vec2(960, 90));
  ad.countdownText = &look::Caption(count, "", 64, pal::white);
  RectTransform& bar = look::Rect("Bar", ct, Vec2(0, -520), Vec2(800, 40));
  look::Picture(bar, "panel", look::Hex(0x000000, 0.4f));
  RectTransform& fill = look::Rect("Fill", &bar.transform(), Vec2(0, 0), Vec2(780, 24));
  Image& progress = look::Picture(fill, "white", pal::gold);
  // A filled image draws only the share given by `fillAmount`: at 0.5 the bar shows 390 of its 780
  // units. It starts at 0, so the bar is empty until the component moves it.
  progress.type = Image::Type::Filled;
  progress.fillMethod = Image::FillMethod::Horizontal;
  progress.fillAmount = 0.0f;
  ad.progress = &progress;
  w::ButtonParts close = w::Button(ct, "Close", Vec2(0, -700), Vec2(380, 124), pal::red, "CLOSE",
                                   CallOn(ad, &HouseAdCard::Close));
  ad.closeButton = close.object;
  ad.closeText = close.caption;
  ad.card = &card.gameObject();

  // The banner: a strip along the bottom edge.
  RectTransform& banner = CreateUIObject("Banner", lt);
  // The anchors span the parent's whole width, so the size's 0 means no extra width, not none at
  // all. Only the height, 150, is fixed, and the pivot holds the strip to the bottom edge.
  banner.Set(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 0), Vec2(0, 150));
  look::Picture(banner, nullptr, look::Hex(0x2b1d14, 0.92f));
  RectTransform& bannerText = look::Rect("Text", &banner.transform(), Vec2(60, 0), Vec2(860, 100));
  look::Caption(bannerText, "GOLDSHAFT  -  BIGGER LIFTS, MORE GOLD", 36, pal::gold);
  RectTransform& bannerCoin =
      look::Rect("Coin", &banner.transform(), Vec2(-460, 0), Vec2(100, 100));
  look::Picture(bannerCoin, "coin", pal::white);
  ad.banner = &banner.gameObject();
  // The field belongs to the class, not to one card, so building a second card would replace this
  // banner as the bar to keep clear of.
  ScreenAnchor::bottomBar = &banner;  // the shafts' boards keep above it while it shows
  return ad;
}

LeaderboardScreen& BuildLeaderboardScreen(GameObject& root) {
  RectTransform& layer = w::Layer("LeaderboardCanvas", &root.transform(), kLeaderboardSortingOrder);
  layer.gameObject().AddComponent<ModalLayer>().layerName = "Leaderboard";
  // The component is on `root` while `canvas` below names the layer, so the screen can hide its
  // canvas and still be reached by Open.
  LeaderboardScreen& screen = root.AddComponent<LeaderboardScreen>();
  Ref<LeaderboardScreen> self(screen);
  Transform* lt = &layer.transform();
  w::Dimmer(lt, look::Hex(0x1a110b, 0.8f));
  RectTransform& box = w::Paper(lt, "Box", Vec2(0, 0), Vec2(960, 1420));
  Transform* bt = &box.transform();
  RectTransform& title = look::Rect("Title", bt, Vec2(0, 610), Vec2(860, 100));
  screen.title = &look::Caption(title, "BEST SCORES", 72, w::kRim);
  // The tabs use the same Open that shows the screen, with the page as its argument, so there is
  // no separate path for changing pages.
  w::Button(
      bt, "ScoresTab", Vec2(-200, 480), Vec2(360, 100), pal::blue, "SCORES",
      [self] {
        if (self) self->Open(GamesScreen::Leaderboard);
      },
      42);
  w::Button(
      bt, "AchievementsTab", Vec2(200, 480), Vec2(360, 100), pal::purple, "ACHIEVEMENTS",
      [self] {
        if (self) self->Open(GamesScreen::Achievements);
      },
      38);

  RectTransform& scores = look::Rect("Scores", bt, Vec2(0, -40), Vec2(860, 900));
  for (size_t i = 0; i < LeaderboardScreen::kRows; ++i) {
    // Rows are 105 apart and 90 high, which leaves gaps of 15: centres at 380, 275, 170 and so on.
    // The first row is the top one and gets the brighter colour below.
    RectTransform& row =
        look::Rect("Row", &scores.transform(), Vec2(0, 380.0f - 105.0f * static_cast<float>(i)),
                   Vec2(840, 90));
    look::Picture(row, "panel", i == 0 ? look::Hex(0xffe7a0) : look::Hex(0xf1e2c2));
    RectTransform& text = look::Rect("Text", &row.transform(), Vec2(0, 0), Vec2(800, 80));
    screen.scoreRows.push_back(&look::Caption(text, "", 46, pal::ink));
  }
  // The empty notice is a child of the scores page, so it disappears along with the page when
  // achievements are shown.
  RectTransform& empty = look::Rect("Empty", &scores.transform(), Vec2(0, 0), Vec2(800, 300));
  screen.emptyText = &w::Wrapped(empty, "NO SCORES YET", 54, pal::grey);
  screen.scoresPage = &scores.gameObject();

  RectTransform& achievements = look::Rect("Achievements", bt, Vec2(0, -40), Vec2(860, 900));
  // The row count follows the id list, so a new id gets a row without a change here. At 120 apart
  // the 900-high page holds seven rows (the seventh is centred at -340); an eighth would reach
  // past its lower edge.
  for (size_t i = 0; i < SocialService::AchievementIds().size(); ++i) {
    RectTransform& row =
        look::Rect("Row", &achievements.transform(),
                   Vec2(0, 380.0f - 120.0f * static_cast<float>(i)), Vec2(840, 104));
    look::Picture(row, "panel", look::Hex(0xf1e2c2));
    LeaderboardScreen::AchievementRow parts;
    RectTransform& badge = look::Rect("Badge", &row.transform(), Vec2(-350, 0), Vec2(80, 80));
    parts.badge = &look::Picture(badge, "star", pal::white);
    RectTransform& label = look::Rect("Label", &row.transform(), Vec2(-150, 0), Vec2(280, 80));
    parts.label = &look::Caption(label, "", 44, pal::ink);
    parts.label->alignment = TextAnchor::MiddleLeft;
    RectTransform& state = look::Rect("State", &row.transform(), Vec2(210, 0), Vec2(380, 96));
    parts.state = &look::Caption(state, "", 32, w::kRim);
    parts.state->alignment = TextAnchor::MiddleRight;
    // The row is copied into the list, so its three pointers have to be set before this line.
    screen.achievementRows.push_back(parts);
  }
  screen.achievementsPage = &achievements.gameObject();
  // The click sounds before the check, so it is heard even if the screen is gone.
  w::Button(bt, "Close", Vec2(0, -600), Vec2(360, 110), w::kRim, "CLOSE", [self] {
    UIButton::ClickSound();
    if (self) self->Close();
  });
  screen.canvas = &layer.gameObject();
  return screen;
}

ShareToast& BuildShareToast(GameObject& root) {
  RectTransform& layer = w::Layer("ToastCanvas", &root.transform(), kToastSortingOrder);
  ShareToast& toast = root.AddComponent<ShareToast>();
  RectTransform& panel = CreateUIObject("Toast", &layer.transform());
  // Hung from the middle of the top edge: it starts 230 below the edge and ends 430 below it.
  // There is no modal mark on this layer, unlike the leaderboard's.
  panel.Set(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -230), Vec2(980, 200));
  look::Picture(panel, "panel", look::Hex(0x2b1d14, 0.92f));
  RectTransform& text = look::Rect("Text", &panel.transform(), Vec2(0, 0), Vec2(920, 170));
  toast.text = &w::Wrapped(text, "", 36, pal::white);
  toast.toast = &panel.gameObject();
  return toast;
}

OutsideParts BuildOutsideServices(Transform* playScreen) {
  OutsideParts parts;
  GameObject& services = look::Node("Services", nullptr);
  Transform* st = &services.transform();
  // Of the services made here, only the ads and social ones are returned in `parts`; the others
  // are created and configured without being handed to the caller.
  Service<AnalyticsService>(st, "AnalyticsService");
  AdService& ads = Service<AdService>(st, "AdService");
  // Both platforms get the same unit, so the choice of platform field makes no difference for
  // interstitials, rewarded videos or banners.
  ads.androidInterstitialId = ads.iosInterstialId = kInterstitialUnit;
  ads.androidRewardedId = ads.iosRewardedId = kRewardedUnit;
  ads.androidBannerId = ads.iosBannerId = kBannerUnit;
  parts.ads = &ads;
  Service<IncentiveService>(st, "IncentiveService").freeGiftInterval =
      IncentiveService::kDefaultFreeGiftInterval;
  parts.social = &Service<SocialService>(st, "SocialService");
  PushNotification& push = Service<PushNotification>(st, "PushNotification");
  push.appId = "";
  // The service object exists in either case; this flag is its setting for being turned off.
  push.enable = false;
  Service<ScoreManager>(st, "ScoreManager");

  // The screens, lowest layer first.
  GameObject& gifts = look::Node("Gifts", nullptr);
  // Sorting orders rise through these calls: 40 for both gift panels, then 45, 60, 90, 120 and
  // 130. Each screen gets a root of its own, so hiding one does not touch the others.
  parts.freeGift = &BuildFreeGiftPanel(gifts);
  parts.characterGift = &BuildCharacterGiftPanel(look::Node("CharacterGifts", nullptr));
  parts.leaderboard = &BuildLeaderboardScreen(look::Node("Leaderboard", nullptr));
  GameObject& rateRoot = look::Node("RateService", nullptr);
  parts.rate = &BuildRatePrompt(rateRoot);
  // The check goes on the root, not the layer: the layer starts switched off, and Start would not
  // run there until something else had shown the prompt.
  rateRoot.AddComponent<RateCheck>().rate = parts.rate;
  parts.incentivePopUp = &BuildIncentivePopUp(look::Node("IncentivePopUp", nullptr));
  parts.houseAd = &BuildHouseAdCard(look::Node("HouseAds", nullptr));
  parts.toast = &BuildShareToast(look::Node("ShareToast", nullptr));

  // The play screen's way to them: two rows of two under the gold counter, high on the screen,
  // so the signs, hints and the lift's load below keep clear of them wherever the camera goes.
  RectTransform& grid = CreateUIObject("ServiceButtons", playScreen);
  // Anchored and pivoted at the top right, 30 in and 244 down, so the block keeps its distance
  // from that corner on any screen size.
  grid.Set(Vec2(1, 1), Vec2(1, 1), Vec2(1, 1), Vec2(-30, -244), Vec2(310, 370));
  Transform* col = &grid.transform();
  Ref<GameObject> freeGiftPanel(parts.freeGift->gameObject());
  // Buttons stand 160 apart across (-80 and 80) and 190 apart down (119 and -71). The panel is
  // held by Ref and switched on after the UIButton call.
  w::RoundButton(col, "FreeGift", Vec2(-80, 119), "gift", pal::red, "GIFT", [freeGiftPanel] {
    UIButton::OpenFreeGiftPanel();
    if (freeGiftPanel) freeGiftPanel->SetActive(true);
  });
  w::RoundButton(col, "Leaderboard", Vec2(80, 119), "star", pal::purple, "RANK",
                 [] { UIButton::Leaderboard(); });
  w::RoundButton(col, "Share", Vec2(-80, -71), "arrow_up", pal::blue, "SHARE",
                 [] { UIButton::Share(); });
  // The slot stays on and carries the ShowWhen, while the button inside it is what gets hidden.
  // Putting the button straight into the grid would leave no active object to bring it back.
  RectTransform& slot = look::Rect("VideoSlot", col, Vec2(80, -71), Vec2(150, 150));
  w::ButtonParts video = w::RoundButton(&slot.transform(), "Video", Vec2(0, 0), "coin", pal::green,
                                        "VIDEO", [] { UIButton::WatchAd(); });
  ShowWhen& videoShown = slot.gameObject().AddComponent<ShowWhen>();
  videoShown.target = video.object;
  videoShown.when = [] { return AdService::IsVideoAvailable(); };
  // Hidden from the start, so the button does not flash up before the first Update has asked
  // whether a video is available.
  video.object->SetActive(false);
  // Returning the grid lets a caller hide or show all four buttons with one switch.
  parts.buttons = &grid.gameObject();
  return parts;
}

}  // namespace content
