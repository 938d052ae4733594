// The modal pop-up as scene 0 builds it, pressed the way a player presses it: which buttons show,
// when it counts as open, when the callbacks run, a second open while open, the revive box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/pop_up.h"
#include "engine/headless/game_runner.h"
#include "engine/prefs/memory_prefs.h"
#include "platform/ui.h"
#include "tests/support/game_scope.h"
#include "ui/pop_up.h"

using namespace eng;

namespace {

// Each test gets its own store, scope and runner, then a pop-up that has been built and stepped
// one frame before the body starts. Members are destroyed in reverse order, so store has to stay
// declared above scope, which takes a reference to it.
class PopUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    popUp = &Build("PopUp");
    runner.Step();
  }

  // The lambda hands its result out through built, so BuildScope has to run it before returning:
  // built is dereferenced right afterwards.
  PopUp& Build(const char* name) {
    PopUp* built = nullptr;
    BuildScope([&] { built = &content::BuildPopUp(CreateObject(name)); });
    return *built;
  }

  // A press and release at the centre of a shown screen element, where the player sees it.
  void Tap(GameObject& o) {
    // The layout is brought up to date first, because the position read next decides where the
    // press lands.
    Canvas::ForceUpdateCanvases();
    const Vec3 p = o.transform().position();
    EventSystem::current()->PointerDown(-1, Vec2(p.x, p.y));
    EventSystem::current()->PointerUp(-1, Vec2(p.x, p.y));
    runner.Step();
  }
  // The button must be set and have a child named Face, since both are dereferenced.
  GameObject& Face(const Ref<GameObject>& button) {
    return button->transform().Find("Face")->gameObject();
  }
  bool CanvasOn() const { return popUp->canvas->activeSelf(); }
  Vec3 BoxScale() const { return popUp->popUpBox->transform().localScale(); }

  // Records each callback's calls and whether the layer was still on when it ran.
  struct Calls {
    std::vector<std::string> log;
    // The callback captures this and p, so the Calls object must stay in place while the pop-up
    // may still run it. With true and the canvas already off, "submit" logs "submit off"; with
    // false it would log "submit(false) off".
    PopUp::Callback Note(std::string name, PopUp* p) {
      return [this, name, p](bool value) {
        log.push_back(name + (value ? "" : "(false)") + (p->canvas->activeSelf() ? " on" : " off"));
      };
    }
  };

  MemoryPrefs store;
  gstest::GameScope scope{store};
  GameRunner runner{1, 0.02f};  // 50 frames a second
  PopUp* popUp = nullptr;
};

TEST_F(PopUpTest, HiddenFromCreationAndTheFirstOneStaysRegistered) {
  EXPECT_EQ(PopUp::Instance.get(), popUp);
  EXPECT_FALSE(CanvasOn());
  EXPECT_FALSE(popUp->IsOpen());
  PopUp& second = Build("SecondPopUp");
  runner.Step();
  EXPECT_EQ(PopUp::Instance.get(), popUp);
  EXPECT_TRUE(second.canvas->activeSelf()) << "an unregistered pop-up does not hide itself";
}

TEST_F(PopUpTest, AnEmptyCaptionHidesItsButton) {
  struct Case {
    const char *submit, *cancel;
  };
  // Open is called again without closing, so each case also checks that the previous one leaves
  // nothing behind: the second hides submit and the third must bring it back. The true flag skips
  // the opening animation, so the buttons can be read without stepping a frame.
  for (const Case& c : {Case{"YES", "NO"}, Case{"", "OK"}, Case{"Ok", ""}, Case{"", ""}}) {
    SCOPED_TRACE(std::string(c.submit) + "/" + c.cancel);
    popUp->Open("", "details", c.submit, c.cancel, true, {}, {});
    EXPECT_EQ(popUp->submit->activeSelf(), *c.submit != '\0');
    EXPECT_EQ(popUp->cancel->activeSelf(), *c.cancel != '\0');
    if (*c.submit) {
      EXPECT_EQ(popUp->submitTextValue->text(), c.submit);
    }
    if (*c.cancel) {
      EXPECT_EQ(popUp->cancelTextValue->text(), c.cancel);
    }
    EXPECT_EQ(popUp->detailsTextValue->text(), "details");
  }
  // The lone button sits in the middle of the box.
  popUp->Open("", "THERE WAS A PROBLEM CONNECTING TO NETWORK!", "", "OK", false, {}, {});
  // Half a second covers the whole opening, so the positions are compared with the box at rest.
  runner.Run(0.5);
  EXPECT_NEAR(popUp->cancel->transform().position().x, popUp->popUpBox->transform().position().x,
              1.0f);
}

