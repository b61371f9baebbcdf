// Loading the classic map lumps into the level arrays (p_level.h). Each
// loader takes a lump number (the map marker plus the lump's offset, see
// p_maplumps.h); the order is vertices, sectors, sides, lines, then
// subsectors, nodes, segs. Numbers a record names are checked against their
// tables: one out of range is a fatal error naming the lump and record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "world/p_maprecords.h"

struct mobj_t;
class TGWAFile;

// "E%dM%d".
std::string P_GetMapName(int32_t episode, int32_t map);

// The lump number when 0 <= lump < the number of lumps and its name is name
// (both upper-cased), else -1.
int32_t P_GetGameLump(int32_t lump, std::string_view name);

// GL vertices (GL_VERT of in-map GL nodes, -1: none) follow the map's own.
void P_LoadVertexes(int32_t lump, int32_t gllump = -1);
void P_LoadSectors(int32_t lump);
void P_LoadSideDefs(int32_t lump);
void P_LoadLineDefs(int32_t lump);
void P_LoadSubsectors(int32_t lump);
void P_LoadNodes(int32_t lump);
void P_LoadSegs(int32_t lump);
// The GL_* lumps of in-map GL nodes, read by glx_GLNodesVersion; the segs
// come after the subsectors and nodes and check both.
void P_LoadGLSubsectors(int32_t lump);
void P_LoadGLNodes(int32_t lump);
void P_LoadGLSegs(int32_t lump);
// A seg's line, side and sectors; a two-sided line without its other side
// loses the flag, warned with the loader's name.
void P_SetSegLine(seg_t& seg, line_t& line, int32_t side, const char* loader);
// Checks the subsectors' seg ranges against the segs loaded (fatal, naming
// the loader and the subsector lump), then P_SetSegLengths.
void P_FinishSegs(const char* loader, const char* lumpname);
// Every seg's float length, for the OpenGL renderer.
void P_SetSegLengths();
// Keeps the REJECT lump whole in level memory with its length.
void P_LoadRejectMatrix(int32_t lump);

// Turns map E<episode>M<map> into a running world: frees the old level, loads
// the map, spawns its things, starts its logic and music. A missing map is
// fatal.
void P_SetupLevel(int32_t episode, int32_t map);

// The geometry of the map at the marker: vertices, sectors, sides, lines,
// blockmap, then subsectors, nodes and segs (from the GL nodes of the gwa
// when given, else from the in-map GL nodes after glmarker when
// glx_GLNodesVersion is above 0, else from the map's own lumps), the reject
// matrix and the grouping of lines into sectors. False when a cached gwa's
// records do not fit the map (warned); the geometry is then to be loaded anew.
bool P_LoadMapGeometry(int32_t marker, const TGWAFile* gwa, int32_t glmarker = -1);

// Chooses RandomSeed for a new game from the machine (the game flow calls it;
// a demo takes its header's seed instead). Every level of the game, every
// node and every playback then walks the seeded table alike.
void P_NewGameSeed();

// What the level set-up and P_Init call in the libraries above the world;
// each is installed by its library at start-up and skipped while nil.
struct levelsetuphooks_t {
  void (*ResetLevelRenderData)();
  void (*LinkScriptEvents)(const std::string& mapname);
  void (*DetectLargeMap)();
  void (*PrecalcSegLengths)();
  void (*DeathMatchSpawnPlayer)(int32_t player);
  void (*Clear32Cache)();
  void (*PrecacheLevel)();
  void (*InitSpriteSystem)();
  // The OpenGL build's: its objects of the old level, freed first, and the
  // preparation of the new one, the last map step.
  void (*CleanLevelMemory)();
  void (*PreprocessLevel)();
};
extern levelsetuphooks_t P_LevelSetupHooks;

// Told the function name of each step of the level set-up as it is reached
// (hooks included, installed or not); nil when nobody listens.
extern void (*P_SetupTrace)(const char* step);

// Spawns the map's things; rthingslump may be -1.
void P_LoadThings(int32_t thingslump, int32_t rthingslump);

// Where P_LoadThings hands each thing: P_SpawnMapThing unless replaced
// (tests watch what reaches the spawner through it).
using TMapThingSpawner = mobj_t* (*)(const mapthing_t& thing);
extern TMapThingSpawner P_MapThingSpawner;

// Slope markers (types 1250 to 1257) that P_LoadThings spawned.
extern int32_t SlopeMarkerCount;
