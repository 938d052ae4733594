// The interface shell as scene 0 holds it: the menu screen (the first page of the page manager),
// the game-over screen, the score on the play screen, the page manager and its fade, and the
// navigator with its overlay. The shop page is a template of its own (content/shop_page.h).
#pragma once

#include "platform/engine.h"

namespace eng {
class Canvas;
}
class Navigation;
class UI;
class UIGameOver;
class UIMenu;

namespace content {

inline constexpr int kPageFadeSortingOrder = 95;  // above the pages, below the modal pop-up
inline constexpr int kNavigationSortingOrder = 200;

struct ShellParts {
  UIMenu* menu = nullptr;
  UIGameOver* gameOver = nullptr;
  UI* pages = nullptr;
};

// Builds the screens on the HUD `hud` (the object that carries the UIController and the HUD
// canvas): the menu shown and the play screen hidden at start, the game-over screen hidden. The
// joystick's area starts the game with the first touch.
ShellParts BuildShell(eng::GameObject& hud);

// The navigator and its overlay, unless one from an earlier scene is still running (it is kept
// across scene loads).
void BuildNavigation();

// A root overlay canvas on `o` that fits the whole 1080 x 1920 reference on any screen, portrait
// or landscape.
eng::Canvas& ScreenCanvas(eng::GameObject& o, int sortingOrder);

}  // namespace content
