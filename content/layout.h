// Where things are in the mine. World axes: x along the floors (the camera looks along -z, so +x
// is the screen's left), y up, z toward the camera. The surface is at y = 0; shaft n's floor is at
// y = ShaftPlacement::kFirstY - n ShaftPlacement::kSpacing, every shaft sitting at world
// x = z = 0 inside the level's shaft parent. Shaft-local values below are relative to a shaft's
// floor at the walking line.
#pragma once

#include "platform/math.h"
#include "upgrades/shaft_placement.h"

namespace content::layout {

using eng::Vec3;

// The shaft parent sits so that a shaft placed where the shaft purchase puts it (x and z of
// ShaftPlacement) lands at world x = z = 0.
inline const Vec3 kShaftParent{-ShaftPlacement::kX, 0.0f, -ShaftPlacement::kZ};
inline constexpr float kCaveHeight = 3.6f;  // floor to ceiling; the rest is rock between shafts
inline constexpr float kSlab = ShaftPlacement::kSpacing - kCaveHeight;

// Floors span x from kLeft to kRight and z from kBack to kFront.
inline constexpr float kLeft = -17.0f;
inline constexpr float kRight = 17.0f;
inline constexpr float kBack = -1.5f;
inline constexpr float kFront = 2.1f;  // deep enough for the workers' three lanes

// The ladder column: at the back wall, joining the surface and every shaft.
inline constexpr float kLadderX = 0.6f;
inline constexpr float kLadderHalfWidth = 0.5f;  // the column's hole in each floor
// Width of the ladder's collider, which the forward ray and the catch zone find: the column's hole
// and a miner's width, so the miner catches it with any part of his body in front of it.
inline constexpr float kLadderCatch = 2.0f * kLadderHalfWidth + 0.7f;
inline constexpr float kLadderZ = -1.1f;  // the ladder's collider (Layers::Ladder)
inline constexpr float kLadderHoleFront = -0.2f;
inline constexpr float kClimbZ = -0.55f;  // where a climber hangs on the ladder
// Where a climber steps off, shaft-local: onto the player's line, the line he starts on.
inline const Vec3 kStepOff{-1.0f, 0.05f, 0.0f};

// The lift column, to the left of the collection box.
inline constexpr float kLiftX = 4.4f;
inline constexpr float kLiftZ = -0.9f;
inline constexpr float kLiftHalfWidth = 0.7f;
inline constexpr float kLiftHoleFront = -0.3f;

// In each shaft: the rock face the miners dig, the workers' digging stretch, the box.
inline constexpr float kRockFace = -4.2f;
// The workers' digging stretch: room for a crew of six, each with a share wider than a swing.
inline constexpr float kDigFrom = -3.7f;  // standing points of the workers
inline constexpr float kDigTo = 0.8f;
inline constexpr float kBoxX = 2.6f;
inline constexpr float kBoxZ = -0.25f;
inline constexpr float kShaftWall = 3.5f;  // the miner cannot walk past this toward the lift
inline constexpr float kWorkerZ = 0.62f;   // workers dig in front of the player's line
// The workers' lanes, in front of the player's line and clear of the box: walking to the box,
// digging, walking back from the box; far enough apart that passing workers never touch.
inline constexpr float kWorkerLanes[3] = {kWorkerZ, kWorkerZ + 0.55f, kWorkerZ + 1.1f};
inline constexpr float kWorkerSpawnX = 1.8f;

// At the surface.
inline const Vec3 kPlayerStart{-0.9f, 0.05f, 0.0f};
inline constexpr float kUnloadX = kLiftX;
inline constexpr float kUnloadZ = 0.45f;
inline constexpr float kCartX = 6.7f;
inline constexpr float kCartZ = -0.7f;
// The upgrade spots lie off the way between the ladder and the unloading spot, on either side of
// it, so the loop of digging and selling walks into neither and neither lies on the way to the
// other; the lift's is beside the lift, past the unloading spot by more than an overshoot.
inline constexpr float kAxeBagSpotX = -3.0f;
inline constexpr float kLiftSpotX = 7.2f;
inline constexpr float kSurfaceLeft = -8.0f;
inline constexpr float kSurfaceRight = 8.0f;
// The ground's and scenery's reach, wide enough for the camera at either end of the surface.
inline constexpr float kGroundReach = 17.0f;
inline constexpr float kHeadHeight = 4.4f;  // the lift head's wheel above the surface

}  // namespace content::layout
