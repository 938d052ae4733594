/*
 * Preference reads that settle what a missing value means: ItemInUse("Axe") gives "Axe1" when
 * nothing is stored, and only GetIntCreating writes.
 */
#include "core/constants.h"

#include "platform/prefs.h"

namespace Keys {

std::string ItemInUse(const char* key) {
  std::string v = eng::Prefs::GetString(key);
  return v.empty() ? std::string(key) + "1" : v;
}

bool IsOwned(const std::string& itemId) { return eng::Prefs::GetInt(itemId) > 0; }

int GetIntCreating(const std::string& key) {
  if (!eng::Prefs::HasKey(key)) eng::Prefs::SetInt(key, 0);
  return eng::Prefs::GetInt(key);
}

}  // namespace Keys
