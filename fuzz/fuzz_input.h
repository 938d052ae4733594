// Reading structured values out of a fuzzer's bytes: numbers of every width, short strings, and
// choices, taken from the front; an exhausted input reads as zeros and empty strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), left_(size) {}

  template <class T>
  T Take() {
    T v{};
    const size_t n = left_ < sizeof v ? left_ : sizeof v;
    if (n > 0) std::memcpy(&v, p_, n);  // an empty input may come without any buffer at all
    p_ += n;
    left_ -= n;
    return v;
  }
  // 0 ... n-1.
  uint32_t Choose(uint32_t n) { return n ? Take<uint32_t>() % n : 0; }
  bool Flip() { return Take<uint8_t>() & 1; }
  // Up to maxBytes bytes, the length first.
  std::string Text(size_t maxBytes) {
    size_t n = Take<uint8_t>();
    if (n > maxBytes) n = maxBytes;
    if (n > left_) n = left_;
    std::string s = n > 0 ? std::string(reinterpret_cast<const char*>(p_), n) : std::string();
    p_ += n;
    left_ -= n;
    return s;
  }
  bool empty() const { return left_ == 0; }

 private:
  const uint8_t* p_;
  size_t left_;
};

}  // namespace fuzz
