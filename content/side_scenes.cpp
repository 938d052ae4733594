/*
 * Builds two side scenes on a common stage of camera, canvas, title bar and navigator. The
 * workshop turns the catalogue into a scrolling grid of tiles, whose captions OwnedTiles rewrites
 * from the store at intervals; nothing is sold there. The showcase sets a stand in a small 3D room
 * beside a column of lift cards. When the column selects a card, its handler reads the lift's
 * number from the card's name and LiftStand replaces the model on the turntable and its caption.
 */
#include "content/side_scenes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/look.h"
#include "content/paths.h"
#include "content/shell.h"
#include "content/shell_widgets.h"
#include "content/tuning.h"
#include "content/widgets.h"
#include "core/store_manager.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "toolkit/actions.h"
#include "ui/scroll_snap_layout_group.h"
#include "ui/ui_button.h"

using namespace eng;
namespace pal = look::pal;
namespace w = content::widgets;
namespace sw = content::shell;

namespace content {

namespace {

constexpr Color kWood = look::Hex(0x3a261a);
constexpr Color kCream = look::Hex(0xffe7b0);

// One workshop tile's content. The icon points to a string literal, so nothing has to free it.
struct Entry {
  std::string id, title;
  const char* icon;
  Color tint;
  int price;
};

// Every item the coins buy, in the catalogue's order, with the picture and the name it goes by.
std::vector<Entry> Entries() {
  std::vector<Entry> out;
  for (const NonConsumableProduct& p : tuning::Catalogue()) {
    // The fallback for an id that no branch below knows: its own id as the title, with the pick
    // icon.
    Entry e{p.id, p.id, "icon_pick", pal::white, p.price};
    // Cuts the prefix off the id: "Axe3" gives "3" and the title "AXE 3".
    auto level = [&](const char* prefix) { return p.id.substr(std::string(prefix).size()); };
    // rfind with position 0 can match only at the start, so this tests for a prefix. These tests
    // come before the look-up by id, so a helmet or outfit whose id began with Axe, Bag or Lift
    // would be shown as a tool.
    if (p.id.rfind("Axe", 0) == 0) {
      e = {p.id, "AXE " + level("Axe"), "icon_pick", pal::ironDark, p.price};
    } else if (p.id.rfind("Bag", 0) == 0) {
      e = {p.id, "BAG " + level("Bag"), "icon_bag", look::Hex(0x9c6b3c), p.price};
    } else if (p.id.rfind("Lift", 0) == 0) {
      e = {p.id, "LIFT " + level("Lift"), "icon_lift", pal::woodDark, p.price};
    } else {
      // The slot is told apart by address, which works because both calls return references to the
      // same lists each time. The name and colour come from the shop item, the price from the
      // catalogue.
      for (const auto* slot : {&tuning::Helmets(), &tuning::Outfits()})
        for (const tuning::ShopItem& item : *slot)
          if (p.id == item.id)
            e = {p.id, item.name, slot == &tuning::Helmets() ? "icon_helmet" : "icon_overalls",
                 item.color, p.price};
    }
    out.push_back(e);
  }
  return out;
}

// A plain camera and a full-screen canvas for a side scene, the navigator, and the title bar with
// its way back to the mine.
Transform* Stage(const char* title, const Color& sky) {
  // Back to default render settings, so that nothing set for an earlier scene carries over.
  RenderSettings::Get() = RenderSettings{};
  // Turned 180 degrees, the camera looks towards negative z, so negative x lies on the right of
  // the screen. The showcase places its stand and back wall to suit.
  GameObject& camObj = look::Node("Main Camera", nullptr, {0, 1.6f, 7.5f}, {8, 180, 0});
  Camera& camera = camObj.AddComponent<Camera>();
  camera.backgroundColor = sky;
  BuildNavigation();
  GameObject& root = CreateUIObject("Screen").gameObject();
  // Order 0 keeps the screen below the navigator's overlay, which sorts at 200.
  ScreenCanvas(root, 0);
  Transform* t = &root.transform();
  RectTransform& band = CreateUIObject("TopShade", t);
  band.Set(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 360));
  look::Picture(band, "shade", look::Hex(0x000000, 0.4f));
  w::RoundButton(
      &sw::Anchored("BackButton", t, Vec2(0, 1), Vec2(110, -110), Vec2(132, 132)).transform(),
      "Back", Vec2(0, 0), "arrow_left", look::Hex(0x7d7468), "BACK", [] { UIButton::Home(); });
  RectTransform& heading = sw::Anchored("Title", t, Vec2(0.5f, 1), Vec2(0, -110), Vec2(500, 110));
  sw::Shadowed(heading, title, 62, pal::gold);
  sw::CoinCounter(t, "Coins", Vec2(1, 1), Vec2(-190, -110));
  return t;
}

// Shows whether each tile's item is owned, and how many are.
class OwnedTiles : public Component {
 public:
  struct Tile {
    std::string id;
    Ref<Text> state;
    Ref<Image> face;
  };
  std::vector<Tile> tiles;
  // Runs parallel to tiles: entry i is the price of tile i, so both lists must be filled together.
  std::vector<int> prices;
  Ref<Text> summary;

