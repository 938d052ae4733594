// CPU particle simulation: emission by rate and bursts from a shape, motion under gravity and
// drag, colour and size over lifetime, and the play/stop state the effects watch.
#include <algorithm>
#include <cmath>

#include "engine/animation/registry.h"
#include "engine/runtime/context.h"
#include "platform/particles.h"

namespace eng {

namespace {

// Emits particles from a shape, then moves, fades and removes them on the CPU. Play resets the
// clock and reseeds; after that Update, or Simulate called by hand, feeds time to Advance. Advance
// ages the living particles first and then emits for the stretch of the cycle that has just
// passed. The burst counters and the emission accumulator carry over between steps, so a burst
// repeat is not emitted twice in one cycle and fractions of a particle are not lost. Enabled
// systems sit in a shared list, joined in OnEnable and left in OnDisable or the destructor.
struct ParticleSystems {
  std::vector<ParticleSystem*> list;
};
std::vector<ParticleSystem*>& Systems() { return EngineState<ParticleSystems>().list; }

// Hashes a seed with wrapping 64-bit arithmetic, so that neighbouring seeds such as 1 and 2 start
// unrelated random sequences.
uint64_t SplitMix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

constexpr int kMaxCyclesPerStep = 64;  // a long hitch does not emit a thousand loops at once

}  // namespace

ParticleSystem::~ParticleSystem() {
  detail::RegistryRemove(Systems(), this, &ParticleSystem::registry_);
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems(); }

void ParticleSystem::OnEnable() {
  detail::RegistryAdd(Systems(), this, &ParticleSystem::registry_);
  if (main.playOnAwake && !playing_) PlaySelf();
}

// Drops the particles along with the play state, so enabling again starts from an empty system.
void ParticleSystem::OnDisable() {
  detail::RegistryRemove(Systems(), this, &ParticleSystem::registry_);
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Update() {
  if (!playing_ && particles_.empty()) return;
  // The frame it started in does not advance it, wherever Play ran in that frame.
  if (playFrame_ == Time::frameCount()) return;
  Advance(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    PlaySelf();
    return;
  }
  for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    s->PlaySelf();
}

// Draws the number from the shared Random that Seed would draw in Play, without starting anything.
// The shared sequence then stands where a real Play would have left it. A system already playing
// draws nothing, just as PlaySelf returns early for it.
void ParticleSystem::PassOver(bool withChildren) {
  auto take = [](const ParticleSystem& s) {
    if (!s.playing_ && s.useAutoRandomSeed && Engine::Exists()) Random::Range(0, 0x7fffffff);
  };
  if (!withChildren) {
    take(*this);
    return;
  }
  for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true)) take(*s);
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  if (!withChildren) {
    StopSelf(behavior);
    return;
  }
  for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    s->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    particles_.clear();
    return;
  }
  for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true))
    s->particles_.clear();
}

void ParticleSystem::PlaySelf() {
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emitAccumulator_ = 0.0f;
  burstCyclesDone_.assign(emission.bursts.size(), 0);
  // Must come before the bursts below, which draw from rng_.
  Seed();
  playFrame_ = Engine::Exists() ? Time::frameCount() : -1;
  if (emission.enabled) {
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
      const Burst& b = emission.bursts[i];
      // Bursts due at time 0 go out at once and are counted, so Advance does not repeat them. With
      // time 0, interval 0.5 and 3 cycles, one goes out here and Advance owes those at 0.5 and
      // 1.0.
      while (burstCyclesDone_[i] < b.cycles &&
             b.time + static_cast<float>(burstCyclesDone_[i]) * b.repeatInterval <= 0.0f) {
        ++burstCyclesDone_[i];
        Emit(b.count);
      }
    }
  }
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
  playing_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
}

// A one-shot system past its duration is no longer emitting, though it stays playing until its
// last particle dies.
bool ParticleSystem::isEmitting() const {
  return playing_ && emission.enabled && (main.loop || time_ < main.duration);
}

