#include "content/shell.h"

#include <memory>
#include <string>

#include "audio/ui_sound.h"
#include "content/look.h"
#include "content/paths.h"
#include "content/shell_widgets.h"
#include "content/tuning.h"
#include "content/widgets.h"
#include "core/store_manager.h"
#include "mine/virtual_joystick.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "services/ad_service.h"
#include "ui/navigation.h"
#include "ui/page_manager.h"
#include "ui/sale_score.h"
#include "ui/score_manager.h"
#include "ui/ui_button.h"
#include "ui/ui_controller.h"
#include "ui/ui_game_over.h"
#include "ui/ui_game_play.h"
#include "ui/ui_menu.h"
#include "ui/ui_message.h"
#include "ui/ui_tap_to_play.h"
#include "ui/ui_volume_button.h"
#include "upgrades/level_status_view.h"
#include "upgrades/ui_game_currency_balance.h"

using namespace eng;
namespace pal = look::pal;
namespace w = content::widgets;
namespace sw = content::shell;

namespace content {

namespace {

constexpr Color kInk = look::Hex(0x2b1d14);
constexpr Color kCream = look::Hex(0xffe7b0);

// The starting look of each shop slot is owned from the first start (the shop's cards need an
// owned first card to settle on).
class StartingLooks : public Component {
 public:
  void Start() override {
    StoreManager::Batch grants;  // the shafts' badges look once, at the end
    for (const auto* slot : {&tuning::Helmets(), &tuning::Outfits()})
      if (!StoreManager::IsPurchased(slot->front().id))
        StoreManager::GiveProduct(slot->front().id, 1);
  }
};

// The numbers of the levels still to reach, under their hidden badges (the badges carry them).
class SlotNumbers : public Component {
 public:
  void LateUpdate() override {
    for (Transform* slot : transform().children()) {
      Transform* badge = slot->Find("Badge/Text (TMP)");
      Transform* number = slot->Find("Number");
      if (!badge || !number) continue;
      const std::string& n = badge->gameObject().GetComponent<Text>()->text();
      Text* shown = number->gameObject().GetComponent<Text>();
      if (shown->text() != n) shown->SetText(n);
    }
  }
};

// The menu's badges: five slots, each with a badge that shows once its level is reached.
void LevelStrip(Transform* parent, UIMenu& menu) {
  RectTransform& strip =
      sw::Anchored("LevelStrip", parent, Vec2(0.5f, 1), Vec2(0, -690), Vec2(520, 96));
  LevelStatusView& status = strip.gameObject().AddComponent<LevelStatusView>();
  for (int i = 0; i < 5; ++i) {
    const float x = -200.0f + 100.0f * static_cast<float>(i);
    RectTransform& slot = look::Rect("Slot", &strip.transform(), Vec2(x, 0), Vec2(80, 80));
    look::Picture(slot, "circle", look::Hex(0x000000, 0.28f));
    RectTransform& number = look::Rect("Number", &slot.transform(), Vec2(0, 2), Vec2(80, 60));
    look::Caption(number, "", 34, look::Hex(0xffffff, 0.55f));
    RectTransform& badge = look::Rect("Badge", &slot.transform(), Vec2(0, 0), Vec2(80, 80));
    look::Picture(badge, "circle", pal::goldDeep);
    RectTransform& face = look::Rect("Face", &badge.transform(), Vec2(0, 0), Vec2(66, 66));
    look::Picture(face, "circle", pal::gold);
    RectTransform& label = look::Rect("Text (TMP)", &badge.transform(), Vec2(0, 2), Vec2(80, 60));
    look::Caption(label, "", 38, kInk);
    status.levels.emplace_back(badge.gameObject());
  }
  strip.gameObject().AddComponent<SlotNumbers>();
  menu.levelStatusView = &status;
}

// A settings button that steps a volume, its percentage on its face.
void VolumeButton(Transform* row, const char* name, Vec2 pos, const Color& color,
                  const char* caption, UIVolumeButton::Kind kind) {
  auto step = std::make_shared<Ref<UIVolumeButton>>();
  w::ButtonParts b = w::RoundButton(row, name, pos, "circle", color, caption, [step] {
    if (UIVolumeButton* v = step->get()) v->Step();
  });
  UIVolumeButton& volume = b.object->AddComponent<UIVolumeButton>();
  volume.kind = kind;
  *step = &volume;
  if (Transform* mark = b.face->transform().Find("Icon")) mark->gameObject().SetActive(false);
  RectTransform& value = look::Rect("Value", &b.face->transform(), Vec2(0, 2), Vec2(124, 60));
  volume.value = &look::Caption(value, "100%", 38, pal::white);
}

// The row that folds down under the settings button: sound, the music's and the effects'
// volumes, achievements, the game's social page. The sound icon's keeper sits on `iconHolder`,
// which stays active while the row is in.
GameObject& SettingsRow(Transform* parent, GameObject& iconHolder) {
  RectTransform& row =
      sw::Anchored("SettingsRow", parent, Vec2(1, 1), Vec2(-110, -690), Vec2(164, 900));
  look::Picture(row, "panel", look::Hex(0x2b1d14, 0.7f), true);
  Transform* rt = &row.transform();
  w::ButtonParts sound = w::RoundButton(rt, "Sound", Vec2(0, 350), "icon_sound_on", pal::blue,
                                        "SOUND", [] { UIButton::ToggleSound(); });
  UISound& icon = iconHolder.AddComponent<UISound>();
  icon.soundOnSprite = Sprites::Get("icon_sound_on");
  icon.soundOffSprite = Sprites::Get("icon_sound_off");
  if (Transform* mark = sound.face->transform().Find("Icon"))
    icon.soundImage = mark->gameObject().GetComponent<Image>();
  VolumeButton(rt, "Music", Vec2(0, 180), look::Hex(0x3f8f7a), "MUSIC",
               UIVolumeButton::Kind::Music);
  VolumeButton(rt, "Effects", Vec2(0, 10), look::Hex(0x3f8f7a), "EFFECTS",
               UIVolumeButton::Kind::Effects);
  w::RoundButton(rt, "Achievements", Vec2(0, -160), "icon_trophy", pal::purple, "TROPHIES",
                 [] { UIButton::Achievements(); });
  w::RoundButton(rt, "Like", Vec2(0, -330), "icon_heart", pal::red, "LIKE",
                 [] { UIButton::Like(); });
  for (Transform* b : rt->children()) b->SetLocalScale(Vec3(0.9f));
  row.gameObject().SetActive(false);
  return row.gameObject();
}

// The menu's shop panel: the shop page, the workshop, the showcase and a coin video.
RectTransform& ShopPanel(Transform* parent) {
  RectTransform& holder = CreateUIObject("ShopPanel", parent);
  holder.Stretch();
  Transform* ht = &holder.transform();
  w::Dimmer(ht, look::Hex(0x1a110b, 0.55f));
  RectTransform& box = w::Paper(ht, "Box", Vec2(0, 40), Vec2(900, 820));
  Transform* bt = &box.transform();
  RectTransform& title = look::Rect("Title", bt, Vec2(0, 320), Vec2(700, 100));
  look::Caption(title, "SHOP", 84, w::kRim);
  struct Tile {
    const char* name;
    const char* icon;
    Color color;
    const char* caption;
    void (*action)();
  };
  const Tile tiles[] = {
      {"Items", "icon_cart", pal::green, "LOOKS", [] { UIButton::Purchase(); }},
      {"Workshop", "icon_wrench", pal::blue, "WORKSHOP", [] { UIButton::GoToWorkShop(); }},
      {"Showcase", "star", pal::purple, "SHOWCASE", [] { UIButton::GoToStandScene(); }},
      {"FreeCoins", "icon_video", look::Hex(0xe8a317), "FREE COINS", [] { sw::CoinVideo(); }},
  };
  for (int i = 0; i < 4; ++i) {
    const Tile& t = tiles[i];
    const Vec2 at(i % 2 == 0 ? -190.0f : 190.0f, i < 2 ? 110.0f : -200.0f);
    sw::Tile(bt, t.name, at, t.icon, t.color, t.caption, t.action);
  }
  w::ButtonParts close = w::RoundButton(bt, "Close", Vec2(370, 340), "cross", pal::red, "CLOSE",
                                        [] { UIButton::CloseShop(); });
  close.object->transform().SetLocalScale(Vec3(0.8f));
  close.caption->color = w::kRim;
  look::Outline(*close.caption);  // the outline that reads against the new colour
  holder.gameObject().SetActive(false);
  return holder;
}

UIMenu& BuildMenu(Transform* hud) {
  RectTransform& menu = CreateUIObject("Menu", hud);
  menu.Stretch();
  UIMenu& m = menu.gameObject().AddComponent<UIMenu>();
  Transform* mt = &menu.transform();

  // A soft dark band behind the title so it reads over the sky.
  RectTransform& band = CreateUIObject("TopShade", mt);
  band.Set(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 820));
  look::Picture(band, "shade", look::Hex(0x1a110b, 0.55f));

