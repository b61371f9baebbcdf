/*
 * Links the loaded map records in one pass over the level, driven by P_GroupLines. Subsectors
 * first get their sectors from their segs; then the lines are counted per sector, and those counts
 * size and divide one shared pointer block. Bounds and isolated-line marks come after that, since
 * both read the finished line lists. CountLines and FillLineLists must apply the same test for
 * which sectors a line belongs to, or the fill stops with an error.
 */
#include "world/p_grouplines.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "Base/i_error.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"

namespace {

constexpr int16_t kTransparentSpecial = 260;
constexpr int16_t kColormapSpecial = 242;
constexpr int64_t kBlockMargin = 64 * FRACUNIT;

// The one block every sector's lines pointer points into.
line_t** SectorLineBuffer = nullptr;

// Takes the sector of the first seg that has a sidedef with one. A subsector whose Sector is
// already set skips the search, and one that finds none ends the load.
void FindSubsectorSectors() {
  for (int32_t i = 0; i < NumSubsectors; i++) {
    subsector_t& ss = Subsectors[i];
    // Loaded ranges are checked; the bound also holds for other seg sources.
    for (int32_t j = 0; j < ss.numlines && ss.firstline + j < NumSegs && !ss.Sector; j++) {
      const seg_t& seg = Segs[ss.firstline + j];
      if (seg.sidedef) ss.Sector = seg.sidedef->Sector;
    }
    if (!ss.Sector) I_Error("P_GroupLines(): Subsector %d is not part of a sector", i);
  }
}

void MarkTransparent(line_t& line) {
  // Tag 0 means untagged, so only this line is marked; matching on 0 would turn every untagged
  // line transparent.
  if (line.Tag == 0) {
    line.renderflags |= LRF_TRANSPARENT;
    return;
  }
  for (int32_t j = 0; j < NumLines; j++)
    if (Lines[j].Tag == line.Tag) Lines[j].renderflags |= LRF_TRANSPARENT;
}

int32_t CountLines() {
  int32_t total = 0;
  for (int32_t i = 0; i < NumLines; i++) {
    line_t& line = Lines[i];
    if (line.FrontSector) {
      line.FrontSector->linecount++;
      total++;
    } else if (line.BackSector) {
      I_Warning("P_GroupLines(): Line %d is missing frontsector\r\n", i);
    } else {
      I_Warning("P_GroupLines(): Line %d is missing frontsector & backsector\r\n", i);
    }
    // A line with the same sector on both sides counts once: front 3 and back 3 add 1 to the
    // total, front 3 and back 5 add 2.
    if (line.BackSector && line.BackSector != line.FrontSector) {
      line.BackSector->linecount++;
      total++;
    }
    if (line.Special == kTransparentSpecial) MarkTransparent(line);
  }
  return total;
}

// Every sector's lines in line order, in one block; one pass over the lines
// fills each sector's run.
void FillLineLists(int32_t total) {
  line_t** buffer =
      static_cast<line_t**>(P_AllocLevelArray(total, sizeof(line_t*), &SectorLineBuffer, "line references"));
  std::vector<int32_t> filled(static_cast<size_t>(NumSectors), 0);
  int32_t next = 0;
  for (int32_t i = 0; i < NumSectors; i++) {
    // Runs follow each other: line counts 3, 0 and 2 give offsets 0, 3 and 3. A sector without
    // lines can share its pointer with the next one, so linecount alone tells that its run is
    // empty.
    Sectors[i].lines = buffer ? buffer + next : nullptr;
    next += Sectors[i].linecount;
  }
  auto append = [&](sector_t* sec, line_t* line) {
    const size_t s = static_cast<size_t>(sec - Sectors);
    // Checked before the write, so a wrong count cannot spill into the next sector's run.
    if (filled[s] >= sec->linecount) I_Error("P_GroupLines(): miscounted");
    sec->lines[filled[s]++] = line;
  };
  for (int32_t i = 0; i < NumLines; i++) {
    line_t& line = Lines[i];
    if (line.FrontSector) append(line.FrontSector, &line);
    if (line.BackSector && line.BackSector != line.FrontSector) append(line.BackSector, &line);
  }
  for (int32_t i = 0; i < NumSectors; i++)
    if (filled[static_cast<size_t>(i)] != Sectors[i].linecount) I_Error("P_GroupLines(): miscounted");
}

void SetSectorBounds(sector_t& sec) {
  // Starts inside out, so the first vertex replaces all four sides. A sector without lines keeps
  // these values, and its sound origin comes to -1, -1.
  fixed_t box[4] = {INT_MIN, INT_MAX, INT_MAX, INT_MIN};
  for (int32_t j = 0; j < sec.linecount; j++) {
    for (const vertex_t* v : {sec.lines[j]->Vertex1, sec.lines[j]->Vertex2}) {
      box[BOXTOP] = std::max(box[BOXTOP], v->y);
      box[BOXBOTTOM] = std::min(box[BOXBOTTOM], v->y);
      box[BOXLEFT] = std::min(box[BOXLEFT], v->x);
      box[BOXRIGHT] = std::max(box[BOXRIGHT], v->x);
    }
  }
  // Each side is halved before adding, because the sum of two far coordinates can overflow 32
  // bits.
  sec.soundorg.x = box[BOXRIGHT] / 2 + box[BOXLEFT] / 2;
  sec.soundorg.y = box[BOXTOP] / 2 + box[BOXBOTTOM] / 2;

  // Taken in 64 bits, as the distance from the blockmap origin plus the margin can pass the
  // fixed_t range.
  const int64_t top = int64_t{box[BOXTOP]} - BlockMapOrgY + kBlockMargin;
  const int64_t bottom = int64_t{box[BOXBOTTOM]} - BlockMapOrgY - kBlockMargin;
  const int64_t right = int64_t{box[BOXRIGHT]} - BlockMapOrgX + kBlockMargin;
  const int64_t left = int64_t{box[BOXLEFT]} - BlockMapOrgX - kBlockMargin;
  sec.blockbox[BOXTOP] = std::min(P_BlockMapY64(top), BlockMapHeight - 1);
  sec.blockbox[BOXBOTTOM] = std::max(P_BlockMapY64(bottom), 0);
  sec.blockbox[BOXRIGHT] = std::min(P_BlockMapX64(right), BlockMapWidth - 1);
  sec.blockbox[BOXLEFT] = std::max(P_BlockMapX64(left), 0);
}

void ApplyColormapLines() {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t& line = Lines[i];
    if (line.Special != kColormapSpecial || line.sidenum[0] < 0) continue;
    const side_t& side = Sides[line.sidenum[0]];
    sector_t& sec = *side.Sector;
    // A negative texture number holds a colormap as its bitwise complement: -6 gives 5. Fields of
    // 0 or more leave the sector's map alone, and a later line overrides an earlier one.
    if (side.TopTexture < 0) sec.topmap = ~side.TopTexture;
    if (side.MiddleTexture < 0) sec.midmap = ~side.MiddleTexture;
    if (side.BottomTexture < 0) sec.bottommap = ~side.BottomTexture;
  }
  // Must follow the loop above, which still needs the negative numbers. It covers all sides, so
  // none keeps a negative texture number.
  for (int32_t i = 0; i < NumSides; i++) {
    side_t& side = Sides[i];
    for (int16_t* field : {&side.TopTexture, &side.MiddleTexture, &side.BottomTexture})
      if (*field < 0) *field = 0;
  }
}

