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

  static int Sync(sqlite3_file* file, int flags) {
    ++reinterpret_cast<File*>(file)->owner->count_;
    return PassOn<&sqlite3_io_methods::xSync>::Call(file, flags);
  }

  static int Open(sqlite3_vfs* layer, const char* name, sqlite3_file* file, int flags,
                  int* outFlags) {
    static constexpr sqlite3_io_methods kMethods = {
        3,
        PassOn<&sqlite3_io_methods::xClose>::Call,
        PassOn<&sqlite3_io_methods::xRead>::Call,
        PassOn<&sqlite3_io_methods::xWrite>::Call,
        PassOn<&sqlite3_io_methods::xTruncate>::Call,
        Sync,
        PassOn<&sqlite3_io_methods::xFileSize>::Call,
        PassOn<&sqlite3_io_methods::xLock>::Call,
        PassOn<&sqlite3_io_methods::xUnlock>::Call,
        PassOn<&sqlite3_io_methods::xCheckReservedLock>::Call,
        PassOn<&sqlite3_io_methods::xFileControl>::Call,
        PassOn<&sqlite3_io_methods::xSectorSize>::Call,
        PassOn<&sqlite3_io_methods::xDeviceCharacteristics>::Call,
        PassOn<&sqlite3_io_methods::xShmMap>::Call,
        PassOn<&sqlite3_io_methods::xShmLock>::Call,
        PassOn<&sqlite3_io_methods::xShmBarrier>::Call,
        PassOn<&sqlite3_io_methods::xShmUnmap>::Call,
        PassOn<&sqlite3_io_methods::xFetch>::Call,
        PassOn<&sqlite3_io_methods::xUnfetch>::Call,
    };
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