  RectTransform& logo = sw::Anchored("Logo", mt, Vec2(0.5f, 1), Vec2(0, -330), Vec2(780, 140));
  sw::Shadowed(logo, "GOLDSHAFT", 104, pal::gold);
  m.logo = &logo.gameObject();
  RectTransform& tagline = sw::Anchored("Tagline", mt, Vec2(0.5f, 1), Vec2(0, -445), Vec2(900, 60));
  look::Caption(tagline, "DIG  -  HAUL  -  SELL", 42, kCream);
  RectTransform& levelPill =
      sw::Anchored("LevelPill", mt, Vec2(0.5f, 1), Vec2(0, -570), Vec2(340, 92));
  look::Picture(levelPill, "panel", look::Hex(0x2b1d14, 0.8f));
  RectTransform& levelText = look::Rect("Text", &levelPill.transform(), Vec2(0, 2), Vec2(320, 80));
  m.currentLevel = &look::Caption(levelText, "Level 0", 54, pal::white);
  LevelStrip(mt, m);

  // Top right: the settings button and its row (the coins stay top left, on every screen).
  w::RoundButton(
      &sw::Anchored("SettingsButton", mt, Vec2(1, 1), Vec2(-110, -110), Vec2(132, 132)).transform(),
      "Settings", Vec2(0, 0), "icon_gear", look::Hex(0x7d7468), "SETTINGS",
      [] { UIButton::Settings(); });
  m.settingsMoreButton = &SettingsRow(mt, menu.gameObject());

