// The per-kind lists of enabled renderers and systems that the renderer walks: O(1) add and remove,
// each member remembering its own slot.
#pragma once

#include <cstdint>
#include <vector>

namespace eng::detail {

template <class T>
void RegistryAdd(std::vector<T*>& list, T* self, int32_t T::*slot) {
  if (self->*slot >= 0) return;
  self->*slot = static_cast<int32_t>(list.size());
  list.push_back(self);
}

// Moves the last member into the freed slot; the lists have no order of their own.
template <class T>
void RegistryRemove(std::vector<T*>& list, T* self, int32_t T::*slot) {
  const int32_t i = self->*slot;
  if (i < 0) return;
  T* last = list.back();
  list[static_cast<size_t>(i)] = last;
  last->*slot = i;
  list.pop_back();
  self->*slot = -1;
}

}  // namespace eng::detail
