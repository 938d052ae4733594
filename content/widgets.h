// Small UI pieces the service screens share: overlay layers, tap-catching dimmers, paper boxes
// with a wooden rim, rounded buttons that run an action, wrapped text.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace content::widgets {

inline constexpr eng::Color kPaper{1.0f, 0.957f, 0.863f, 1.0f};
inline constexpr eng::Color kRim{0.557f, 0.353f, 0.184f, 1.0f};
inline constexpr eng::Color kNight{0.102f, 0.067f, 0.043f, 1.0f};

// A root overlay canvas (1080 x 1920 reference, fitted whole on any screen) on a new object under
// `parent`.
eng::RectTransform& Layer(std::string name, eng::Transform* parent, int sortingOrder);
// A full-screen image over its parent that catches every tap below it.
eng::Image& Dimmer(eng::Transform* parent, const eng::Color& color);
// The paper box with its rim and shadow; children go on the returned rectangle.
eng::RectTransform& Paper(eng::Transform* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                          const eng::Color& rim = kRim, const eng::Color& paper = kPaper);

struct ButtonParts {
  eng::GameObject* object = nullptr;  // the whole button, to show and hide
  eng::Image* face = nullptr;
  eng::Text* caption = nullptr;
};
// A rounded button with a white caption; `action` runs when it is clicked.
ButtonParts Button(eng::Transform* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                   const eng::Color& color, std::string caption, std::function<void()> action,
                   float fontSize = 50.0f);
// A round icon button with a small caption under it.
ButtonParts RoundButton(eng::Transform* parent, const char* name, eng::Vec2 pos, const char* icon,
                        const eng::Color& color, std::string caption, std::function<void()> action);

// Centred text that wraps inside its rectangle.
eng::Text& Wrapped(eng::RectTransform& rt, std::string text, float size, const eng::Color& color);

}  // namespace content::widgets
