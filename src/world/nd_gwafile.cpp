/*
 * Reads a GWA file into memory, checks that its directory and GL lumps lie inside it, and decodes
 * them into one set of record types whatever the format version. The constructor gathers the lumps
 * and the version first, since record sizes and signature skips depend on the version, and decodes
 * afterwards. The version is also left in a global that vertex number translation reads, so
 * opening another file can change how numbers are interpreted. Vertex, seg and child numbers
 * inside the records are not checked here.
 */
#include "world/nd_gwafile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_format.h"
#include "Base/m_strings.h"
#include "resources/m_lebytes.h"

int32_t glx_GLNodesVersion = 0;

namespace {

constexpr int32_t GWA_MAX_LUMPS = 10;

struct TGWALump {
  const uint8_t* data = nullptr;
  // The -1 is below either skip in use (0 or 4), so ReadEntries returns an empty list for an
  // absent lump without touching the null pointer.
  int64_t size = -1;  // -1: absent
};

int32_t VersionOfSignature(const uint8_t* sig) {
  if (std::memcmp(sig, "gNd2", 4) == 0) return 2;
  if (std::memcmp(sig, "gNd3", 4) == 0) return 3;
  if (std::memcmp(sig, "gNd4", 4) == 0) return 4;
  if (std::memcmp(sig, "gNd5", 4) == 0) return 5;
  return 0;
}

// The entries of a lump of fixed-size records, after a skipped signature.
template <class T, class F>
void ReadEntries(const TGWALump& lump, int64_t skip, int64_t entrysize, std::vector<T>& out, F decode) {
  out.clear();
  if (lump.size < skip) return;
  // A partial record at the end is dropped: 30 bytes of 8-byte records give 3.
  const int64_t count = (lump.size - skip) / entrysize;
  out.resize(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; i++) out[static_cast<size_t>(i)] = decode(lump.data + skip + i * entrysize);
}

int16_t S16(const uint8_t* p) { return static_cast<int16_t>(GetLE16(p)); }

// Moves the subsector mark from bit 15 to bit 31, so that both node widths yield one form: 0x8005
// becomes 0x80000005, while 0x0005 stays 5.
uint32_t Child16(uint16_t child) {
  return (child & 0x8000u) ? (GL_NF_SUBSECTOR | (child & 0x7FFFu)) : child;
}

}  // namespace

bool TGWAFile::Reject(const std::string& message) const {
  if (origin_ == TGWAOrigin::Built) I_Error(message);
  I_Warning(message + "\r\n");
  return false;
}

TGWAFile::TGWAFile(std::string_view filename, TGWAOrigin origin) : filename_(filename), origin_(origin) {
  std::ifstream in(filename_, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int64_t filesize = static_cast<int64_t>(file.size());
  if (!in.is_open() || filesize < 12) {
    I_Warning("TGWAFile.Create(): Can not read %s\r\n", filename_);
    return;
  }
  const int32_t count = GetLE32(file.data() + 4);
  if (count > GWA_MAX_LUMPS || count < 1) {
    Reject(FormatText("TGWAFile.Create(): Standalone GWA constains %d lumps", count));
    return;
  }
  const int64_t diroffset = GetLE32(file.data() + 8);
  // Offsets and sizes are widened to 64 bits before adding, so large values cannot wrap and slip
  // under filesize. A directory entry takes 16 bytes: position, size and an 8-byte name.
  if (diroffset < 0 || diroffset + int64_t{count} * 16 > filesize) {
    I_Warning("TGWAFile.Create(): The directory of %s lies outside the file\r\n", filename_);
    return;
  }

  TGWALump vert, ssect, glnodes, glsegs;
  int32_t version = 0;
  for (int32_t i = 0; i < count; i++) {
    const uint8_t* entry = file.data() + diroffset + i * 16;
    const char* rawname = reinterpret_cast<const char*>(entry + 8);
    // A name of full 8 characters has no terminating zero, hence the bounded length.
    const std::string name = UpperCaseAscii(std::string_view(rawname, strnlen(rawname, 8)));
    TGWALump* lump = name == "GL_VERT" ? &vert : name == "GL_SSECT" ? &ssect : name == "GL_NODES" ? &glnodes
                   : name == "GL_SEGS" ? &glsegs : nullptr;
    if (!lump) continue;
    const int64_t pos = GetLE32(entry);
    const int64_t size = GetLE32(entry + 4);
    if (pos < 0 || size < 0 || pos + size > filesize) {
      I_Warning("TGWAFile.Create(): Lump %s of %s lies outside the file\r\n", name, filename_);
      return;
    }
    lump->data = file.data() + pos;
    lump->size = size;
    // A gNd2 in GL_VERT sets 2, and a later GL_SEGS with gNd3 raises it to 3. Without a known
    // signature the version stays 0.
    if (size >= 4 && (lump == &vert || (lump == &glsegs && std::memcmp(lump->data, "gNd3", 4) == 0))) {
      version = VersionOfSignature(lump->data);
    }
  }
  glx_GLNodesVersion = version;
  ConsolePrintf("TGWAFile.Create(): GL v%d nodes found.\r\n", version);

  ReadEntries(vert, version == 0 ? 0 : 4, 8, vertexes,
              [](const uint8_t* p) { return glvert_t{GetLE32(p), GetLE32(p + 4)}; });
  if (version == 0 || version == 2)
    ReadEntries(ssect, 0, 4, subsectors,
                [](const uint8_t* p) { return glsubsector_t{GetLE16(p), GetLE16(p + 2)}; });
  else
    ReadEntries(ssect, version == 3 ? 4 : 0, 8, subsectors,
                [](const uint8_t* p) { return glsubsector_t{GetLE32(p), GetLE32(p + 4)}; });
  const bool widenodes = version >= 4;
  // A node is 24 bytes of coordinates and boxes plus two children, of 2 bytes each (28 in all) or
  // 4 bytes each (32).
  ReadEntries(glnodes, 0, widenodes ? 32 : 28, nodes, [widenodes](const uint8_t* p) {
    glnode_t n{};
    n.x = S16(p), n.y = S16(p + 2), n.dx = S16(p + 4), n.dy = S16(p + 6);
    for (int b = 0; b < 8; b++) n.bbox[b / 4][b % 4] = S16(p + 8 + 2 * b);
    for (int c = 0; c < 2; c++)
      n.children[c] = widenodes ? static_cast<uint32_t>(GetLE32(p + 24 + 4 * c)) : Child16(GetLE16(p + 24 + 2 * c));
    return n;
  });
  if (version == 0 || version == 2)
    ReadEntries(glsegs, 0, 10, segs, [](const uint8_t* p) {
      // The 16-bit numbers are widened without sign, so vertex 0x8003 becomes 32771 and keeps its
      // GL mark in bit 15.
      return glseg_t{GetLE16(p), GetLE16(p + 2), GetLE16(p + 4), GetLE16(p + 6), GetLE16(p + 8)};
    });
  else
    ReadEntries(glsegs, version == 3 ? 4 : 0, 16, segs, [](const uint8_t* p) {
      return glseg_t{GetLE32(p), GetLE32(p + 4), GetLE16(p + 8), GetLE16(p + 10), GetLE32(p + 12)};
    });
  valid_ = true;
}