TEST_F(PopUpTest, OpensWithAnOvershootAndCountsAsOpenAfterTheFirstZoom) {
  popUp->Open("", "ARE YOU SURE YOU WANT TO EXIT??", "YES", "NO", false, {}, {});
  EXPECT_TRUE(CanvasOn());
  EXPECT_FALSE(popUp->IsOpen());
  float largest = 0.0f;
  // The time limit ends the loop even if the pop-up never reports open; the checks below then fail
  // instead of the test hanging.
  while (!popUp->IsOpen() && Time::time() < 1.0) {
    runner.Step();
    largest = std::max(largest, BoxScale().x);
    EXPECT_EQ(BoxScale().z, 0.0f);
  }
  // The expected 0.24 s may be off by 0.05 s, which is two and a half frames of 0.02 s.
  EXPECT_NEAR(Time::time(), 0.04 + 0.2, 0.05) << "open after the first 0.2 s";
  EXPECT_FLOAT_EQ(largest, 1.1f);
  // The box is still at its overshoot when IsOpen turns true, so it needs this extra time to
  // settle to the rest scale.
  runner.Run(0.3);
  EXPECT_EQ(BoxScale(), PopUp::kRestScale);
  EXPECT_FLOAT_EQ(popUp->panel->GetColor().w, PopUp::kPanelAlpha);
  // Taps beside the box land on the dimmer, not on what lies under the pop-up.
  EXPECT_EQ(EventSystem::current()->Raycast(Vec2(30, 30)), &popUp->panel->gameObject());
}

TEST_F(PopUpTest, PressedButtonsCallBackOnceTheBoxHasGone) {
  Calls calls;
  for (const char* pressed : {"submit", "cancel"}) {
    SCOPED_TRACE(pressed);
    calls.log.clear();
    popUp->Open("", "ARE YOU SURE YOU WANT TO EXIT??", "YES", "NO", false,
                calls.Note("submit", popUp), calls.Note("cancel", popUp));
    runner.Run(0.5);
    Tap(Face(std::string(pressed) == "submit" ? popUp->submit : popUp->cancel));
    // Together with the frame stepped in Tap this is about 0.32 s into the close, still too early
    // for the callback. The further 0.2 s below carries it past the end.
    runner.Run(0.3);
    EXPECT_TRUE(calls.log.empty());
    EXPECT_TRUE(popUp->IsOpen()) << "open until the close ends";
    runner.Run(0.2);
    // Comparing the whole log also proves that the other button's callback did not run. The "off"
    // shows that the canvas was switched off before the call.
    EXPECT_EQ(calls.log, std::vector<std::string>{std::string(pressed) + " off"});
    EXPECT_FALSE(popUp->IsOpen());
    EXPECT_EQ(BoxScale(), PopUp::kHiddenScale);
    EXPECT_FLOAT_EQ(popUp->panel->GetColor().w, 0.0f);
  }
}

