// The GL_SSECT, GL_NODES and GL_SEGS lumps of GL nodes inside a map.
#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "world/nd_glmarkers.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_lumpbytes.h"
#include "world/p_setup.h"
#include "world/r_geometry.h"

namespace {

uint32_t U32(const uint8_t* p) { return static_cast<uint32_t>(GetLE32(p)); }
// The cast restores the sign, so 0xFFFF reads as -1 and coordinates below zero survive.
int16_t S16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

}  // namespace

void P_LoadGLSubsectors(int32_t lump) {
  // Each record is two 32-bit numbers, the seg count and then the first seg. In version 3 the
  // records start after 4 leading bytes.
  const TLumpRecords records = P_ReadLumpRecords(lump, 8, glx_GLNodesVersion == 3 ? 4 : 0);
  if (records.count == 0) I_Error("P_LoadGLSubsectors(): GL_SSECT holds no subsectors");
  NumSubsectors = P_AllocRecords(records.count, Subsectors, "subsectors");
  for (int32_t i = 0; i < NumSubsectors; i++) {
    // Read as unsigned, so 0x80000000 fails the limit below instead of turning into a negative
    // count.
    const uint32_t count = U32(records.At(i));
    const uint32_t first = U32(records.At(i) + 4);
    // Beyond int32 no seg array reaches; the segs' check then names it.
    if (count > INT32_MAX || first > INT32_MAX)
      I_Error("P_LoadGLSubsectors(): GL_SSECT record %d has invalid segs %u (%u segs)", i, first, count);
    Subsectors[i].numlines = static_cast<int32_t>(count);
    Subsectors[i].firstline = static_cast<int32_t>(first);
  }
}

void P_LoadGLNodes(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, 32);
  NumNodes = P_AllocRecords(records.count, Nodes, "nodes");
  for (int32_t i = 0; i < NumNodes; i++) {
    const uint8_t* p = records.At(i);
    node_t& no = Nodes[i];
    no.x = S16(p) * FRACUNIT;
    no.y = S16(p + 2) * FRACUNIT;
    no.dx = S16(p + 4) * FRACUNIT;
    no.dy = S16(p + 6) * FRACUNIT;
    for (int j = 0; j < 2; j++) {
      // The boxes start at byte 8 with four 16-bit values each, so the second is at 16; the two
      // 32-bit children follow at 24 and 28.
      for (int k = 0; k < 4; k++) no.bbox[j][k] = S16(p + 8 + j * 8 + k * 2) * FRACUNIT;
      const uint32_t child = U32(p + 24 + j * 4);
      // With the flag stripped, record 0 can name only subsectors and record 5 only nodes 0 to 4.
      // The subsectors must already be loaded for this test.
      const uint32_t number = child & ~NF_SUBSECTOR;
      // Children come before their parent, the root last: a descent ends.
      if ((child & NF_SUBSECTOR) ? number >= static_cast<uint32_t>(NumSubsectors)
                                 : number >= static_cast<uint32_t>(i))
        I_Error("P_LoadGLNodes(): GL_NODES record %d has invalid child %u", i, child);
      no.children[j] = child;
    }
  }
}

void P_LoadGLSegs(int32_t lump) {
  const bool wide = glx_GLNodesVersion >= 3;
  // Wide records hold 32-bit vertex numbers instead of 16-bit ones, which moves the linedef from
  // byte 4 to 8 and the side from 6 to 10.
  const TLumpRecords records = P_ReadLumpRecords(lump, wide ? 16 : 10, glx_GLNodesVersion == 3 ? 4 : 0);
  NumSegs = P_AllocRecords(records.count, Segs, "segs");
  for (int32_t i = 0; i < NumSegs; i++) {
    const uint8_t* p = records.At(i);
    const int32_t start = wide ? GetLE32(p) : GetLE16(p);
    const int32_t end = wide ? GetLE32(p + 4) : GetLE16(p + 2);
    const uint16_t linedef = GetLE16(p + (wide ? 8 : 4));
    const uint16_t side = GetLE16(p + (wide ? 10 : 6));
    const int32_t v1 = ND_GLSegVertex(start);
    const int32_t v2 = ND_GLSegVertex(end);
    // The converted numbers are checked, not the raw ones, since these index Vertexes.
    for (int32_t v : {v1, v2})
      if (v < 0 || v >= NumVertexes) I_Error("P_LoadGLSegs(): GL_SEGS record %d has invalid vertex %d", i, v);
    seg_t& li = Segs[i];
    li.Vertex1 = &Vertexes[v1];
    li.Vertex2 = &Vertexes[v2];
    // A seg on no line keeps just its vertices and the miniseg mark; P_FinishSegs still gives it a
    // length.
    if (linedef == 0xFFFF) {
      li.miniseg = 1;
      continue;
    }
    if (linedef >= NumLines) I_Error("P_LoadGLSegs(): GL_SEGS record %d has invalid linedef %d", i, linedef);
    line_t& ldef = Lines[linedef];
    if (side > 1 || ldef.sidenum[side] < 0)
      I_Error("P_LoadGLSegs(): GL_SEGS record %d has invalid side %d", i, side);
    li.angle = R_PointToAngle2(li.Vertex1->x, li.Vertex1->y, li.Vertex2->x, li.Vertex2->y);
    // The offset runs from the line's start as seen from the seg's side, so back segs measure from
    // Vertex2: on a line from x 0 to 128, a back seg starting at x 96 gets 32.
    li.offset = ND_VertexDistance(side == 0 ? *ldef.Vertex1 : *ldef.Vertex2, *li.Vertex1);
    P_SetSegLine(li, ldef, side, "P_LoadGLSegs");
  }
  P_FinishSegs("P_LoadGLSegs", "GL_SSECT");
}
