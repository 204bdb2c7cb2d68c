// The integrity check of one indexed file (see check.h): the header, the free list, the record
// count against the file size, and for a key file a walk of the whole B-tree. Read-only; it
// never trusts a number before testing its range, so damaged files cannot make it loop.
#include "lio/check.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "lio/coding.h"
#include "lio/format.h"

namespace lio {

namespace {

constexpr size_t kMaxFaults = 200;

class Checker {
 public:
  Checker(CheckReport& r, platform::File& f, uint64_t size) : r_(r), f_(f), size_(size) {}

  void Add(int32_t record, std::string text) {
    if (r_.faults.size() < kMaxFaults) r_.faults.push_back({record, std::move(text)});
    else if (r_.faults.size() == kMaxFaults) r_.faults.push_back({0, "more faults not listed"});
  }

  bool ReadRecord(int32_t n, uint8_t* buf) {
    size_t done = 0;
    platform::Status s = f_.ReadAt(static_cast<uint64_t>(fmt::RecordOffset(n, r_.record_length)), buf,
                                   static_cast<size_t>(r_.record_length), &done);
    if (!s.ok() || done != static_cast<size_t>(r_.record_length)) {
      Add(n, "record cannot be read in full");
      return false;
    }
    return true;
  }

  void Run(const CheckOptions& opt) {
    uint8_t h[fmt::kHeaderSize];
    size_t done = 0;
    if (size_ < fmt::kHeaderSize || !f_.ReadAt(0, h, sizeof h, &done).ok() || done != sizeof h) {
      Add(0, "file is shorter than its 128-byte header (" + std::to_string(size_) + " bytes)");
      return;
    }
    int kind = h[fmt::kOffKind];
    int key_length = static_cast<int8_t>(h[fmt::kOffKeyLength]);
    r_.record_length = GetLE16(h + fmt::kOffRecordLength);
    r_.key_file = kind != fmt::kKindRecordFile;
    r_.modified = h[fmt::kOffModified] != 0;
    int32_t free_head = GetLE32(h + fmt::kOffFreeHead);
    int32_t root = GetLE32(h + fmt::kOffRoot);
    r_.keys = GetLE32(h + fmt::kOffKeys);
    r_.in_use = GetLE32(h + fmt::kOffInUse);

    if (r_.modified && !opt.accept_modified) {
      Add(0, "header carries the modified flag: the last change was not completed");
    }
    if (opt.expect_kind >= 0 && (opt.expect_kind == fmt::kKindRecordFile) != !r_.key_file) {
      Add(0, r_.key_file ? "a key file where a record file belongs" : "a record file where a key file belongs");
      return;
    }
    if (r_.key_file) {
      r_.key_length = key_length;
      if (key_length < fmt::kMinKeyLength || key_length > fmt::kMaxKeyLength) {
        Add(0, "key length " + std::to_string(key_length) + " is outside 1..20");
        return;
      }
      if (r_.record_length != fmt::NodeRecordLength(key_length)) {
        Add(0, "record length " + std::to_string(r_.record_length) + " does not fit key length " +
                   std::to_string(key_length));
        return;
      }
      if (opt.expect_size >= 0 && key_length != opt.expect_size) {
        Add(0, "key length " + std::to_string(key_length) + ", expected " + std::to_string(opt.expect_size));
      }
    } else {
      if (r_.record_length < fmt::kMinRecordLength || r_.record_length > fmt::kMaxRecordLength) {
        Add(0, "record length " + std::to_string(r_.record_length) + " is outside 4..566");
        return;
      }
      if (opt.expect_size >= 0 && r_.record_length != opt.expect_size) {
        Add(0, "record length " + std::to_string(r_.record_length) + ", expected " +
                   std::to_string(opt.expect_size));
      }
      if (root != 0 || r_.keys != 0) Add(0, "record file with a root or key count");
    }
    for (int i = fmt::kOffModified + 1; i < fmt::kHeaderSize; ++i) {
      if (h[i] != 0) {
        Add(0, "reserved header bytes are not zero");
        break;
      }
    }
    if (free_head < 0 || r_.in_use < 0 || root < 0 || r_.keys < 0) {
      Add(0, "negative count in the header");
      return;
    }
    uint64_t body = size_ - fmt::kHeaderSize;
    int32_t file_records = static_cast<int32_t>(std::min<uint64_t>(body / r_.record_length, INT32_MAX));
    if (body % r_.record_length != 0) {
      Add(0, "file ends inside a record (" + std::to_string(body % r_.record_length) + " stray bytes)");
    }
    r_.readable = true;

    // Free list (I3).
    r_.use.assign(static_cast<size_t>(file_records) + 1, RecordUse::kUnknown);
    std::vector<uint8_t> rec(static_cast<size_t>(r_.record_length));
    int32_t n = free_head;
    int32_t largest_free = 0;
    while (n != 0) {
      if (n < 0 || n > file_records) {
        Add(n, "free list leads to a record outside the file");
        break;
      }
      if (r_.use[static_cast<size_t>(n)] == RecordUse::kFree) {
        Add(n, "free list returns to a record it already passed (loop)");
        break;
      }
      r_.use[static_cast<size_t>(n)] = RecordUse::kFree;
      r_.free_count += 1;
      largest_free = std::max(largest_free, n);
      if (!ReadRecord(n, rec.data())) break;
      for (size_t i = 4; i < rec.size(); ++i) {
        if (rec[i] != 0) {
          Add(n, "free record is not zero after its link");
          break;
        }
      }
      n = GetLE32(rec.data());
    }

    // Counts against the file (I2).
    int64_t highest = static_cast<int64_t>(r_.in_use) + r_.free_count;
    r_.highest = static_cast<int32_t>(std::min<int64_t>(highest, INT32_MAX));
    if (highest > file_records) {
      Add(0, std::to_string(r_.in_use) + " records in use and " + std::to_string(r_.free_count) +
                 " free need " + std::to_string(highest) + " records, the file holds " +
                 std::to_string(file_records));
    }
    if (largest_free > highest) {
      Add(largest_free, "free record beyond the " + std::to_string(highest) + " records handed out");
    }
    int32_t limit = opt.max_record > 0 ? opt.max_record : (r_.key_file ? fmt::kMaxNumber24 : INT32_MAX);
    if (highest > limit) {
      Add(0, "records up to " + std::to_string(highest) + " exceed the ceiling " + std::to_string(limit));
    }
    if (!r_.key_file) return;

    // The tree (I4..I7).
    if ((root == 0) != (r_.keys == 0)) {
      Add(0, "root " + std::to_string(root) + " does not agree with " + std::to_string(r_.keys) + " keys");
    }
    if (root == 0) {
      if (r_.in_use != 0) Add(0, "empty tree but " + std::to_string(r_.in_use) + " records in use");
      return;
    }
    int32_t nodes = 0;
    int leaf_depth = -1;
    Visit(root, 0, nullptr, nullptr, file_records, nodes, leaf_depth);
    if (static_cast<int64_t>(r_.all_keys.size()) != r_.keys) {
      Add(0, "header counts " + std::to_string(r_.keys) + " keys, the tree holds " +
                 std::to_string(r_.all_keys.size()));
    }
    if (nodes != r_.in_use) {
      Add(0, "header counts " + std::to_string(r_.in_use) + " records in use, the tree has " +
                 std::to_string(nodes) + " nodes");
    }
    int32_t upto = std::min<int64_t>(highest, file_records);
    for (int32_t i = 1; i <= upto; ++i) {
      if (r_.use[static_cast<size_t>(i)] == RecordUse::kUnknown) Add(i, "record is neither a node nor free");
    }
  }

