// Key files: a B-tree of order 10 whose nodes are records of a library file. Exact search,
// insertion with splits, deletion with borrowing and merging, and ordered positioning (smallest
// key at or after a key, next, previous). Every node read is checked against the format.
#include <cstring>

#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "lio/state.h"

namespace lio {

namespace {

using fmt::kMaxItems;
using fmt::kOrder;

Working& W() { return State().work; }
LioFile& F() { return State().files[W().slot]; }
int KeyLen() { return W().key_length; }

char* KeyAt(Node& n, int i) { return n.keys + i * (KeyLen() + 1); }
const char* KeyAt(const Node& n, int i) { return n.keys + i * (KeyLen() + 1); }

// Copies key up to its first NUL and at most L bytes; returns the length.
size_t CutKey(std::string_view key, int key_length, char* out) {
  size_t n = 0;
  while (n < key.size() && n < static_cast<size_t>(key_length) && key[n] != '\0') {
    out[n] = key[n];
    ++n;
  }
  out[n] = '\0';
  return n;
}

// Starts an operation on a key file: 0, or kErrArg when the slot is no open key file.
int Begin(int slot) {
  LioFile* f = OpenSlot(slot);
  if (!f || f->kind == fmt::kKindRecordFile) return kErrArg;
  W().slot = slot;
  W().key_length = f->key_length;
  W().h = false;
  W().result = 0;
  return 0;
}

int FreshNode(Node& n) {
  n = Node{};
  void* block = nodAlloc(static_cast<size_t>(kMaxItems * (KeyLen() + 1)));
  if (!block) return kErrPages;
  n.keys = static_cast<char*>(block);
  return 0;
}

// Reads node record rec and checks it (I5 within the node, I6 counts and leaf shape).
int nodRead(int32_t rec, Node& n, int min_items) {
  LioFile& f = F();
  if (rec < 1 || rec > f.highest()) return kErrCorrupt;
  const uint8_t* buf = nullptr;
  if (int rc = ReadRecord(f, rec, &buf)) return rc;
  if (int rc = FreshNode(n)) return rc;
  const int l = KeyLen();
  int m = buf[0];
  if (m > kMaxItems || m < min_items) return kErrCorrupt;
  n.count = m;
  n.leftmost = GetBE24(buf + 1);
  const bool leaf = n.leftmost == 0;
  if (n.leftmost > f.highest() || n.leftmost == rec) return kErrCorrupt;
  for (int i = 0; i < m; ++i) {
    const uint8_t* p = buf + fmt::NodeItemOffset(l, i);
    int len = 0;
    while (len < l && p[len] != 0) ++len;
    if (len == 0) return kErrCorrupt;
    for (int j = len; j < l; ++j) {
      if (p[j] != 0) return kErrCorrupt;
    }
    std::memcpy(KeyAt(n, i), p, static_cast<size_t>(len));
    n.items[i].child = GetBE24(p + l);
    n.items[i].value = GetBE24(p + l + 3);
    if (n.items[i].value == 0) return kErrCorrupt;
    if ((n.items[i].child == 0) != leaf) return kErrCorrupt;
    if (n.items[i].child > f.highest() || n.items[i].child == rec) return kErrCorrupt;
    if (i > 0 && std::strcmp(KeyAt(n, i - 1), KeyAt(n, i)) >= 0) return kErrCorrupt;
  }
  for (int j = fmt::NodeItemOffset(l, m); j < f.record_length; ++j) {
    if (buf[j] != 0) return kErrCorrupt;
  }
  return 0;
}

int nodWrite(int32_t rec, const Node& n) {
  uint8_t buf[fmt::kMaxRecordLength] = {};
  const int l = KeyLen();
  buf[0] = static_cast<uint8_t>(n.count);
  PutBE24(buf + 1, n.leftmost);
  for (int i = 0; i < n.count; ++i) {
    uint8_t* p = buf + fmt::NodeItemOffset(l, i);
    std::memcpy(p, KeyAt(n, i), std::strlen(KeyAt(n, i)));
    PutBE24(p + l, n.items[i].child);
    PutBE24(p + l + 3, n.items[i].value);
  }
  return lioWrite(W().slot, rec, buf);
}

// An empty node whose record is reserved but not yet written.
int nodNew(Node& n, int32_t& rec) {
  if (int rc = FreshNode(n)) return rc;
  rec = lioAvl(W().slot);
  return rec < 0 ? rec : 0;
}

void GetItem(const Node& n, int i, LoneItem& out) {
  std::memset(out.key, 0, sizeof out.key);
  std::strcpy(out.key, KeyAt(n, i));
  out.value = n.items[i].value;
  out.child = n.items[i].child;
}

void SetItem(Node& n, int i, const LoneItem& it) {
  char* k = KeyAt(n, i);
  std::memset(k, 0, static_cast<size_t>(KeyLen() + 1));
  std::memcpy(k, it.key, std::strlen(it.key));
  n.items[i].value = it.value;
  n.items[i].child = it.child;
}

void MoveItem(Node& dst, int di, const Node& src, int si) {
  std::memmove(KeyAt(dst, di), KeyAt(src, si), static_cast<size_t>(KeyLen() + 1));
  dst.items[di] = src.items[si];
}

void InsertItem(Node& n, int pos, const LoneItem& it) {
  for (int i = n.count; i > pos; --i) MoveItem(n, i, n, i - 1);
  SetItem(n, pos, it);
  ++n.count;
}

void RemoveItem(Node& n, int pos) {
  for (int i = pos; i + 1 < n.count; ++i) MoveItem(n, i, n, i + 1);
  --n.count;
}

// Binary search within a node: true when the key is at mid; otherwise the subtree to
// descend into is the leftmost child (hi < 0) or the child of item hi.
bool SearchNode(const Node& n, const char* k, int& mid, int& hi) {
  int lo = 0;
  hi = n.count - 1;
  mid = 0;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    int c = std::strcmp(k, KeyAt(n, mid));
    if (c <= 0) hi = mid - 1;
    if (c >= 0) lo = mid + 1;
  }
  return lo - hi > 1;
}

int32_t ChildLeftOf(const Node& n, int hi) { return hi < 0 ? n.leftmost : n.items[hi].child; }

// Insertion into the subtree at node p (record b); W().h: an item rises into p.
int InsertInto(Node& p, int32_t b) {
  Working& w = W();
  LioFile& f = F();
  if (b == 0) {
    w.h = true;
    w.rising = LoneItem{};
    std::strcpy(w.rising.key, w.sought);
    w.rising.value = w.value;
    std::strcpy(f.current, w.sought);
    if (!w.search_mode) {
      f.keys += 1;
      w.result = w.value;
    }
    return 0;
  }
  int mid, hi;
  if (SearchNode(p, w.sought, mid, hi)) {
    w.result = p.items[mid].value;
    std::strcpy(f.current, w.sought);
    w.h = false;
    return 0;
  }
  int32_t q = ChildLeftOf(p, hi);
  Node child;
  if (q != 0) {
    if (f.depth >= fmt::kMaxDepth) return kErrCorrupt;
    f.path[f.depth++] = q;
    if (int rc = nodRead(q, child, kOrder)) return rc;
  }
  if (int rc = InsertInto(child, q)) return rc;
  if (w.search_mode) {
    w.h = false;
    return 0;
  }
  if (!w.h) return 0;
  if (p.count < kMaxItems) {
    InsertItem(p, hi + 1, w.rising);
    w.h = false;
  } else {
    // Split: of the 21 items in order, 10 stay, the eleventh rises, 10 go to the new node.
    Node n;
    int32_t nrec = 0;
    if (int rc = nodNew(n, nrec)) return rc;
    LoneItem all[kMaxItems + 1];
    int j = 0;
    for (int i = 0; i < kMaxItems; ++i) {
      if (i == hi + 1) all[j++] = w.rising;
      GetItem(p, i, all[j++]);
    }
    if (hi + 1 == kMaxItems) all[j++] = w.rising;
    for (int i = 0; i < kOrder; ++i) SetItem(p, i, all[i]);
    p.count = kOrder;
    for (int i = 0; i < kOrder; ++i) SetItem(n, i, all[kOrder + 1 + i]);
    n.count = kOrder;
    LoneItem up = all[kOrder];
    n.leftmost = up.child;
    up.child = nrec;
    if (int rc = nodWrite(nrec, n)) return rc;
    w.rising = up;
  }
  return nodWrite(b, p);
}

// Repairs child a of node c, which has fallen to 9 items; s is the item whose child a is
// (-1: the leftmost child). Borrows from a neighbour or merges with it; W().h: c fell below 10.
int Underflow(Node& c, int32_t a, int s) {
  Working& w = W();
  Node A;
  if (int rc = nodRead(a, A, kOrder - 1)) return rc;
  if (A.count != kOrder - 1) return kErrCorrupt;
  if (s + 1 < c.count) {
    int32_t brec = c.items[s + 1].child;
    Node B;
    if (int rc = nodRead(brec, B, kOrder)) return rc;
    int mb = B.count;
    int k = (mb - (kOrder - 1)) / 2;
    LoneItem sep;
    GetItem(c, s + 1, sep);
    sep.child = B.leftmost;
    SetItem(A, kOrder - 1, sep);
    if (k > 0) {
      for (int i = 0; i <= k - 2; ++i) MoveItem(A, kOrder + i, B, i);
      LoneItem up;
      GetItem(B, k - 1, up);
      B.leftmost = up.child;
      up.child = brec;
      SetItem(c, s + 1, up);
      for (int i = 0; i < mb - k; ++i) MoveItem(B, i, B, i + k);
      B.count = mb - k;
      A.count = kOrder - 1 + k;
      w.h = false;
      if (int rc = nodWrite(brec, B)) return rc;
      return nodWrite(a, A);
    }
    for (int i = 0; i < kOrder; ++i) MoveItem(A, kOrder + i, B, i);
    RemoveItem(c, s + 1);
    A.count = kMaxItems;
    if (int rc = lioFree(w.slot, brec)) return rc;
    w.h = c.count < kOrder;
    return nodWrite(a, A);
  }
  if (s < 0) return kErrCorrupt;
  int32_t brec = s == 0 ? c.leftmost : c.items[s - 1].child;
  Node B;
  if (int rc = nodRead(brec, B, kOrder)) return rc;
  int mb = B.count;
  int k = (mb - (kOrder - 1)) / 2;
  if (k > 0) {
    for (int i = kOrder - 2; i >= 0; --i) MoveItem(A, i + k, A, i);
    LoneItem t;
    GetItem(c, s, t);
    t.child = A.leftmost;
    SetItem(A, k - 1, t);
    int m = mb + 1 - k;
    for (int i = 0; i <= k - 2; ++i) MoveItem(A, i, B, m + i);
    A.leftmost = B.items[m - 1].child;
    LoneItem up;
    GetItem(B, m - 1, up);
    up.child = a;
    SetItem(c, s, up);
    B.count = m - 1;
    A.count = kOrder - 1 + k;
    w.h = false;
    if (int rc = nodWrite(a, A)) return rc;
    return nodWrite(brec, B);
  }
  LoneItem t;
  GetItem(c, s, t);
  t.child = A.leftmost;
  SetItem(B, mb, t);
  for (int i = 0; i < kOrder - 1; ++i) MoveItem(B, mb + 1 + i, A, i);
  B.count = kMaxItems;
  c.count -= 1;
  if (int rc = lioFree(w.slot, a)) return rc;
  w.h = c.count < kOrder;
  return nodWrite(brec, B);
}

// Moves the greatest key of the subtree at record r into item m of p (keeping p's child).
int RemoveLast(int32_t r, Node& p, int m, int depth) {
  Working& w = W();
  if (depth > fmt::kMaxDepth) return kErrCorrupt;
  Node d;
  if (int rc = nodRead(r, d, kOrder)) return rc;
  int32_t q = d.items[d.count - 1].child;
  if (q != 0) {
    if (int rc = RemoveLast(q, p, m, depth + 1)) return rc;
    if (!w.h) return 0;
    if (int rc = Underflow(d, q, d.count - 1)) return rc;
    return nodWrite(r, d);
  }
  LoneItem last;
  GetItem(d, d.count - 1, last);
  d.count -= 1;
  last.child = p.items[m].child;
  SetItem(p, m, last);
  w.h = d.count < kOrder;
  return nodWrite(r, d);
}

int DeleteFrom(Node& p, int32_t b, int depth) {
  Working& w = W();
  int mid, hi;
  bool found = SearchNode(p, w.sought, mid, hi);
  int32_t q = ChildLeftOf(p, hi);
  if (found) {
    w.result = p.items[mid].value;
    F().keys -= 1;
    if (q == 0) {
      RemoveItem(p, mid);
      w.h = p.count < kOrder;
    } else {
      if (int rc = RemoveLast(q, p, mid, depth + 1)) return rc;
      if (w.h) {
        if (int rc = Underflow(p, q, hi)) return rc;
      }
    }
    return nodWrite(b, p);
  }
  if (q == 0) {
    w.h = false;
    return 0;
  }
  if (depth + 1 > fmt::kMaxDepth) return kErrCorrupt;
  Node c;
  if (int rc = nodRead(q, c, kOrder)) return rc;
  if (int rc = DeleteFrom(c, q, depth + 1)) return rc;
  if (!w.h) return 0;
  if (int rc = Underflow(p, q, hi)) return rc;
  return nodWrite(b, p);
}

// The counters a changing operation may move, restored when it fails before writing.
struct Counters {
  int32_t in_use, keys, free_head, root, free_count, file_records;
};

Counters Save(const LioFile& f) {
  return {f.in_use, f.keys, f.free_head, f.root, f.free_count, f.file_records};
}

int Fail(LioFile& f, const Counters& c, int rc) {
  if (f.modified) {
    f.failed = true;
  } else {
    f.in_use = c.in_use;
    f.keys = c.keys;
    f.free_head = c.free_head;
    f.root = c.root;
    f.free_count = c.free_count;
    f.file_records = c.file_records;
  }
  return rc;
}

// Insertion and search share the descent; search mode never writes.
int32_t InsertOrSearch(int slot, std::string_view key, int32_t value, bool search) {
  if (int rc = Begin(slot)) return rc;
  LioFile& f = F();
  Working& w = W();
  size_t len = CutKey(key, f.key_length, w.sought);
  w.value = value;
  w.search_mode = search;
  std::memset(f.path, 0, sizeof f.path);
  std::memset(f.current, 0, sizeof f.current);
  f.path[0] = f.root;
  f.depth = 1;
  if (len == 0) return search ? 0 : kErrArg;
  Counters saved = Save(f);
  int rc = 0;
  if (f.root != 0) rc = nodRead(f.root, w.root, 1);
  if (rc == 0) rc = InsertInto(w.root, f.root);
  if (rc == 0 && !search && w.h) {
    int32_t rrec = 0;
    LoneItem up = w.rising;
    rc = nodNew(w.root, rrec);
    if (rc == 0) {
      w.root.leftmost = f.root;
      SetItem(w.root, 0, up);
      w.root.count = 1;
      rc = nodWrite(rrec, w.root);
      if (rc == 0) f.root = rrec;
    }
  }
  w.search_mode = false;
  nodRelease();
  if (rc == 0 && !search) rc = NoteCounters(f);
  if (rc != 0) return search ? rc : Fail(f, saved, rc);
  return w.result;
}

// Puts node n (record rec, reached at the given depth) into the cursor's path with pos.
void NotePath(int depth, int32_t rec, const Node& n, int pos) {
  PathNode& p = F().cursor.levels[depth];
  p.rec = rec;
  p.count = n.count;
  p.leftmost = n.leftmost;
  p.pos = pos;
  for (int j = 0; j < n.count; ++j) {
    std::memcpy(p.keys[j], KeyAt(n, j), static_cast<size_t>(KeyLen() + 1));
    p.values[j] = n.items[j].value;
    p.children[j] = n.items[j].child;
  }
}

// The cursor ends at the item at level `last`; nothing deeper belongs to it.
void EndPath(int last, int item) {
  LioFile& f = F();
  f.cursor.depth = last + 1;
  f.cursor.levels[last].pos = item;
  f.cursor.generation = f.generation;
}

// Descends to the smallest key greater than k (or equal, when or_equal).
int FindGreater(const char* k, bool or_equal, LoneItem& out, bool& found) {
  LioFile& f = F();
  found = false;
  int32_t rec = f.root;
  int last = -1, item = 0;
  for (int depth = 0; rec != 0; ++depth) {
    if (depth >= fmt::kMaxDepth) return kErrCorrupt;
    Node n;
    if (int rc = nodRead(rec, n, depth == 0 ? 1 : kOrder)) return rc;
    int i = 0;
    while (i < n.count) {
      int c = std::strcmp(KeyAt(n, i), k);
      if (c > 0 || (or_equal && c == 0)) break;
      ++i;
    }
    NotePath(depth, rec, n, i - 1);
    if (i < n.count) {
      GetItem(n, i, out);
      found = true;
      last = depth;
      item = i;
      if (std::strcmp(out.key, k) == 0) break;
    }
    rec = ChildLeftOf(n, i - 1);
  }
  if (found) EndPath(last, item);
  return 0;
}

// Descends to the largest key less than k.
int FindLess(const char* k, LoneItem& out, bool& found) {
  LioFile& f = F();
  found = false;
  int32_t rec = f.root;
  int last = -1, item = 0;
  for (int depth = 0; rec != 0; ++depth) {
    if (depth >= fmt::kMaxDepth) return kErrCorrupt;
    Node n;
    if (int rc = nodRead(rec, n, depth == 0 ? 1 : kOrder)) return rc;
    int i = n.count - 1;
    while (i >= 0 && std::strcmp(KeyAt(n, i), k) >= 0) --i;
    NotePath(depth, rec, n, i);
    if (i >= 0) {
      GetItem(n, i, out);
      found = true;
      last = depth;
      item = i;
    }
    rec = ChildLeftOf(n, i);
  }
  if (found) EndPath(last, item);
  return 0;
}

// Descends from record rec (at the given depth) along the leftmost or rightmost children to a
// leaf, extending the cursor's path; its end item becomes out.
int DescendToEnd(int32_t rec, int depth, bool largest, LoneItem& out) {
  for (; rec != 0; ++depth) {
    if (depth >= fmt::kMaxDepth) return kErrCorrupt;
    Node n;
    if (int rc = nodRead(rec, n, depth == 0 ? 1 : kOrder)) return rc;
    int i = largest ? n.count - 1 : 0;
    GetItem(n, i, out);
    NotePath(depth, rec, n, largest ? i : -1);
    if (n.leftmost == 0) {
      EndPath(depth, i);
      return 0;
    }
    rec = largest ? n.items[i].child : n.leftmost;
  }
  return kErrCorrupt;  // a child of 0 in a node that is no leaf
}

// The smallest or largest key of the tree.
int FindEnd(bool largest, LoneItem& out) { return DescendToEnd(F().root, 0, largest, out); }

// lioNext or lioPrev along the cursor's path: the in-order neighbour of the current key. In a
// leaf it is the item beside the key, or else the separator in the nearest ancestor on that
// side; from an item of an inner node it is the nearest end key of the subtree beside it.
// 1: found (out); 0: no usable cursor or no neighbour (the caller descends); negative: error.
int FromCursor(LioFile& f, bool next, LoneItem& out) {
  KeyCursor& c = f.cursor;
  if (c.generation != f.generation || c.depth < 1) return 0;
  int last = c.depth - 1;
  PathNode& p = c.levels[last];
  if (p.pos < 0 || p.pos >= p.count || std::strcmp(p.keys[p.pos], f.current) != 0) return 0;
  if (p.leftmost != 0) {
    // Inner node: the subtree right of the item (next) or left of it (prev).
    int child = next ? p.pos : p.pos - 1;
    p.pos = child;
    int rc = DescendToEnd(p.Child(child), last + 1, !next, out);
    if (rc != 0) c.generation = 0;
    return rc == 0 ? 1 : rc;
  }
  int i = next ? p.pos + 1 : p.pos - 1;
  if (i >= 0 && i < p.count) {
    p.pos = i;
    std::strcpy(out.key, p.keys[i]);
    out.value = p.values[i];
    return 1;
  }
  for (int level = last - 1; level >= 0; --level) {
    PathNode& q = c.levels[level];
    int item = next ? q.pos + 1 : q.pos;  // the separator beside the child taken
    if (item >= 0 && item < q.count) {
      c.depth = level + 1;
      q.pos = item;
      std::strcpy(out.key, q.keys[item]);
      out.value = q.values[item];
      return 1;
    }
  }
  return 0;  // the current key is the last (first): the caller gives the end key again
}

enum class Position { kSeek, kNext, kPrev };

int32_t Locate(int slot, std::string_view key, char* buf, Position how) {
  if (int rc = Begin(slot)) return rc;
  LioFile& f = F();
  char k[kKeyBufferSize];
  if (how == Position::kSeek) CutKey(key, f.key_length, k);
  else std::strcpy(k, f.current);
  f.depth = 0;
  if (f.root == 0) {
    buf[0] = '\0';
    return 0;
  }
  LoneItem item;
  int rc = 0;
  if (how != Position::kSeek) {
    rc = FromCursor(f, how == Position::kNext, item);
    nodRelease();
    if (rc == 1) {
      std::strcpy(f.current, item.key);
      std::strcpy(buf, item.key);
      return item.value;
    }
    if (rc < 0) return rc;
  }
  f.cursor.generation = 0;
  bool found = false;
  rc = how == Position::kPrev ? FindLess(k, item, found) : FindGreater(k, how == Position::kSeek, item, found);
  if (rc == 0 && !found) rc = FindEnd(how != Position::kPrev, item);
  nodRelease();
  if (rc != 0) {
    f.cursor.generation = 0;
    return rc;
  }
  std::strcpy(f.current, item.key);
  std::strcpy(buf, item.key);
  return item.value;
}

}  // namespace

