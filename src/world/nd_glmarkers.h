// GL nodes inside a map's own archive file: a marker lump ("GL_" and the
// map's name, or "GL_LEVEL" naming the map) followed by GL_VERT, GL_SEGS,
// GL_SSECT and GL_NODES. The marker's CHECKSUM must match the map's data.
#pragma once

#include <cstdint>
#include <string_view>

// The lumps after a GL marker.
enum { GL_ML_VERT = 1, GL_ML_SEGS = 2, GL_ML_SSECT = 3, GL_ML_NODES = 4 };

// 2..5 from the magic words of the lumps after marker; 0 (standard nodes)
// for a marker that is -1, lacks its four lumps or carries no known magic.
int32_t glx_GetGLNodesVersion(int32_t marker);
// The lump number of the GL marker that matches the map at maplump, or -1.
int32_t ND_FindGLLevelMarker(int32_t maplump);
// The checksum that lump states when it is a marker of the map glname
// ("GL_" + map name, by the lump's name or its MAPNAME line), else 0.
int32_t ND_CheckGLLevelMarker(int32_t lump, std::string_view glname);
// Index into the vertex array of a GL_SEGS vertex number: a number with the
// version's GL mark counts from the first GL vertex.
int32_t ND_GLSegVertex(int32_t number);
