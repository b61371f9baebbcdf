// The TEXTMAP of a test builder's map, and a lump directory of its marker and
// that TEXTMAP. Tests and benchmarks share it.
#pragma once

#include <string>

#include "Base/m_format.h"
#include "map_builder.h"

// Every record with every key the conversion reads; side numbers of 0xFFFF
// are left out, as a text map says "no side".
inline std::string UDMFText(const TMapBuilder& map) {
  std::string text = "namespace = \"tarno\";\n";
  for (const TMapVertex& v : map.vertices) text += FormatText("vertex { x = %d.0; y = %d.0; }\n", v.x, v.y);
  for (const TMapLine& l : map.lines) {
    text += FormatText("linedef { v1 = %d; v2 = %d; special = %d; id = %d; sidefront = %d;", l.v1, l.v2, l.special,
                       l.tag, l.front);
    if (l.back != 0xFFFF) text += FormatText(" sideback = %d;", l.back);
    if (l.flags & 0x0001) text += " blocking = true;";
    if (l.flags & 0x0004) text += " twosided = true;";
    text += " }\n";
  }
  for (const TMapSide& s : map.sides)
    text += FormatText(
        "sidedef { offsetx = %d; offsety = %d; texturetop = \"%s\"; texturebottom = \"%s\"; texturemiddle = \"%s\"; "
        "sector = %d; }\n",
        s.xoffset, s.yoffset, s.top, s.bottom, s.middle, s.sector);
  for (const TMapSector& s : map.sectors)
    text += FormatText(
        "sector { heightfloor = %d; heightceiling = %d; texturefloor = \"%s\"; textureceiling = \"%s\"; "
        "lightlevel = %d; special = %d; id = %d; }\n",
        s.floor, s.ceiling, s.floorpic, s.ceilingpic, s.light, s.special, s.tag);
  for (const TMapThing& t : map.things) {
    text += FormatText("thing { x = %d.0; y = %d.0; angle = %d; type = %d;", t.x, t.y, t.angle, t.type);
    if (t.options & 0x0001) text += " skill1 = true;";
    if (t.options & 0x0002) text += " skill3 = true;";
    if (t.options & 0x0004) text += " skill4 = true;";
    if (t.options & 0x0008) text += " ambush = true;";
    if (!(t.options & 0x0010)) text += " single = true;";
    text += " }\n";
  }
  return text;
}

// The marker and a TEXTMAP lump after it as the whole lump directory, saved
// as path; returns the marker, -1 when it could not be saved.
inline int32_t InstallTextMap(const std::string& mapname, const std::string& text, const std::string& path) {
  TWadWriter wad;
  wad.AddSeparator(mapname);
  wad.AddString("TEXTMAP", text);
  if (!TMapBuilder::InstallWad(wad, path)) return -1;
  return W_CheckNumForName(mapname);
}