int32_t lioSearch(int slot, std::string_view key) { return InsertOrSearch(slot, key, 0, true); }

int32_t lioInsert(int slot, std::string_view key, int32_t value) {
  LioFile* f = OpenSlot(slot);
  if (!f || f->read_only) return kErrArg;
  if (f->failed) return kErrFailed;
  if (value < 1 || value > fmt::kMaxNumber24) return kErrArg;
  return InsertOrSearch(slot, key, value, false);
}

int32_t lioDelete(int slot, std::string_view key) {
  LioFile* fp = OpenSlot(slot);
  if (!fp || fp->read_only) return kErrArg;
  if (fp->failed) return kErrFailed;
  if (int rc = Begin(slot)) return rc;
  LioFile& f = F();
  Working& w = W();
  if (CutKey(key, f.key_length, w.sought) == 0 || f.root == 0) return 0;
  Counters saved = Save(f);
  int rc = nodRead(f.root, w.root, 1);
  if (rc == 0) rc = DeleteFrom(w.root, f.root, 1);
  if (rc == 0 && w.h && w.root.count == 0) {
    int32_t old = f.root;
    f.root = w.root.leftmost;
    rc = lioFree(slot, old);
  }
  nodRelease();
  if (rc == 0) rc = NoteCounters(f);
  if (rc != 0) return Fail(f, saved, rc);
  return w.result;
}

