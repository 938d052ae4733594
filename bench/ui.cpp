// The UI's per-frame cost with 500 elements: a shop-like scroll list (rows of an icon, a label, a
// price and a button, every element inside nested layout groups) under a HUD.
//   Frame_Steady    one frame's UI work while a finger drags the list: the input-phase pass (no
//                   layout to redo), raycast and drag dispatch, the scroll view's motion, and the
//                   render-phase pass (400 moved elements refreshed)
//   Frame_Relayout  the same with a row's label changed every frame, so the canvas is laid out
//                   again each frame
//   FullPass        the input-phase pass alone (walk, change checks, rectangles)
//   LightPass       the render-phase pass alone with nothing changed
//   RaycastQuery    one IsPointerOverUI-style query (a light pass, then the raycast)
//   DrawLists       the renderer's triangles for what is on screen (culled and clipped)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/headless/runner.h"
#include "engine/ui/internal.h"
#include "platform/ui.h"

using namespace eng;

namespace {

struct Scene {
  HeadlessRunner runner{1, 1.0f / 60.0f};
  EventSystem events{runner.engine()};
  ScrollRect* scroll = nullptr;
  std::vector<Text*> labels;
  int elements = 0;

  RectTransform& Make(const char* name, Transform& parent) {
    ++elements;
    return CreateUIObject(name, &parent);
  }

  Scene() {
    SetLogToStderr(false);
    RectTransform& root = CreateUIObject("Canvas");
    root.gameObject().AddComponent<Canvas>();
    ++elements;
    // HUD: a counter with its icon.
    RectTransform& hud = Make("hud", root.transform());
    hud.Set(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 160));
    hud.gameObject().AddComponent<Image>().sprite = Sprites::Get("panel");
    RectTransform& badge = Make("badge", hud.transform());
    badge.gameObject().AddComponent<Image>().sprite = Sprites::Get("star");
    RectTransform& count = Make("count", hud.transform());
    count.gameObject().AddComponent<Text>().SetText("12.5K");

    RectTransform& view = Make("view", root.transform());
    view.Set(Vec2(0, 0), Vec2(1, 1), Vec2(0.5f), Vec2(0, -100), Vec2(-80, -400));
    view.gameObject().AddComponent<Image>().color = Color(0, 0, 0, 0.3f);
    view.gameObject().AddComponent<RectMask2D>();
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform& content = Make("content", view.transform());
    content.Set(Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, 0), Vec2(0, 0));
    auto& v = content.gameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 12;
    v.padding = RectOffset{20, 20, 20, 20};
    v.childControlWidth = true;
    v.childControlHeight = true;
    v.childForceExpandHeight = false;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = &content;
    while (elements + 5 <= 500) {
      RectTransform& row = Make("row", content.transform());
      row.gameObject().AddComponent<Image>().sprite = Sprites::Get("panel");
      row.gameObject().AddComponent<LayoutElement>().preferredHeight = 140;
      auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
      h.padding = RectOffset{16, 16, 16, 16};
      h.spacing = 16;
      h.childControlWidth = true;
      h.childControlHeight = true;
      h.childAlignment = TextAnchor::MiddleLeft;
      RectTransform& icon = Make("icon", row.transform());
      icon.gameObject().AddComponent<Image>().sprite = Sprites::Get("check");
      icon.gameObject().AddComponent<LayoutElement>().preferredWidth = 108;
      RectTransform& label = Make("label", row.transform());
      Text& t = label.gameObject().AddComponent<Text>();
      t.SetText("Worker level " + std::to_string(labels.size()));
      t.fontSize = 40;
      label.gameObject().AddComponent<LayoutElement>().flexibleWidth = 1;
      labels.push_back(&t);
      RectTransform& price = Make("price", row.transform());
      price.gameObject().AddComponent<Text>().SetText("1.2K");
      RectTransform& buy = Make("buy", row.transform());
      buy.gameObject().AddComponent<Image>().sprite = Sprites::Get("panel");
      buy.gameObject().AddComponent<Button>();
      buy.gameObject().AddComponent<LayoutElement>().preferredWidth = 200;
    }
    runner.Step(2);
  }
};

// The UI phases of one frame, with a finger dragging the list up and down.
void FramePhases(Scene& s, int i) {
  float y = 900.0f + 200.0f * static_cast<float>((i / 60) % 2 ? 60 - i % 60 : i % 60) / 60.0f;
  s.events.PointerMove(0, Vec2(540, y));
  s.events.Input();
  s.scroll->LateUpdate();
  s.events.Render();
}

void BM_Frame_Steady(benchmark::State& state) {
  Scene s;
  s.events.PointerDown(0, Vec2(540, 900));
  s.events.Input();
  int i = 0;
  for (auto _ : state) FramePhases(s, ++i);
  state.counters["elements"] = s.elements;
}
BENCHMARK(BM_Frame_Steady)->Unit(benchmark::kMicrosecond);

void BM_Frame_Relayout(benchmark::State& state) {
  Scene s;
  s.events.PointerDown(0, Vec2(540, 900));
  s.events.Input();
  int i = 0;
  uint64_t before = UISystem::Get().relayouts;
  for (auto _ : state) {
    s.labels[static_cast<size_t>(i) % s.labels.size()]->SetText("Level " + std::to_string(i));
    FramePhases(s, ++i);
  }
  state.counters["elements"] = s.elements;
  state.counters["relayouts/frame"] =
      static_cast<double>(UISystem::Get().relayouts - before) / static_cast<double>(i);
}
BENCHMARK(BM_Frame_Relayout)->Unit(benchmark::kMicrosecond);

void BM_RaycastQuery(benchmark::State& state) {
  Scene s;
  int i = 0;
  for (auto _ : state) {
    float x = static_cast<float>(100 + (i * 37) % 880),
          y = static_cast<float>(300 + (i * 53) % 1300);
    benchmark::DoNotOptimize(s.events.Raycast(Vec2(x, y)));
    ++i;
  }
}
BENCHMARK(BM_RaycastQuery)->Unit(benchmark::kMicrosecond);

void BM_DrawLists(benchmark::State& state) {
  Scene s;
  std::vector<UIDrawList> lists;
  for (auto _ : state) {
    UIDraw::Build(lists);
    benchmark::DoNotOptimize(lists.data());
  }
  state.counters["graphics"] = lists.empty() ? 0 : lists[0].graphics;
  state.counters["triangles"] =
      lists.empty() ? 0 : static_cast<double>(lists[0].indices.size() / 3);
}
BENCHMARK(BM_DrawLists)->Unit(benchmark::kMicrosecond);

void BM_FullPass(benchmark::State& state) {
  Scene s;
  for (auto _ : state) Canvas::ForceUpdateCanvases();
}
BENCHMARK(BM_FullPass)->Unit(benchmark::kMicrosecond);

void BM_LightPass(benchmark::State& state) {
  Scene s;
  for (auto _ : state) UISystem::Get().Light();
}
BENCHMARK(BM_LightPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
