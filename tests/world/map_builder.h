// Builds the lumps of one binary map through TWadWriter from records given in
// a test, and puts the WAD into the lump directory. Every lump is optional;
// the game lumps may sit at any offset from the marker.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stringlist.h"
#include "resources/w_addfile.h"
#include "resources/w_maplumps.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/p_maplumps.h"

struct TMapVertex {
  int16_t x = 0, y = 0;
};
struct TMapThing {
  int16_t x = 0, y = 0, angle = 0, type = 0, options = 7;
};
struct TMapLine {
  uint16_t v1 = 0, v2 = 0;
  int16_t flags = 1, special = 0, tag = 0;
  uint16_t front = 0, back = 0xFFFF;
};
struct TMapSide {
  int16_t xoffset = 0, yoffset = 0;
  std::string top = "-", bottom = "-", middle = "-";
  uint16_t sector = 0;
};
struct TMapSector {
  int16_t floor = 0, ceiling = 128;
  std::string floorpic = "FLOOR", ceilingpic = "CEIL";
  int16_t light = 160, special = 0, tag = 0;
};
struct TMapSeg {
  uint16_t v1 = 0, v2 = 0;
  int16_t angle = 0;
  uint16_t line = 0, side = 0;
  int16_t offset = 0;
};
struct TMapSubsector {
  uint16_t numsegs = 0, firstseg = 0;
};
struct TMapNode {
  int16_t x = 0, y = 0, dx = 0, dy = 0;
  int16_t box[2][4] = {};
  uint16_t children[2] = {};
};

class TMapBuilder {
 public:
  std::string name = "E1M1";
  std::vector<TMapVertex> vertices;
  std::vector<TMapLine> lines;
  std::vector<TMapSide> sides;
  std::vector<TMapSector> sectors;
  std::vector<TMapThing> things;
  // Unset: one subsector holding one front seg per line, and no nodes.
  std::optional<std::vector<TMapSeg>> segs;
  std::optional<std::vector<TMapSubsector>> subsectors;
  std::optional<std::vector<TMapNode>> nodes;
  std::string reject;
  // Offsets of the classic lumps to leave out of the WAD altogether.
  std::vector<int32_t> omitted;

  int32_t AddVertex(int16_t x, int16_t y) {
    vertices.push_back({x, y});
    return static_cast<int32_t>(vertices.size() - 1);
  }

  int32_t AddSector(const TMapSector& sector = {}) {
    sectors.push_back(sector);
    return static_cast<int32_t>(sectors.size() - 1);
  }

  int32_t AddSide(uint16_t sector, const TMapSide& side = {}) {
    sides.push_back(side);
    sides.back().sector = sector;
    return static_cast<int32_t>(sides.size() - 1);
  }

  int32_t AddLine(const TMapLine& line) {
    lines.push_back(line);
    return static_cast<int32_t>(lines.size() - 1);
  }

  // A one-sided line with a fresh front side in the sector.
  int32_t AddWall(uint16_t v1, uint16_t v2, uint16_t sector) {
    TMapLine line;
    line.v1 = v1;
    line.v2 = v2;
    line.front = static_cast<uint16_t>(AddSide(sector));
    return AddLine(line);
  }

  // A two-sided line with fresh sides in the front and back sectors.
  int32_t AddTwoSided(uint16_t v1, uint16_t v2, uint16_t front, uint16_t back) {
    TMapLine line;
    line.v1 = v1;
    line.v2 = v2;
    line.flags = 0x0004;
    line.front = static_cast<uint16_t>(AddSide(front));
    line.back = static_cast<uint16_t>(AddSide(back));
    return AddLine(line);
  }