  void OnEnable() override { Refresh(); }
  void Update() override {
    // Every fifteenth frame, about four times a second at 60 frames, which spares asking the store
    // about each tile every frame. A tile added after enabling gets its text by the next of these
    // passes.
    if (++frames_ % 15 == 0) Refresh();
  }

 private:
  void Refresh() {
    int owned = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const bool has = StoreManager::IsPurchased(tiles[i].id);
      // A bool adds 1 or 0, so this counts the owned items.
      owned += has;
      if (tiles[i].state) tiles[i].state->SetText(has ? "OWNED" : std::to_string(prices[i]));
      if (tiles[i].face) tiles[i].face->color = has ? look::Hex(0xfff4dc) : look::Hex(0xd9c7a5);
    }
    if (summary)
      summary->SetText(std::to_string(owned) + " OF " + std::to_string(tiles.size()) + " OWNED");
  }
  int frames_ = 0;
};

// Shows the centred card's lift on the turntable.
class LiftStand : public Component {
 public:
  Ref<GameObject> turntable;
  // The model now on the turntable, kept so that the next Show can remove it.
  Ref<GameObject> shown;
  Ref<Text> caption;  // the lift on the stand, and what it carries
  Connection select;  // the carousel's OnSelect

  // Swaps the model and the caption for a lift level counted from 1. The caption stays empty until
  // the first selection calls this.
  void Show(int level) {
    if (!turntable) return;
    if (shown) Destroy(*shown);
    // Made as a child of the turntable, so it turns along without a motion of its own.
    shown = Instantiate(Resources::Load(Paths::Numbered(Paths::LiftShowcasePrefix, level)),
                        &turntable->transform());
    const auto& lifts = tuning::Lifts();
    // Levels count from 1 and the list from 0. The clamp guards only this look-up: with five
    // lifts, level 9 would read the fifth one's capacity, while the model path and the caption
    // would still use 9.
    const size_t i = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(lifts.size())) - 1);
    if (caption)
      caption->SetText("LIFT " + std::to_string(level) + "\n" +
                       std::to_string(static_cast<int>(lifts[i].capacity)) + " GOLD A TRIP");
  }
  void Start() override {
    // The turntable spins, not the model, so changing lifts neither stops nor restarts the turn.
    if (turntable) StartRoutine(Actions::RotateAlways(*turntable, Vec3(0, 1, 0), 40.0f));
  }
};

}  // namespace