  // The hint in the middle of the mine: touch and drag anywhere to dig.
  RectTransform& hint = sw::Anchored("Hint", mt, Vec2(0.5f, 0.5f), Vec2(0, -260), Vec2(900, 200));
  RectTransform& hand = look::Rect("Hand", &hint.transform(), Vec2(0, 40), Vec2(130, 130));
  look::Picture(hand, "icon_hand", pal::white);
  sw::Bob(hand.gameObject(), Vec3(0, 26, 0), 0.6f);
  RectTransform& hintText = look::Rect("Text", &hint.transform(), Vec2(0, -70), Vec2(900, 70));
  sw::Shadowed(hintText, "TOUCH & DRAG TO PLAY", 50, pal::white);

  // The bottom row, clear of the banner's strip: shop, play, rate.
  RectTransform& bottom =
      sw::Anchored("BottomRow", mt, Vec2(0.5f, 0), Vec2(0, 460), Vec2(1000, 200));
  Transform* bot = &bottom.transform();
  w::ButtonParts play = w::Button(
      bot, "Play", Vec2(0, 0), Vec2(440, 170), pal::green, "PLAY", [] { UIButton::Play(); }, 84);
  sw::Breathe(play.object->transform().Find("Face")->gameObject());
  w::RoundButton(bot, "Shop", Vec2(-360, 10), "icon_cart", look::Hex(0xe8a317), "SHOP",
                 [] { UIButton::OpenShop(); });
  w::ButtonParts rate = w::RoundButton(bot, "Rate", Vec2(360, 10), "star", pal::purple, "RATE",
                                       [] { UIButton::Rate(); });
  m.rateButton = rate.object;
  m.shopRectTransform = &ShopPanel(mt);
  return m;
}

UIGameOver& BuildGameOver(Transform* hud, UIController& ui) {
  RectTransform& screen = CreateUIObject("GameOver", hud);
  screen.Stretch();
  UIGameOver& over = screen.gameObject().AddComponent<UIGameOver>();
  UIGameOverScore& scores = screen.gameObject().AddComponent<UIGameOverScore>();
  screen.gameObject().AddComponent<UIScoreLabels>();
  Transform* st = &screen.transform();
  w::Dimmer(st, look::Hex(0x1a110b, 0.7f));

  // Rays of stars behind the box on a win.
  RectTransform& rays = look::Rect("WinParticle", st, Vec2(0, 180), Vec2(1000, 1000));
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 45.0f * 3.14159265f / 180.0f;
    RectTransform& s = look::Rect("Star", &rays.transform(),
                                  Vec2(std::cos(a), std::sin(a)) * 470.0f, Vec2(90, 90));
    look::Picture(s, "star", pal::white);
  }
  rays.gameObject().SetActive(false);
  ui.winParticle = &rays.gameObject();

