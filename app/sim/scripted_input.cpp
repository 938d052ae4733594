#include "app/sim/scripted_input.h"

#include <cmath>

#include "mine/virtual_joystick.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"

using namespace eng;

namespace sim {

namespace {
constexpr int kPointer = -1;  // the mouse, as a desktop player's finger
// Where a player's thumb rests, as fractions of the screen from its bottom-left: the lower
// middle first, then other spots in case a button covers it.
constexpr Vec2 kAnchors[] = {{0.5f, 0.22f}, {0.3f, 0.18f}, {0.7f, 0.18f}, {0.5f, 0.4f},
                             {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.08f}};

VirtualJoystick* JoystickAt(const Vec2& p) {
  EventSystem* es = EventSystem::current();
  GameObject* hit = es ? es->Raycast(p) : nullptr;
  return hit ? hit->GetComponentInParent<VirtualJoystick>() : nullptr;
}
}  // namespace

ScriptedInput::ScriptedInput(std::vector<Command> commands) : commands_(std::move(commands)) {}

void ScriptedInput::BeforeFrame(double t) {
  for (int k : keysUp_) Input::SetKey(k, false);
  keysUp_.clear();
  while (next_ < commands_.size() && commands_[next_].time <= t + 1e-9) {
    const Command& c = commands_[next_++];
    switch (c.kind) {
      case CommandKind::Stick:
        Stick(c.x, c.y);
        break;
      case CommandKind::Release:
        Release();
        break;
      case CommandKind::Tap:
        Tap(c.x, c.y);
        break;
      case CommandKind::Key:
        Key(c.key);
        break;
      case CommandKind::Frames:  // the program's, before and between frames
      case CommandKind::Seed:
      case CommandKind::Screen:
      case CommandKind::Pref:
        break;
    }
  }
  Feed();
}

bool ScriptedInput::PressStick() {
  EventSystem* es = EventSystem::current();
  if (!es) return false;
  es->UpdateLayout();
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  for (const Vec2& a : kAnchors) {
    const Vec2 p = a * screen;
    VirtualJoystick* js = JoystickAt(p);
    if (!js) continue;
    reach_ = 80.0f;
    if (js->bgImg)
      if (RectTransform* bg = js->bgImg->rectTransform()) {
        Canvas* canvas = js->bgImg->canvas();
        const float scale = canvas ? canvas->appliedScaleFactor() : 1.0f;
        reach_ = 0.5f * bg->rect().width * scale;
      }
    anchor_ = last_ = p;
    if (onPointer) onPointer(p, true);
    es->PointerDown(kPointer, p);
    Input::SetMousePosition(p);
    Input::SetMouseButton(0, true);
    holding_ = true;
    dragStarted_ = false;
    return true;
  }
  return false;
}

void ScriptedInput::Stick(float x, float z) {
  direction_ = Vec2(x, z);
  const float len = glm::length(direction_);
  if (len > 1.0f) direction_ /= len;
  wantHold_ = true;
}

void ScriptedInput::Release() {
  wantHold_ = false;
  direction_ = Vec2(0.0f);
}

void ScriptedInput::Lift() {
  if (!holding_) return;
  if (onPointer) onPointer(last_, false);
  if (EventSystem* es = EventSystem::current()) es->PointerUp(kPointer, last_);
  Input::SetMouseButton(0, false);
  holding_ = false;
}

void ScriptedInput::Tap(float fx, float fy) {
  Release();
  Lift();
  const Vec2 p(fx * static_cast<float>(Screen::width()),
               (1.0f - fy) * static_cast<float>(Screen::height()));
  if (onPointer) {
    onPointer(p, true);
    onPointer(p, false);
  }
  if (EventSystem* es = EventSystem::current()) {
    es->PointerDown(kPointer, p);
    es->PointerUp(kPointer, p);
  }
  Input::SetMousePosition(p);
  Input::SetMouseButton(0, true);
  Input::SetMouseButton(0, false);
}

void ScriptedInput::Key(int code) {
  Input::SetKey(code, true);
  keysUp_.push_back(code);
}

void ScriptedInput::Feed() {
  // Held, or let go, as of the last command of the frame: a release and a new hold within one
  // frame only turn the stick (a lift and a press in one frame would cancel the press).
  if (!wantHold_) return Lift();
  if (!holding_ && !PressStick()) return;  // every spot was covered by a button: next frame
  EventSystem* es = EventSystem::current();
  if (!es) return;
  Vec2 offset = direction_ * reach_;
  // The drag only begins past the threshold: the first move steps out far enough, then the
  // finger settles on the deflected point.
  const float threshold = es->pixelDragThreshold + 2.0f;
  if (!dragStarted_ && glm::length(offset) > 0.0f) {
    if (glm::length(offset) < threshold) offset = glm::normalize(offset) * threshold;
    dragStarted_ = true;
  }
  // A fraction of a pixel back and forth, so every frame reports a drag.
  const float jitter = (++frame_ & 1) ? 0.02f : -0.02f;
  const Vec2 p = anchor_ + offset + Vec2(jitter, 0.0f);
  es->PointerMove(kPointer, p);
  Input::SetMousePosition(p);
  last_ = p;
}

}  // namespace sim
