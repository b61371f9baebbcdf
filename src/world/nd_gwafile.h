// A standalone GWA file: the GL vertices, subsectors, nodes and segs glbsp
// wrote for one map, read in their wide forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_object.h"

struct glvert_t {
  int32_t x;  // fixed point
  int32_t y;
};

struct glsubsector_t {
  int32_t numsegs;
  int32_t firstseg;
};

struct glnode_t {
  int16_t x, y, dx, dy;
  int16_t bbox[2][4];
  uint32_t children[2];  // bit 31: a subsector
};

struct glseg_t {
  int32_t start;
  int32_t end;
  uint16_t linedef;  // 0xFFFF: a miniseg
  uint16_t side;
  int32_t partner;
};

constexpr uint32_t GL_NF_SUBSECTOR = 0x80000000u;

// The version of the GL nodes being loaded (0, 2, 3, 4 or 5).
extern int32_t glx_GLNodesVersion;

// Where a GWA file comes from: the node builder just wrote it, or it was
// found in the cache, where a damaged one is built again instead.
enum class TGWAOrigin { Built, Cached };

class TGWAFile : public TObject {
 public:
  // A lump count outside 1..10 is rejected (see Reject); a file that is
  // unreadable or whose directory or lumps lie outside it warns. Either
  // leaves Valid() false.
  explicit TGWAFile(std::string_view filename, TGWAOrigin origin = TGWAOrigin::Built);

  bool Valid() const { return valid_; }
  const std::string& FileName() const { return filename_; }

  // A fault of the file's content: fatal for a file just built; for a cached
  // one a warning, so that the level set-up builds it again. Returns false.
  bool Reject(const std::string& message) const;

  std::vector<glvert_t> vertexes;
  std::vector<glsubsector_t> subsectors;
  std::vector<glnode_t> nodes;
  std::vector<glseg_t> segs;

 private:
  std::string filename_;
  TGWAOrigin origin_;
  bool valid_ = false;
};

struct vertex_t;

// Index into the vertex array of a GWA seg's vertex number: a number carrying
// the version's GL mark counts from the first GL vertex, which follows the
// map's own vertices.
int32_t ND_GLVertexIndex(int32_t number);
// The distance between two vertices, in fixed point.
int32_t ND_VertexDistance(const vertex_t& a, const vertex_t& b);

// The level loaders for a map with a GWA, in this order: vertices (before
// sectors, sides and lines), then subsectors, nodes and segs. A record that
// names a number out of range, a node whose children do not come before it,
// no subsectors or a subsector without a seg of a line is the file's fault
// (TGWAFile::Reject), naming the file and the record; the loader then
// returns false.
int32_t ND_LoadVertexes(int32_t lump, const TGWAFile& gwa);
bool ND_LoadSubsectors(const TGWAFile& gwa);
bool ND_LoadNodes(const TGWAFile& gwa);
bool ND_LoadGWASegs(const TGWAFile& gwa);
// The number of map vertices ND_LoadVertexes kept, where the GL ones start.
extern int32_t ND_FirstGLVertex;
