// The page manager: shows whole pages made from templates (the shop page) inside one canvas, behind
// a short fade of a loading panel, with a hide handshake in which the outgoing page decides when
// it is gone.
//
//   UI::Instance->Show(purchasePrefab, true, true);  // fade in, hide the current page, fade out
//
// A page's components hear "OnUIEnable" when it starts and "OnUIDisabling" (carrying a
// MessageCallback) when it is asked to go; one of them calls the callback with true once it is
// ready. A page that never answers keeps the manager busy, and every later Show is refused.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
class Canvas;
class Image;
}  // namespace eng

// Marks an object as a page of the manager and carries the handshake messages.
class UIPage : public eng::Component {
 public:
  void Start() override;
  // Asks the page's components to go; `isFinished` runs when one of them says it has.
  void Hide(eng::MessageCallback isFinished);
};

class UI : public eng::Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  // The first manager created; empty once its object is gone.
  static inline eng::Ref<UI> Instance;

  eng::Ref<eng::Canvas> UICanvas;      // pages are placed inside it
  eng::Ref<eng::Image> iLoadingPanel;  // faded in and out around a page change
  eng::Prefab menuPrefab, gamePlayPrefab, gameOverPrefab, purchasePrefab;
  std::vector<eng::Ref<eng::GameObject>> pages;  // known pages, to find the previous one by name
  eng::Ref<eng::GameObject> previousActivePage, currentActivePage;
  bool isLoading = false;

  void Awake() override {
    if (!Instance) Instance = this;
  }
  void Start() override { InitPages(); }

  // Replaces the current page with a copy of `page`; refused while a change is under way.
  void Show(const eng::Prefab& page, bool isToShowLoadingPanel, bool isToDestroy);
  // Asks the current page to go; once it has, destroys it when asked and calls isHidden(true).
  // Nothing happens without a current page.
  void HideCurrentPage(bool isToDestroy, eng::MessageCallback isHidden);
  eng::Routine HideLoadingPanel();
  eng::Routine FadeTo(eng::Image& image, float alpha, float duration);
  // The name of the page shown now ("" when none).
  std::string currentPageName() const;

 private:
  void InitPages();
  eng::Routine ShowingUI(eng::Prefab page, bool isToShowLoadingPanel, bool isToDestroy);
  void Place(const eng::Prefab& page);
};
