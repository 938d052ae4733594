// The key-value preference store: the game's only persistence. Integers are 32-bit; a key lives
// with one type at a time, and reading it as the other type reads it as absent (0 or empty).
// Every write is durable before the call returns, except inside a PrefTransaction, whose writes
// become durable together when it ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual int32_t GetInt(std::string_view key) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual std::string GetString(std::string_view key) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;

  // Writes between BeginTransaction and the matching EndTransaction are one change: a crash leaves
  // all of them stored or none. Reads in between see them. Pairs nest; the outermost end commits.
  // Use PrefTransaction rather than calling these directly.
  virtual void BeginTransaction() {}
  virtual void EndTransaction() {}

  // Something the player should be told about the store itself (progress that cannot be saved, a
  // damaged store set aside at start), handed out once; empty when there is nothing to tell.
  virtual std::string TakeNotice() { return {}; }
};

// The store every game component reads and writes. Until a program installs one, an in-memory
// store serves (tests, tools).
class Prefs {
 public:
  static PrefStore& Store();
  // Does not take ownership; pass nullptr to go back to the in-memory store.
  static void Install(PrefStore* store);
  static PrefStore* Installed();  // nullptr while the in-memory store serves

  static int32_t GetInt(std::string_view key) { return Store().GetInt(key); }
  static void SetInt(std::string_view key, int32_t v) { Store().SetInt(key, v); }
  static std::string GetString(std::string_view key) { return Store().GetString(key); }
  static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
};

// Makes the writes to the installed store during its life one change (a purchase: the debit and
// what it bought). The store must stay installed while it lives.
class PrefTransaction {
 public:
  PrefTransaction() : store_(Prefs::Store()) { store_.BeginTransaction(); }
  ~PrefTransaction() { store_.EndTransaction(); }
  PrefTransaction(const PrefTransaction&) = delete;
  PrefTransaction& operator=(const PrefTransaction&) = delete;

 private:
  PrefStore& store_;
};

// Installs a store for as long as the scope lives, then puts back the one before (tests, tools).
class PrefStoreScope {
 public:
  explicit PrefStoreScope(PrefStore& store) : previous_(Prefs::Installed()) {
    Prefs::Install(&store);
  }
  ~PrefStoreScope() { Prefs::Install(previous_); }
  PrefStoreScope(const PrefStoreScope&) = delete;
  PrefStoreScope& operator=(const PrefStoreScope&) = delete;

 private:
  PrefStore* previous_;
};

}  // namespace eng
