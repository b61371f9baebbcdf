/*
 * Turns vectors of map records into the raw bytes of the matching lump. The overloads are chosen
 * by record type and share one path: Lump calls a small writer per record, which appends the
 * fields to one growing buffer. The order of values in each writer is the file layout, whatever
 * the order in the structs. No header or count is written, so an empty vector gives an empty lump.
 */
#include "resources/w_maplumps.h"

#include <algorithm>
#include <initializer_list>

#include "resources/m_lebytes.h"

namespace {

using TBytes = std::vector<uint8_t>;

// Values that fit 16 bits, signed or not.
void Put16(TBytes& out, std::initializer_list<int32_t> values) {
  // Each value grows the buffer by 2 bytes and fills them: -1 and 65535 both end as FF FF.
  for (int32_t v : values) {
    out.resize(out.size() + 2);
    PutLE16(out.data() + out.size() - 2, v);
  }
}

// Appends exactly 8 bytes: F_SKY1 is followed by two NULs, an 8-character name by none.
void PutName8(TBytes& out, const std::string& name) {
  const size_t n = std::min<size_t>(name.size(), 8);
  out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
  out.insert(out.end(), 8 - n, 0);
}

template <class T, class F>
TBytes Lump(const std::vector<T>& records, F put) {
  TBytes out;
  for (const T& r : records) put(out, r);
  return out;
}

}  // namespace

TBytes W_MapLumpBytes(const std::vector<wadthing_t>& records) {
  return Lump(records, [](TBytes& out, const wadthing_t& t) { Put16(out, {t.x, t.y, t.angle, t.type, t.options}); });
}

TBytes W_MapLumpBytes(const std::vector<wadrthing_t>& records) {
  return Lump(records, [](TBytes& out, const wadrthing_t& t) {
    for (int16_t word : t.words) Put16(out, {word});
  });
}

TBytes W_MapLumpBytes(const std::vector<wadlinedef_t>& records) {
  return Lump(records, [](TBytes& out, const wadlinedef_t& l) {
    Put16(out, {l.v1, l.v2, l.flags, l.special, l.tag, l.sidenum[0], l.sidenum[1]});
  });
}

// 30 bytes a record: two offsets (4), three names (24) and the sector (2).
TBytes W_MapLumpBytes(const std::vector<wadsidedef_t>& records) {
  return Lump(records, [](TBytes& out, const wadsidedef_t& s) {
    Put16(out, {s.textureoffset, s.rowoffset});
    PutName8(out, s.upper);
    PutName8(out, s.lower);
    PutName8(out, s.middle);
    Put16(out, {s.sector});
  });
}

TBytes W_MapLumpBytes(const std::vector<wadvertex_t>& records) {
  return Lump(records, [](TBytes& out, const wadvertex_t& v) { Put16(out, {v.x, v.y}); });
}

TBytes W_MapLumpBytes(const std::vector<wadseg_t>& records) {
  return Lump(records, [](TBytes& out, const wadseg_t& s) {
    Put16(out, {s.v1, s.v2, s.angle, s.linedef, s.side, s.offset});
  });
}

TBytes W_MapLumpBytes(const std::vector<wadsubsector_t>& records) {
  return Lump(records, [](TBytes& out, const wadsubsector_t& s) { Put16(out, {s.numsegs, s.firstseg}); });
}

// 28 bytes a record: x, y, dx, dy (8), two boxes of four values (16) and two children (4).
TBytes W_MapLumpBytes(const std::vector<wadnode_t>& records) {
  return Lump(records, [](TBytes& out, const wadnode_t& n) {
    Put16(out, {n.x, n.y, n.dx, n.dy});
    for (const auto& box : n.bbox) Put16(out, {box[0], box[1], box[2], box[3]});
    Put16(out, {n.children[0], n.children[1]});
  });
}

// 26 bytes a record: the heights (4), two flat names (16) and three last values (6).
TBytes W_MapLumpBytes(const std::vector<wadsector_t>& records) {
  return Lump(records, [](TBytes& out, const wadsector_t& s) {
    Put16(out, {s.floorheight, s.ceilingheight});
    PutName8(out, s.floorflat);
    PutName8(out, s.ceilingflat);
    Put16(out, {s.light, s.special, s.tag});
  });
}
