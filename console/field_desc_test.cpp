// Tests of FieldDesc: known descriptors decode to their fields and encode back to the same
// bytes, out-of-range members are refused, and the entry-class masking works in place.
#include "console/field_desc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>

namespace console {
namespace {

using Bytes = std::array<uint8_t, kFieldDescSize>;

std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t v : b) {
    snprintf(buf, sizeof buf, "%02X ", v);
    s += buf;
  }
  return s;
}

TEST(FieldDesc, KnownDescriptorsDecodeAndEncodeBack) {
  struct Case {
    Bytes bytes;
    FieldDesc desc;
  };
  const Case cases[] = {
      // Text entry field: column 4, row 7, width 15, string byte 21, entry class 3.
      {{0x84, 0x03, 0x8F, 0x0A, 0x03, 0x00}, {4, 7, 0, 15, 21, 3, false, 0, false}},
      // Display-only amount in numeric element 4: column 70, row 8, width 9, type 1.
      {{0x46, 0x04, 0x09, 0x02, 0x08, 0x00}, {70, 8, 0, 9, 4, 0, false, 1, false}},
      // Every member at its largest.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, {127, 31, 15, 127, 511, 3, true, 31, true}},
      {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 0, 0, 0, false, 0, false}},
      // Special field 2, row 19, column 23, width 15, string byte 101, upper case, type 0.
      {{0x97, 0x29, 0x8F, 0x32, 0x05, 0x00}, {23, 19, 2, 15, 101, 1, true, 0, false}},
      // Required date field: type 2, numeric-free, area 300.
      {{0x0A, 0x0A, 0x08, 0x96, 0x11, 0x01}, {10, 20, 0, 8, 300, 1, false, 2, true}},
  };
  for (const Case& c : cases) {
    FieldDesc got = DecodeFieldDesc(c.bytes.data());
    EXPECT_EQ(got, c.desc) << Hex(c.bytes);
    Bytes back{};
    ASSERT_TRUE(EncodeFieldDesc(c.desc, back.data())) << Hex(c.bytes);
    EXPECT_EQ(back, c.bytes) << "encoded " << Hex(back) << " for " << Hex(c.bytes);
  }
}

TEST(FieldDesc, UnusedBitsOfByte5AreIgnored) {
  const Bytes b = {0x84, 0x03, 0x8F, 0x0A, 0x03, 0xFE};
  FieldDesc d = DecodeFieldDesc(b.data());
  EXPECT_FALSE(d.entry_required);
  EXPECT_EQ(d.area, 21);
}

TEST(FieldDesc, RandomMembersRoundTrip) {
  std::mt19937 rng(6);
  for (int i = 0; i < 5000; ++i) {
    FieldDesc d{static_cast<int>(rng() % 128), static_cast<int>(rng() % 32),
                static_cast<int>(rng() % 16),  static_cast<int>(rng() % 128),
                static_cast<int>(rng() % 512), static_cast<int>(rng() % 4),
                rng() % 2 == 0,                static_cast<int>(rng() % 32),
                rng() % 2 == 0};
    Bytes b{};
    ASSERT_TRUE(EncodeFieldDesc(d, b.data()));
    ASSERT_EQ(DecodeFieldDesc(b.data()), d) << Hex(b);
    ASSERT_EQ(b[5] & 0xFE, 0);
  }
}

TEST(FieldDesc, EncodeRefusesMembersThatDoNotFit) {
  const FieldDesc ok{10, 5, 0, 8, 20, 1, false, 1, false};
  struct Case {
    const char* name;
    FieldDesc d;
  };
  auto with = [&](auto change) {
    FieldDesc d = ok;
    change(d);
    return d;
  };
  const Case cases[] = {
      {"column 128", with([](FieldDesc& d) { d.column = 128; })},
      {"column -1", with([](FieldDesc& d) { d.column = -1; })},
      {"row 32", with([](FieldDesc& d) { d.row = 32; })},
      {"special 16", with([](FieldDesc& d) { d.special = 16; })},
      {"width 128", with([](FieldDesc& d) { d.width = 128; })},
      {"area 512", with([](FieldDesc& d) { d.area = 512; })},
      {"entry class 4", with([](FieldDesc& d) { d.entry_class = 4; })},
      {"type 32", with([](FieldDesc& d) { d.type = 32; })},
  };
  for (const Case& c : cases) {
    Bytes b;
    b.fill(0xAA);
    EXPECT_FALSE(EncodeFieldDesc(c.d, b.data())) << c.name;
    EXPECT_EQ(b, Bytes({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA})) << c.name << " wrote bytes";
  }
  Bytes b{};
  EXPECT_TRUE(EncodeFieldDesc(ok, b.data()));
}

TEST(FieldDesc, NumericTypes) {
  for (int type = 0; type < 32; ++type) {
    bool numeric = type == 1 || (type >= 10 && type <= 19);
    EXPECT_EQ(IsNumericType(type), numeric) << "type " << type;
  }
}

TEST(FieldDesc, UpperCaseIsForcedForOneCharacterChoiceTypes) {
  for (int type = 0; type < 32; ++type) {
    FieldDesc d;
    d.type = type;
    bool forced = type == 7 || type == 8 || type == 9;
    EXPECT_EQ(TakesUpperCase(d), forced) << "type " << type;
    d.upper_case = true;
    EXPECT_TRUE(TakesUpperCase(d)) << "type " << type;
  }
}

TEST(FieldDesc, MaskingClearsClassBitOneInThePlace) {
  // Entry class before -> after masking with the program's mask of 1.
  const int after[4] = {0, 1, 0, 1};
  for (int cls = 0; cls < 4; ++cls) {
    Bytes b = {0x46, 0x04, 0x09, 0x02, static_cast<uint8_t>(0x0C | cls), 0x01};
    Bytes before = b;
    EXPECT_EQ(MaskEntryClass(b.data()), after[cls]) << "class " << cls;
    EXPECT_EQ(b[4], static_cast<uint8_t>(0x0C | after[cls])) << "class " << cls;
    for (int i : {0, 1, 2, 3, 5}) EXPECT_EQ(b[i], before[i]) << "byte " << i;
    // The change lasts: masking again finds the same class.
    EXPECT_EQ(MaskEntryClass(b.data()), after[cls]);
  }
  // A mask that includes bit 1 keeps class 2 and 3.
  Bytes b = {0, 0, 0, 0, 0x02, 0};
  EXPECT_EQ(MaskEntryClass(b.data(), 3), 2);
  EXPECT_EQ(b[4], 0x02);
}

TEST(FieldDesc, FirstExampleIsAnEntryFieldAfterMasking) {
  Bytes b = {0x84, 0x03, 0x8F, 0x0A, 0x03, 0x00};
  EXPECT_EQ(MaskEntryClass(b.data()), 1);
  EXPECT_EQ(DecodeFieldDesc(b.data()).entry_class, 1);
  EXPECT_EQ(DecodeFieldDesc(b.data()).type, 0);
}

}  // namespace
}  // namespace console