int32_t VertexNumber(const vertex_t* v) { return static_cast<int32_t>(v - Vertexes); }
bool InVertexes(int32_t v) { return v >= 0 && v < NumVertexes; }

// A line neither end of which meets another line of the sector (OpenGL's
// walls leave its fills out). Counted here, once, so that both programs and a
// savegame's lines hold the same flags. counters is all zero before and after,
// so that each sector costs its lines only.
void MarkIsolatedLines(const sector_t& sec, std::vector<int32_t>& counters) {
  auto ends = [](const line_t& line, int32_t& a, int32_t& b) {
    a = VertexNumber(line.Vertex1), b = VertexNumber(line.Vertex2);
    return InVertexes(a) && InVertexes(b);
  };
  int32_t a = 0, b = 0;
  for (int32_t i = 0; i < sec.linecount; i++) {
    if (!ends(*sec.lines[i], a, b)) continue;
    // Each line adds 1 at both ends. Lines A-B, B-C and D-E leave B at 2 and the others at 1, so
    // only D-E is marked. A line that starts and ends at one vertex counts 2 there by itself and
    // stays unmarked.
    counters[static_cast<size_t>(a)]++;
    counters[static_cast<size_t>(b)]++;
  }
  for (int32_t i = 0; i < sec.linecount; i++) {
    line_t& line = *sec.lines[i];
    if (ends(line, a, b) && counters[static_cast<size_t>(a)] < 2 && counters[static_cast<size_t>(b)] < 2)
      line.renderflags |= LRF_ISOLATED;
  }
  for (int32_t i = 0; i < sec.linecount; i++)
    if (ends(*sec.lines[i], a, b)) counters[static_cast<size_t>(a)] = counters[static_cast<size_t>(b)] = 0;
}

}  // namespace

void P_GroupLines() {
  FindSubsectorSectors();
  // CountLines only adds, so counts from an earlier call must go first.
  for (int32_t i = 0; i < NumSectors; i++) Sectors[i].linecount = 0;
  FillLineLists(CountLines());
  std::vector<int32_t> counters(static_cast<size_t>(NumVertexes));
  for (int32_t i = 0; i < NumSectors; i++) {
    SetSectorBounds(Sectors[i]);
    MarkIsolatedLines(Sectors[i], counters);
  }
  ApplyColormapLines();
}
