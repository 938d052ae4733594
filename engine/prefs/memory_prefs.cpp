// The in-memory store and the process-wide store selection behind eng::Prefs.
#include "engine/prefs/memory_prefs.h"

#include <atomic>

namespace eng {

int32_t MemoryPrefs::GetInt(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  // Text is not converted: after SetString("n", "5"), GetInt("n") gives 0, the same as for a
  // missing key.
  return v ? *v : 0;
}

void MemoryPrefs::SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), value);
}

std::string MemoryPrefs::GetString(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  const std::string* v = std::get_if<std::string>(&it->second);
  // Copied while the lock is held, so a later write cannot change what the caller got.
  return v ? *v : std::string();
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefs::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

namespace {

// Not owned: nothing here deletes the store, so it must outlive every use through Store().
std::atomic<PrefStore*> installed{nullptr};

}  // namespace

PrefStore& Prefs::Store() {
  if (PrefStore* s = installed.load(std::memory_order_acquire)) return *s;
  // Values written here are not carried over when a store is installed later; Install(nullptr)
  // brings them back into view.
  static MemoryPrefs fallback;
  return fallback;
}

// Release pairs with the acquire loads: a thread that sees the pointer also sees the store fully
// built.
void Prefs::Install(PrefStore* store) { installed.store(store, std::memory_order_release); }
PrefStore* Prefs::Installed() { return installed.load(std::memory_order_acquire); }

}  // namespace eng
