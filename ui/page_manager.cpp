/*
 * Swaps whole pages through a chain of callbacks. Show starts ShowingUI, which sets isLoading,
 * fades the panel in if asked and tells the current page to hide. The page's answer destroys it
 * when wanted and runs Place, which creates the new page, makes it current, clears isLoading and
 * starts the panel's fade-out. Until that answer comes isLoading stays set, so Show returns early.
 */
#include "ui/page_manager.h"

#include "platform/ui.h"
#include "toolkit/actions.h"

using namespace eng;

void UIPage::Start() { gameObject().SendMessage("OnUIEnable"); }

void UIPage::Hide(MessageCallback isFinished) {
  gameObject().SendMessage("OnUIDisabling", std::move(isFinished));
}

void UI::InitPages() {
  if (currentActivePage && !currentActivePage->GetComponent<UIPage>())
    currentActivePage->AddComponent<UIPage>();
}

std::string UI::currentPageName() const {
  return currentActivePage ? currentActivePage->name() : std::string();
}

void UI::Show(const Prefab& page, bool isToShowLoadingPanel, bool isToDestroy) {
  if (isLoading || !page) return;
  StartRoutine(ShowingUI(page, isToShowLoadingPanel, isToDestroy));
}

// The prefab is taken by value because the routine can outlive the reference passed to Show.
Routine UI::ShowingUI(Prefab page, bool isToShowLoadingPanel, bool isToDestroy) {
  isLoading = true;
  if (isToShowLoadingPanel && iLoadingPanel) {
    iLoadingPanel->gameObject().SetActive(true);
    co_await FadeTo(*iLoadingPanel, 1.0f, kFadeSeconds);
  }
  Ref<UI> self(this);
  // The page may answer after this routine has ended, so the lambda owns a copy of the prefab and
  // checks that the manager still exists.
  auto then = [self, page](bool) {
    if (self) self->Place(page);
  };
  // With nothing shown yet there is nothing to wait for: the page goes straight in.
  if (currentActivePage)
    HideCurrentPage(isToDestroy, then);
  else
    then(true);
  co_await NextFrame{};
}

void UI::Place(const Prefab& page) {
  Transform* parent = UICanvas ? &UICanvas->transform() : &transform();
  GameObject* made = Instantiate(page, parent);
  if (!made) {
    // Without this reset, one failed instantiation would block every later Show.
    isLoading = false;
    return;
  }
  if (RectTransform* rt = made->GetComponent<RectTransform>()) {
    rt->SetOffsetMin(Vec2(0.0f));
    rt->SetOffsetMax(Vec2(0.0f));
  }
  made->transform().SetLocalPosition(Vec3(0.0f));
  if (!made->GetComponent<UIPage>()) made->AddComponent<UIPage>();
  // Navigation::Back and the search in HideCurrentPage both go by this name.
  made->SetName(page.name());
  currentActivePage = made;
  isLoading = false;
  if (isActiveAndEnabled()) StartRoutine(HideLoadingPanel());
}

void UI::HideCurrentPage(bool isToDestroy, MessageCallback isHidden) {
  GameObject* current = currentActivePage.get();
  if (!current) return;
  for (const Ref<GameObject>& p : pages)
    if (p && p->name() == current->name()) {
      previousActivePage = p;
      break;
    }
  UIPage* page = current->GetComponent<UIPage>();
  if (!page) page = &current->AddComponent<UIPage>();
  Ref<GameObject> outgoing(current);
  page->Hide([outgoing, isToDestroy, isHidden = std::move(isHidden)](bool) {
    if (isToDestroy && outgoing) Destroy(*outgoing);
    if (isHidden) isHidden(true);
  });
}

Routine UI::HideLoadingPanel() {
  if (!iLoadingPanel) co_return;
  co_await FadeTo(*iLoadingPanel, 0.0f, kFadeSeconds);
  // Checked again, since the panel may have gone during the fade.
  if (iLoadingPanel) iLoadingPanel->gameObject().SetActive(false);
}

Routine UI::FadeTo(Image& image, float alpha, float duration) {
  co_await Actions::FadeTo(image, alpha, duration);
}
