// Level resources made by the project's own writer, converted, and the map
// lumps read back into records.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "datfile_fixture.h"
#include "resources/m_lebytes.h"
#include "resources/tz_level.h"
#include "resources/tz_levelwriter.h"

// Converts a level built with TarnoLevelWriter and parses the resulting map lumps into records
// that tests can compare field by field. ConvertLevel passes the writer's bytes through
// TZ_ConvertLevelAs into a TWadWriter; ReadConvertedLevel saves that to memory, copies the lumps
// out of it and then cuts the known map lumps into fixed-size records. The raw lumps stay
// available next to the parsed ones. RealSector and Wall are short ways to make input records.
struct TMapLine {
  int32_t v1, v2, flags, special, tag, front, back;
};
struct TMapSide {
  int32_t xoffset, rowoffset;
  std::string upper, lower, middle;
  int32_t sector;
};
struct TMapSector {
  int32_t floor, ceiling;
  std::string floorflat, ceilingflat;
  int32_t light, special, tag;
};
struct TMapPoint {
  int32_t x, y;
  bool operator==(const TMapPoint&) const = default;
};
struct TMapThing {
  int32_t x, y, angle, type, options;
};

inline int32_t S16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }
// A name that fills all 8 bytes has no terminator; find then gives npos and substr keeps the whole
// field.
inline std::string Name8(const uint8_t* p) {
  std::string s(reinterpret_cast<const char*>(p), 8);
  return s.substr(0, s.find('\0'));
}

struct TConvertedLevel {
  bool result = false;
  std::vector<TConvertedLump> lumps;
  std::vector<TMapThing> things;
  std::vector<std::array<int32_t, 5>> rthings;
  std::vector<TMapLine> lines;
  std::vector<TMapSide> sides;
  std::vector<TMapPoint> vertexes;
  std::vector<TMapSector> sectors;
  std::string rmap;

  const TConvertedLump* Lump(const std::string& name) const {
    for (const TConvertedLump& lump : lumps)
      if (lump.name == name) return &lump;
    return nullptr;
  }
  // The line's vertex numbers must lie within vertexes, here and in End.
  TMapPoint Start(const TMapLine& l) const { return vertexes[l.v1]; }
  TMapPoint End(const TMapLine& l) const { return vertexes[l.v2]; }
};

inline TConvertedLevel ReadConvertedLevel(TWadWriter& wad, bool result) {
  TConvertedLevel out;
  out.result = result;
  TDMemoryStream stream;
  wad.SaveToStream(stream);
  stream.Seek(0, 0);
  wadinfo_t header;
  std::vector<filelump_t> directory;
  EXPECT_EQ(W_ReadWadDirectory(stream, "level", header, directory), "");
  for (const filelump_t& entry : directory) {
    TConvertedLump lump{char8tostring(entry.name), std::vector<uint8_t>(static_cast<size_t>(entry.size))};
    stream.Seek(entry.filepos, 0);
    if (entry.size > 0) stream.Read(lump.bytes.data(), entry.size);
    out.lumps.push_back(std::move(lump));
  }
  // Runs each over the first lump of that name; a missing lump leaves its vector empty. A trailing
  // part shorter than a record is skipped: 25 bytes at size 10 give records at 0 and 10.
  auto records = [&out](const char* name, size_t size, auto each) {
    if (const TConvertedLump* lump = out.Lump(name))
      for (size_t at = 0; at + size <= lump->bytes.size(); at += size) each(lump->bytes.data() + at);
  };
  records("THINGS", 10, [&](const uint8_t* p) {
    out.things.push_back({S16(p), S16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8)});
  });
  records("RTHINGS", 10, [&](const uint8_t* p) {
    out.rthings.push_back({S16(p), S16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8)});
  });
  records("LINEDEFS", 14, [&](const uint8_t* p) {
    // The cast undoes the sign extension so that flags stay in 0..65535: bytes 00 80 give -32768
    // from S16 and then 32768. Special and tag stay signed.
    out.lines.push_back({GetLE16(p), GetLE16(p + 2), static_cast<uint16_t>(S16(p + 4)), S16(p + 6), S16(p + 8),
                         GetLE16(p + 10), GetLE16(p + 12)});
  });
  records("SIDEDEFS", 30, [&](const uint8_t* p) {
    out.sides.push_back({S16(p), S16(p + 2), Name8(p + 4), Name8(p + 12), Name8(p + 20), GetLE16(p + 28)});
  });
  records("VERTEXES", 4, [&](const uint8_t* p) { out.vertexes.push_back({S16(p), S16(p + 2)}); });
  // Two heights, two 8-byte flat names and three more numbers: 4 + 16 + 6 = 26 bytes.
  records("SECTORS", 26, [&](const uint8_t* p) {
    out.sectors.push_back({S16(p), S16(p + 2), Name8(p + 4), Name8(p + 12), S16(p + 20), S16(p + 22), S16(p + 24)});
  });
  if (const TConvertedLump* rmap = out.Lump("RMAP")) out.rmap = rmap->Text();
  return out;
}

inline TConvertedLevel ConvertLevel(const TarnoLevelWriter& level, const std::string& name = "E1M1",
                                    std::array<bool, 3> releases = {}, bool gamelumps = true,
                                    std::vector<uint8_t>* usedflats = nullptr) {
  const std::vector<uint8_t> bytes = level.Bytes();
  TWadWriter wad;
  std::vector<uint8_t> none;
  // The converter's answer is kept in result rather than checked here, and the lumps are read
  // either way, so a test can look at them when it is false too.
  const bool result = TZ_ConvertLevelAs(name, bytes.data(), static_cast<int32_t>(bytes.size()), wad, gamelumps,
                                        usedflats ? *usedflats : none, releases);
  return ReadConvertedLevel(wad, result);
}

// A real sector: textures 1 and 2, floor 0, ceiling 128.
inline tzsector_t RealSector(int16_t light = 0, uint8_t flags = 0) {
  tzsector_t s;
  s.floortexture = 1;
  s.ceilingtexture = 2;
  s.floorheight = 0;
  s.ceilingheight = 128;
  // Narrowing keeps the low 8 bits, so light 256 would be stored as 0.
  s.light = static_cast<uint8_t>(light);
  s.flags = flags;
  return s;
}

inline tzwall_t Wall(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t front, int16_t back,
                     uint32_t flags = TZ_WF_SOLID) {
  tzwall_t w;
  w.x1 = x1;
  w.y1 = y1;
  w.x2 = x2;
  w.y2 = y2;
  w.frontsector = front;
  w.backsector = back;
  w.flags = flags;
  return w;
}