  RectTransform& box = w::Paper(st, "Box", Vec2(0, 60), Vec2(900, 1120));
  Transform* bt = &box.transform();
  // The result on a ribbon: gold for a win, red for a loss.
  auto ribbon = [bt](const char* name, const Color& color, const char* text) -> GameObject& {
    RectTransform& r = look::Rect(name, bt, Vec2(0, 470), Vec2(760, 150));
    look::Picture(r, "panel", color);
    RectTransform& label = look::Rect("Text", &r.transform(), Vec2(0, 4), Vec2(720, 120));
    look::Caption(label, text, 66, pal::white);
    return r.gameObject();
  };
  over.winLabel = &ribbon("WinLabel", pal::goldDeep, "LEVEL COMPLETE!");
  over.failLabel = &ribbon("FailLabel", pal::red, "OUT OF LUCK!");

  RectTransform& caption = look::Rect("ScoreCaption", bt, Vec2(0, 300), Vec2(600, 60));
  look::Caption(caption, "SCORE", 48, w::kRim);
  RectTransform& shadow = look::Rect("ScoreShadow", bt, Vec2(6, 184), Vec2(700, 160));
  scores.currentScoreText2 = &look::Caption(shadow, "0", 150, look::Hex(0x8e5a2f, 0.35f));
  RectTransform& value = look::Rect("Score", bt, Vec2(0, 190), Vec2(700, 160));
  scores.currentScoreText = &look::Caption(value, "0", 150, pal::goldDeep);
  RectTransform& bestShadow = look::Rect("BestShadow", bt, Vec2(3, 57), Vec2(700, 70));
  scores.bestScoreText2 = &look::Caption(bestShadow, "BEST 0", 56, look::Hex(0x000000, 0.15f));
  RectTransform& best = look::Rect("Best", bt, Vec2(0, 60), Vec2(700, 70));
  scores.bestScoreText = &look::Caption(best, "BEST 0", 56, kInk);
  RectTransform& unlock = look::Rect("Unlocked", bt, Vec2(0, -40), Vec2(760, 60));
  look::Caption(unlock, "NEXT LEVEL UNLOCKED", 40, pal::green);
  over.unlockScreenUI = &unlock.gameObject();

