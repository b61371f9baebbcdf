// GL nodes: the outside node builder (glbsp) run on a map, and the GWA files
// it writes, cached under DATA/BSP/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the builder is run; I_ExecProgram unless a test sets another.
using TProgramRunner = bool (*)(const std::vector<std::string>& argv, bool quiet);
extern TProgramRunner ND_ProgramRunner;
// The builder's program name, looked up on PATH ("glbsp").
extern std::string ND_GLBSPProgram;

// Adler-32 over VERTEXES (marker + 4) then LINEDEFS (marker + 2); both cached
// lumps end with the cache tag. 0 when those lumps lie past the directory.
uint32_t ND_MapChecksum(int32_t marker);
// The full path of the map's GWA file in the cache, whether it is there or
// not; "" when the map's lumps lie past the directory.
std::string ND_GWAFilePath(std::string_view mapname);
// The full path of the GL-nodes file of a whole WAD in the cache, whether it
// is there or not: the WAD's name less its extension, "-" and the CRC-32 of
// its full path in 8 lower-case hexadecimal digits, ".gwa".
std::string ND_WadGWAFilePath(std::string_view wad);
// The full path of the map's GWA file, built when it is not cached yet; ""
// when there is none. *built (when given) tells whether this call built it.
std::string ND_GetGWAFileName(std::string_view mapname, bool* built = nullptr);
// Removes the cached GWA file that does not load, with a warning, and builds
// it again; the new file's path, or "" when the builder gave none.
std::string ND_RebuildGWAFile(std::string_view mapname, const std::string& cached);
// Runs the builder on input, writing the GWA output; true when it ran and the
// output is there.
bool glx_BuildNodes(const std::string& input, const std::string& output);
// The builder's program name when it is not to be found, else "".
std::string ND_MissingNodeBuilder();
// Makes sure the map's ten lumps stand in the standard order; when not, the
// builder writes a complete-map WAD (cached under DATA/WADS/), loaded at run
// time. False when the map lacks what it needs to be played: no lump follows
// its marker, or a critical lump is missing (warned).
bool ND_NodesCheck(std::string_view mapname);
