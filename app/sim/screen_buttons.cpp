/*
 * Walks the scene tree and collects the buttons that a tap at their centre would reach.
 * ClickableButtons brings the layout up to date first, because the rectangles and the raycasts
 * both depend on it, then visits each root depth first. A button that passes the state and size
 * checks is listed only if the event system's hit at its centre leads back to it. Without a
 * current event system or an engine the list is empty.
 */
#include "app/sim/screen_buttons.h"

#include <algorithm>
#include <functional>

#include "platform/camera.h"
#include "platform/ui.h"

using namespace eng;

namespace sim {

namespace {

constexpr float kFadedOut = 0.01f;  // alpha at or below which a button is not seen

// The nearest object, from `o` up, with an active and enabled H: the one a pointer event of that
// kind goes to (see platform/ui_events.h).
template <class H>
GameObject* HandlerOf(GameObject* o) {
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &t->gameObject();
  return nullptr;
}

std::string PathOf(GameObject& o) {
  std::string path = o.name();
  for (Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// A button with no graphic at all counts as visible, since there is no alpha to judge it by.
bool Visible(const Button& b) {
  const Graphic* g = b.targetGraphic ? b.targetGraphic.get() : b.GetComponent<Graphic>();
  return !g || g->drawColor().w > kFadedOut;
}

// The button's rectangle in screen pixels (bottom-left origin), as the screen shows it.
bool ScreenRect(const Button& b, Vec2& mn, Vec2& mx) {
  RectTransform* rt = b.rectTransform();
  if (!rt) return false;
  Canvas* canvas = b.canvas();
  const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
  Vec3 corners[4];
  rt->GetWorldCorners(corners);
  // The box starts inside out, so the first corner sets both ends. A rotated button gets its
  // upright bounding box.
  mn = Vec2(1e30f);
  mx = Vec2(-1e30f);
  for (const Vec3& c : corners) {
    const Vec2 p = RectTransformUtility::WorldToScreenPoint(cam, c);
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return mx.x - mn.x > 0.5f && mx.y - mn.y > 0.5f;
}

void Labels(GameObject& o, std::vector<std::string>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && t->isActiveAndEnabled() && !t->text().empty())
      out.push_back(t->text());
  for (Transform* ch : o.transform().children()) Labels(ch->gameObject(), out);
}

}  // namespace

std::vector<ScreenButton> ClickableButtons() {
  std::vector<ScreenButton> out;
  EventSystem* es = EventSystem::current();
  if (!es || !Engine::Exists()) return out;
  es->UpdateLayout();
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    Button* b = o.GetComponent<Button>();
    Vec2 mn, mx;
    if (b && b->isActiveAndEnabled() && b->IsInteractable() && Visible(*b) &&
        ScreenRect(*b, mn, mx)) {
      const Vec2 centre = 0.5f * (mn + mx);
      const bool onScreen =
          centre.x >= 0 && centre.y >= 0 && centre.x <= screen.x && centre.y <= screen.y;
      GameObject* hit = onScreen ? es->Raycast(centre) : nullptr;
      // Press and click are resolved separately: a child that handles just one of them would take
      // that half of the tap.
      if (hit && HandlerOf<IPointerDownHandler>(hit) == &o &&
          HandlerOf<IPointerClickHandler>(hit) == &o) {
        ScreenButton s;
        s.name = o.name();
        s.path = PathOf(o);
        Labels(o, s.labels);
        // Flips y as well as scaling it: on a screen 960 high, a centre 240 pixels up gives 1 -
        // 0.25 = 0.75.
        s.center = Vec2(centre.x / screen.x, 1.0f - centre.y / screen.y);
        s.size = (mx - mn) / screen;
        out.push_back(std::move(s));
      }
    }
    for (Transform* ch : o.transform().children()) visit(ch->gameObject());
  };
  for (GameObject* r : Engine::Get().scene().roots()) visit(*r);
  return out;
}

// The result points into `buttons`, so it lasts only as long as that vector is alive and
// unchanged.
const ScreenButton* FindButton(const std::vector<ScreenButton>& buttons, const std::string& label) {
  for (const ScreenButton& b : buttons)
    if (std::find(b.labels.begin(), b.labels.end(), label) != b.labels.end()) return &b;
  return nullptr;
}

}  // namespace sim