  over.winButton = w::Button(
                       bt, "Next", Vec2(0, -190), Vec2(480, 150), pal::green, "NEXT",
                       [] { UIButton::NextLevel(); }, 72)
                       .object;
  over.failButton = w::Button(
                        bt, "Replay", Vec2(0, -190), Vec2(480, 150), look::Hex(0xe8a317), "REPLAY",
                        [] { UIButton::Replay(); }, 72)
                        .object;
  for (w::ButtonParts b : {w::RoundButton(bt, "Home", Vec2(-250, -390), "icon_home",
                                          look::Hex(0x7d7468), "HOME", [] { UIButton::Home(); }),
                           w::RoundButton(bt, "Video", Vec2(0, -390), "icon_video", pal::blue,
                                          "+50 COINS", [] { sw::CoinVideo(); }),
                           w::RoundButton(bt, "Share", Vec2(250, -390), "arrow_up", pal::purple,
                                          "SHARE", [] { UIButton::Share(); })}) {
    b.caption->color = w::kRim;
    look::Outline(*b.caption);  // the outline that reads against the new colour
  }
  screen.gameObject().SetActive(false);
  return over;
}

// The play screen's score, under the coin and the gold counters, and the best under it.
void BuildPlayScore(Transform* play) {
  RectTransform& pill = sw::Anchored("Score", play, Vec2(0.5f, 1), Vec2(0, -250), Vec2(260, 96));
  look::Picture(pill, "panel", look::Hex(0x2b1d14, 0.75f));
  UIGamePlayScore& labels = pill.gameObject().AddComponent<UIGamePlayScore>();
  pill.gameObject().AddComponent<UIScoreLabels>();
  RectTransform& caption = look::Rect("Caption", &pill.transform(), Vec2(0, 26), Vec2(240, 30));
  look::Caption(caption, "SCORE", 24, kCream);
  RectTransform& value = look::Rect("Value", &pill.transform(), Vec2(0, -12), Vec2(240, 60));
  labels.currentScoreText = &look::Caption(value, "0", 52, pal::white);
  // "BEST" and the number beside it, under the pill.
  RectTransform& bestCaption =
      look::Rect("BestCaption", &pill.transform(), Vec2(-56, -72), Vec2(110, 36));
  look::Caption(bestCaption, "BEST", 28, kCream).alignment = TextAnchor::MiddleRight;
  RectTransform& best = look::Rect("Best", &pill.transform(), Vec2(64, -72), Vec2(120, 36));
  labels.bestScoreText = &look::Caption(best, "0", 28, pal::white);
  labels.bestScoreText->alignment = TextAnchor::MiddleLeft;
  if (UIGamePlay* screen = play->gameObject().GetComponent<UIGamePlay>())
    screen->score = labels.currentScoreText;
}

}  // namespace

Canvas& ScreenCanvas(GameObject& o, int sortingOrder) {
  Canvas& canvas = o.AddComponent<Canvas>();
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = sortingOrder;
  canvas.screenMatchMode = ScreenMatchMode::Expand;
  return canvas;
}

