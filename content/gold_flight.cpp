/*
 * Builds a switched-off stream of gold pieces: a node with a GoldEffectView timed from the tuning
 * table, and under it the hidden nuggets, which share one mesh.
 */
#include "content/gold_flight.h"

#include <string>

#include "content/look.h"
#include "content/tuning.h"

using namespace eng;

namespace content {

namespace {
// Built on the first call and kept in the static, so later flights reuse the same mesh instead of
// combining a new one.
std::shared_ptr<const Mesh> NuggetMesh() {
  static const auto mesh = look::Combine("Nugget", {look::Part{Primitives::Sphere(0.5f, 6, 4),
                                                               {},
                                                               {0, 0, 20},
                                                               Vec3(0.24f, 0.18f, 0.2f),
                                                               look::pal::gold}});
  return mesh;
}
}  // namespace

GoldEffectView& BuildGoldFlight(Transform& parent, Vec3 localPosition) {
  GameObject& flight = look::Node("GoldFlight", &parent, localPosition);
  GoldEffectView& gold = flight.AddComponent<GoldEffectView>();
  gold.intervalTime = tuning::kGoldInterval;
  gold.duration = tuning::kGoldFlight;
  gold.power = tuning::kGoldArc;
  // The pieces are switched off one by one as well as the flight, so switching on the flight
  // object alone shows no gold.
  for (int i = 0; i < tuning::kGoldPieces; ++i)
    look::Piece("Gold" + std::to_string(i), &flight.transform(), NuggetMesh()).SetActive(false);
  flight.SetActive(false);
  return gold;
}

}  // namespace content
