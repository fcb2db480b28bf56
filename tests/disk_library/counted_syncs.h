#pragma once
#include <sqlite3.h>

namespace quillmark::testing {

// Counts the syncs SQLite asks of the files it opens while this lives: a layer over the
// default file system layer (VFS) that passes every call on to the real files and counts each
// sync, a fold of the log's and a commit's alike.
class CountedSyncs {
 public:
  CountedSyncs() : real_(sqlite3_vfs_find(nullptr)), layer_(*real_) {
    layer_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    layer_.zName = "counted-syncs";
    layer_.pAppData = this;
    layer_.xOpen = Open;
    sqlite3_vfs_register(&layer_, 1);
  }
  ~CountedSyncs() {
    sqlite3_vfs_unregister(&layer_);
    sqlite3_vfs_register(real_, 1);
  }
  CountedSyncs(const CountedSyncs&) = delete;
  CountedSyncs& operator=(const CountedSyncs&) = delete;

  int count() const { return count_; }

 private:
  // What SQLite holds for an open file: ours, with the real file's own bytes after it.
  struct File {
    sqlite3_file base;
    CountedSyncs* owner;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  template <auto Method>
  struct PassOn;
  template <typename R, typename... A, R (*sqlite3_io_methods::*Method)(sqlite3_file*, A...)>
  struct PassOn<Method> {
    static R Call(sqlite3_file* file, A... arguments) {
      sqlite3_file* real = reinterpret_cast<File*>(file)->real();
      return (real->pMethods->*Method)(real, arguments...);
    }
  };

  // The real file's own method, called on the real file.
  template <auto Method>
  static constexpr auto Pass = PassOn<Method>::Call;

  static int Sync(sqlite3_file* file, int flags) {
    ++reinterpret_cast<File*>(file)->owner->count_;
    return Pass<&sqlite3_io_methods::xSync>(file, flags);
  }

  static int Open(sqlite3_vfs* layer, const char* name, sqlite3_file* file, int flags,
                  int* outFlags) {
    using M = sqlite3_io_methods;
    // The methods in their order in sqlite3_io_methods, version 3.
    // clang-format off
    static constexpr sqlite3_io_methods kMethods = {
        3, Pass<&M::xClose>, Pass<&M::xRead>, Pass<&M::xWrite>, Pass<&M::xTruncate>, Sync,
        Pass<&M::xFileSize>, Pass<&M::xLock>, Pass<&M::xUnlock>, Pass<&M::xCheckReservedLock>,
        Pass<&M::xFileControl>, Pass<&M::xSectorSize>, Pass<&M::xDeviceCharacteristics>,
        Pass<&M::xShmMap>, Pass<&M::xShmLock>, Pass<&M::xShmBarrier>, Pass<&M::xShmUnmap>,
        Pass<&M::xFetch>, Pass<&M::xUnfetch>};
    // clang-format on
    auto* self = static_cast<CountedSyncs*>(layer->pAppData);
    auto* counted = reinterpret_cast<File*>(file);
    counted->base.pMethods = nullptr;
    counted->owner = self;
    const int status = self->real_->xOpen(self->real_, name, counted->real(), flags, outFlags);
    // SQLite closes what it was given methods for, also after a failed open.
    if (counted->real()->pMethods != nullptr) counted->base.pMethods = &kMethods;
    return status;
  }

  sqlite3_vfs* real_;
  sqlite3_vfs layer_;
  int count_ = 0;
};

}  // namespace quillmark::testing
