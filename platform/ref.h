// Generation-checked weak handles. Every scene object and component owns one slot in its engine's
// handle table; a Ref<T> remembers (slot, generation) and reads empty once its target has been
// freed (destroyed and swept, or unloaded with its scene), and once its engine is gone. Nothing
// outside the scene keeps raw pointers from one frame to the next: it keeps a Ref.
//
// A Ref converts implicitly only toward a base class; anything else is an explicit RefCast<T>,
// which reads empty when the target is not a T.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

namespace detail {
struct HandleEntry {
  Object* ptr = nullptr;
  uint32_t generation = 1;
};
// The slots live in blocks of a fixed size that never move: growing the table adds a block,
// without copying the slots there are (a deep scene holds hundreds of thousands).
struct HandleTable {
  static constexpr uint32_t kBlockBits = 12;
  static constexpr uint32_t kBlockSize = 1u << kBlockBits;
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  std::vector<HandleEntry*> blocks;  // owned
  uint32_t count = 0;                // slots handed out so far; slot 0 is the null slot
  std::vector<uint32_t> freeSlots;
  uint32_t firstGeneration;  // above every generation an earlier table handed out
  uint32_t Acquire(Object* o);
  void Release(uint32_t slot);
  HandleEntry& operator[](uint32_t slot) const {
    return blocks[slot >> kBlockBits][slot & (kBlockSize - 1)];
  }
};
// The running engine's table (set by the Engine for its lifetime); an empty one when none runs.
HandleTable& Handles();
extern HandleTable* currentHandles;
}  // namespace detail

// Base of everything a Ref can point to. Made only while an engine runs.
class Object {
 public:
  Object() : slot_(detail::currentHandles->Acquire(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { detail::currentHandles->Release(slot_); }
  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return (*detail::currentHandles)[slot_].generation; }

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
  // Toward a base class only; see RefCast for the other directions.
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    const detail::HandleTable& table = *detail::currentHandles;
    if (slot_ >= table.count) return nullptr;  // a table of an engine that is gone
    const detail::HandleEntry& e = table[slot_];
    return e.generation == gen_ ? static_cast<T*>(e.ptr) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  // Asks for the table entry behind this handle ahead of a get() a little later: only a hint to
  // the cache, it reads nothing but the table's own size and blocks.
  void PrefetchEntry() const {
    const detail::HandleTable& table = *detail::currentHandles;
    if (slot_ < table.count) __builtin_prefetch(&table[slot_]);
  }
  // The same handle: the same object, whether or not it is still alive. Unlike ==, this reads
  // no table entry, so it costs no memory traffic.
  bool SameHandle(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  void reset() { slot_ = 0, gen_ = 0; }

 private:
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

// A checked conversion in any direction: empty when the target is gone or is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  if constexpr (std::is_convertible_v<U*, T*>) {
    return Ref<T>(r);
  } else {
    return Ref<T>(dynamic_cast<T*>(r.get()));
  }
}

}  // namespace eng