ShellParts BuildShell(GameObject& hudObject) {
  ShellParts parts;
  UIController& ui = *hudObject.GetComponent<UIController>();
  Transform* hud = &hudObject.transform();
  if (Canvas* canvas = hudObject.GetComponent<Canvas>())
    canvas->screenMatchMode = ScreenMatchMode::Expand;

  // The play screen waits for the first touch; the menu is what a new scene shows. The coins stay
  // in view on both.
  GameObject& play = *ui.gamePlay;
  Transform* coins = play.transform().Find("Coins");
  if (coins) coins->SetParent(hud, false);
  play.AddComponent<UIGamePlay>();
  BuildPlayScore(&play.transform());
  RectTransform& best =
      sw::Anchored("NewBest", &play.transform(), Vec2(0.5f, 1), Vec2(0, -250), Vec2(520, 90));
  look::Picture(best, "panel", pal::goldDeep);
  RectTransform& bestText = look::Rect("Text", &best.transform(), Vec2(0, 2), Vec2(500, 80));
  look::Caption(bestText, "NEW BEST SCORE!", 48, pal::white);
  best.gameObject().SetActive(false);
  // The shop is a tap away while playing too, under the coins.
  w::RoundButton(
      &sw::Anchored("ShopButton", &play.transform(), Vec2(0, 1), Vec2(110, -300), Vec2(132, 132))
           .transform(),
      "Shop", Vec2(0, 0), "icon_cart", look::Hex(0xe8a317), "SHOP", [] { UIButton::Purchase(); });
  play.SetActive(false);

  parts.menu = &BuildMenu(hud);
  ui.menu = &parts.menu->gameObject();
  // Over the menu's shade, under the game-over screen and the pages.
  if (coins) coins->SetSiblingIndex(parts.menu->transform().GetSiblingIndex() + 1);
  parts.gameOver = &BuildGameOver(hud, ui);
  ui.gameOver = &parts.gameOver->gameObject();

  // The message line ("no video right now") just above the bottom row.
  RectTransform& messages =
      sw::Anchored("Messages", hud, Vec2(0.5f, 0), Vec2(0, 620), Vec2(900, 100));
  UIMessage& message = messages.gameObject().AddComponent<UIMessage>();
  RectTransform& noVideo = look::Rect("NoVideo", &messages.transform(), Vec2(0, 0), Vec2(760, 96));
  look::Picture(noVideo, "panel", look::Hex(0x2b1d14, 0.9f));
  RectTransform& noVideoText = look::Rect("Text", &noVideo.transform(), Vec2(0, 2), Vec2(720, 80));
  look::Caption(noVideoText, "NO VIDEO AVAILABLE RIGHT NOW", 38, pal::white);
  noVideo.gameObject().SetActive(false);
  message.emptyCartWarning = &noVideo.gameObject();

  // The page manager: the menu is the page a scene starts with; the fade has its own layer so
  // that it covers whichever page is placed last.
  UI& pages = hudObject.AddComponent<UI>();
  pages.UICanvas = hudObject.GetComponent<Canvas>();
  pages.purchasePrefab = Resources::Load(Paths::PurchasePage);
  pages.currentActivePage = &parts.menu->gameObject();
  pages.pages = {Ref<GameObject>(parts.menu->gameObject())};
  GameObject& fade = look::Node("PageFade", nullptr);
  RectTransform& fadeLayer = CreateUIObject("PageFadeCanvas", &fade.transform());
  ScreenCanvas(fadeLayer.gameObject(), kPageFadeSortingOrder);
  RectTransform& panel = CreateUIObject("Panel", &fadeLayer.transform());
  panel.Stretch();
  pages.iLoadingPanel = &look::Picture(panel, nullptr, look::Hex(0x1a110b, 0.0f), true);
  panel.gameObject().SetActive(false);
  parts.pages = &pages;

  // The score counts what is sold; the first touch on the joystick's area starts the game.
  hudObject.AddComponent<SaleScore>();
  if (Transform* area = hud->Find("Joystick")) area->gameObject().AddComponent<UITapToPlay>();
  hudObject.AddComponent<StartingLooks>();
  return parts;
}

void BuildNavigation() {
  if (Navigation::Instance) return;
  GameObject& root = look::Node("Navigation", nullptr);
  Navigation& nav = root.AddComponent<Navigation>();
  RectTransform& layer = CreateUIObject("OverlayCanvas", &root.transform());
  nav.canvas = &ScreenCanvas(layer.gameObject(), kNavigationSortingOrder);
  RectTransform& panel = CreateUIObject("Panel", &layer.transform());
  panel.Stretch();
  nav.panel = &look::Picture(panel, nullptr, look::Hex(0x1a110b, 0.0f), true);
}

}  // namespace content
