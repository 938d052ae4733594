// The handle tables behind Ref, and the per-engine state slots.
#include <algorithm>

#include "engine/runtime/context.h"
#include "engine/runtime/internal.h"
#include "platform/log.h"
#include "platform/ref.h"

namespace eng::detail {

namespace {
// Generations keep rising from one engine to the next, so a Ref kept from an earlier engine never
// matches an object of a later one.
uint32_t g_nextGeneration = 1;
HandleTable g_noEngine;
}  // namespace

HandleTable* currentHandles = &g_noEngine;

HandleTable& Handles() { return *currentHandles; }

HandleTable::HandleTable() : firstGeneration(g_nextGeneration) {
  entries[0].generation = firstGeneration;
}

HandleTable::~HandleTable() {
  uint32_t top = firstGeneration;
  for (const HandleEntry& e : entries) top = std::max(top, e.generation);
  g_nextGeneration = std::max(g_nextGeneration, top + 1);
}

uint32_t HandleTable::Acquire(Object* o) {
  GS_CHECK(this != &g_noEngine, "scene objects and components are made only while an Engine runs");
  if (!freeSlots.empty()) {
    uint32_t s = freeSlots.back();
    freeSlots.pop_back();
    entries[s].ptr = o;
    return s;
  }
  entries.push_back(HandleEntry{o, firstGeneration});
  return static_cast<uint32_t>(entries.size() - 1);
}

void HandleTable::MakeRoomToGrow() {
  const size_t used = entries.size() - freeSlots.size();
  entries.reserve(entries.size() + used / 2);
}

void HandleTable::Release(uint32_t slot) {
  if (slot >= entries.size()) return;
  entries[slot].ptr = nullptr;
  ++entries[slot].generation;
  freeSlots.push_back(slot);
}

void InstallHandles(HandleTable* table) { currentHandles = table ? table : &g_noEngine; }

// ---- state slots ----------------------------------------------------------------------------

uint64_t currentEngineSerial = 0;

int NextStateId() {
  static int next = 0;
  return next++;
}

StateSlots::~StateSlots() { Clear(); }

void StateSlots::Clear() {
  currentEngineSerial = 0;  // no cached answers while states go
  while (!owned.empty()) {
    std::unique_ptr<StateBox> last = std::move(owned.back());
    owned.pop_back();
    for (StateBox*& b : byId)
      if (b == last.get()) b = nullptr;
    last.reset();
  }
  byId.clear();
}

}  // namespace eng::detail
