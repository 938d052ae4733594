// A disk that misbehaves on purpose, for the store's tests: an SQLite VFS put in front of the
// default one for as long as it lives. It can hold the files' total size to a number of bytes (a
// disk that fills up: a write that would grow past it fails as SQLite sees ENOSPC), refuse every
// write that grows a file, and refuse to open files whose names end in a given suffix (no free
// inodes for a new journal, or one that cannot be read).
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <string>

namespace eng::test {

class FaultyDisk {
 public:
  FaultyDisk() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "faulty-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    methods_ = {};
    methods_.iVersion = 3;
    methods_.xClose = &Close;
    methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return Base(f)->pMethods->xRead(Base(f), b, n, o);
    };
    methods_.xWrite = &Write;
    methods_.xTruncate = &Truncate;
    methods_.xSync = [](sqlite3_file* f, int flags) {
      return Base(f)->pMethods->xSync(Base(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* out) {
      return Base(f)->pMethods->xFileSize(Base(f), out);
    };
    methods_.xLock = [](sqlite3_file* f, int l) { return Base(f)->pMethods->xLock(Base(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) {
      return Base(f)->pMethods->xUnlock(Base(f), l);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return Base(f)->pMethods->xCheckReservedLock(Base(f), out);
    };
    // Size hints and chunk sizes would let the default VFS grow files behind our back.
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_NOTFOUND;
      return Base(f)->pMethods->xFileControl(Base(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return Base(f)->pMethods->xSectorSize(Base(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Base(f)->pMethods->xDeviceCharacteristics(Base(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return Base(f)->pMethods->xShmMap(Base(f), page, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return Base(f)->pMethods->xShmLock(Base(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { Base(f)->pMethods->xShmBarrier(Base(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int del) {
      return Base(f)->pMethods->xShmUnmap(Base(f), del);
    };
    methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
      return Base(f)->pMethods->xFetch(Base(f), o, n, out);
    };
    methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return Base(f)->pMethods->xUnfetch(Base(f), o, p);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyDisk() { sqlite3_vfs_unregister(&vfs_); }
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // Bytes in every file opened through this disk (as far as it has seen them).
  long long used() const {
    long long n = 0;
    for (const auto& [name, size] : sizes_) n += size;
    return n;
  }
  // The disk holds `bytes` in all; -1: unlimited.
  void SetCapacity(long long bytes) { capacity_ = bytes; }
  void FillUp() { capacity_ = used(); }
  // Every write that grows a file fails, whatever is freed.
  void SetNoGrowth(bool on) { noGrowth_ = on; }
  // Opening a file whose name ends in `suffix` fails ("" for none).
  void RefuseOpening(std::string suffix) { refuseSuffix_ = std::move(suffix); }
  int refusedWrites() const { return refusedWrites_; }

 private:
  struct File {
    sqlite3_file base;  // must come first: SQLite sees this struct as an sqlite3_file
    FaultyDisk* disk;
    const char* name;
    // The default VFS's own file follows.
  };
  static sqlite3_file* Base(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
  }
  static File* Own(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static FaultyDisk* Of(sqlite3_vfs* v) { return static_cast<FaultyDisk*>(v->pAppData); }

  static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    FaultyDisk* d = Of(v);
    File* own = Own(f);
    own->base.pMethods = nullptr;
    own->disk = d;
    own->name = name;
    const std::string n = name ? name : "";
    if (!d->refuseSuffix_.empty() && n.size() >= d->refuseSuffix_.size() &&
        n.compare(n.size() - d->refuseSuffix_.size(), std::string::npos, d->refuseSuffix_) == 0)
      return SQLITE_CANTOPEN;
    const int rc = d->base_->xOpen(d->base_, name, Base(f), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    own->base.pMethods = &d->methods_;
    sqlite3_int64 size = 0;
    Base(f)->pMethods->xFileSize(Base(f), &size);
    if (name) d->sizes_[n] = size;
    return SQLITE_OK;
  }
  static int Delete(sqlite3_vfs* v, const char* name, int syncDir) {
    FaultyDisk* d = Of(v);
    const int rc = d->base_->xDelete(d->base_, name, syncDir);
    if (rc == SQLITE_OK) d->sizes_.erase(name);
    return rc;
  }
  static int Close(sqlite3_file* f) {
    const int rc = Base(f)->pMethods ? Base(f)->pMethods->xClose(Base(f)) : SQLITE_OK;
    Own(f)->base.pMethods = nullptr;
    return rc;
  }
  static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 offset) {
    File* own = Own(f);
    FaultyDisk* d = own->disk;
    long long& size = d->sizes_[own->name ? own->name : ""];
    const long long end = offset + n;
    if (end > size) {
      const long long growth = end - size;
      if (d->noGrowth_ || (d->capacity_ >= 0 && d->used() + growth > d->capacity_)) {
        ++d->refusedWrites_;
        return SQLITE_FULL;
      }
    }
    const int rc = Base(f)->pMethods->xWrite(Base(f), buf, n, offset);
    if (rc == SQLITE_OK && end > size) size = end;
    return rc;
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 to) {
    File* own = Own(f);
    const int rc = Base(f)->pMethods->xTruncate(Base(f), to);
    if (rc == SQLITE_OK) own->disk->sizes_[own->name ? own->name : ""] = to;
    return rc;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::map<std::string, long long> sizes_;
  long long capacity_ = -1;
  bool noGrowth_ = false;
  std::string refuseSuffix_;
  int refusedWrites_ = 0;
};

}  // namespace eng::test
