/*
 * Builds the templates of the short-lived effects: particle bursts for sparks and gold, and rising
 * texts for points and sales. Burst and PopUp set up what each pair shares, and the public
 * builders add colours, sizes and timing. Both helpers also attach OffscreenEffect, so an effect
 * shown far off the screen is switched off early.
 */
#include "content/effects.h"

#include "content/look.h"
#include "platform/animation.h"
#include "toolkit/culling.h"
#include "toolkit/particle_effect.h"
#include "upgrades/point_pop_up_view.h"

using namespace eng;
namespace pal = look::pal;

namespace content {

namespace {

ParticleSystem& Burst(GameObject& root, int count, float lifetime, float speedMin, float speedMax,
                      float sizeMin, float sizeMax, const Color& color) {
  ParticleSystem& ps = root.AddComponent<ParticleSystem>();
  ps.main.duration = lifetime;
  ps.main.loop = false;
  // Lifetimes vary from 60% to the full value, so particles do not vanish all at once: 0.48 to 0.8
  // seconds for gold.
  ps.main.startLifetime = ParticleSystem::MinMax(lifetime * 0.6f, lifetime);
  ps.main.startSpeed = ParticleSystem::MinMax(speedMin, speedMax);
  ps.main.startSize = ParticleSystem::MinMax(sizeMin, sizeMax);
  ps.main.startColor = color;
  // Particles already thrown stay on their paths if the root moves.
  ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
  // The cap equals the burst's count, so raising one must raise the other; with a zero rate, the
  // burst is the only source.
  ps.main.maxParticles = count;
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {ParticleSystem::Burst{0.0f, count, 1, 0.01f}};
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.start = 1.0f;
  ps.sizeOverLifetime.end = 0.2f;
  ps.colorOverLifetime.enabled = true;
  root.AddComponent<ParticleEffect>();
  root.AddComponent<OffscreenEffect>();
  return ps;
}

void PopUp(GameObject& root, const Color& color, float height, float rise, float seconds) {
  TextMesh& text = root.AddComponent<TextMesh>();
  text.text = "+0";
  text.fontSize = 10;
  text.characterSize = height;
  text.color = color;
  text.billboard = true;
  text.sortingOrder = 5;
  // Given the same height as the text, so the outline can suit both sizes of pop-up.
  look::Outline(text, height);
  PointPopUpView& view = root.AddComponent<PointPopUpView>();
  view.text = &text;
  view.riseHeight = rise;
  view.showSeconds = seconds;
  root.AddComponent<OffscreenEffect>();
}

}  // namespace

void BuildSparks(GameObject& root) {
  ParticleSystem& ps = Burst(root, 12, 0.35f, 2.0f, 4.0f, 0.05f, 0.11f, look::Hex(0xffd36b));
  ps.main.startColorPalette = {look::Hex(0xffffff), look::Hex(0xffb347), look::Hex(0xffe08a)};
  ps.main.gravityModifier = 0.6f;
  ps.shape.type = ParticleSystem::ShapeModule::Type::Sphere;
  ps.shape.radius = 0.05f;
}

void BuildGoldBurst(GameObject& root) {
  ParticleSystem& ps = Burst(root, 18, 0.8f, 2.0f, 3.6f, 0.1f, 0.2f, pal::gold);
  ps.main.startColorPalette = {pal::gold, pal::goldDeep, look::Hex(0xfff1a8)};
  ps.main.gravityModifier = 0.9f;
  ps.renderer.mode = ParticleSystem::RenderMode::Quad;
  ps.shape.type = ParticleSystem::ShapeModule::Type::Hemisphere;
  // A turn of -90 about x takes +z to +y, aiming the spray upwards before gravity pulls it back.
  ps.shape.rotation = Vec3(-90, 0, 0);
  ps.shape.radius = 0.2f;
}

void BuildPointPopUp(GameObject& root) { PopUp(root, pal::gold, 0.5f, 0.8f, 0.9f); }

// Larger, higher and slower than the point pop-up: it rises 1.2 in 1.6 seconds, against 0.8 in
// 0.9.
void BuildSoldPopUp(GameObject& root) { PopUp(root, look::Hex(0x8ff07a), 0.8f, 1.2f, 1.6f); }

}  // namespace content