 private:
  // Walks the subtree at rec; its keys must lie strictly between lo and hi (null: no bound).
  void Visit(int32_t rec, int depth, const std::string* lo, const std::string* hi, int32_t file_records,
             int32_t& nodes, int& leaf_depth) {
    if (depth >= fmt::kMaxDepth) {
      Add(rec, "tree deeper than " + std::to_string(fmt::kMaxDepth) + " levels");
      return;
    }
    if (rec < 1 || rec > file_records || rec > r_.highest) {
      Add(rec, "node record number outside the records handed out");
      return;
    }
    RecordUse& use = r_.use[static_cast<size_t>(rec)];
    if (use == RecordUse::kFree) {
      Add(rec, "node is on the free list");
      return;
    }
    if (use == RecordUse::kNode) {
      Add(rec, "node reached a second time (loop or shared child)");
      return;
    }
    use = RecordUse::kNode;
    nodes += 1;
    std::vector<uint8_t> buf(static_cast<size_t>(r_.record_length));
    if (!ReadRecord(rec, buf.data())) return;
    const int l = r_.key_length;
    int m = buf[0];
    if (m > fmt::kMaxItems) {
      Add(rec, "node holds " + std::to_string(m) + " items, more than 20");
      return;
    }
    if (m < (depth == 0 ? 1 : fmt::kOrder)) {
      Add(rec, std::string(depth == 0 ? "root" : "node") + " holds only " + std::to_string(m) + " items");
      if (m == 0) return;
    }
    int32_t leftmost = GetBE24(buf.data() + 1);
    bool leaf = leftmost == 0;
    std::vector<std::string> keys(static_cast<size_t>(m));
    std::vector<int32_t> children(static_cast<size_t>(m) + 1);
    children[0] = leftmost;
    bool sound = true;
    for (int i = 0; i < m; ++i) {
      const uint8_t* p = buf.data() + fmt::NodeItemOffset(l, i);
      int len = 0;
      while (len < l && p[len] != 0) ++len;
      bool padded = true;
      for (int j = len; j < l; ++j) padded &= p[j] == 0;
      if (len == 0 || !padded) {
        Add(rec, "item " + std::to_string(i) + " has an empty or badly padded key");
        sound = false;
      }
      keys[static_cast<size_t>(i)] = std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
      children[static_cast<size_t>(i) + 1] = GetBE24(p + l);
      if (GetBE24(p + l + 3) == 0) Add(rec, "item " + std::to_string(i) + " has value 0");
      if ((children[static_cast<size_t>(i) + 1] == 0) != leaf) {
        Add(rec, "node mixes leaf and inner items");
        sound = false;
      }
      const std::string& k = keys[static_cast<size_t>(i)];
      const std::string* before = i == 0 ? lo : &keys[static_cast<size_t>(i) - 1];
      if (before && std::strcmp(before->c_str(), k.c_str()) >= 0) {
        Add(rec, "keys out of order at item " + std::to_string(i));
        sound = false;
      }
      if (hi && std::strcmp(k.c_str(), hi->c_str()) >= 0) {
        Add(rec, "key of item " + std::to_string(i) + " is not below its parent's key");
        sound = false;
      }
    }
    for (int j = fmt::NodeItemOffset(l, m); j < r_.record_length; ++j) {
      if (buf[static_cast<size_t>(j)] != 0) {
        Add(rec, "bytes after the last item are not zero");
        break;
      }
    }
    if (leaf) {
      if (leaf_depth < 0) leaf_depth = depth;
      else if (leaf_depth != depth) Add(rec, "leaf at depth " + std::to_string(depth) + ", others at " +
                                                 std::to_string(leaf_depth));
      for (int i = 0; i < m; ++i) {
        r_.all_keys.push_back({keys[static_cast<size_t>(i)], GetBE24(buf.data() + fmt::NodeItemOffset(l, i) + l + 3)});
      }
      return;
    }
    if (!sound) return;
    for (int i = 0; i <= m; ++i) {
      const std::string* child_lo = i == 0 ? lo : &keys[static_cast<size_t>(i) - 1];
      const std::string* child_hi = i == m ? hi : &keys[static_cast<size_t>(i)];
      Visit(children[static_cast<size_t>(i)], depth + 1, child_lo, child_hi, file_records, nodes, leaf_depth);
      if (i < m) {
        r_.all_keys.push_back({keys[static_cast<size_t>(i)], GetBE24(buf.data() + fmt::NodeItemOffset(l, i) + l + 3)});
      }
    }
  }

  CheckReport& r_;
  platform::File& f_;
  uint64_t size_;
};

}  // namespace

CheckReport CheckFile(const std::string& path, const CheckOptions& options, platform::FileSystem* fs) {
  CheckReport report;
  if (!fs) fs = platform::RealFileSystem();
  std::unique_ptr<platform::File> f;
  platform::Status s = fs->Open(path, platform::OpenMode::kReadOnly, f);
  if (!s.ok()) {
    report.faults.push_back({0, "cannot open: " + s.ToString()});
    return report;
  }
  uint64_t size = 0;
  s = f->Size(&size);
  if (!s.ok()) {
    report.faults.push_back({0, "cannot read its size: " + s.ToString()});
    return report;
  }
  Checker(report, *f, size).Run(options);
  f->Close();
  return report;
}

}  // namespace lio
