// The in-memory file system with crash simulation and the fault-injecting wrapper of
// file_fault.h. Neither touches the disk; both serve the storage tests.
#include "platform/file_fault.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace platform {

namespace {
constexpr uint64_t kSector = 512;
}

struct MemFileSystem::Node {
  struct Write {
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> durable;  // what survives power loss
  std::vector<uint8_t> current;  // what readers see
  std::vector<Write> pending;    // writes since the last sync, in order
};

namespace {

void Apply(std::vector<uint8_t>& image, uint64_t offset, const uint8_t* p, size_t n) {
  if (n == 0) return;
  if (image.size() < offset + n) image.resize(offset + n, 0);
  std::memcpy(image.data() + offset, p, n);
}

class MemFile final : public File {
 public:
  MemFile(std::shared_ptr<MemFileSystem::Node> node, bool writable)
      : node_(std::move(node)), writable_(writable) {}

  Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* done) override {
    *done = 0;
    if (!node_) return Closed();
    const auto& img = node_->current;
    if (offset >= img.size()) return Status::Ok();
    size_t k = static_cast<size_t>(std::min<uint64_t>(n, img.size() - offset));
    std::memcpy(buf, img.data() + offset, k);
    *done = k;
    return Status::Ok();
  }

  Status WriteAt(uint64_t offset, const void* buf, size_t n, size_t* done) override {
    *done = 0;
    if (!node_) return Closed();
    if (!writable_) return Status::Error(StatusCode::kPermission, "memory file opened read-only");
    const auto* p = static_cast<const uint8_t*>(buf);
    Apply(node_->current, offset, p, n);
    node_->pending.push_back({offset, std::vector<uint8_t>(p, p + n)});
    *done = n;
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    *size = 0;
    if (!node_) return Closed();
    *size = node_->current.size();
    return Status::Ok();
  }

  Status Sync() override {
    if (!node_) return Closed();
    node_->durable = node_->current;
    node_->pending.clear();
    return Status::Ok();
  }

  // A change of length is taken as durable at once.
  Status Truncate(uint64_t size) override {
    if (!node_) return Closed();
    if (!writable_) return Status::Error(StatusCode::kPermission, "memory file opened read-only");
    node_->current.resize(size, 0);
    node_->durable.resize(size, 0);
    for (auto& w : node_->pending) {
      if (w.offset >= size) w.bytes.clear();
      else if (w.offset + w.bytes.size() > size) w.bytes.resize(size - w.offset);
    }
    return Status::Ok();
  }

  Status Close() override {
    if (!node_) return Closed();
    node_.reset();
    return Status::Ok();
  }

 private:
  static Status Closed() { return Status::Error(StatusCode::kInvalid, "memory file is closed"); }
  std::shared_ptr<MemFileSystem::Node> node_;
  bool writable_;
};

}  // namespace

MemFileSystem::MemFileSystem() = default;
MemFileSystem::~MemFileSystem() = default;

Status MemFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) {
  out.reset();
  auto it = files_.find(path);
  if (it == files_.end()) return Status::Error(StatusCode::kNotFound, "open " + path + ": no such file");
  out = std::make_unique<MemFile>(it->second, mode == OpenMode::kReadWrite);
  return Status::Ok();
}

Status MemFileSystem::Create(const std::string& path, std::unique_ptr<File>& out) {
  out.reset();
  if (path.empty()) return Status::Error(StatusCode::kInvalid, "create: empty path");
  if (files_.count(path)) return Status::Error(StatusCode::kExists, "create " + path + ": file exists");
  auto node = std::make_shared<Node>();
  files_[path] = node;
  out = std::make_unique<MemFile>(node, true);
  return Status::Ok();
}

bool MemFileSystem::Exists(const std::string& path) { return files_.count(path) != 0; }

void MemFileSystem::SetFile(const std::string& path, std::vector<uint8_t> bytes) {
  auto& node = files_[path];
  if (!node) node = std::make_shared<Node>();
  node->durable = bytes;
  node->current = std::move(bytes);
  node->pending.clear();
}

bool MemFileSystem::GetFile(const std::string& path, std::vector<uint8_t>& out) const {
  auto it = files_.find(path);
  if (it == files_.end()) return false;
  out = it->second->current;
  return true;
}

bool MemFileSystem::GetDurable(const std::string& path, std::vector<uint8_t>& out) const {
  auto it = files_.find(path);
  if (it == files_.end()) return false;
  out = it->second->durable;
  return true;
}

void MemFileSystem::Remove(const std::string& path) { files_.erase(path); }

