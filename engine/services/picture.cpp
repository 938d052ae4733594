// Pictures: plain fills, PNG encoding, Base64, and serving screen capture requests.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/app.h"
#include "platform/camera.h"
#include "platform/log.h"

namespace eng {

// A width or height of zero or less gives a default Picture. The result is RGB, so the color's
// alpha is dropped.
Picture Picture::Filled(int width, int height, const Color& color) {
  Picture p;
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  p.channels = 3;
  auto byte = [](float v) {
    // Clamping comes first so that values outside 0 to 1 cannot wrap in the byte: 1.5 gives 255,
    // and 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  const uint8_t rgb[3] = {byte(color.x), byte(color.y), byte(color.z)};
  // Widening width first keeps the product from overflowing int.
  p.pixels.resize(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < p.pixels.size(); i += 3) std::copy(rgb, rgb + 3, p.pixels.begin() + i);
  return p;
}

// Returns an empty vector for an invalid picture or a failed encode, so callers test for
// emptiness.
std::vector<uint8_t> EncodeToPNG(const Picture& picture) {
  std::vector<uint8_t> out;
  if (!picture.valid()) return out;
  // The writer takes a plain function pointer, so the lambda captures nothing and gets the vector
  // through context. It appends, so output arriving in several pieces stays in order.
  auto append = [](void* context, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    v->insert(v->end(), bytes, bytes + size);
  };
  int ok = stbi_write_png_to_func(append, &out, picture.width, picture.height, picture.channels,
                                  picture.pixels.data(), picture.width * picture.channels);
  if (!ok) out.clear();
  return out;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time; -1 marks every other byte, '=' included.
constexpr std::array<int8_t, 256> DecodeTable() {
  std::array<int8_t, 256> t{};
  t.fill(-1);
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = DecodeTable();
}  // namespace

// Each three bytes become four 6-bit indexes: 1, 2, 3 make 0x010203, which splits into 0, 16, 8, 3
// and gives "AQID".
std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // One or two bytes are left, placed at the top with zeros below: 0xFF alone gives indexes 63
    // and 48, so "/w==".
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict: whitespace, missing padding and stray characters all give nullopt, while empty text
// gives an empty vector. "/w==" decodes to 0xFF, but "/x==" is refused because a bit below that
// byte is set.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int pad = 0;
    // The third character counts as padding only when the fourth is '=' too, so "AQ==" has a pad
    // of 2 and "AQ=D" fails in the table lookup.
    if (last) pad = (text[i + 3] == '=') + (text[i + 3] == '=' && text[i + 2] == '=');
    uint32_t n = 0;
    for (int k = 0; k < 4 - pad; ++k) {
      int8_t v = kDecode[static_cast<uint8_t>(text[i + k])];
      if (v < 0) return std::nullopt;  // also '=' anywhere but the final padding
      n |= static_cast<uint32_t>(v) << (18 - 6 * k);
    }
    // Bits the padding leaves over must be zero: only one text decodes to each byte string.
    if ((pad == 1 && (n & 0xff)) || (pad == 2 && (n & 0xffff))) return std::nullopt;
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

// ---- Screen capture --------------------------------------------------------------------------

namespace {
struct CaptureState {
  ScreenCapture::Provider provider;
  bool frameServer = false;
  std::vector<ScreenCapture::Callback> pending;
};
// Built on first use, so it does not depend on the order in which globals are initialized.
CaptureState& CaptureQueue() {
  static CaptureState s;
  return s;
}

Picture PlainScreen() {
  // With no camera the renderer clears to a camera's default background.
  Camera* cam = Camera::main();
  const Color clear = cam ? cam->backgroundColor : Camera().backgroundColor;
  return Picture::Filled(Screen::width(), Screen::height(), clear);
}

Picture ToRGB(Picture p) {
  if (p.channels == 3 || !p.valid() || p.channels != 4) return p;
  const size_t n = static_cast<size_t>(p.width) * p.height;
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) p.pixels[i * 3 + c] = p.pixels[i * 4 + c];
  p.pixels.resize(n * 3);
  p.channels = 3;
  return p;
}
}  // namespace

// The callback either runs before this returns, when there is neither provider nor frame server,
// or waits for ServePending.
void ScreenCapture::CaptureAfterFrame(Callback done) {
  if (!done) return;
  auto& s = CaptureQueue();
  // Nothing draws frames: the picture would be the same now as after a frame.
  if (!s.provider && !s.frameServer) {
    done(ScreenCapture::Capture());
    return;
  }
  s.pending.push_back(std::move(done));
}

Picture ScreenCapture::Capture() {
  auto& s = CaptureQueue();
  if (s.provider) {
    // Four channels are cut to three; any other count fails the check below and falls back to the
    // plain picture.
    Picture p = ToRGB(s.provider());
    if (p.valid() && p.channels == 3) return p;
    Log("screen capture: the renderer gave no usable picture; using a plain one");
  }
  return PlainScreen();
}

void ScreenCapture::SetProvider(Provider provider) {
  CaptureQueue().provider = std::move(provider);
}

bool ScreenCapture::HasProvider() { return static_cast<bool>(CaptureQueue().provider); }

bool ScreenCapture::HasPending() { return !CaptureQueue().pending.empty(); }

void ScreenCapture::ServePending() {
  auto& s = CaptureQueue();
  if (s.pending.empty()) return;
  std::vector<Callback> list;
  // Emptied before the callbacks run, so one that asks for another capture joins the next round
  // instead of growing the list being walked.
  list.swap(s.pending);
  // One capture serves all the waiting requests.
  const Picture picture = ScreenCapture::Capture();
  for (auto& done : list) done(picture);
}

// The waiting callbacks are dropped without being called.
void ScreenCapture::CancelPending() { CaptureQueue().pending.clear(); }

void ScreenCapture::SetFrameServer(bool installed) { CaptureQueue().frameServer = installed; }

}  // namespace eng
