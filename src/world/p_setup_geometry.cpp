// Vertices, sectors, sides and lines.
#include <algorithm>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_fixed.h"
#include "resources/m_lebytes.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_lumpbytes.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"
#include "world/r_texturenames.h"

namespace {

// A texture number, or the complement of a colormap's number, or 0.
int16_t SideTexture(const name8_t& field) {
  const std::string name = P_MapName8(field);
  int32_t texture = R_SafeTextureNumForName(name);
  // The complement makes a colormap number negative, 5 becoming -6, so it can't be mistaken for a
  // texture; a lookup result of -1 turns back into 0.
  if (texture == 0) texture = ~R_CustomColormapNumForName(name);
  return static_cast<int16_t>(texture);
}

}  // namespace

void P_LoadVertexes(int32_t lump, int32_t gllump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPVERTEX_SIZE);
  // In-map GL vertices are fixed-point pairs after a magic word.
  const TLumpRecords gl =
      gllump >= 0 && glx_GLNodesVersion >= 2 ? P_ReadLumpRecords(gllump, 8, 4) : TLumpRecords{{}, 8, 0};
  NumVertexes = P_AllocRecords(records.count + gl.count, Vertexes, "vertices");
  // Marks where the map's own vertices end, so the numbers in LINEDEFS index the array unchanged.
  // With 100 map vertices, the first GL vertex is Vertexes[100].
  ND_FirstGLVertex = records.count;
  for (int32_t i = 0; i < gl.count; i++) {
    // Stored without scaling, unlike the map's own vertices below, which are whole units and need
    // FRACUNIT.
    Vertexes[records.count + i].x = GetLE32(gl.At(i));
    Vertexes[records.count + i].y = GetLE32(gl.At(i) + 4);
  }
  int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;
  for (int32_t i = 0; i < records.count; i++) {
    const mapvertex_t ml = P_ReadMapVertex(records.At(i));
    // The first vertex sets all four bounds. Left at 0, they would stretch the box to the origin:
    // a map between x 20000 and 30000 would measure 30000 wide instead of 10000.
    if (i == 0) {
      minx = maxx = ml.x;
      miny = maxy = ml.y;
    }
    minx = std::min<int32_t>(minx, ml.x);
    maxx = std::max<int32_t>(maxx, ml.x);
    miny = std::min<int32_t>(miny, ml.y);
    maxy = std::max<int32_t>(maxy, ml.y);
    Vertexes[i].x = ml.x * FRACUNIT;
    Vertexes[i].y = ml.y * FRACUNIT;
  }
  // Measured in whole units, so a map from x -20000 to 20000 gives 40000 and sets the flag, where
  // a fixed-point difference would have overflowed. Only the map's own vertices count, not the GL
  // ones.
  LargeCoordinates = maxx - minx > 32767 || maxy - miny > 32767;
}

void P_LoadSectors(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPSECTOR_SIZE);
  NumSectors = P_AllocRecords(records.count, Sectors, "sectors");
  for (int32_t i = 0; i < NumSectors; i++) {
    const mapsector_t ms = P_ReadMapSector(records.At(i));
    sector_t& sec = Sectors[i];
    sec.FloorHeight = ms.floorheight * FRACUNIT;
    sec.CeilingHeight = ms.ceilingheight * FRACUNIT;
    sec.FloorPicture = static_cast<int16_t>(R_FlatNumForName(P_MapName8(ms.floorpic)));
    sec.CeilingPicture = static_cast<int16_t>(R_FlatNumForName(P_MapName8(ms.ceilingpic)));
    sec.LightLevel = ms.lightlevel;
    sec.FloorLightLevel = ms.lightlevel;
    sec.CeilingLightLevel = ms.lightlevel;
    sec.Special = ms.special;
    sec.Tag = ms.tag;
    // Numbers that start out unset get -1, because 0 is the index of a real sector.
    sec.prevsec = -1;
    sec.nextsec = -1;
    sec.heightsec = -1;
    sec.floorlightsec = -1;
    sec.ceilinglightsec = -1;
    sec.topmap = -1;
    sec.midmap = -1;
    sec.bottommap = -1;
    sec.index = i;
    sec.MidSector = -1;
    sec.MidLine = -1;
    sec.Gravity = FRACUNIT;
    sec.xmul = 1;
    sec.ymul = 1;
    sec.reserved4[0] = -1;
    sec.reserved4[1] = -1;
  }
}