  // A closed polygon of one-sided walls around a new sector; returns the sector.
  int32_t AddPolygon(const std::vector<TMapVertex>& corners, const TMapSector& sector = {}) {
    const int32_t sec = AddSector(sector);
    const auto first = static_cast<uint16_t>(vertices.size());
    for (const TMapVertex& v : corners) AddVertex(v.x, v.y);
    const auto n = static_cast<uint16_t>(corners.size());
    for (uint16_t i = 0; i < n; i++)
      AddWall(static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + (i + 1) % n), static_cast<uint16_t>(sec));
    return sec;
  }

  // A game lump (or any lump) at an offset from the marker, 11 or more.
  void SetLump(int32_t offset, const std::string& lumpname, const std::string& bytes) {
    extra[offset] = {lumpname, bytes};
  }

  // The binary angle of a seg from v1 to v2, high 16 bits.
  int16_t SegAngle(uint16_t v1, uint16_t v2) const {
    if (v1 >= vertices.size() || v2 >= vertices.size()) return 0;  // a map spoilt on purpose
    const double a = std::atan2(static_cast<double>(vertices[v2].y - vertices[v1].y), static_cast<double>(vertices[v2].x - vertices[v1].x));
    const double turns = a / (2 * M_PI);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(std::lround(turns * 65536.0)) & 0xFFFF));
  }

  void Write(TWadWriter& wad) const {
    wad.AddSeparator(name);
    std::vector<wadseg_t> segrecords;
    if (segs) {
      for (const TMapSeg& s : *segs) segrecords.push_back({s.v1, s.v2, s.angle, s.line, s.side, s.offset});
    } else {
      for (size_t i = 0; i < lines.size(); i++)
        segrecords.push_back({lines[i].v1, lines[i].v2, SegAngle(lines[i].v1, lines[i].v2), static_cast<uint16_t>(i), 0, 0});
    }
    std::vector<wadsubsector_t> subrecords;
    if (subsectors) {
      for (const TMapSubsector& s : *subsectors) subrecords.push_back({s.numsegs, s.firstseg});
    } else {
      subrecords.push_back({static_cast<uint16_t>(segrecords.size()), 0});
    }
    std::vector<wadthing_t> thingrecords;
    for (const TMapThing& t : things) thingrecords.push_back({t.x, t.y, t.angle, t.type, t.options});
    std::vector<wadlinedef_t> linerecords;
    for (const TMapLine& l : lines) linerecords.push_back({l.v1, l.v2, l.flags, l.special, l.tag, {l.front, l.back}});
    std::vector<wadsidedef_t> siderecords;
    for (const TMapSide& s : sides) siderecords.push_back({s.xoffset, s.yoffset, s.top, s.bottom, s.middle, s.sector});
    std::vector<wadvertex_t> vertexrecords;
    for (const TMapVertex& v : vertices) vertexrecords.push_back({v.x, v.y});
    std::vector<wadnode_t> noderecords;
    for (const TMapNode& n : nodes.value_or(std::vector<TMapNode>{})) {
      wadnode_t& r = noderecords.emplace_back(wadnode_t{n.x, n.y, n.dx, n.dy, {}, {n.children[0], n.children[1]}});
      std::copy(&n.box[0][0], &n.box[0][0] + 8, &r.bbox[0][0]);
    }
    std::vector<wadsector_t> sectorrecords;
    for (const TMapSector& s : sectors)
      sectorrecords.push_back({s.floor, s.ceiling, s.floorpic, s.ceilingpic, s.light, s.special, s.tag});

    Add(wad, ML_THINGS, "THINGS", W_MapLumpBytes(thingrecords));
    Add(wad, ML_LINEDEFS, "LINEDEFS", W_MapLumpBytes(linerecords));
    Add(wad, ML_SIDEDEFS, "SIDEDEFS", W_MapLumpBytes(siderecords));
    Add(wad, ML_VERTEXES, "VERTEXES", W_MapLumpBytes(vertexrecords));
    Add(wad, ML_SEGS, "SEGS", W_MapLumpBytes(segrecords));
    Add(wad, ML_SSECTORS, "SSECTORS", W_MapLumpBytes(subrecords));
    Add(wad, ML_NODES, "NODES", W_MapLumpBytes(noderecords));
    Add(wad, ML_SECTORS, "SECTORS", W_MapLumpBytes(sectorrecords));
    const std::vector<uint8_t> rejectbytes(reject.begin(), reject.end());
    Add(wad, ML_REJECT, "REJECT", rejectbytes);
    Add(wad, ML_BLOCKMAP, "BLOCKMAP", rejectbytes);
    const int32_t last = extra.empty() ? ML_BLOCKMAP : extra.rbegin()->first;
    for (int32_t offset = ML_BLOCKMAP + 1; offset <= last; offset++) {
      auto it = extra.find(offset);
      if (it == extra.end()) wad.AddData("NOLUMP", "", 0);
      else wad.AddData(it->second.first, it->second.second.data(), static_cast<int32_t>(it->second.second.size()));
    }
  }

  // Writes the WAD as <folder>/<name>.wad and makes it the whole lump
  // directory; returns the marker lump.
  int32_t Install(const std::string& folder) const {
    TWadWriter wad;
    Write(wad);
    if (!InstallWad(wad, folder + "/" + name + ".wad")) return -1;
    return W_CheckNumForName(name);
  }

  // Saves any WAD as path and makes it the whole lump directory, quietly.
  static bool InstallWad(TWadWriter& wad, const std::string& path) {
    if (!wad.SaveToFile(path)) return false;
    TDStringList files;
    files.Add(path);
    TPrintHook previous = PrintHook;
    PrintHook = [](const std::string&) {};
    W_InitMultipleFiles(files);
    PrintHook = previous;
    return true;
  }

  // Little-endian bytes of values that fit 16 bits, signed or not, for the
  // lumps a test makes itself.
  static void Put16(std::string& out, std::initializer_list<int32_t> values) {
    for (int32_t v : values) {
      out.push_back(static_cast<char>(v & 0xFF));
      out.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
  }
  static void Put32(std::string& out, std::initializer_list<int32_t> values) {
    for (int32_t v : values) {
      const auto u = static_cast<uint32_t>(v);
      for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
  }

 private:
  // Adds the lump unless omitted.
  void Add(TWadWriter& wad, int32_t offset, const char* lumpname, const std::vector<uint8_t>& bytes) const {
    if (std::find(omitted.begin(), omitted.end(), offset) == omitted.end())
      wad.AddData(lumpname, bytes.data(), static_cast<int32_t>(bytes.size()));
  }

  std::map<int32_t, std::pair<std::string, std::string>> extra;
};
