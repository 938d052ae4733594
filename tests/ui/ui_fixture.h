// A headless engine with the UI module and helpers that build canvases and elements.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/headless/runner.h"
#include "platform/ui.h"

namespace eng::uitest {

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    SetLogToStderr(false);
  }
  void TearDown() override {
    Screen::SetSize(1080, 1920);
    SetLogToStderr(true);
  }

  // An overlay canvas at the scene root.
  Canvas& MakeCanvas(int sortingOrder = 0, std::string name = "Canvas") {
    RectTransform& rt = CreateUIObject(std::move(name));
    Canvas& c = rt.gameObject().AddComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
  }

  RectTransform& Box(Component& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform& rt = CreateUIObject(std::move(name), &parent.transform());
    rt.Set(anchorMin, anchorMax, pivot, pos, size);
    return rt;
  }
  // A centred box of `size` at `pos` with an image that catches pointers.
  Image& ImageBox(Component& parent, std::string name, Vec2 pos, Vec2 size) {
    RectTransform& rt = Box(parent, std::move(name), Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), pos, size);
    return rt.gameObject().AddComponent<Image>();
  }

  void Frame(int n = 1) { runner.Step(n); }

  HeadlessRunner runner{1, 1.0f / 60.0f};
  EventSystem events{runner.engine()};
};

// Expects two vectors to agree within `eps`.
inline void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
}

}  // namespace eng::uitest
