// Base64 against the RFC 4648 vectors and strict decoding; PNG bytes that decode back to the
// same pixels.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"

using namespace eng;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648Vectors) {
  // The inputs run through every length remainder modulo 3: one leftover byte gives "==", two give
  // "=", none gives no padding. For "f", 0x66 is 01100110; the first six bits are 25, "Z", and the
  // other two padded with zeros are 32, "g".
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded) << plain;
    auto back = Base64Decode(encoded);
    ASSERT_TRUE(back.has_value()) << encoded;
    EXPECT_EQ(*back, Bytes(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteAtEveryLengthRemainder) {
  std::vector<uint8_t> all;
  // The values run downwards so that even the shortest inputs hold bytes above 127, where a signed
  // char would go wrong.
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  for (size_t n : {0u, 1u, 2u, 3u, 254u, 255u, 256u}) {
    std::vector<uint8_t> data(all.begin(), all.begin() + std::min<size_t>(n, all.size()));
    std::string text = Base64Encode(data);
    EXPECT_EQ(text.size() % 4, 0u);
    auto back = Base64Decode(text);
    ASSERT_TRUE(back.has_value()) << n;
    EXPECT_EQ(*back, data) << n;
  }
}

TEST(Base64, RejectsTextThatIsNotStrictBase64) {
  // Besides wrong padding, whitespace and the URL-safe letters, this includes leftover bits that
  // are not zero. In "Zh==" the "h" is 33, 100001, and its low four bits belong to no byte;
  // ignoring them would let it decode to "f" just like "Zg==".
  for (const char* bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "Zm9v=g==", "Zh==", "Zm9=", "Zm9v\n",
                          "Zm 9v", "Zm9-", "Zm9_", "=Zm9"}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << '"' << bad << '"';
  }
}

// Every coordinate changes the value by a different step, so swapped rows, columns or channels
// show up. Sums above 255 wrap: 6 * 31 + 4 * 17 + 3 * 70 is 464, stored as 208.
Picture Gradient(int w, int h, int channels) {
  Picture p;
  p.width = w;
  p.height = h;
  p.channels = channels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c)
        p.pixels.push_back(static_cast<uint8_t>(x * 31 + y * 17 + c * 70));
  return p;
}

TEST(PNG, EncodesAValidFileThatDecodesToTheSamePixels) {
  for (int channels : {3, 4}) {
    Picture p = Gradient(7, 5, channels);  // odd sizes catch stride mistakes
    std::vector<uint8_t> png = EncodeToPNG(p);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(png.size(), sizeof signature);
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));

    int w = 0, h = 0, n = 0;
    // stb allocates the buffer, so its own function must free it, even when an assertion leaves
    // early. The final 0 asks for the file's own channel count, returned in n.
    std::unique_ptr<uint8_t, void (*)(void*)> decoded(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 0),
        stbi_image_free);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    // Stops here on a mismatch, because the next line reads 105 or 140 bytes and a buffer with
    // fewer channels would be too short.
    ASSERT_EQ(n, channels);
    EXPECT_EQ(std::vector<uint8_t>(decoded.get(), decoded.get() + p.pixels.size()), p.pixels);
  }
}

TEST(PNG, InvalidPictureGivesNoBytes) {
  Picture wrongSize = Gradient(4, 4, 3);
  // One byte short: 47 where 4 * 4 * 3 needs 48.
  wrongSize.pixels.pop_back();
  EXPECT_TRUE(EncodeToPNG(wrongSize).empty());
  EXPECT_TRUE(EncodeToPNG(Picture{}).empty());
}

}  // namespace
