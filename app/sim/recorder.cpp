#include "app/sim/recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "mine/virtual_joystick.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

using namespace eng;

namespace sim {

namespace {

// How far the stick must move before the change is written: a held finger shakes a little.
constexpr float kStickStep = 2e-3f;

std::string Number(double v, int decimals) {
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // never "-0.0000"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Game times and frame lengths read back bit for bit, so a command lands on its own frame.
std::string Exact(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

VirtualJoystick* FindJoystick() {
  if (!Engine::Exists()) return nullptr;
  for (GameObject* root : Engine::Get().scene().roots())
    if (VirtualJoystick* js = root->GetComponentInChildren<VirtualJoystick>()) return js;
  return nullptr;
}

bool OnJoystick(const Vec2& p) {
  EventSystem* es = EventSystem::current();
  GameObject* hit = es ? es->Raycast(p) : nullptr;
  return hit && hit->GetComponentInParent<VirtualJoystick>();
}

// The keys a script can press, but the ones that hold the stick (those come out as the stick).
bool Recordable(int key) {
  if (key == 'w' || key == 'a' || key == 's' || key == 'd') return false;
  if (key == Key::LeftArrow || key == Key::RightArrow || key == Key::UpArrow ||
      key == Key::DownArrow)
    return false;
  return !KeyName(key).empty();
}

}  // namespace

Recorder::~Recorder() {
  if (file_) Finish();
}

bool Recorder::Open(const std::string& path, std::string* error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = "cannot write the recording to '" + path + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

void Recorder::Line(const std::string& text) {
  if (!file_) return;
  if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) failed_ = true;
}

void Recorder::Start(uint64_t seed, int width, int height, const std::vector<PrefValue>& stored) {
  Line("# A game of Goldshaft as it was played: goldshaft-sim --script THIS_FILE replays it.");
  Line("0 seed " + std::to_string(seed));
  Line("0 screen " + std::to_string(width) + " " + std::to_string(height));
  for (const PrefValue& p : stored)
    Line("0 pref " + Quoted(p.key) + " " +
         (p.text ? Quoted(p.textValue) : std::to_string(p.number)));
  keysHeld_.assign(Key::Count, false);
  if (file_) std::fflush(file_);
}

void Recorder::EndFrames() {
  if (runCount_ == 0) return;
  Line(Exact(runStart_) + " frames " + Exact(runSeconds_) + " " + std::to_string(runCount_));
  runCount_ = 0;
}

void Recorder::Pointer(const Vec2& p, bool down) {
  if (!file_) return;
  if (down) {
    if (pressed_) return;  // one finger at a time, as the game takes them
    pressed_ = true;
    pressAt_ = p;
    pressOnStick_ = OnJoystick(p);
  } else if (pressed_) {
    pressed_ = false;
    if (!pressOnStick_) taps_.push_back(pressAt_);
  }
}

void Recorder::BeforeFrame(double t, float dt) {
  if (!file_) return;
  // The frame as the engine steps it: a hitch longer than that plays as the longest frame.
  dt = std::clamp(dt, 0.0f, Engine::kLongestFrame);
  const std::string at = Exact(t);
  // Presses that were not on the joystick are taps, on the frame their release reaches (that
  // is when a button answers).
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  for (const Vec2& p : taps_)
    if (w > 0 && h > 0)
      Line(at + " tap " + Number(std::clamp(p.x / w, 0.0f, 1.0f), 6) + " " +
           Number(std::clamp(1.0f - p.y / h, 0.0f, 1.0f), 6));
  taps_.clear();
  // The joystick as the game read it in the frame before this one (pointer events wait for the
  // frame's input step; the keys are read in its frame step): that is the frame whose input the
  // replay must give it.
  VirtualJoystick* js = frames_ > 0 ? FindJoystick() : nullptr;
  const std::string before = Exact(previousStart_);
  if (js) {
    const bool holding = js->down || js->held();
    Vec2 dir(js->InputDirection.x, js->InputDirection.z);
    if (holding) {
      if (!holding_ || glm::length(dir - stick_) > kStickStep) {
        // Written to 4 decimals, and never past full deflection once rounded.
        auto rounded = [](float v) { return std::round(v * 1e4f) / 1e4f; };
        if (std::hypot(rounded(dir.x), rounded(dir.y)) > 1.0f + 1e-6f) dir *= 0.9999f;
        Line(before + " stick " + Number(dir.x, 4) + " " + Number(dir.y, 4));
        stick_ = dir;
      }
    } else if (holding_) {
      Line(before + " release");
    }
    holding_ = holding;
  }
  for (int k = 1; k < Key::Count; ++k) {
    const bool held = Input::GetKey(k);
    if (held && !keysHeld_[static_cast<size_t>(k)] && Recordable(k))
      Line(at + " key " + KeyName(k));
    keysHeld_[static_cast<size_t>(k)] = held;
  }
  if (runCount_ > 0 && dt != runSeconds_) EndFrames();
  if (runCount_ == 0) {
    runStart_ = t;
    runSeconds_ = dt;
  }
  ++runCount_;
  ++frames_;
  previousStart_ = t;
  // Now and then on disk, so a game that ends badly still leaves most of its recording.
  if (t - lastFlush_ >= 1.0) {
    lastFlush_ = t;
    std::fflush(file_);
  }
}

bool Recorder::Finish() {
  if (!file_) return !failed_;
  EndFrames();
  if (std::fflush(file_) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace sim
