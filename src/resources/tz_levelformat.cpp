/*
 * Decodes the bytes of one level resource into a tzlevel_t. After the fixed header a single cursor
 * runs through sectors, walls, a first grid, things, the trigger grid, actions and triggers. No
 * offsets are stored for these sections, so each starts where the one before ended and the order
 * cannot change. The first section that comes up short ends the chain, and the later ones stay
 * empty or zero. Start positions are found by an absolute offset from the header, so they are read
 * even after such a stop.
 */
#include "resources/tz_levelformat.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"

namespace {

int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

// Reads the body front to back; a record is taken only when it is whole.
class TLevelCursor {
 public:
  TLevelCursor(const uint8_t* data, int32_t size, int64_t pos) : data_(data), size_(size), pos_(pos) {}
  // The sum is 64-bit, so a huge count from the file cannot wrap around and pass the test.
  bool Has(int64_t n) const { return n >= 0 && pos_ + n <= size_; }
  int64_t Left() const { return size_ - pos_; }
  // Does not check the bounds: call Has or compare with Left first. Take(0) gives the current
  // position without moving.
  const uint8_t* Take(int64_t n) {
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  // A reference, so that TZ_DecodeLevelGrid can move this cursor past the grid it decodes.
  int64_t& Pos() { return pos_; }

 private:
  const uint8_t* data_;
  int32_t size_;
  int64_t pos_;
};

tzsector_t ReadSector(const uint8_t* p) {
  tzsector_t s;
  s.floortexture = Get16(p + 28);
  s.ceilingtexture = Get16(p + 30);
  s.floorheight = Get16(p + 32);
  s.ceilingheight = Get16(p + 34);
  s.light = p[36];
  s.flags = p[37];
  for (int i = 0; i < 4; i++) {
    s.floorslope[i] = GetLE32(p + 38 + 4 * i);
    s.ceilingslope[i] = GetLE32(p + 54 + 4 * i);
  }
  s.floorangle = GetLE32(p + 70);
  s.ceilingangle = GetLE32(p + 74);
  for (int i = 0; i < 3; i++) {
    // Each run of three values is followed by the matching centre value: nodex fills bytes 78 to
    // 89 and floorcentrex sits at 90. That is why the centres are read separately below.
    s.nodex[i] = GetLE32(p + 78 + 4 * i);
    s.nodey[i] = GetLE32(p + 94 + 4 * i);
    s.floorheights[i] = GetLE32(p + 110 + 4 * i);
    s.ceilingheights[i] = GetLE32(p + 126 + 4 * i);
  }
  s.floorcentrex = GetLE32(p + 90);
  s.floorcentrey = GetLE32(p + 106);
  s.ceilingcentrex = GetLE32(p + 122);
  s.ceilingcentrey = GetLE32(p + 138);
  return s;
}

tzwall_t ReadWall(const uint8_t* p) {
  tzwall_t w;
  w.x1 = GetLE32(p + 10);
  w.y1 = GetLE32(p + 14);
  w.x2 = GetLE32(p + 18);
  w.y2 = GetLE32(p + 22);
  w.frontsector = Get16(p + 26);
  w.backsector = Get16(p + 28);
  w.flags = static_cast<uint32_t>(GetLE32(p + 72));
  w.xoffset = Get16(p + 76);
  w.texture = Get16(p + 78);
  w.uppertexture = Get16(p + 80);
  w.hitpoints = Get16(p + 82);
  w.trigger = Get16(p + 84);
  return w;
}

tzthing_t ReadThing(const uint8_t* p) {
  tzthing_t t;
  t.skill = p[0];
  t.x = GetLE32(p + 5);
  t.y = GetLE32(p + 9);
  t.angle = p[13];
  t.height = Get16(p + 14);
  t.kind = GetLE32(p + 22);
  t.a = Get16(p + 26);
  t.b = Get16(p + 28);
  t.c = Get16(p + 30);
  return t;
}

// Fixed-size records, as many as the count says and the data holds.
template <class R, class F>
bool ReadRecords(TLevelCursor& cursor, int32_t count, int32_t recordsize, std::vector<R>& out, F read) {
  const int64_t wanted = std::max(count, 0);
  // Limits the reservation to what the data can hold, whatever the count claims. With a count of
  // 10 and 300 bytes left, 142-byte sectors give 2 records and false; a negative count gives none
  // and true.
  const int64_t fit = std::min<int64_t>(wanted, cursor.Left() / recordsize);
  out.reserve(static_cast<size_t>(fit));
  for (int64_t i = 0; i < fit; i++) out.push_back(read(cursor.Take(recordsize)));
  return fit == wanted;
}

// A head, then `count` items of itemsize of which at most maxitems are kept,
// into one zero-padded record of recordsize. False when the data ends first.
bool ReadVariableRecords(TLevelCursor& cursor, int32_t records, int32_t headsize, int32_t countoffset,
                         bool count32, int32_t itemsize, int32_t maxitems, int32_t recordsize,
                         std::vector<uint8_t>& out) {
  for (int32_t i = 0; i < records; i++) {
    if (!cursor.Has(headsize)) return false;
    // An index rather than a pointer, as the resize may move the buffer. The caller must pass a
    // recordsize that holds the head and maxitems items.
    const size_t base = out.size();
    out.resize(base + recordsize, 0);
    const uint8_t* head = cursor.Take(headsize);
    std::memcpy(out.data() + base, head, headsize);
    const int64_t count = std::max<int64_t>(count32 ? GetLE32(head + countoffset) : Get16(head + countoffset), 0);
    const int64_t bytes = count * itemsize;
    // Items over the cap are dropped from the record but still skipped in the input, or the next
    // head would be misread. A trigger with 200 references uses 2400 bytes and keeps 150 of them,
    // 1800 bytes.
    const int64_t kept = std::min<int64_t>({count, maxitems, cursor.Left() / itemsize}) * itemsize;
    std::memcpy(out.data() + base + headsize, cursor.Take(0), static_cast<size_t>(kept));
    // If the items are cut short, the record stays in out with its whole items and zeros after
    // them.
    if (!cursor.Has(bytes)) return false;
    cursor.Take(bytes);
  }
  return true;
}

}  // namespace

// Both shapes have 40960 cells: 320 * 128 and 1280 * 32.
int32_t TZ_LevelGridWidth(int16_t gridshape) { return gridshape != 0 ? 320 : 1280; }
int32_t TZ_LevelGridHeight(int16_t gridshape) { return gridshape != 0 ? 128 : 32; }

bool TZ_DecodeLevelGrid(const uint8_t* data, int32_t size, int64_t& pos, int32_t width, int32_t height,
                        int16_t* cells) {
  TLevelCursor cursor(data, size, pos);
  bool whole = true;
  for (int32_t row = 0; row < height && whole; row++) {
    // A run past the row's end spills into the next cells; the next row
    // still starts at its own first column, over the spill.
    const int64_t first = int64_t{row} * width;
    int64_t column = 0;
    while (column < width) {
      if (!cursor.Has(2)) {
        whole = false;
        break;
      }
      const uint16_t word = GetLE16(cursor.Take(2));
      int16_t value = static_cast<int16_t>(word);
      int64_t count = 1;
      // The marker word is followed by a value and a count, six bytes in all. Any other word is
      // one cell with that value.
      if (word == TZ_LEVELGRIDRUN) {
        if (!cursor.Has(4)) {
          whole = false;
          break;
        }
        const uint8_t* run = cursor.Take(4);
        value = Get16(run);
        count = std::max<int16_t>(Get16(run + 2), 0);
      }
      const int64_t cell = first + column;
      // At width 320, a run of 40 from column 300 fills cells 300 to 339; the next row then starts
      // at cell 320 and overwrites the last 20. The limit stops a run in the last row from writing
      // past the array.
      if (cells)
        for (int64_t i = cell; i < std::min<int64_t>(cell + count, TZ_LEVELGRIDCELLS); i++) cells[i] = value;
      // A run with a zero or negative count leaves the column where it is, but its bytes are used
      // up, so the loop still ends.
      column += count;
    }
  }
  pos = cursor.Pos();
  return whole;
}

bool TZ_ReadLevel(std::string_view name, const uint8_t* data, int32_t size, tzlevel_t& level) {
  // Cleared first, so a failed read does not leave data from an earlier level behind.
  level = tzlevel_t{};
  if (!data || size < 4 || GetLE32(data) != TZ_LEVELMAGIC) return false;
  if (size < TZ_LEVELHEADERSIZE) {
    I_Warning("TZ_ReadLevel(): %s is shorter than a level header\r\n", name);
    return false;
  }
  tzlevelheader_t& h = level.header;
  h.magic = GetLE32(data);
  h.triggers = GetLE32(data + 4);
  h.actions = GetLE32(data + 8);
  h.walls = GetLE32(data + 29);
  h.sectors = GetLE32(data + 33);
  h.things = GetLE32(data + 41);
  h.gridshape = Get16(data + 65);
  h.startoffset = GetLE32(data + 69);
  level.gridwidth = TZ_LevelGridWidth(h.gridshape);
  level.gridheight = TZ_LevelGridHeight(h.gridshape);
  // Filled with zeros up front, so cells that a short grid never reaches read as 0.
  level.grid.assign(TZ_LEVELGRIDCELLS, 0);

  TLevelCursor cursor(data, size, TZ_LEVELHEADERSIZE);
  const char* end = nullptr;
  if (!ReadRecords(cursor, h.sectors, TZ_LEVELSECTORSIZE, level.sectors, ReadSector))
    end = "sectors";
  else if (!ReadRecords(cursor, h.walls, TZ_LEVELWALLSIZE, level.walls, ReadWall))
    end = "walls";
  else if (!TZ_DecodeLevelGrid(data, size, cursor.Pos(), level.gridwidth, level.gridheight, nullptr))
    end = "first grid";
  else if (!ReadRecords(cursor, h.things, TZ_LEVELTHINGSIZE, level.things, ReadThing))
    end = "things";
  else if (!TZ_DecodeLevelGrid(data, size, cursor.Pos(), level.gridwidth, level.gridheight, level.grid.data()))
    end = "trigger grid";
  else if (!ReadVariableRecords(cursor, h.actions, TZ_ACTIONHEADSIZE, 28, false, 1, TZ_ACTIONMAXPARAMS,
                                TZ_ACTIONSIZE, level.actions))
    end = "actions";
  else if (!ReadVariableRecords(cursor, h.triggers, TZ_TRIGGERHEADSIZE, 28, true, TZ_TRIGGERREFSIZE,
                                TZ_TRIGGERMAXREFS, TZ_TRIGGERSIZE, level.triggers))
    end = "triggers";
  // A cut-off body only warns; the function still returns true with the records read so far.
  if (end) I_Warning("TZ_ReadLevel(): %s ends inside its %s\r\n", name, end);

  const int64_t start = h.startoffset;
  bool outside = false;
  for (int32_t i = 0; i < TZ_LEVELSTARTS; i++) {
    // In 64 bits, as the offset comes from the file and may be negative or near the 32-bit limit.
    // With offset 1000 and size 1050, starts 0 to 2 end by 1039 and are read; start 3 would end at
    // 1052 and is left out.
    const int64_t at = start + int64_t{i} * TZ_LEVELSTARTSIZE;
    if (at < 0 || at + TZ_LEVELSTARTSIZE > size) {
      outside = true;
      continue;
    }
    const uint8_t* p = data + at;
    level.starts[i] = {GetLE32(p), GetLE32(p + 4), GetLE32(p + 8), p[12]};
  }
  // Starts outside stay at (0, 0, 0).
  if (outside) I_Warning("TZ_ReadLevel(): %s has start positions outside the resource\r\n", name);
  return true;
}
