// Resource paths of every template the game loads, and the scene numbers.
#pragma once

#include <string>

namespace content {

namespace Paths {
inline constexpr const char* ShaftPrefix = "Prefabs/Shafts/Shaft";  // + variant 0 ...
inline constexpr const char* Worker = "Prefabs/Workers/Worker";
inline constexpr const char* EnvironmentPrefix = "Prefabs/Environments/Environment";  // + 0 ... max
inline constexpr const char* AxePrefix = "Prefabs/Axe/Axe";                      // + level 1 ...
inline constexpr const char* BagPrefix = "Prefabs/Bags/Bag";                     // + level 1 ...
inline constexpr const char* LiftPrefix = "Prefabs/Lift/Lift";                   // + level 1 ...
// Same level numbers as LiftPrefix but in its own folder, so level 2 has both "Prefabs/Lift/Lift2"
// and "Prefabs/Lift/Showcase/Lift2".
inline constexpr const char* LiftShowcasePrefix = "Prefabs/Lift/Showcase/Lift";  // + level 1 ...
inline constexpr const char* Sparks = "Prefabs/Effects/Sparks";
inline constexpr const char* GoldBurst = "Prefabs/Effects/GoldBurst";
inline constexpr const char* PointPopUp = "Prefabs/Effects/PointPopUp";
inline constexpr const char* SoldPopUp = "Prefabs/Effects/SoldPopUp";
inline constexpr const char* PurchasePage = "Prefabs/UI/PurchasePage";

// The number is added in plain decimal without padding: AxePrefix with 3 gives "Prefabs/Axe/Axe3".
// The range is not checked, so the caller must keep `n` within the templates that exist, and
// `prefix` must not be null.
inline std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }
}  // namespace Paths

}  // namespace content
