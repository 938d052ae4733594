// Generation-checked weak handles. Every scene object and component owns one slot in a process-wide
// table; a Ref<T> remembers (slot, generation) and reads empty once its target has been freed
// (destroyed and swept, or unloaded with its scene). Nothing outside the scene keeps raw pointers
// from one frame to the next: it keeps a Ref.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Object;

namespace detail {
struct HandleEntry {
  Object* ptr = nullptr;
  uint32_t generation = 1;
};
struct HandleTable {
  std::vector<HandleEntry> entries{HandleEntry{}};  // slot 0 is the null slot
  std::vector<uint32_t> freeSlots;
  uint32_t Acquire(Object* o);
  void Release(uint32_t slot);
};
inline HandleTable handles;
}  // namespace detail

// Base of everything a Ref can point to.
class Object {
 public:
  Object() : slot_(detail::handles.Acquire(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { detail::handles.Release(slot_); }
  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return detail::handles.entries[slot_].generation; }

 private:
  uint32_t slot_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit by design, like assigning a pointer
    if (p) {
      slot_ = static_cast<const Object*>(p)->handleSlot();
      gen_ = static_cast<const Object*>(p)->handleGeneration();
    }
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    const detail::HandleEntry& e = detail::handles.entries[slot_];
    return e.generation == gen_ ? static_cast<T*>(e.ptr) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = 0, gen_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

inline uint32_t detail::HandleTable::Acquire(Object* o) {
  if (!freeSlots.empty()) {
    uint32_t s = freeSlots.back();
    freeSlots.pop_back();
    entries[s].ptr = o;
    return s;
  }
  entries.push_back(HandleEntry{o, 1});
  return static_cast<uint32_t>(entries.size() - 1);
}

inline void detail::HandleTable::Release(uint32_t slot) {
  entries[slot].ptr = nullptr;
  ++entries[slot].generation;
  freeSlots.push_back(slot);
}

}  // namespace eng
