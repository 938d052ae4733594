// Per-engine state of the engine's subsystems (registries, lists, settings): everything the engine
// keeps lives in the Engine object and goes with it, so a second engine starts clean.
//
//   struct Registry { ... };
//   Registry& r = EngineState<Registry>();   // created on first use by this engine
//
// States are destroyed when their engine is, after every scene object, newest first. A state's
// type must be default-constructible; call only while an engine exists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"

namespace eng {

namespace detail {

struct StateBox {
  virtual ~StateBox() = default;
};

template <class T>
struct StateOf final : StateBox {
  T value;
};

// A small number per state type, the same for every engine of the process.
int NextStateId();
template <class T>
int StateId() {
  static const int id = NextStateId();
  return id;
}

// A number for the running engine, new for every engine, 0 while none runs or while its states
// are being destroyed; lets EngineState keep the last answer per type without a lookup.
extern uint64_t currentEngineSerial;
template <class T>
struct StateCache {
  static inline uint64_t serial = 0;
  static inline T* value = nullptr;
};

// The running engine's state slots, indexed by StateId.
struct StateSlots {
  std::vector<StateBox*> byId;
  std::vector<std::unique_ptr<StateBox>> owned;  // in creation order
  ~StateSlots();
  void Clear();  // newest first
};
StateSlots& CurrentStateSlots();

}  // namespace detail

namespace detail {
// The lookup behind EngineState when its cache does not answer: kept out of line, so the cached
// answer, asked hundreds of times a frame, costs a compare at the caller.
template <class T>
[[gnu::noinline]] T& EngineStateLookup() {
  using Cache = StateCache<T>;
  const uint64_t serial = currentEngineSerial;
  StateSlots& slots = CurrentStateSlots();
  const int id = StateId<T>();
  T* value = nullptr;
  if (static_cast<size_t>(id) < slots.byId.size() && slots.byId[id]) {
    value = &static_cast<StateOf<T>*>(slots.byId[id])->value;
  } else {
    auto box = std::make_unique<StateOf<T>>();
    value = &box->value;
    if (slots.byId.size() <= static_cast<size_t>(id)) slots.byId.resize(id + 1, nullptr);
    slots.byId[id] = box.get();
    slots.owned.push_back(std::move(box));
  }
  if (serial != 0) Cache::serial = serial, Cache::value = value;
  return *value;
}
}  // namespace detail

template <class T>
inline T& EngineState() {
  using Cache = detail::StateCache<T>;
  const uint64_t serial = detail::currentEngineSerial;
  if (Cache::serial == serial && serial != 0) return *Cache::value;
  return detail::EngineStateLookup<T>();
}

// The state if this engine has made it already, else nullptr (no engine: nullptr too).
template <class T>
T* FindEngineState() {
  using Cache = detail::StateCache<T>;
  const uint64_t serial = detail::currentEngineSerial;
  if (Cache::serial == serial && serial != 0) return Cache::value;
  if (!Engine::Exists()) return nullptr;
  detail::StateSlots& slots = detail::CurrentStateSlots();
  const int id = detail::StateId<T>();
  if (static_cast<size_t>(id) >= slots.byId.size() || !slots.byId[id]) return nullptr;
  return &static_cast<detail::StateOf<T>*>(slots.byId[id])->value;
}

}  // namespace eng