void MemFileSystem::Crash(CrashMode mode, uint32_t seed) {
  std::mt19937 rng(seed);
  for (auto& [path, node] : files_) {
    std::vector<uint8_t> img = node->durable;
    if (mode != CrashMode::kDropAll) {
      for (const auto& w : node->pending) {
        if (mode == CrashMode::kKeepAll) {
          Apply(img, w.offset, w.bytes.data(), w.bytes.size());
          continue;
        }
        // Tear: split at sector boundaries of the file and keep each piece by chance.
        uint64_t pos = w.offset;
        uint64_t end = w.offset + w.bytes.size();
        while (pos < end) {
          uint64_t piece_end = std::min(end, (pos / kSector + 1) * kSector);
          if (rng() & 1) Apply(img, pos, w.bytes.data() + (pos - w.offset), piece_end - pos);
          pos = piece_end;
        }
      }
    }
    node->durable = img;
    node->current = std::move(img);
    node->pending.clear();
  }
}

size_t MemFileSystem::PendingWrites() const {
  size_t n = 0;
  for (const auto& [path, node] : files_) n += node->pending.size();
  return n;
}

// ---------------------------------------------------------------------------------------------

namespace {

class FaultFile final : public File {
 public:
  FaultFile(std::unique_ptr<File> inner, std::shared_ptr<FaultFileSystem::State> state)
      : inner_(std::move(inner)), state_(std::move(state)) {}

  Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* done) override {
    *done = 0;
    switch (Decide(FaultOp::kRead)) {
      case Action::kPass: return inner_->ReadAt(offset, buf, n, done);
      case Action::kShort: return inner_->ReadAt(offset, buf, n / 2, done);
      case Action::kFail: break;
    }
    return Injected("read");
  }

  Status WriteAt(uint64_t offset, const void* buf, size_t n, size_t* done) override {
    *done = 0;
    switch (Decide(FaultOp::kWrite)) {
      case Action::kPass: return inner_->WriteAt(offset, buf, n, done);
      case Action::kShort: return inner_->WriteAt(offset, buf, n / 2, done);
      case Action::kFail: break;
    }
    return Injected("write");
  }

  Status Size(uint64_t* size) override {
    *size = 0;
    if (state_->crashed) return Injected("size");
    return inner_->Size(size);
  }

  Status Sync() override {
    if (Decide(FaultOp::kSync) == Action::kPass) return inner_->Sync();
    return Injected("sync");
  }

  Status Truncate(uint64_t size) override {
    if (state_->crashed) return Injected("truncate");
    return inner_->Truncate(size);
  }

  // Closing always releases the inner file, so a test can crash and reopen.
  Status Close() override { return inner_->Close(); }

 private:
  enum class Action { kPass, kFail, kShort };

  Action Decide(FaultOp op) {
    auto& st = *state_;
    if (st.crashed) return Action::kFail;
    uint64_t n = ++st.counts[static_cast<int>(op)];
    if (!st.armed || st.plan.op != op) return Action::kPass;
    bool hit = n == st.plan.nth || (st.plan.persistent && n > st.plan.nth);
    if (!hit) return Action::kPass;
    st.fired = true;
    switch (st.plan.kind) {
      case FaultKind::kCrash: st.crashed = true; return Action::kFail;
      case FaultKind::kShort: return op == FaultOp::kSync ? Action::kFail : Action::kShort;
      case FaultKind::kFail: return Action::kFail;
    }
    return Action::kFail;
  }

  static Status Injected(const char* what) {
    return Status::Error(StatusCode::kIo, std::string("injected fault on ") + what);
  }

  std::unique_ptr<File> inner_;
  std::shared_ptr<FaultFileSystem::State> state_;
};

}  // namespace

FaultFileSystem::~FaultFileSystem() = default;

Status FaultFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) {
  if (state_->crashed) {
    out.reset();
    return Status::Error(StatusCode::kIo, "injected fault on open");
  }
  std::unique_ptr<File> inner;
  Status s = target()->Open(path, mode, inner);
  if (s.ok()) out = std::make_unique<FaultFile>(std::move(inner), state_);
  return s;
}

Status FaultFileSystem::Create(const std::string& path, std::unique_ptr<File>& out) {
  if (state_->crashed) {
    out.reset();
    return Status::Error(StatusCode::kIo, "injected fault on create");
  }
  std::unique_ptr<File> inner;
  Status s = target()->Create(path, inner);
  if (s.ok()) out = std::make_unique<FaultFile>(std::move(inner), state_);
  return s;
}

void FaultFileSystem::Arm(const FaultPlan& plan) {
  *state_ = State{};
  state_->armed = true;
  state_->plan = plan;
}

void FaultFileSystem::Disarm() { *state_ = State{}; }

}  // namespace platform