int32_t lioReplace(int slot, std::string_view key, int32_t value) {
  LioFile* fp = OpenSlot(slot);
  if (!fp || fp->read_only) return kErrArg;
  if (fp->failed) return kErrFailed;
  if (value < 1 || value > fmt::kMaxNumber24) return kErrArg;
  if (int rc = Begin(slot)) return rc;
  LioFile& f = F();
  Working& w = W();
  if (CutKey(key, f.key_length, w.sought) == 0) return 0;
  Counters saved = Save(f);
  int32_t rec = f.root;
  int32_t result = 0;
  int rc = 0;
  // One descent; the node holding the key is rewritten with the new value, nothing else moves.
  for (int depth = 1; rec != 0 && rc == 0; ++depth) {
    if (depth > fmt::kMaxDepth) {
      rc = kErrCorrupt;
      break;
    }
    Node n;
    rc = nodRead(rec, n, depth == 1 ? 1 : kOrder);
    if (rc != 0) break;
    int mid, hi;
    if (SearchNode(n, w.sought, mid, hi)) {
      result = n.items[mid].value;
      if (result != value) {
        n.items[mid].value = value;
        rc = nodWrite(rec, n);
      }
      std::strcpy(f.current, w.sought);
      break;
    }
    rec = ChildLeftOf(n, hi);
  }
  nodRelease();
  if (rc != 0) return Fail(f, saved, rc);
  return result;
}

int32_t lioSeek(int slot, std::string_view key, char* buf) { return Locate(slot, key, buf, Position::kSeek); }
int32_t lioNext(int slot, char* buf) { return Locate(slot, {}, buf, Position::kNext); }
int32_t lioPrev(int slot, char* buf) { return Locate(slot, {}, buf, Position::kPrev); }

void lioSetKey(int slot, std::string_view key) {
  LioFile* f = OpenSlot(slot);
  if (!f || f->kind == fmt::kKindRecordFile) return;
  CutKey(key, f->key_length, f->current);
}

void* nodAlloc(size_t size) {
  if (size > static_cast<size_t>(kPageBlockSize)) return nullptr;
  for (auto& e : State().pages) {
    if (!e.in_use) {
      e.in_use = true;
      std::memset(e.block, 0, sizeof e.block);
      return e.block;
    }
  }
  return nullptr;
}

void nodRelease() {
  for (auto& e : State().pages) e.in_use = false;
}

}  // namespace lio
