// FieldDesc encoding and decoding, byte by byte through the two little-endian words, and
// the entry-class masking of a stored descriptor.
#include "console/field_desc.h"

namespace console {

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

bool IsNumericType(int type) { return type == kTypeAmount || (type >= 10 && type <= 19); }

bool FieldDescFits(const FieldDesc& d) {
  return InRange(d.column, 0, 127) && InRange(d.row, 0, 31) && InRange(d.special, 0, 15) &&
         InRange(d.width, 0, 127) && InRange(d.area, 0, 511) && InRange(d.entry_class, 0, 3) &&
         InRange(d.type, 0, 31);
}

bool EncodeFieldDesc(const FieldDesc& d, uint8_t* out) {
  if (!FieldDescFits(d)) return false;
  uint16_t a = static_cast<uint16_t>(d.column | (d.row << 7) | (d.special << 12));
  uint16_t b = static_cast<uint16_t>(d.width | (d.area << 7));
  PutWord(out, a);
  PutWord(out + 2, b);
  out[4] = static_cast<uint8_t>(d.entry_class | (d.upper_case ? 4 : 0) | (d.type << 3));
  out[5] = d.entry_required ? 1 : 0;
  return true;
}

FieldDesc DecodeFieldDesc(const uint8_t* in) {
  uint16_t a = Word(in);
  uint16_t b = Word(in + 2);
  FieldDesc d;
  d.column = a & 0x7F;
  d.row = (a >> 7) & 0x1F;
  d.special = a >> 12;
  d.width = in[2] & 0x7F;
  d.area = b >> 7;
  d.entry_class = in[4] & 3;
  d.upper_case = (in[4] & 4) != 0;
  d.type = in[4] >> 3;
  d.entry_required = (in[5] & 1) != 0;
  return d;
}

bool TakesUpperCase(const FieldDesc& d) {
  return d.upper_case || d.type == kTypeCheck || d.type == kTypeYesNo ||
         d.type == kTypeTaxpayerOrSpouse;
}

int MaskEntryClass(uint8_t* desc, uint8_t mask) {
  desc[4] = static_cast<uint8_t>(desc[4] & (mask | 0xFC));
  return desc[4] & 3;
}

}  // namespace console
