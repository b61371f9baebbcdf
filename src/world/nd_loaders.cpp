// The level arrays from a GWA file's vertices, subsectors, nodes and segs.
#include <cmath>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "Base/m_format.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_lumpbytes.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"
#include "world/r_geometry.h"

// Set by ND_LoadVertexes; it must hold this map's count before a GL vertex number is translated.
int32_t ND_FirstGLVertex = 0;

// Works on the unsigned bits, so that a mark in bit 31 can be tested and cleared. With version 5
// and 1200 map vertices, 0x80000007 becomes 1207, while 7 stays 7. The result is not checked for
// range; ND_LoadGWASegs does that before it indexes Vertexes.
int32_t ND_GLVertexIndex(int32_t number) {
  const uint32_t n = static_cast<uint32_t>(number);
  uint32_t mark = 0;
  switch (glx_GLNodesVersion) {
    case 3:
    case 4: mark = 0x40000000u; break;
    case 5: mark = 0x80000000u; break;
    default: mark = 0x8000u; break;
  }
  if (n & mark) return static_cast<int32_t>(int64_t{ND_FirstGLVertex} + (n & ~mark));
  return number;
}

int32_t ND_VertexDistance(const vertex_t& a, const vertex_t& b) {
  // Coordinates are converted before subtracting: points at -20000 and 20000 are 40000 units
  // apart, more than 16.16 fixed point can hold.
  const long double dx = FixedToExtended(b.x) - FixedToExtended(a.x);
  const long double dy = FixedToExtended(b.y) - FixedToExtended(a.y);
  return ExtendedToFixed(sqrtl(dx * dx + dy * dy));
}

int32_t ND_LoadVertexes(int32_t lump, const TGWAFile& gwa) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPVERTEX_SIZE);
  const int32_t numgl = static_cast<int32_t>(gwa.vertexes.size());
  // One array holds both kinds, map vertices first, so GL vertex k ends up at records.count + k.
  NumVertexes = P_AllocRecords(records.count + numgl, Vertexes, "vertices");
  ND_FirstGLVertex = records.count;
  // The start values lie outside the 16-bit coordinate range, so the first vertex replaces them.
  // Without map vertices both spans are -200000 and LargeCoordinates is false; a map from -20000
  // to 20000 spans 40000 and sets it.
  int32_t minx = 100000, maxx = -100000, miny = 100000, maxy = -100000;
  for (int32_t i = 0; i < records.count; i++) {
    const mapvertex_t ml = P_ReadMapVertex(records.At(i));
    minx = std::min<int32_t>(minx, ml.x);
    maxx = std::max<int32_t>(maxx, ml.x);
    miny = std::min<int32_t>(miny, ml.y);
    maxy = std::max<int32_t>(maxy, ml.y);
    // Map coordinates are whole units and need scaling; the GL ones below are already fixed point
    // and are copied unchanged.
    Vertexes[i].x = ml.x * FRACUNIT;
    Vertexes[i].y = ml.y * FRACUNIT;
  }
  for (int32_t i = 0; i < numgl; i++) {
    Vertexes[records.count + i].x = gwa.vertexes[static_cast<size_t>(i)].x;
    Vertexes[records.count + i].y = gwa.vertexes[static_cast<size_t>(i)].y;
  }
  // GL vertices lie inside the map: only the map's own span counts.
  LargeCoordinates = maxx - minx > 32767 || maxy - miny > 32767;
  return numgl;
}

bool ND_LoadSubsectors(const TGWAFile& gwa) {
  // Everything that finds a point's subsector needs at least one.
  if (gwa.subsectors.empty())
    return gwa.Reject(FormatText("ND_LoadSubsectors(): %s: GL_SSECT holds no subsectors", gwa.FileName()));
  NumSubsectors = P_AllocRecords(static_cast<int32_t>(gwa.subsectors.size()), Subsectors, "subsectors");
  for (int32_t i = 0; i < NumSubsectors; i++) {
    // The seg range is stored unchecked; ND_LoadGWASegs checks it once NumSegs is set.
    Subsectors[i].numlines = gwa.subsectors[static_cast<size_t>(i)].numsegs;
    Subsectors[i].firstline = gwa.subsectors[static_cast<size_t>(i)].firstseg;
  }
  return true;
}