void P_LoadSideDefs(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPSIDEDEF_SIZE);
  NumSides = P_AllocRecords(records.count, Sides, "sides");
  for (int32_t i = 0; i < NumSides; i++) {
    const mapsidedef_t msd = P_ReadMapSideDef(records.At(i));
    if (msd.sector >= NumSectors)
      I_Error("P_LoadSideDefs(): SIDEDEFS record %d has invalid sector %d", i, msd.sector);
    side_t& sd = Sides[i];
    sd.TextureOffset = msd.textureoffset * FRACUNIT;
    sd.RowOffset = msd.rowoffset * FRACUNIT;
    sd.TopTexture = SideTexture(msd.toptexture);
    sd.BottomTexture = SideTexture(msd.bottomtexture);
    sd.MiddleTexture = SideTexture(msd.midtexture);
    // Sides hold pointers into Sectors, so that array must be loaded first and stay in place for
    // as long as the sides are used.
    sd.Sector = &Sectors[msd.sector];
  }
}

void P_LoadLineDefs(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPLINEDEF_SIZE);
  NumLines = P_AllocRecords(records.count, Lines, "lines");
  for (int32_t i = 0; i < NumLines; i++) {
    const maplinedef_t mld = P_ReadMapLineDef(records.At(i));
    for (uint16_t v : {mld.v1, mld.v2})
      if (v >= NumVertexes) I_Error("P_LoadLineDefs(): LINEDEFS record %d has invalid vertex %d", i, v);
    line_t& ld = Lines[i];
    ld.flags = mld.flags;
    ld.Special = mld.special;
    ld.Tag = mld.tag;
    ld.Vertex1 = &Vertexes[mld.v1];
    ld.Vertex2 = &Vertexes[mld.v2];
    const vertex_t& v1 = *ld.Vertex1;
    const vertex_t& v2 = *ld.Vertex2;
    // Lines longer than 32767 units wrap, as the 32-bit fields always have.
    ld.dx = M_Low32(int64_t{v2.x} - v1.x);
    // A line from y -20000 to 20000 spans 40000 units and is stored as 40000 - 65536 = -25536. The
    // slope type below is chosen from such wrapped values, while the bounding box uses the true
    // coordinates.
    ld.dy = M_Low32(int64_t{v2.y} - v1.y);
    // dx is tested first, so a line of no length counts as vertical. Otherwise equal signs give a
    // positive slope: dx 64 with dy 32 is positive, dx 64 with dy -32 negative.
    if (ld.dx == 0) ld.slopetype = ST_VERTICAL;
    else if (ld.dy == 0) ld.slopetype = ST_HORIZONTAL;
    else ld.slopetype = (ld.dx > 0) == (ld.dy > 0) ? ST_POSITIVE : ST_NEGATIVE;
    ld.bbox[BOXLEFT] = std::min(v1.x, v2.x);
    ld.bbox[BOXRIGHT] = std::max(v1.x, v2.x);
    ld.bbox[BOXBOTTOM] = std::min(v1.y, v2.y);
    ld.bbox[BOXTOP] = std::max(v1.y, v2.y);

    // 0xFFFF is the record's mark for no side. Other numbers are widened to int32, so side 40000
    // stays positive and is judged against NumSides.
    int32_t front = mld.sidenum[0] == 0xFFFF ? -1 : mld.sidenum[0];
    int32_t back = mld.sidenum[1] == 0xFFFF ? -1 : mld.sidenum[1];
    // A front side is required, so even -1 is replaced here. For the back side -1 is an ordinary
    // one-sided line and passes the test further down without a message.
    if (front < 0 || front >= NumSides) {
      if (devparm)
        ConsolePrintf("P_LoadLineDefs(): Line %d does has invalid front sidedef %d\r\n", i, front);
      // Side 0 stands in; with no sides at all there is nothing to stand in.
      front = NumSides > 0 ? 0 : -1;
    }
    if (back >= NumSides) {
      if (devparm)
        ConsolePrintf("P_LoadLineDefs(): Line %d does has invalid back sidedef %d\r\n", i, back);
      // Kept, the number would index the side table beyond its end later.
      back = -1;
    }
    // From here on both numbers are either -1 or below NumSides, so a sign test is enough before
    // indexing Sides.
    ld.sidenum[0] = front;
    ld.sidenum[1] = back;
    ld.FrontSector = front >= 0 ? Sides[front].Sector : nullptr;
    // A line flagged ML_TWOSIDED but lacking a back side keeps the flag here with a null
    // BackSector; P_SetSegLine clears it when it meets a front seg of that line.
    ld.BackSector = back >= 0 ? Sides[back].Sector : nullptr;
    if (mld.flags & ML_GAMEWALL) ld.wallflags |= WF_GAMEWALL;
  }
}
