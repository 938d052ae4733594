// Particle systems simulated on the CPU, frame by frame in scaled (or unscaled) time, and the
// particle list the renderer draws. Each system draws its randomness from its own generator,
// seeded from eng::Random when it starts playing (or from randomSeed), so a run stays
// reproducible and effects do not disturb the game's own random sequence beyond one draw.
//
// Lifecycle: a system on an object that becomes active plays when playOnAwake; one whose object
// is switched off stops and loses its particles. isStopped() is true once the system is not
// playing and no particle is alive: after Stop() once the last particle has died, or after a
// non-looping system's duration once its particles are gone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/tween.h"

namespace eng {

struct Particle {
  Vec3 position{0.0f};  // world space, or local to the system (see ParticleSystem::particleToWorld)
  Vec3 velocity{0.0f};
  Color color{1.0f};       // current colour (start colour times colour over lifetime)
  Color startColor{1.0f};  // as emitted
  float size = 1.0f;       // current diameter in world units
  float startSize = 1.0f;
  float rotation = 0.0f;         // degrees about the view axis
  float angularVelocity = 0.0f;  // degrees per second
  float age = 0.0f;              // seconds since emission
  float lifetime = 1.0f;
  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component, public ColorTarget {
 public:
  // A constant, or a value drawn uniformly between two constants per particle.
  struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a plain number is a constant
    MinMax(float lo, float hi) : min(lo), max(hi) {}
  };
  enum class SimulationSpace : uint8_t { Local, World };
  enum class StopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    MinMax startLifetime = 5.0f;
    MinMax startSpeed = 5.0f;
    MinMax startSize = 1.0f;
    MinMax startRotation = 0.0f;  // degrees
    MinMax angularVelocity = 0.0f;
    // Affects particles emitted from now on; living ones keep theirs.
    Color startColor{1.0f};
    // When not empty, each particle picks one of these at random, tinted by startColor.
    std::vector<Color> startColorPalette;
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 down the world y
    float drag = 0.0f;             // velocity falls by this fraction per second (exponential)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
  };
  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
    int cycles = 1;
    float repeatInterval = 0.01f;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
  };
  // Cone, box and point emit along the shape's +z, spheres outward (the hemisphere is the +z
  // half); rotation (-90, 0, 0) turns +z up.
  struct ShapeModule {
    enum class Type : uint8_t { Point, Sphere, Hemisphere, Cone, Box };
    bool enabled = true;
    Type type = Type::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle, degrees
    Vec3 boxSize{1.0f};
    bool surfaceOnly = false;  // sphere/hemisphere: emit from the surface
    Vec3 rotation{0.0f};       // Euler degrees turning the shape within the system
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start{1.0f};
    Color end{1.0f, 1.0f, 1.0f, 0.0f};  // multiplied into the start colour, linear over life
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;  // multipliers of the start size, linear over life
    float end = 0.0f;
  };
  enum class RenderMode : uint8_t { Dot, Quad };  // a round soft dot, or a square
  struct RendererModule {
    bool enabled = true;
    RenderMode mode = RenderMode::Dot;
    const Sprite* sprite = nullptr;  // drawn on quads when set
    bool billboard = true;           // face the camera; else lie in the system's xy plane
    int sortingOrder = 0;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  RendererModule renderer;
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;  // used when useAutoRandomSeed is false

  ~ParticleSystem() override;

  // Starts a cycle from time 0 (bursts at time 0 are emitted at once); a system already playing is
  // left alone. withChildren: the systems on descendant objects too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // A play passed over (nobody would see it): takes from eng::Random what Play would take to
  // seed the systems that would start, and starts none, so the game's random numbers stay where
  // they would be.
  void PassOver(bool withChildren = true);
  // Emits n particles now, playing or not.
  void Emit(int n);
  // Advances by `seconds` now (tests, warm-up); frames advance playing systems by themselves.
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  float time() const { return time_; }  // seconds into the current cycle
  size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Identity for world-space systems, else the object's local-to-world matrix.
  Mat4 particleToWorld() const;
  Vec3 WorldPosition(const Particle& p) const;

  // The start colour, for colour fades (newly emitted particles only).
  Color GetColor() const override { return main.startColor; }
  void SetColor(const Color& c) override { main.startColor = c; }
  GameObject& colorOwner() override { return gameObject(); }

  // Every active and enabled system.
  static const std::vector<ParticleSystem*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlaySelf();
  void StopSelf(StopBehavior behavior);
  void Advance(float dt);
  void EmitOne();
  void Seed();
  float RandomValue();
  float Sample(const MinMax& m);

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitAccumulator_ = 0.0f;
  std::vector<int> burstCyclesDone_;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
  int64_t playFrame_ = -1;
  bool playing_ = false;
  bool seeded_ = false;
  int32_t registry_ = -1;
};

}  // namespace eng
