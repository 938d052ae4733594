// Shared pieces of the preference store tests: a scratch directory per test and a set of keys and
// values chosen to break naive quoting, string handling and key comparison.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs.h"

namespace eng::test {

// A fresh directory under the system temp dir, removed with everything in it at scope exit.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "goldshaft-prefs-XXXXXX");
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Entry {
  std::string key;
  bool isInt;
  int32_t i;
  std::string text;
};

// Keys that differ only in ways a sloppy store would fold together, SQL and format metacharacters,
// non-ASCII text, embedded NULs, and the 32-bit extremes.
inline std::vector<Entry> HostileEntries() {
  using namespace std::string_literals;
  return {
      {"", true, 11, ""},
      {"k", true, 1, ""},
      {"k ", true, 2, ""},
      {"K", true, 3, ""},
      {"k\0tail"s, false, 0, "after a NUL"},
      {"it's", false, 0, "O'Brien said \"hi\""},
      {"\"; DROP TABLE prefs; --", true, -7, ""},
      {"'); DELETE FROM prefs; --", false, 0, "'); DELETE FROM prefs; --"},
      {"%s%n%x", false, 0, "%s%n"},
      {"ключ", false, 0, "значение"},
      {"鍵🔑", true, 42, ""},
      {"line\nbreak\ttab", false, 0, "line\r\nbreak"},
      {"nul value", false, 0, "a\0b\0"s},
      {"min", true, std::numeric_limits<int32_t>::min(), ""},
      {"max", true, std::numeric_limits<int32_t>::max(), ""},
      {"minus one", true, -1, ""},
      {std::string(10000, 'x'), false, 0, std::string(1 << 20, 'y')},
  };
}

inline void WriteEntries(PrefStore& store, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    if (e.isInt) {
      store.SetInt(e.key, e.i);
    } else {
      store.SetString(e.key, e.text);
    }
  }
}

inline void ExpectEntries(PrefStore& store, const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    SCOPED_TRACE("key \"" + e.key.substr(0, 40) + "\"");
    EXPECT_TRUE(store.HasKey(e.key));
    EXPECT_EQ(store.GetInt(e.key), e.isInt ? e.i : 0);
    EXPECT_EQ(store.GetString(e.key), e.isInt ? "" : e.text);
  }
}

}  // namespace eng::test
