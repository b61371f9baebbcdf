/*
 * Serialises level records into one little-endian byte vector. Bytes() lays down the body in a
 * fixed order, puts a zeroed header in front, places the start block, and fills the header last,
 * when the counts and the start offset are settled. The optional fields change just the numbers
 * written, not the records that follow, so a count can disagree with its data. Grids go through
 * CodeGrid unless ready-made words are supplied.
 */
#include "resources/tz_levelwriter.h"

#include <algorithm>

#include "resources/m_lebytes.h"

namespace {

using TBytes = TarnoLevelWriter::TBytes;

// Keeps the low 16 bits, low byte first: -1 becomes FF FF, and a value outside 16 bits loses its
// upper part.
void Put16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Fields go to fixed offsets in a zero-filled record, so bytes without a field, such as the first
// 28, stay 0.
TBytes SectorBytes(const tzsector_t& s) {
  TBytes b(TZ_LEVELSECTORSIZE, 0);
  uint8_t* p = b.data();
  Put16(p + 28, s.floortexture);
  Put16(p + 30, s.ceilingtexture);
  Put16(p + 32, s.floorheight);
  Put16(p + 34, s.ceilingheight);
  p[36] = s.light;
  p[37] = s.flags;
  for (int i = 0; i < 4; i++) {
    PutLE32(p + 38 + 4 * i, s.floorslope[i]);
    PutLE32(p + 54 + 4 * i, s.ceilingslope[i]);
  }
  PutLE32(p + 70, s.floorangle);
  PutLE32(p + 74, s.ceilingangle);
  // Each array of three takes 12 bytes and leaves a four-byte slot before the next one. The centre
  // values written below fill those slots: nodex covers 78 to 89 and floorcentrex follows at 90.
  for (int i = 0; i < 3; i++) {
    PutLE32(p + 78 + 4 * i, s.nodex[i]);
    PutLE32(p + 94 + 4 * i, s.nodey[i]);
    PutLE32(p + 110 + 4 * i, s.floorheights[i]);
    PutLE32(p + 126 + 4 * i, s.ceilingheights[i]);
  }
  PutLE32(p + 90, s.floorcentrex);
  PutLE32(p + 106, s.floorcentrey);
  PutLE32(p + 122, s.ceilingcentrex);
  PutLE32(p + 138, s.ceilingcentrey);
  return b;
}

TBytes WallBytes(const tzwall_t& w) {
  TBytes b(TZ_LEVELWALLSIZE, 0);
  uint8_t* p = b.data();
  PutLE32(p + 10, w.x1);
  PutLE32(p + 14, w.y1);
  PutLE32(p + 18, w.x2);
  PutLE32(p + 22, w.y2);
  Put16(p + 26, w.frontsector);
  Put16(p + 28, w.backsector);
  PutLE32(p + 72, static_cast<int32_t>(w.flags));
  Put16(p + 76, w.xoffset);
  Put16(p + 78, w.texture);
  Put16(p + 80, w.uppertexture);
  Put16(p + 82, w.hitpoints);
  Put16(p + 84, w.trigger);
  return b;
}

TBytes ThingBytes(const tzthing_t& t) {
  TBytes b(TZ_LEVELTHINGSIZE, 0);
  uint8_t* p = b.data();
  p[0] = t.skill;
  PutLE32(p + 5, t.x);
  PutLE32(p + 9, t.y);
  p[13] = t.angle;
  Put16(p + 14, t.height);
  PutLE32(p + 22, t.kind);
  Put16(p + 26, t.a);
  Put16(p + 28, t.b);
  Put16(p + 30, t.c);
  return b;
}

void Append(TBytes& out, const TBytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void AppendWords(TBytes& out, const std::vector<uint16_t>& words) {
  for (uint16_t w : words) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
  }
}

// Head bytes padded or cut to size, with a count written at 28.
TBytes Head(const TBytes& head, int32_t size) {
  // The minimum keeps a short head from being read past its end; resize then supplies the missing
  // zeros.
  TBytes b(head.begin(), head.begin() + std::min<size_t>(head.size(), size));
  b.resize(size, 0);
  return b;
}

}  // namespace

