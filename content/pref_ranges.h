// What the game keeps in the preference store: every key it reads at start, whether it holds a
// number or text, and the numbers a version of the game can write there. Tools that write the
// store from outside (the simulator's --pref, a replayed recording) check against it; the game
// itself reads every value defensively and needs no check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct PrefKey {
  std::string name;
  bool text = false;  // holds text; otherwise a number in [min, max]
  int32_t min = 0, max = 0;
};

// Every key the game reads at start, worker levels of every shaft a player can own included.
const std::vector<PrefKey>& StoredKeys();
// The entry for `name`, or nullopt for a key the game does not keep.
std::optional<PrefKey> FindStoredKey(std::string_view name);

}  // namespace content