TEST_F(PopUpTest, WithoutOpenAnimationSubmitCallsBackAtOnceAndStillZoomsOut) {
  Calls calls;
  popUp->Open("", "Bag upgraded!", "Ok", "", true, calls.Note("submit", popUp),
              calls.Note("cancel", popUp));
  EXPECT_TRUE(popUp->IsOpen());
  EXPECT_EQ(BoxScale(), PopUp::kRestScale);
  EXPECT_FLOAT_EQ(popUp->panel->GetColor().w, PopUp::kPanelAlpha);
  Tap(Face(popUp->submit));
  // "on" means the callback ran while the layer was still showing, unlike after an animated
  // opening, where it waits for the close.
  EXPECT_EQ(calls.log, std::vector<std::string>{"submit on"});
  runner.Run(0.3);
  EXPECT_TRUE(popUp->IsOpen());
  EXPECT_TRUE(CanvasOn());
  runner.Run(0.2);
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_FALSE(CanvasOn());
  // The end of the zoom must not run the submit callback a second time.
  EXPECT_EQ(calls.log.size(), 1u);

  // Cancel waits for the close whatever the flag.
  calls.log.clear();
  popUp->Open("", "x", "YES", "NO", true, calls.Note("submit", popUp), calls.Note("cancel", popUp));
  Tap(Face(popUp->cancel));
  EXPECT_TRUE(calls.log.empty());
  runner.Run(0.5);
  EXPECT_EQ(calls.log, std::vector<std::string>{"cancel off"});
}

TEST_F(PopUpTest, OpeningAgainReplacesTextsAndCallbacks) {
  Calls first, second;
  popUp->Open("", "first", "YES", "NO", false, first.Note("submit", popUp),
              first.Note("cancel", popUp));
  runner.Run(0.5);
  // This opens over a pop-up that is still showing, with no Close between, so the first pair of
  // callbacks must be dropped without being run.
  popUp->Open("", "second", "Ok", "", false, second.Note("submit", popUp),
              second.Note("cancel", popUp));
  runner.Run(0.5);
  EXPECT_EQ(popUp->detailsTextValue->text(), "second");
  EXPECT_FALSE(popUp->cancel->activeSelf());
  Tap(Face(popUp->submit));
  runner.Run(0.6);
  EXPECT_TRUE(first.log.empty());
  EXPECT_EQ(second.log, std::vector<std::string>{"submit off"});
  // A close with no callback, as the back action closes it.
  popUp->Open("", "third", "YES", "NO", true, first.Note("submit", popUp), {});
  // Close runs neither stored callback: first's log, empty so far, has to stay empty although its
  // submit note was passed to this Open.
  popUp->Close();
  runner.Run(0.6);
  EXPECT_FALSE(popUp->IsOpen());
  EXPECT_TRUE(first.log.empty());
}

TEST_F(PopUpTest, TheReviveBoxOpensAndClosesAtOnce) {
  Calls calls;
  for (const char* pressed : {"Revive", "NoThanks"}) {
    SCOPED_TRACE(pressed);
    calls.log.clear();
    popUp->OpenRevivePopUp(calls.Note("submit", popUp), calls.Note("cancel", popUp));
    EXPECT_TRUE(popUp->IsOpen());
    EXPECT_TRUE(popUp->revivePopUp->activeSelf());
    EXPECT_FALSE(popUp->popUpBox->activeSelf());
    runner.Step();
    Transform* button = popUp->revivePopUp->transform().Find(std::string("Box/Buttons/") + pressed);
    ASSERT_TRUE(button);
    Tap(button->Find("Face")->gameObject());
    // The revive box reuses the submit and cancel callbacks: Revive answers as submit, NoThanks as
    // cancel. Both log "off" within the single frame that Tap steps, so there is no closing
    // animation to wait for.
    const std::string expected = std::string(pressed) == "Revive" ? "submit off" : "cancel off";
    EXPECT_EQ(calls.log, std::vector<std::string>{expected});
    EXPECT_FALSE(popUp->IsOpen());
    EXPECT_FALSE(CanvasOn());
    EXPECT_FALSE(popUp->revivePopUp->activeSelf());
    // Waits as long as an ordinary close would take, to show that no late second call follows.
    runner.Run(0.5);
    EXPECT_EQ(calls.log.size(), 1u);
  }
  // The ordinary box comes back with the next Open.
  popUp->Open("", "x", "Ok", "", true, {}, {});
  EXPECT_TRUE(popUp->popUpBox->activeSelf());
  EXPECT_FALSE(popUp->revivePopUp->activeSelf());
}

}  // namespace