std::vector<uint16_t> TarnoLevelWriter::CodeGrid(const std::vector<int16_t>& cells, int32_t width) {
  std::vector<uint16_t> words;
  const int32_t count = static_cast<int32_t>(cells.size());
  // The width must be positive, since row * width reaching the cell count is what ends the loop.
  for (int32_t row = 0; row * width < count; row++) {
    // Runs stop at the row's end even if the next row continues the value. The last row may be
    // short.
    const int32_t end = std::min(count, (row + 1) * width);
    for (int32_t i = row * width; i < end;) {
      int32_t run = 1;
      while (i + run < end && cells[i + run] == cells[i]) run++;
      const uint16_t value = static_cast<uint16_t>(cells[i]);
      // A coded run costs three words, so it saves space from four cells on: 5 5 5 5 becomes
      // marker, 5, 4, while 5 5 5 stays as it is. A cell equal to the marker is coded even when
      // single, or it would read as the start of a run.
      if (run >= 4 || value == TZ_LEVELGRIDRUN) {
        words.insert(words.end(), {TZ_LEVELGRIDRUN, value, static_cast<uint16_t>(run)});
      } else {
        words.insert(words.end(), static_cast<size_t>(run), value);
      }
      i += run;
    }
  }
  return words;
}

TarnoLevelWriter::TBytes TarnoLevelWriter::Bytes() const {
  const int32_t width = TZ_LevelGridWidth(gridshape);
  TBytes body;
  for (const tzsector_t& s : sectors) Append(body, SectorBytes(s));
  for (const tzwall_t& w : walls) Append(body, WallBytes(w));
  AppendWords(body, firstgrid.empty() ? CodeGrid(FilledGrid(0), width) : firstgrid);
  for (const tzthing_t& t : things) Append(body, ThingBytes(t));
  AppendWords(body, triggergrid.empty() ? CodeGrid(FilledGrid(-1), width) : triggergrid);
  for (const TAction& a : actions) {
    TBytes head = Head(a.head, TZ_ACTIONHEADSIZE);
    Put16(head.data() + 28, a.paramcount.value_or(static_cast<int16_t>(a.params.size())));
    Append(body, head);
    Append(body, a.params);
  }
  for (const TTrigger& t : triggers) {
    TBytes head = Head(t.head, TZ_TRIGGERHEADSIZE);
    PutLE32(head.data() + 28, t.referencecount.value_or(static_cast<int32_t>(t.references.size())));
    Append(body, head);
    for (const TBytes& r : t.references) Append(body, Head(r, TZ_TRIGGERREFSIZE));
  }

  TBytes out(TZ_LEVELHEADERSIZE, 0);
  Append(out, body);
  // With the header already in front, the size of out is the offset at which an appended block
  // lands.
  const int32_t at = startoffset.value_or(static_cast<int32_t>(out.size()));
  TBytes block;
  for (const tzstart_t& s : starts) {
    uint8_t record[TZ_LEVELSTARTSIZE];
    PutLE32(record, s.x);
    PutLE32(record + 4, s.y);
    PutLE32(record + 8, s.z);
    record[12] = s.angle;
    block.insert(block.end(), record, record + TZ_LEVELSTARTSIZE);
  }
  // An offset past the end is reached with zero padding: 1200 after 1000 bytes adds 200 zeros. An
  // offset inside the data, negative, or of 16 MiB and more gets the block appended instead, while
  // the header still states the offset asked for.
  if (at >= static_cast<int32_t>(out.size()) && at < (1 << 24)) {
    out.resize(static_cast<size_t>(at), 0);
    Append(out, block);
  } else {
    Append(out, block);
  }

  // Taken after the last append, because growing the vector may move its storage.
  uint8_t* h = out.data();
  PutLE32(h, magic);
  PutLE32(h + 4, triggercount.value_or(static_cast<int32_t>(triggers.size())));
  PutLE32(h + 8, actioncount.value_or(static_cast<int32_t>(actions.size())));
  PutLE32(h + 29, wallcount.value_or(static_cast<int32_t>(walls.size())));
  PutLE32(h + 33, sectorcount.value_or(static_cast<int32_t>(sectors.size())));
  PutLE32(h + 41, thingcount.value_or(static_cast<int32_t>(things.size())));
  Put16(h + 65, gridshape);
  PutLE32(h + 69, at);
  return out;
}