// Compares children with NumSubsectors, so the subsectors must be loaded first. A bad child ends
// the loading at once and leaves the later nodes unfilled.
bool ND_LoadNodes(const TGWAFile& gwa) {
  NumNodes = P_AllocRecords(static_cast<int32_t>(gwa.nodes.size()), Nodes, "nodes");
  for (int32_t i = 0; i < NumNodes; i++) {
    const glnode_t& gn = gwa.nodes[static_cast<size_t>(i)];
    node_t& no = Nodes[i];
    no.x = gn.x * FRACUNIT;
    no.y = gn.y * FRACUNIT;
    no.dx = gn.dx * FRACUNIT;
    no.dy = gn.dy * FRACUNIT;
    for (int j = 0; j < 2; j++) {
      for (int k = 0; k < 4; k++) no.bbox[j][k] = gn.bbox[j][k] * FRACUNIT;
      const uint32_t child = gn.children[j];
      // The mark is stripped only for the range check; the stored child keeps it. Node 5 may name
      // nodes 0 to 4 or a loaded subsector, while node 0 can have only subsectors as children.
      const uint32_t number = child & ~GL_NF_SUBSECTOR;
      // The builder writes children before their parent and the root last;
      // a child at or after its node would let a descent loop.
      if ((child & GL_NF_SUBSECTOR) ? number >= static_cast<uint32_t>(NumSubsectors)
                                    : number >= static_cast<uint32_t>(i))
        return gwa.Reject(
            FormatText("ND_LoadNodes(): %s: GL_NODES record %d has invalid child %u", gwa.FileName(), i, child));
      no.children[j] = child;
    }
  }
  return true;
}

// Works in two passes: each seg first gets its vertices and line, then each subsector's range is
// checked against the finished segs. Vertices, lines and subsectors must already be loaded.
bool ND_LoadGWASegs(const TGWAFile& gwa) {
  NumSegs = P_AllocRecords(static_cast<int32_t>(gwa.segs.size()), Segs, "segs");
  for (int32_t i = 0; i < NumSegs; i++) {
    const glseg_t& gs = gwa.segs[static_cast<size_t>(i)];
    seg_t& li = Segs[i];
    const int32_t v1 = ND_GLVertexIndex(gs.start);
    const int32_t v2 = ND_GLVertexIndex(gs.end);
    for (int32_t v : {v1, v2})
      if (v < 0 || v >= NumVertexes)
        return gwa.Reject(
            FormatText("ND_LoadSegs(): %s: GL_SEGS record %d has invalid vertex %d", gwa.FileName(), i, v));
    li.Vertex1 = &Vertexes[v1];
    li.Vertex2 = &Vertexes[v2];
    // Tested before the line check, which would reject 0xFFFF in a map with fewer lines. A miniseg
    // has no line, so its angle, offset and line data are not set here.
    if (gs.linedef == 0xFFFF) {
      li.miniseg = 1;
      continue;
    }
    if (gs.linedef >= NumLines)
      return gwa.Reject(
          FormatText("ND_LoadSegs(): %s: GL_SEGS record %d has invalid linedef %d", gwa.FileName(), i, gs.linedef));
    line_t& ldef = Lines[gs.linedef];
    // A side number above 1 must not index sidenum. It becomes -1 and is rejected together with a
    // side whose sidenum entry is negative.
    const int32_t side = gs.side <= 1 ? ldef.sidenum[gs.side] : -1;
    if (side < 0)
      return gwa.Reject(
          FormatText("ND_LoadSegs(): %s: GL_SEGS record %d has invalid side %d", gwa.FileName(), i, gs.side));
    li.angle = R_PointToAngle2(li.Vertex1->x, li.Vertex1->y, li.Vertex2->x, li.Vertex2->y);
    // The offset is measured from the end where the side starts: the line's Vertex1 for side 0,
    // and Vertex2 for side 1, which runs the other way.
    li.offset = ND_VertexDistance(*li.Vertex1, gs.side == 0 ? *ldef.Vertex1 : *ldef.Vertex2);
    P_SetSegLine(li, ldef, gs.side, "ND_LoadSegs");
  }
  P_SetSegLengths();
  for (int32_t i = 0; i < NumSubsectors; i++) {
    const subsector_t& ss = Subsectors[i];
    // The sum is taken in 64 bits so that a huge firstline cannot wrap. With 100 segs, firstline
    // 98 passes with 2 lines and fails with 3. Zero lines can pass here but fail the test below,
    // since no seg is then looked at.
    if (ss.firstline < 0 || ss.numlines < 0 || int64_t{ss.firstline} + ss.numlines > NumSegs)
      return gwa.Reject(FormatText("ND_LoadSegs(): %s: GL_SSECT record %d has invalid segs %d to %d",
                                   gwa.FileName(), i, ss.firstline, int64_t{ss.firstline} + ss.numlines - 1));
    // Line grouping takes the subsector's sector from such a seg.
    bool sided = false;
    for (int32_t seg = ss.firstline; seg < ss.firstline + ss.numlines && !sided; seg++)
      sided = Segs[seg].sidedef != nullptr;
    if (!sided)
      return gwa.Reject(
          FormatText("ND_LoadSegs(): %s: GL_SSECT record %d has no seg of a line", gwa.FileName(), i));
  }
  return true;
}
