// The map lumps the library writes read back through the loaders' decoders:
// one record of each kind, with values at the edges of their fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/w_maplumps.h"
#include "world/p_maplumps.h"

namespace {

// Each writer call is checked for length before its bytes are decoded. The P_Read functions get a
// bare pointer with no size, so the fatal ASSERT_EQ keeps a short lump from being read past its
// end.
TEST(MapLumpBytes, EveryRecordReadsBackFieldByField) {
  const auto things = W_MapLumpBytes(std::vector<wadthing_t>{{-32768, 32767, 90, 3004, 0x2007}});
  ASSERT_EQ(things.size(), size_t{MAPTHING_SIZE});
  const mapthingrecord_t thing = P_ReadMapThing(things.data());
  EXPECT_EQ(thing.x, -32768);
  EXPECT_EQ(thing.y, 32767);
  EXPECT_EQ(thing.type, 3004);
  EXPECT_EQ(thing.options, 0x2007);

  // Negative values in the second and last words show that the sign survives and that no word is
  // dropped or shifted.
  const auto rthings = W_MapLumpBytes(std::vector<wadrthing_t>{{{{100, -1, 2, 3, -4}}}});
  ASSERT_EQ(rthings.size(), size_t{MAPRTHING_SIZE});
  EXPECT_EQ(P_ReadMapRThing(rthings.data()).words[1], -1);
  EXPECT_EQ(P_ReadMapRThing(rthings.data()).words[4], -4);

  // v1 holds the largest unsigned 16-bit number while tag is signed, so 65535 and -2 must both
  // come back unchanged. A side number of 0xFFFF is still 65535 at this stage. It becomes -1 only
  // when P_LoadLineDefs builds the line.
  const auto lines = W_MapLumpBytes(std::vector<wadlinedef_t>{{65535, 7, 0x2004, 11, -2, {3, 0xFFFF}}});
  ASSERT_EQ(lines.size(), size_t{MAPLINEDEF_SIZE});
  const maplinedef_t line = P_ReadMapLineDef(lines.data());
  EXPECT_EQ(line.v1, 65535);
  EXPECT_EQ(line.flags, 0x2004);
  EXPECT_EQ(line.tag, -2);
  EXPECT_EQ(line.sidenum[0], 3);
  EXPECT_EQ(line.sidenum[1], 0xFFFF);

  // Names are cut to eight bytes or padded with NULs.
  const auto sides = W_MapLumpBytes(std::vector<wadsidedef_t>{{-8, 16, "STARTAN3X", "-", "", 65535}});
  ASSERT_EQ(sides.size(), size_t{MAPSIDEDEF_SIZE});
  const mapsidedef_t side = P_ReadMapSideDef(sides.data());
  EXPECT_EQ(side.textureoffset, -8);
  EXPECT_EQ(P_MapName8(side.toptexture), "STARTAN3");
  // Both strings are built with an explicit length of eight, so the seven padding NULs take part
  // in the comparison instead of ending it.
  EXPECT_EQ(std::string(side.bottomtexture.c, side.bottomtexture.c + 8), std::string("-\0\0\0\0\0\0\0", 8));
  EXPECT_EQ(P_MapName8(side.midtexture), "");
  EXPECT_EQ(side.sector, 65535);

  // Two records show the stride: the second must start exactly MAPVERTEX_SIZE bytes after the
  // first, with no padding between them.
  const auto vertexes = W_MapLumpBytes(std::vector<wadvertex_t>{{-1, 256}, {3, 4}});
  ASSERT_EQ(vertexes.size(), size_t{2 * MAPVERTEX_SIZE});
  EXPECT_EQ(P_ReadMapVertex(vertexes.data()).x, -1);
  EXPECT_EQ(P_ReadMapVertex(vertexes.data() + MAPVERTEX_SIZE).y, 4);

  // The angle is signed and the linedef number is not, so 40000, which is above 32767, must not
  // turn negative.
  const auto segs = W_MapLumpBytes(std::vector<wadseg_t>{{1, 2, -16384, 40000, 1, -5}});
  ASSERT_EQ(segs.size(), size_t{MAPSEG_SIZE});
  const mapseg_t seg = P_ReadMapSeg(segs.data());
  EXPECT_EQ(seg.angle, -16384);
  EXPECT_EQ(seg.linedef, 40000);
  EXPECT_EQ(seg.offset, -5);

  const auto subsectors = W_MapLumpBytes(std::vector<wadsubsector_t>{{4, 65535}});
  ASSERT_EQ(subsectors.size(), size_t{MAPSUBSECTOR_SIZE});
  EXPECT_EQ(P_ReadMapSubsector(subsectors.data()).firstseg, 65535);

  // Child 0x8001 has its top bit set and must stay a positive number, while the last box value,
  // -8, must stay negative.
  wadnode_t record{-64, 32, 128, -1, {{1, 2, 3, 4}, {5, 6, 7, -8}}, {0x8001, 2}};
  const auto nodes = W_MapLumpBytes(std::vector<wadnode_t>{record});
  ASSERT_EQ(nodes.size(), size_t{MAPNODE_SIZE});
  const mapnode_t node = P_ReadMapNode(nodes.data());
  EXPECT_EQ(node.dy, -1);
  EXPECT_EQ(node.bbox[0][0], 1);
  EXPECT_EQ(node.bbox[1][3], -8);
  EXPECT_EQ(node.children[0], 0x8001);
  EXPECT_EQ(node.children[1], 2);

  // FLOOR4_8 fills all eight bytes and leaves no room for a NUL, so the name reader has to stop by
  // count.
  const auto sectors = W_MapLumpBytes(std::vector<wadsector_t>{{-8, 128, "FLOOR4_8", "F_SKY1", 255, 0x0400, 9}});
  ASSERT_EQ(sectors.size(), size_t{MAPSECTOR_SIZE});
  const mapsector_t sector = P_ReadMapSector(sectors.data());
  EXPECT_EQ(sector.floorheight, -8);
  EXPECT_EQ(P_MapName8(sector.floorpic), "FLOOR4_8");
  EXPECT_EQ(P_MapName8(sector.ceilingpic), "F_SKY1");
  EXPECT_EQ(sector.special, 0x0400);
  EXPECT_EQ(sector.tag, 9);

  EXPECT_TRUE(W_MapLumpBytes(std::vector<wadthing_t>{}).empty());
}

}  // namespace
