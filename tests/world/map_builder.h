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
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"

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
    std::vector<TMapSeg> segrecords;
    std::vector<TMapSubsector> subrecords;
    if (segs) {
      segrecords = *segs;
    } else {
      for (size_t i = 0; i < lines.size(); i++)
        segrecords.push_back({lines[i].v1, lines[i].v2, SegAngle(lines[i].v1, lines[i].v2), static_cast<uint16_t>(i), 0, 0});
    }
    if (subsectors) subrecords = *subsectors;
    else subrecords.push_back({static_cast<uint16_t>(segrecords.size()), 0});

    std::string bytes;
    for (const TMapThing& t : things) Put16(bytes, {t.x, t.y, t.angle, t.type, t.options});
    Add(wad, 1, "THINGS", bytes);
    for (const TMapLine& l : lines) Put16(bytes, {l.v1, l.v2, l.flags, l.special, l.tag, l.front, l.back});
    Add(wad, 2, "LINEDEFS", bytes);
    for (const TMapSide& s : sides) {
      Put16(bytes, {s.xoffset, s.yoffset});
      PutName(bytes, s.top);
      PutName(bytes, s.bottom);
      PutName(bytes, s.middle);
      Put16(bytes, {s.sector});
    }
    Add(wad, 3, "SIDEDEFS", bytes);
    for (const TMapVertex& v : vertices) Put16(bytes, {v.x, v.y});
    Add(wad, 4, "VERTEXES", bytes);
    for (const TMapSeg& s : segrecords) Put16(bytes, {s.v1, s.v2, s.angle, s.line, s.side, s.offset});
    Add(wad, 5, "SEGS", bytes);
    for (const TMapSubsector& s : subrecords) Put16(bytes, {s.numsegs, s.firstseg});
    Add(wad, 6, "SSECTORS", bytes);
    for (const TMapNode& n : nodes.value_or(std::vector<TMapNode>{})) {
      Put16(bytes, {n.x, n.y, n.dx, n.dy});
      for (const auto& box : n.box) Put16(bytes, {box[0], box[1], box[2], box[3]});
      Put16(bytes, {n.children[0], n.children[1]});
    }
    Add(wad, 7, "NODES", bytes);
    for (const TMapSector& s : sectors) {
      Put16(bytes, {s.floor, s.ceiling});
      PutName(bytes, s.floorpic);
      PutName(bytes, s.ceilingpic);
      Put16(bytes, {s.light, s.special, s.tag});
    }
    Add(wad, 8, "SECTORS", bytes);
    bytes = reject;
    Add(wad, 9, "REJECT", bytes);
    Add(wad, 10, "BLOCKMAP", bytes);
    const int32_t last = extra.empty() ? 10 : extra.rbegin()->first;
    for (int32_t offset = 11; offset <= last; offset++) {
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
    const std::string path = folder + "/" + name + ".wad";
    if (!wad.SaveToFile(path)) return -1;
    TDStringList files;
    files.Add(path);
    TPrintHook previous = PrintHook;
    PrintHook = [](const std::string&) {};
    W_InitMultipleFiles(files);
    PrintHook = previous;
    return W_CheckNumForName(name);
  }

  // Little-endian bytes of values that fit 16 bits, signed or not.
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
  static void PutName(std::string& out, const std::string& text) {
    std::string field = text.substr(0, 8);
    field.resize(8, '\0');
    out += field;
  }

 private:
  // Adds the lump unless omitted and empties bytes for the next one.
  void Add(TWadWriter& wad, int32_t offset, const char* lumpname, std::string& bytes) const {
    if (std::find(omitted.begin(), omitted.end(), offset) == omitted.end())
      wad.AddData(lumpname, bytes.data(), static_cast<int32_t>(bytes.size()));
    bytes.clear();
  }

  std::map<int32_t, std::pair<std::string, std::string>> extra;
};
