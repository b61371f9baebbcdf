/*
 * Turns the accumulated light grid into text, row by row, and writes it to a file for the console
 * command. It reads the grid as the last build left it, before conversion to texels, so shadow
 * weights do not appear. The exported volume is a cube, and rows above the grid's height come out
 * empty.
 */
#include "OPENGL/gl_lightmapexport.h"

#include <cmath>
#include <cstdint>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_wholefile.h"
#include "OPENGL/gl_lightmapgrid.h"

namespace {

constexpr int32_t EDGE = 256;

// Scales to 256 steps and caps at 255, so that 0.5 gives 128 and 1.0 gives 255. Without the cap a
// bright channel would carry into the next one in the packed number.
uint32_t Channel(float v) {
  const float r = std::nearbyint(v * 256);
  if (!(r > 0)) return 0;  // NaN too
  return r >= 255 ? 255 : static_cast<uint32_t>(r);
}

uint32_t CellColour(const GLLightmap& map, int32_t x, int32_t y, int32_t z) {
  // Tested before indexing: the cube may be taller than the grid, and after shut-down there is no
  // grid at all.
  if (y >= LIGHTMAP_Y || !map.grid) return 0;
  const GLLightmapCell& c = map.grid[glx_LightmapCell(x, y, z)];
  // Red 1.0 with green 0.5 packs to 255 + 128 * 256 = 33023.
  return Channel(c.red) + Channel(c.green) * 256 + Channel(c.blue) * 65536;
}

void AppendRow(const GLLightmap& map, int32_t x, int32_t y, std::string& out) {
  uint32_t row[EDGE];
  int32_t first = EDGE;
  // Running backwards leaves first at the lowest filled cell. An empty row keeps 256 and becomes
  // "skip 256"; a row filled from cell 0 has no skip and starts with a blank.
  for (int32_t z = EDGE - 1; z >= 0; z--) {
    row[z] = CellColour(map, x, y, z);
    if (row[z] != 0) first = z;
  }
  if (first > 0) out += "skip " + std::to_string(first);
  for (int32_t z = first; z < EDGE; z++) out += " " + std::to_string(row[z]);
  out += "\r\n";
}

// Looks for ".." anywhere, so a name such as "a..b" is refused too. The colon covers drive
// letters.
bool SafeName(const std::string& name) {
  const bool absolute = name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos;
  return !absolute && name.find("..") == std::string::npos;
}

}  // namespace

std::string glx_LightmapExportText(const GLLightmap& map) {
  std::string out = "256\r\n";
  // An empty row, "skip 256" and its line end, takes 10 bytes, so this suits a mostly empty
  // volume; fuller ones make the string grow.
  out.reserve(size_t{EDGE} * EDGE * 11);
  for (int32_t a = 0; a < EDGE; a++)
    for (int32_t b = 0; b < EDGE; b++) AppendRow(map, EDGE - 1 - a, EDGE - 1 - b, out);
  return out;
}

void glx_CmdExportLightmap(const std::string& name, const std::string&) {
  if (name.empty()) {
    ConsolePrint("Please specify the output filename\r\n");
    return;
  }
  // Commands come from archives and scripts too: nothing is written outside DATA/.
  if (!SafeName(name)) {
    I_Warning("vox_exportlightmap(): Invalid output filename %s\r\n", name);
    return;
  }
  MakeDirs(M_CDROMPath("DATA"));
  const std::string path = M_CDROMPath("DATA/" + name);
  const std::string text = glx_LightmapExportText(glx_Lightmap);
  if (!M_WriteFile(path, text.data(), static_cast<int32_t>(text.size())))
    I_Warning("vox_exportlightmap(): Can not write %s\r\n", path);
}