void BuildWorkshopScene() {
  Transform* t = Stage("WORKSHOP", kWood);
  RectTransform& summary = sw::Anchored("Summary", t, Vec2(0.5f, 1), Vec2(0, -230), Vec2(800, 60));
  OwnedTiles& tiles = summary.gameObject().AddComponent<OwnedTiles>();
  tiles.summary = &look::Caption(summary, "", 44, kCream);

  // The grid of everything for sale, scrolled up and down.
  RectTransform& view = CreateUIObject("Grid", t);
  // Stretched vertically with 460 taken off. On a 1920-high canvas that is 1460, and the shift of
  // 90 down leaves 320 free at the top for the title bar and summary and 140 at the bottom.
  view.Set(Vec2(0.5f, 0), Vec2(0.5f, 1), Vec2(0.5f, 0.5f), Vec2(0, -90), Vec2(1040, -460));
  look::Picture(view, nullptr, look::Hex(0x000000, 0.18f), true);
  // Clips the tiles that are scrolled out of the view, which would otherwise run over the title
  // bar.
  view.gameObject().AddComponent<RectMask2D>();
  VerticalScrollGridLayoutGroup& grid =
      view.gameObject().AddComponent<VerticalScrollGridLayoutGroup>();
  // Has to come before the lines below that use scrollPanel and look for the scroll rect.
  grid.CreatePanels();
  // The panels stretch the view over its parent; keep it below the title bar and inside the
  // reference width.
  view.Set(Vec2(0.5f, 0), Vec2(0.5f, 1), Vec2(0.5f, 0.5f), Vec2(0, -90), Vec2(1040, -460));
  if (ScrollRect* scroll = view.gameObject().GetComponent<ScrollRect>()) {
    scroll->scrollSensitivity = 90.0f;
    scroll->movementType = ScrollRect::MovementType::Clamped;
  }
  if (GridLayoutGroup* cells = grid.scrollPanel->gameObject().GetComponent<GridLayoutGroup>()) {
    // Three columns of 310 with two gaps of 24 make 978, which fits the view's width of 1040.
    cells->cellSize = Vec2(310, 300);
    cells->spacing = Vec2(24, 24);
    cells->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    cells->constraintCount = 3;
    cells->padding = RectOffset{0, 0, 24, 24};
  }
  for (const Entry& e : Entries()) {
    // Given no size or position, since the grid layout sets both.
    RectTransform& cell = CreateUIObject(e.id, &grid.scrollPanel->transform());
    Image& face = look::Picture(cell, "panel", look::Hex(0xfff4dc), true);
    RectTransform& icon = look::Rect("Icon", &cell.transform(), Vec2(0, 40), Vec2(140, 140));
    look::Picture(icon, e.icon, e.tint);
    RectTransform& name = look::Rect("Name", &cell.transform(), Vec2(0, -60), Vec2(290, 50));
    look::Caption(name, e.title, 40, pal::ink);
    RectTransform& state = look::Rect("State", &cell.transform(), Vec2(0, -108), Vec2(290, 44));
    // The state text starts empty and is filled by OwnedTiles. The price is pushed right after it
    // to keep the two lists in step.
    tiles.tiles.push_back({e.id, &look::Caption(state, "", 34, w::kRim), &face});
    tiles.prices.push_back(e.price);
  }
}

