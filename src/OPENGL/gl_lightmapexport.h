// The last lightmap build written out as a QZVOX text volume of edge 256.
#pragma once

#include <string>

struct GLLightmap;

// "256", then one line per row (x = 255 - a, y = 255 - b, z = 0..255) for
// a, b = 0..255: "skip N" for N leading empty cells, then the cells' colours
// (red + green * 256 + blue * 65536 of the accumulated colour x 256), each
// after a blank. Lines end with CR LF.
std::string glx_LightmapExportText(const GLLightmap& map);
// Console command "vox_exportlightmap" name: the file under DATA/; a name
// that is absolute or holds ".." is refused.
void glx_CmdExportLightmap(const std::string& name, const std::string& unused);
