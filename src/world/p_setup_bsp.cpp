// Subsectors, nodes, segs and the reject matrix.
#include <cmath>
#include <cstring>

#include "Base/i_error.h"
#include "Base/z_zone.h"
#include "world/nd_glnodes.h"
#include "world/p_level.h"
#include "world/p_lumpbytes.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"

// Turns a map's subsector, node and seg records into Subsectors, Nodes and Segs, and keeps the
// reject lump in memory. Nodes check their leaf children against NumSubsectors, so subsectors load
// first. Segs come last: P_LoadSegs points them at vertices, lines, sides and sectors that must
// already be filled, then P_FinishSegs tests the subsectors' seg ranges and has the segs measured.
// P_SetSegLine and P_FinishSegs also serve the loader of in-map GL segs.
void P_LoadSubsectors(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPSUBSECTOR_SIZE);
  // Everything that finds a point's subsector needs at least one. Maps
  // without nodes of their own get theirs from the node builder.
  if (records.count == 0) {
    const std::string builder = ND_MissingNodeBuilder();
    if (!builder.empty())
      I_Error("P_LoadSubsectors(): SSECTORS holds no subsectors and no GL nodes could be built: node builder %s "
              "not found",
              builder);
    I_Error("P_LoadSubsectors(): SSECTORS holds no subsectors");
  }
  NumSubsectors = P_AllocRecords(records.count, Subsectors, "subsectors");
  for (int32_t i = 0; i < NumSubsectors; i++) {
    const mapsubsector_t ms = P_ReadMapSubsector(records.At(i));
    Subsectors[i].numlines = ms.numsegs;
    Subsectors[i].firstline = ms.firstseg;
  }
}

void P_LoadNodes(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPNODE_SIZE);
  NumNodes = P_AllocRecords(records.count, Nodes, "nodes");
  for (int32_t i = 0; i < NumNodes; i++) {
    const mapnode_t mn = P_ReadMapNode(records.At(i));
    node_t& no = Nodes[i];
    no.x = mn.x * FRACUNIT;
    no.y = mn.y * FRACUNIT;
    no.dx = mn.dx * FRACUNIT;
    no.dy = mn.dy * FRACUNIT;
    for (int j = 0; j < 2; j++) {
      const uint16_t child = mn.children[j];
      // Bit 15 marks a subsector and the low 15 bits hold its number: 0x8005 is subsector 5,
      // stored as 5 with NF_SUBSECTOR set, while 0x0005 is node 5.
      if (child & 0x8000) {
        const int32_t sub = child & 0x7FFF;
        if (sub >= NumSubsectors)
          I_Error("P_LoadNodes(): NODES record %d has invalid subsector child %d", i, sub);
        no.children[j] = static_cast<uint32_t>(sub) | NF_SUBSECTOR;
      } else {
        // NumNodes is the full count from the start, so a child may name a record this loop has
        // yet to read.
        if (child >= NumNodes) I_Error("P_LoadNodes(): NODES record %d has invalid node child %d", i, child);
        no.children[j] = child;
      }
      for (int k = 0; k < 4; k++) no.bbox[j][k] = mn.bbox[j][k] * FRACUNIT;
    }
  }
}

void P_LoadSegs(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, MAPSEG_SIZE);
  NumSegs = P_AllocRecords(records.count, Segs, "segs");
  for (int32_t i = 0; i < NumSegs; i++) {
    const mapseg_t ml = P_ReadMapSeg(records.At(i));
    for (uint16_t v : {ml.v1, ml.v2})
      if (v >= NumVertexes) I_Error("P_LoadSegs(): SEGS record %d has invalid vertex %d", i, v);
    if (ml.linedef >= NumLines) I_Error("P_LoadSegs(): SEGS record %d has invalid linedef %d", i, ml.linedef);
    if (ml.side > 1) I_Error("P_LoadSegs(): SEGS record %d has invalid side %d", i, ml.side);
    seg_t& li = Segs[i];
    li.Vertex1 = &Vertexes[ml.v1];
    li.Vertex2 = &Vertexes[ml.v2];
    // The 16-bit angle becomes the upper half of the 32-bit one: a quarter turn, 0x4000, becomes
    // 0x40000000.
    li.angle = static_cast<angle_t>(static_cast<uint16_t>(ml.angle)) << 16;
    li.offset = ml.offset * FRACUNIT;
    P_SetSegLine(li, Lines[ml.linedef], ml.side, "P_LoadSegs");
  }
  P_FinishSegs("P_LoadSegs", "SSECTORS");
}

void P_SetSegLine(seg_t& seg, line_t& line, int32_t side, const char* loader) {
  seg.linedef = &line;
  // Side numbers of lines are -1 or valid: the line loader sees to that.
  const int32_t number = line.sidenum[side];
  seg.sidedef = number >= 0 ? &Sides[number] : nullptr;
  seg.FrontSector = number >= 0 ? Sides[number].Sector : nullptr;
  if (!(line.flags & ML_TWOSIDED)) return;
  // side ^ 1 swaps 0 and 1, so a seg on the back looks up the line's front side.
  const int32_t other = line.sidenum[side ^ 1];
  if (other == -1) {
    I_Warning("%s(): Line %d is marked with ML_TWOSIDED flag without backsector\r\n", loader,
              static_cast<int32_t>(&line - Lines));
    // Cleared on the line itself, so its later segs return at the flag test above and the warning
    // comes once per line.
    line.flags = static_cast<int16_t>(line.flags & ~ML_TWOSIDED);
  } else {
    seg.BackSector = Sides[other].Sector;
  }
}

void P_FinishSegs(const char* loader, const char* lumpname) {
  // Subsectors came first; their seg ranges can be checked only now.
  for (int32_t i = 0; i < NumSubsectors; i++) {
    const subsector_t& ss = Subsectors[i];
    // Summed in 64 bits because two large int32 values could overflow. Segs 10 to 14 (first 10,
    // count 5) need NumSegs of at least 15; an empty range may start at NumSegs itself.
    if (ss.firstline < 0 || ss.numlines < 0 || int64_t{ss.firstline} + ss.numlines > NumSegs)
      I_Error("%s(): %s record %d has invalid segs %d to %d", loader, lumpname, i, ss.firstline,
              int64_t{ss.firstline} + ss.numlines - 1);
  }
  P_SetSegLengths();
}

void P_SetSegLengths() {
  for (int32_t i = 0; i < NumSegs; i++) {
    seg_t& seg = Segs[i];
    // Ends at -30000 and 30000 units lie 60000 apart, more than 16.16 holds in 32 bits, hence the
    // 64-bit difference. Dividing by 65536 gives map units: a seg spanning 3 by 4 units gets
    // length 5.0.
    const float dx = static_cast<float>(seg.Vertex2->x - int64_t{seg.Vertex1->x}) / 65536.0f;
    const float dy = static_cast<float>(seg.Vertex2->y - int64_t{seg.Vertex1->y}) / 65536.0f;
    seg.gllength = std::sqrt(dx * dx + dy * dy);
  }
}

void P_LoadRejectMatrix(int32_t lump) {
  RejectMatrixSize = P_KeepLump(lump, &RejectMatrix);
}
