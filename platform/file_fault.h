// Test doubles for the file seam. MemFileSystem keeps each file in memory with what was synced
// apart from what was only written, so a simulated crash can keep, drop or tear the unsynced
// writes. FaultFileSystem wraps any file system and makes the n-th read, write or sync fail,
// stop short, or "crash" (that call and every later one fail, as if the process had died).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

namespace platform {

// How a crash treats the writes made since a file's last sync.
enum class CrashMode {
  kKeepAll,  // every unsynced write reached the disk
  kDropAll,  // none did
  kTear,     // each 512-byte sector piece of each unsynced write independently did or did not
};

class MemFileSystem final : public FileSystem {
 public:
  MemFileSystem();
  ~MemFileSystem() override;

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override;
  Status Create(const std::string& path, std::unique_ptr<File>& out) override;
  bool Exists(const std::string& path) override;
  Status SyncDir(const std::string& dir) override { return Status::Ok(); }

  // Puts a file in place as if synced (tests build damaged files this way).
  void SetFile(const std::string& path, std::vector<uint8_t> bytes);
  // The current contents (what a reader sees now); false when there is no such file.
  bool GetFile(const std::string& path, std::vector<uint8_t>& out) const;
  // The contents that survive a crash that drops every unsynced write.
  bool GetDurable(const std::string& path, std::vector<uint8_t>& out) const;
  void Remove(const std::string& path);
  // Simulates power loss: every file becomes its durable contents plus the unsynced writes
  // the mode keeps (kTear chooses with the seed). Files stay open but see the new contents.
  void Crash(CrashMode mode, uint32_t seed);
  // Unsynced writes pending over all files.
  size_t PendingWrites() const;

  struct Node;  // one file's contents

 private:
  std::map<std::string, std::shared_ptr<Node>> files_;
};

enum class FaultOp { kRead, kWrite, kSync };

enum class FaultKind {
  kFail,   // the call fails with an i/o error and transfers nothing
  kShort,  // a read or write transfers only the first half of its bytes; a sync fails
  kCrash,  // the call is not carried out, fails, and so does every later call
};

struct FaultPlan {
  FaultOp op = FaultOp::kWrite;
  uint64_t nth = 1;          // the n-th call of that kind after Arm, counting from 1
  FaultKind kind = FaultKind::kFail;
  bool persistent = false;   // kFail and kShort: also every later call of that kind
};

class FaultFileSystem final : public ForwardingFileSystem {
 public:
  explicit FaultFileSystem(FileSystem* target) : ForwardingFileSystem(target) {}
  ~FaultFileSystem() override;

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override;
  Status Create(const std::string& path, std::unique_ptr<File>& out) override;

  // Starts counting calls from zero and fires the plan at its n-th call.
  void Arm(const FaultPlan& plan);
  // No more faults; clears the crashed state and the counts.
  void Disarm();
  bool fired() const { return state_->fired; }
  bool crashed() const { return state_->crashed; }
  uint64_t count(FaultOp op) const { return state_->counts[static_cast<int>(op)]; }

  struct State {
    bool armed = false;
    FaultPlan plan;
    bool fired = false;
    bool crashed = false;
    uint64_t counts[3] = {0, 0, 0};
  };

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform
