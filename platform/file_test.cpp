// Tests of the file layer: the POSIX files (owner-only creation, no link following, positioned
// transfers, small files written in place), the in-memory crash simulation and the fault
// countdown.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file.h"
#include "platform/file_fault.h"

namespace platform {
namespace {

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeTempDirectory("file_test.", dir_).ok()); }
  void TearDown() override { RemoveDirectoryTree(dir_); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
};

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST_F(TempDir, CreateIsOwnerOnlyExclusiveAndRefusesLinks) {
  std::unique_ptr<File> f;
  ASSERT_TRUE(RealFileSystem()->Create(Path("a"), f).ok());
  struct stat st;
  ASSERT_EQ(::stat(Path("a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  f->Close();

  Status again = RealFileSystem()->Create(Path("a"), f);
  EXPECT_EQ(again.code(), StatusCode::kExists) << again.ToString();
  EXPECT_NE(again.message().find(Path("a")), std::string::npos);

  // A dangling link is a taken name: creation never writes through it.
  ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
  EXPECT_TRUE(FileExists(Path("link")));
  EXPECT_FALSE(RealFileSystem()->Create(Path("link"), f).ok());
  EXPECT_FALSE(FileExists(Path("target")));
}

TEST_F(TempDir, PositionedTransfersSizeTruncateAndSync) {
  std::unique_ptr<File> f;
  ASSERT_TRUE(RealFileSystem()->Create(Path("b"), f).ok());
  size_t done = 0;
  ASSERT_TRUE(f->WriteAt(10, "hello", 5, &done).ok());
  EXPECT_EQ(done, 5u);
  uint64_t size = 0;
  ASSERT_TRUE(f->Size(&size).ok());
  EXPECT_EQ(size, 15u);
  uint64_t before = SyncCount();
  ASSERT_TRUE(f->Sync().ok());
  EXPECT_EQ(SyncCount(), before + 1);

  char buf[32] = {};
  ASSERT_TRUE(f->ReadAt(8, buf, sizeof buf, &done).ok());
  EXPECT_EQ(done, 7u);  // short only at the end of the file
  EXPECT_EQ(std::string(buf + 2, 5), "hello");
  EXPECT_EQ(buf[0], 0);

  ASSERT_TRUE(f->Truncate(12).ok());
  ASSERT_TRUE(f->Size(&size).ok());
  EXPECT_EQ(size, 12u);
  ASSERT_TRUE(f->Close().ok());
  EXPECT_FALSE(f->Close().ok());
  EXPECT_FALSE(f->ReadAt(0, buf, 1, &done).ok());

  std::unique_ptr<File> ro;
  ASSERT_TRUE(RealFileSystem()->Open(Path("b"), OpenMode::kReadOnly, ro).ok());
  EXPECT_FALSE(ro->WriteAt(0, "x", 1, &done).ok());
  EXPECT_EQ(RealFileSystem()->Open(Path("none"), OpenMode::kReadWrite, ro).code(), StatusCode::kNotFound);
}

TEST_F(TempDir, SmallFilesAreWrittenInPlaceWithoutTruncation) {
  std::vector<uint8_t> out;
  EXPECT_EQ(ReadSmallFile(Path("opt"), 10, out).code(), StatusCode::kNotFound);
  EXPECT_EQ(WriteSmallFile(Path("opt"), Bytes("abc"), false).code(), StatusCode::kNotFound);
  ASSERT_TRUE(WriteSmallFile(Path("opt"), Bytes("abcdef"), true).ok());
  struct stat st;
  ASSERT_EQ(::stat(Path("opt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Shorter contents overwrite the start and keep the rest.
  ASSERT_TRUE(WriteSmallFile(Path("opt"), Bytes("XY"), false).ok());
  ASSERT_TRUE(ReadSmallFile(Path("opt"), 6, out).ok());
  EXPECT_EQ(out, Bytes("XYcdef"));
  EXPECT_EQ(ReadSmallFile(Path("opt"), 5, out).code(), StatusCode::kTooLarge);
  EXPECT_EQ(out, Bytes("XYcde"));

  ASSERT_EQ(::symlink(Path("opt").c_str(), Path("optlink").c_str()), 0);
  EXPECT_EQ(WriteSmallFile(Path("optlink"), Bytes("zz"), true).code(), StatusCode::kPermission);
  ASSERT_TRUE(ReadSmallFile(Path("opt"), 6, out).ok());
  EXPECT_EQ(out, Bytes("XYcdef"));
}

TEST_F(TempDir, MakeDirectoriesCreatesPrivateParents) {
  std::string deep = Path("x/y/z");
  ASSERT_TRUE(MakeDirectories(deep).ok());
  EXPECT_TRUE(DirectoryExists(deep));
  struct stat st;
  ASSERT_EQ(::stat(Path("x").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(MakeDirectories(deep + "/").ok()) << "an existing directory is fine";
  ASSERT_TRUE(WriteSmallFile(Path("plain"), Bytes("x"), true).ok());
  EXPECT_EQ(MakeDirectories(Path("plain")).code(), StatusCode::kExists);
  EXPECT_FALSE(DirectoryExists(Path("plain")));
}

TEST(MemFileSystem, CrashKeepsDropsOrTearsUnsyncedWrites) {
  struct Case {
    CrashMode mode;
    bool expect_all_new;
    bool expect_all_old;
  };
  const Case cases[] = {
      {CrashMode::kKeepAll, true, false},
      {CrashMode::kDropAll, false, true},
  };
  for (const Case& c : cases) {
    MemFileSystem fs;
    fs.SetFile("f", std::vector<uint8_t>(1024, 'o'));
    std::unique_ptr<File> f;
    ASSERT_TRUE(fs.Open("f", OpenMode::kReadWrite, f).ok());
    std::vector<uint8_t> n(1024, 'n');
    size_t done;
    ASSERT_TRUE(f->WriteAt(0, n.data(), n.size(), &done).ok());
    ASSERT_TRUE(f->WriteAt(1024, "tail", 4, &done).ok());
    EXPECT_EQ(fs.PendingWrites(), 2u);
    fs.Crash(c.mode, 1);
    std::vector<uint8_t> img;
    ASSERT_TRUE(fs.GetFile("f", img));
    if (c.expect_all_new) {
      EXPECT_EQ(img.size(), 1028u);
      EXPECT_EQ(img[0], 'n');
      EXPECT_EQ(img[1023], 'n');
    }
    if (c.expect_all_old) {
      EXPECT_EQ(img, std::vector<uint8_t>(1024, 'o'));
    }
  }

  // Tearing keeps whole sectors: each 512-byte piece is all old or all new, and over a few
  // seeds both outcomes occur.
  bool saw_mixed = false;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    MemFileSystem fs;
    fs.SetFile("f", std::vector<uint8_t>(2048, 'o'));
    std::unique_ptr<File> f;
    ASSERT_TRUE(fs.Open("f", OpenMode::kReadWrite, f).ok());
    std::vector<uint8_t> n(2048, 'n');
    size_t done;
    ASSERT_TRUE(f->WriteAt(0, n.data(), n.size(), &done).ok());
    fs.Crash(CrashMode::kTear, seed);
    std::vector<uint8_t> img;
    ASSERT_TRUE(fs.GetFile("f", img));
    int news = 0;
    for (int s = 0; s < 4; ++s) {
      for (int i = 1; i < 512; ++i) ASSERT_EQ(img[s * 512 + i], img[s * 512]) << "seed " << seed;
      news += img[s * 512] == 'n';
    }
    saw_mixed |= news > 0 && news < 4;
  }
  EXPECT_TRUE(saw_mixed);

  // A synced write survives every crash.
  MemFileSystem fs;
  std::unique_ptr<File> f;
  ASSERT_TRUE(fs.Create("g", f).ok());
  size_t done;
  ASSERT_TRUE(f->WriteAt(0, "kept", 4, &done).ok());
  ASSERT_TRUE(f->Sync().ok());
  ASSERT_TRUE(f->WriteAt(0, "lost", 4, &done).ok());
  fs.Crash(CrashMode::kDropAll, 0);
  std::vector<uint8_t> img;
  ASSERT_TRUE(fs.GetFile("g", img));
  EXPECT_EQ(img, Bytes("kept"));
}

TEST(FaultFileSystem, CountdownFiresOnceOrPersistentlyAndCrashStopsEverything) {
  struct Case {
    FaultPlan plan;
    // Outcome of five writes of 4 bytes: 'p' passed, 'f' failed, 's' short.
    const char* expect;
  };
  const Case cases[] = {
      {{FaultOp::kWrite, 2, FaultKind::kFail, false}, "pfppp"},
      {{FaultOp::kWrite, 2, FaultKind::kFail, true}, "pffff"},
      {{FaultOp::kWrite, 3, FaultKind::kShort, false}, "ppspp"},
      {{FaultOp::kWrite, 1, FaultKind::kShort, true}, "sssss"},
      {{FaultOp::kWrite, 4, FaultKind::kCrash, false}, "pppff"},
      {{FaultOp::kSync, 1, FaultKind::kFail, false}, "ppppp"},
  };
  for (const Case& c : cases) {
    MemFileSystem mem;
    FaultFileSystem fs(&mem);
    std::unique_ptr<File> f;
    ASSERT_TRUE(fs.Create("f", f).ok());
    fs.Arm(c.plan);
    std::string got;
    for (int i = 0; i < 5; ++i) {
      size_t done = 0;
      Status s = f->WriteAt(static_cast<uint64_t>(i) * 4, "abcd", 4, &done);
      got += !s.ok() ? 'f' : done < 4 ? 's' : 'p';
    }
    EXPECT_EQ(got, c.expect) << "nth " << c.plan.nth;
    EXPECT_EQ(fs.count(FaultOp::kWrite), c.plan.kind == FaultKind::kCrash ? 4u : 5u);
    if (c.plan.kind == FaultKind::kCrash) {
      EXPECT_TRUE(fs.crashed());
      EXPECT_FALSE(f->Sync().ok());
      EXPECT_FALSE(fs.Open("f", OpenMode::kReadOnly, f).ok());
      fs.Disarm();
      EXPECT_TRUE(fs.Open("f", OpenMode::kReadOnly, f).ok());
    }
  }

  MemFileSystem mem;
  FaultFileSystem fs(&mem);
  std::unique_ptr<File> f;
  ASSERT_TRUE(fs.Create("f", f).ok());
  fs.Arm({FaultOp::kRead, 2, FaultKind::kShort, false});
  size_t done;
  char buf[8];
  ASSERT_TRUE(f->WriteAt(0, "abcdefgh", 8, &done).ok());
  ASSERT_TRUE(f->ReadAt(0, buf, 8, &done).ok());
  EXPECT_EQ(done, 8u);
  ASSERT_TRUE(f->ReadAt(0, buf, 8, &done).ok());
  EXPECT_EQ(done, 4u);
  EXPECT_TRUE(fs.fired());
  fs.Arm({FaultOp::kSync, 1, FaultKind::kShort, false});
  EXPECT_FALSE(f->Sync().ok());
  EXPECT_TRUE(f->Sync().ok());
}

}  // namespace
}  // namespace platform