// Works on a stopped system too; one that has never played is seeded first.
void ParticleSystem::Emit(int n) {
  if (!seeded_) Seed();
  for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::Seed() {
  const bool fromEngine = useAutoRandomSeed && Engine::Exists();
  const uint64_t seed = fromEngine ? static_cast<uint64_t>(Random::Range(0, 0x7fffffff))
                                   : static_cast<uint64_t>(randomSeed);
  // The low bit is forced on because a xorshift state of zero would stay zero.
  rng_ = SplitMix(seed) | 1u;
  seeded_ = true;
}

// Advances at once, even in the frame Play ran in, since that check sits in Update.
void ParticleSystem::Simulate(float seconds) {
  if (seconds > 0.0f) Advance(seconds);
}

Mat4 ParticleSystem::particleToWorld() const {
  return main.simulationSpace == SimulationSpace::World ? Mat4(1.0f)
                                                        : transform().localToWorldMatrix();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return main.simulationSpace == SimulationSpace::World ? p.position
                                                        : transform().TransformPoint(p.position);
}

float ParticleSystem::RandomValue() {
  // xorshift64*: 24 bits in [0, 1).
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The shift keeps the top 24 bits, which a float holds exactly, so the largest result is
  // 16777215/16777216 and not 1.
  return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / 16777216.0f;
}

// A fixed value draws no random number, so turning a constant into a range shifts the draws that
// follow it.
float ParticleSystem::Sample(const MinMax& m) {
  return m.min == m.max ? m.min : m.min + (m.max - m.min) * RandomValue();
}

void ParticleSystem::EmitOne() {
  // At the limit the new particle is dropped; living ones are not replaced.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  if (shape.enabled) {
    using Type = ShapeModule::Type;
    switch (shape.type) {
      case Type::Point:
        break;
      case Type::Sphere:
      case Type::Hemisphere: {
        // A uniform height and a uniform angle give directions spread evenly over the sphere,
        // without crowding at the poles.
        float z = 2.0f * RandomValue() - 1.0f;
        float a = 2.0f * kPi * RandomValue();
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = Vec3(r * std::cos(a), r * std::sin(a), z);
        if (shape.type == Type::Hemisphere) dir.z = std::abs(dir.z);
        // The cube root fills the volume evenly: a draw of 0.125 gives half the radius, which
        // encloses an eighth of the volume.
        float dist = shape.surfaceOnly ? shape.radius : shape.radius * std::cbrt(RandomValue());
        pos = dir * dist;
        break;
      }
      case Type::Cone: {
        float a = 2.0f * kPi * RandomValue();
        float u = std::sqrt(RandomValue());  // uniform over the base disc
        // The tilt grows from the axis to the rim. For a 30 degree cone, a draw of 0.25 gives u =
        // 0.5 and a tilt of 15 degrees.
        float tilt = shape.angle * kDeg2Rad * u;
        pos = Vec3(std::cos(a), std::sin(a), 0.0f) * (shape.radius * u);
        dir = Vec3(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt));
        break;
      }
      case Type::Box:
        pos =
            Vec3(RandomValue() - 0.5f, RandomValue() - 0.5f, RandomValue() - 0.5f) * shape.boxSize;
        break;
    }
    if (shape.rotation != Vec3(0.0f)) {
      Quat q = Euler(shape.rotation);
      pos = q * pos;
      dir = q * dir;
    }
  }
  Particle p;
  p.lifetime = std::max(Sample(main.startLifetime), 1e-4f);
  Vec3 vel = dir * Sample(main.startSpeed);
  // World-space particles take the emitter's pose once, here, and do not follow it later. Velocity
  // is rotated but not scaled, so startSpeed holds under a scaled transform.
  if (main.simulationSpace == SimulationSpace::World) {
    pos = transform().TransformPoint(pos);
    vel = transform().rotation() * vel;
  }
  p.position = pos;
  p.velocity = vel;
  p.startSize = Sample(main.startSize);
  p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.start : 1.0f);
  p.rotation = Sample(main.startRotation);
  p.angularVelocity = Sample(main.angularVelocity);
  Color base(1.0f);
  if (!main.startColorPalette.empty()) {
    size_t n = main.startColorPalette.size();
    // With 4 colours a draw of 0.6 gives 2.4 and so index 2.
    base = main.startColorPalette[std::min(n - 1, static_cast<size_t>(RandomValue() * n))];
  }
  p.startColor = base * main.startColor;
  p.color = p.startColor * (colorOverLifetime.enabled ? colorOverLifetime.start : Color(1.0f));
  particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0.0f) return;

  // Living particles first, so the ones emitted below start at age 0.
  Vec3 gravity(0.0f, -9.81f * main.gravityModifier, 0.0f);
  if (main.simulationSpace == SimulationSpace::Local && gravity != Vec3(0.0f))
    gravity = glm::inverse(transform().rotation()) * gravity;
  // Exponential decay makes drag independent of the step size: two steps of 0.1 s slow a particle
  // as much as one of 0.2 s.
  const float keep = main.drag > 0.0f ? std::exp(-main.drag * dt) : 1.0f;
  // Survivors are packed to the front in place and keep their order; w does not pass r, so no
  // unread particle is overwritten.
  size_t w = 0;
  for (size_t r = 0; r < particles_.size(); ++r) {
    Particle p = particles_[r];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    const float t = p.age / p.lifetime;
    p.color = p.startColor;
    if (colorOverLifetime.enabled)
      p.color *= colorOverLifetime.start + (colorOverLifetime.end - colorOverLifetime.start) * t;
    p.size = p.startSize;
    if (sizeOverLifetime.enabled)
      p.size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t;
    particles_[w++] = p;
  }
  particles_.resize(w);

  // After a stop the living particles still age out above, but nothing new is emitted.
  if (!playing_) return;
  const float duration = std::max(main.duration, 1e-3f);
  // Emits what falls in (from, to] of the current cycle: the rate's share and the due bursts.
  auto emitSpan = [&](float from, float to, bool lastCycleIncludesEnd) {
    if (!emission.enabled) return;
    // Rate 10 over 0.25 s adds 2.5: two particles go out and 0.5 waits for the next span.
    emitAccumulator_ += emission.rateOverTime * (to - from);
    if (emitAccumulator_ >= 1.0f) {
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
      const Burst& b = emission.bursts[i];
      // The burst list may have grown since Play sized the counters.
      if (burstCyclesDone_.size() <= i) burstCyclesDone_.resize(i + 1, 0);
      for (;;) {
        if (burstCyclesDone_[i] >= b.cycles) break;
        float at = b.time + static_cast<float>(burstCyclesDone_[i]) * b.repeatInterval;
        // Only the end of the span is tested; the counter keeps earlier repeats from firing again.
        // A burst exactly at the duration fires in a one-shot system but not in a looping one.
        if (at > to || at > duration || (at == duration && !lastCycleIncludesEnd)) break;
        ++burstCyclesDone_[i];
        Emit(b.count);
      }
    }
  };

  float remaining = dt;
  // With duration 2, time 1.5 and dt 1, the first pass covers 1.5 to 2 and the second 0 to 0.5.
  // Time left over when the cap is reached is dropped.
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const float end = time_ + remaining;
    if (!main.loop) {
      const float to = std::min(end, duration);
      if (to > time_) emitSpan(time_, to, true);
      time_ = to;
      break;
    }
    if (end < duration) {
      emitSpan(time_, end, false);
      time_ = end;
      break;
    }
    emitSpan(time_, duration, false);
    remaining = end - duration;
    time_ = 0.0f;
    std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
    // A span of no length: the rate adds nothing, but bursts due at time 0 of the new cycle go
    // out.
    emitSpan(0.0f, 0.0f, false);
  }
  if (!main.loop && time_ >= duration && particles_.empty()) playing_ = false;
}

}  // namespace eng