void BuildShowcaseScene() {
  Transform* t = Stage("SHOWCASE", look::Hex(0x2a1c14));
  // A warm room: the floor, the back wall and a rug of light under the stand.
  look::Piece("Floor", nullptr, Primitives::Box(), look::Mat(look::Hex(0x4a3020)),
              Vec3(0, -0.05f, 0), Vec3(0), Vec3(40, 0.1f, 20));
  look::Piece("Wall", nullptr, Primitives::Box(), look::Mat(look::Hex(0x5b3a26)), Vec3(0, 5, -4),
              Vec3(0), Vec3(40, 10, 0.2f));
  // The stand, in the middle of the screen's right part (the cards take the left), with the lift
  // turning on it.
  GameObject& stage = look::Node("Stand", nullptr, {-1.0f, 0, 0});
  look::Piece("Glow", &stage.transform(), Primitives::Cylinder(0.5f, 1.0f, 28),
              look::Mat(look::Hex(0x8e5a2f)), Vec3(0, 0.01f, 0), Vec3(0), Vec3(2.6f, 0.02f, 2.6f));
  // The parts are stacked without gaps: the base fills heights 0 to 0.2, the top 0.2 to 0.3, and
  // the turntable starts at 0.3.
  look::Piece("Base", &stage.transform(), Primitives::Cylinder(0.5f, 1.0f, 28),
              look::Mat(pal::woodDark), Vec3(0, 0.1f, 0), Vec3(0), Vec3(2.0f, 0.2f, 2.0f));
  look::Piece("Top", &stage.transform(), Primitives::Cylinder(0.5f, 1.0f, 28), look::Mat(pal::wood),
              Vec3(0, 0.25f, 0), Vec3(0), Vec3(1.8f, 0.1f, 1.8f));
  GameObject& turntable =
      look::Node("Turntable", &stage.transform(), Vec3(0, 0.3f, 0), Vec3(0), Vec3(0.8f));
  LiftStand& lifts = stage.AddComponent<LiftStand>();
  lifts.turntable = &turntable;
  RectTransform& caption =
      sw::Anchored("LiftName", t, Vec2(0.5f, 0), Vec2(250, 330), Vec2(560, 140));
  lifts.caption = &sw::Shadowed(caption, "", 50, pal::gold);

  // The lifts on a bent column of cards down the left side; the centred one goes on the stand.
  RectTransform& view = CreateUIObject("Lifts", t);
  view.Set(Vec2(0, 0), Vec2(0, 1), Vec2(0.5f, 0.5f), Vec2(250, -90), Vec2(420, -460));
  // Fully transparent, but it still takes touches, so a drag can start between the cards.
  look::Picture(view, nullptr, look::Hex(0x000000, 0.0f), true);
  ScrollSnapLayoutGroup& column = sw::SnapCarousel(view, true);
  Transform& content = column.scrollPanel->transform();
  // Negative, so the cards run downward: 0, -260, -520. At 220 high they leave gaps of 40.
  const float spacing = -260.0f;
  const int levels = static_cast<int>(tuning::Lifts().size());
  for (int n = 1; n <= levels; ++n) {
    // The name carries the level: the selection handler below reads the number after "Lift", so
    // the two must change together.
    RectTransform& card = look::Rect("Lift" + std::to_string(n), &content,
                                     Vec2(0, spacing * static_cast<float>(n - 1)), Vec2(340, 220));
    look::Picture(card, "panel", w::kRim, true);
    RectTransform& face = look::Rect("Face", &card.transform(), Vec2(0, 0), Vec2(320, 200));
    look::Picture(face, "panel", look::Hex(0xfff4dc));
    RectTransform& icon = look::Rect("Icon", &card.transform(), Vec2(-100, 0), Vec2(110, 110));
    look::Picture(icon, "icon_lift", look::Hex(0x8e5a2f));
    RectTransform& name = look::Rect("Name", &card.transform(), Vec2(50, 40), Vec2(200, 50));
    look::Caption(name, "LIFT " + std::to_string(n), 42, pal::ink);
    RectTransform& cap = look::Rect("Capacity", &card.transform(), Vec2(50, -20), Vec2(200, 40));
    const float capacity = tuning::Lifts()[static_cast<size_t>(n - 1)].capacity;
    look::Caption(cap, std::to_string(static_cast<int>(capacity)) + " GOLD", 32, w::kRim);
    RectTransform& price = look::Rect("Price", &card.transform(), Vec2(50, -66), Vec2(200, 40));
    const int cost = tuning::Lifts()[static_cast<size_t>(n - 1)].price;
    // The first lift shows STARTER in place of its price.
    look::Caption(price, n == 1 ? "STARTER" : std::to_string(cost), 30, pal::green);
  }
  // The same value that placed the cards, so the carousel's steps match where they lie.
  column.spacing = spacing;
  column.selectedSize = 1.1f;
  column.deselectedSize = 0.8f;
  column.circular = true;
  column.rightCircular = true;
  column.curveAmount = 28.0f;
  Ref<LiftStand> stand(lifts);
  // The connection is stored on the stand, and the handler checks that the stand still exists
  // before using it.
  lifts.select = column.OnSelect.Subscribe([stand](GameObject& card) {
    if (!stand) return;
    const std::string& name = card.name();
    // Skips the four letters of "Lift", so "Lift12" gives 12. std::stoi throws if no number
    // follows, so every card in this column needs such a name.
    stand->Show(std::stoi(name.substr(4)));
  });
}

}  // namespace content
