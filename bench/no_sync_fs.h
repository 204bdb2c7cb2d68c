// A file system for building benchmark directories: every write reaches the disk and the
// syncs are skipped (a setup's durability does not matter; every measured operation uses the
// real file system).
#pragma once

#include <memory>
#include <string>

#include "platform/file.h"

namespace bench {

class NoSyncFile : public platform::File {
 public:
  explicit NoSyncFile(std::unique_ptr<platform::File> f) : f_(std::move(f)) {}
  platform::Status ReadAt(uint64_t o, void* b, size_t n, size_t* d) override { return f_->ReadAt(o, b, n, d); }
  platform::Status WriteAt(uint64_t o, const void* b, size_t n, size_t* d) override { return f_->WriteAt(o, b, n, d); }
  platform::Status Size(uint64_t* s) override { return f_->Size(s); }
  platform::Status Sync() override { return platform::Status::Ok(); }
  platform::Status Truncate(uint64_t s) override { return f_->Truncate(s); }
  platform::Status Close() override { return f_->Close(); }

 private:
  std::unique_ptr<platform::File> f_;
};
class NoSyncFileSystem : public platform::ForwardingFileSystem {
 public:
  NoSyncFileSystem() : ForwardingFileSystem(platform::RealFileSystem()) {}
  platform::Status Open(const std::string& p, platform::OpenMode m, std::unique_ptr<platform::File>& out) override {
    std::unique_ptr<platform::File> f;
    platform::Status s = target()->Open(p, m, f);
    if (s.ok()) out = std::make_unique<NoSyncFile>(std::move(f));
    return s;
  }
  platform::Status Create(const std::string& p, std::unique_ptr<platform::File>& out) override {
    std::unique_ptr<platform::File> f;
    platform::Status s = target()->Create(p, f);
    if (s.ok()) out = std::make_unique<NoSyncFile>(std::move(f));
    return s;
  }
  platform::Status SyncDir(const std::string&) override { return platform::Status::Ok(); }
};

}  // namespace bench
