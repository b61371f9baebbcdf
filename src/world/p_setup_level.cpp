// The level set-up sequence. Its order is binding: each step reads what the
// steps before it built.
#include <memory>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_random.h"
#include "Base/mt_pool.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/nd_glmarkers.h"
#include "world/nd_glnodes.h"
#include "world/nd_gwafile.h"
#include "world/p_3dfloors.h"
#include "world/p_blockmap.h"
#include "world/p_bossbrain.h"
#include "world/p_musinfo.h"
#include "world/p_gamelumps.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_mapeffects.h"
#include "world/p_mapfixups.h"
#include "world/p_maplumps.h"
#include "world/p_mobj.h"
#include "world/p_mobjspawn.h"
#include "world/p_pathtrace.h"
#include "world/p_player.h"
#include "world/p_rmap.h"
#include "world/p_sectornodes.h"
#include "world/p_setup.h"
#include "world/p_slopes.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/p_udmf.h"
#include "world/r_interpolation.h"
#include "world/r_matrix.h"
#include "world/tz_forcefields.h"

levelsetuphooks_t P_LevelSetupHooks = {};
void (*P_SetupTrace)(const char* step) = nullptr;

namespace {

constexpr int32_t kParTime = 180;
// Raw view z of the console player until its ship spawns.
constexpr fixed_t kStartViewZ = 1;
// Tics drawn without interpolation after the level starts.
constexpr int32_t kInterpolationSkip = 2;

void SetupTrace(const char* step) {
  if (P_SetupTrace) P_SetupTrace(step);
}

// A step of a library above: traced, and run when installed.
template <class F, class... A>
void Hook(const char* step, F* hook, const A&... args) {
  SetupTrace(step);
  if (hook) hook(args...);
}

// With -devparm the step announces itself in the console.
void DevPrint(const char* step) {
  if (devparm) ConsolePrint(std::string(step) + "()\r\n");
}
void DevStep(const char* step) {
  DevPrint(step);
  SetupTrace(step);
}

void ResetCounters() {
  totalkills = totalitems = totalgamekills = totalsecret = 0;
  GameCoordinateWrap = false;
  LevelHasAction29 = false;
  gamefreezed = 0;
  levelstatistics.counter = 0;
  levelstatistics.partime = kParTime;
  for (player_t& player : players) {
    player.killcount = player.itemcount = player.secretcount = 0;
    player.impactcount = 0;
  }
  players[consoleplayer].viewz = kStartViewZ;
}

void FreeLevel() {
  SetupTrace("MT_WaitAllTasks");
  MT_WaitAllTasks();
  SetupTrace("Z_FreeTags");
  Z_FreeTags(ZONE_LEVEL, 99);
  // The counts go with the blocks, so that nothing reads a freed array; the
  // shared sector nodes went with them too.
  P_ClearLevelArrays();
  P_InitSectorNodes();
}

// The geometry with the GL nodes of the file, or with the map's own nodes
// when there is no file or a fresh one can not be read (it warned). False
// when a cached file does not load.
bool LoadGeometryWith(int32_t marker, const std::string& file, TGWAOrigin origin) {
  std::unique_ptr<TGWAFile> gwa;
  if (!file.empty()) gwa = std::make_unique<TGWAFile>(file, origin);
  if (gwa && !gwa->Valid()) {
    if (origin == TGWAOrigin::Cached) return false;
    gwa.reset();
  }
  if (!gwa) ConsolePrint(" GL nodes not found, using standard nodes\r\n");
  SetupTrace("P_LoadMapGeometry");
  return P_LoadMapGeometry(marker, gwa.get());
}

// GL nodes in the map's own file come first (unless switched off or in
// compatibility mode), then the cached GWA file; a cached node file that
// does not load is built again, once: the faults of a fresh file are the
// file's errors.
void LoadGeometry(const std::string& name, int32_t marker) {
  int32_t glmarker = -1;
  glx_GLNodesVersion = 0;
  if (useglnodesifavailable && !P_InCompatibilityMode()) {
    SetupTrace("ND_FindGLLevelMarker");
    glmarker = ND_FindGLLevelMarker(marker);
    glx_GLNodesVersion = glx_GetGLNodesVersion(glmarker);
  }
  if (glx_GLNodesVersion > 0) {
    SetupTrace("P_LoadMapGeometry");
    P_LoadMapGeometry(marker, nullptr, glmarker);
    return;
  }
  SetupTrace("ND_GetGWAFileName");
  bool built = false;
  const std::string file = ND_GetGWAFileName(name, &built);
  if (LoadGeometryWith(marker, file, built ? TGWAOrigin::Built : TGWAOrigin::Cached)) return;
  LoadGeometryWith(marker, ND_RebuildGWAFile(name, file), TGWAOrigin::Built);
}

void LoadGameLumps(int32_t marker) {
  DevStep("P_LoadThings");
  P_LoadThings(marker + ML_THINGS, P_GetGameLump(marker + ML_RTHINGS, "RTHINGS"));
  DevStep("P_AdjustEasyAngle");
  P_AdjustEasyAngle();
  DevStep("P_LoadGrid");
  P_LoadGrid(P_GetGameLump(marker + ML_RGRID, "RGRID"));
  DevStep("P_LoadMapGrid");
  P_LoadMapGrid(P_GetGameLump(marker + ML_RMAPGRID, "RMAPGRID"));
  DevStep("P_LoadTarnoSprites");
  P_LoadTarnoSprites(P_GetGameLump(marker + ML_RACTION, "RACTION"));
  DevStep("P_LoadTarnoTriggers");
  P_LoadTarnoTriggers(P_GetGameLump(marker + ML_RTRIGGER, "RTRIGGER"));
}

void SpawnDeathMatchPlayers() {
  if (!deathmatch) return;
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    if (!playeringame[i]) continue;
    players[i].mo = nullptr;
    Hook("G_DeathMatchSpawnPlayer", P_LevelSetupHooks.DeathMatchSpawnPlayer, i);
  }
}

}  // namespace

void P_NewGameSeed() { RandomSeed = M_SystemRandom(); }

bool P_LoadMapGeometry(int32_t marker, const TGWAFile* gwa, int32_t glmarker) {
  const bool inmap = !gwa && glmarker >= 0 && glx_GLNodesVersion > 0;
  if (!gwa && !inmap) glx_GLNodesVersion = 0;
  if (gwa) ND_LoadVertexes(marker + ML_VERTEXES, *gwa);
  else P_LoadVertexes(marker + ML_VERTEXES, inmap ? glmarker + GL_ML_VERT : -1);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  P_LoadLineDefs(marker + ML_LINEDEFS);
  P_LoadBlockMap();
  if (inmap) {
    ConsolePrintf(" GL nodes v%d found (%s)\r\n", glx_GLNodesVersion, char8tostring(W_GetNameForNum(glmarker)));
    if (glx_GLNodesVersion >= 3) P_LoadGLSubsectors(glmarker + GL_ML_SSECT);
    else P_LoadSubsectors(glmarker + GL_ML_SSECT);
    if (glx_GLNodesVersion >= 4) P_LoadGLNodes(glmarker + GL_ML_NODES);
    else P_LoadNodes(glmarker + GL_ML_NODES);
    P_LoadGLSegs(glmarker + GL_ML_SEGS);
  } else if (gwa) {
    if (!ND_LoadSubsectors(*gwa) || !ND_LoadNodes(*gwa) || !ND_LoadGWASegs(*gwa)) return false;
  } else {
    P_LoadSubsectors(marker + ML_SSECTORS);
    P_LoadNodes(marker + ML_NODES);
    P_LoadSegs(marker + ML_SEGS);
  }
  P_LoadRejectMatrix(marker + ML_REJECT);
  P_GroupLines();
  return true;
}

void P_SetupLevel(int32_t episode, int32_t map) {
  // The seed is the game's (P_NewGameSeed), not drawn anew per level.
  ResetCounters();
  Hook("glx_CleanLevelMemory", P_LevelSetupHooks.CleanLevelMemory);
  FreeLevel();

  Hook("R_ResetLevelRenderData", P_LevelSetupHooks.ResetLevelRenderData);
  SetupTrace("P_InitThinkers");
  P_InitThinkers();
  SetupTrace("P_InitTraceHits");
  P_InitTraceHits();
  SetupTrace("W_Reload");
  W_Reload();

  const std::string name = P_GetMapName(episode, map);
  ConsolePrint("\r\n-------------\r\n");
  ConsolePrintf("Loading %s\r\n", name);
  if (spawnrandommonsters) ConsolePrintf(" Random monsters seed=%d\r\n", RandomSeed);

  SetupTrace("P_ConvertUDMFMap");
  P_ConvertUDMFMap(name);
  SetupTrace("ND_NodesCheck");
  // Read by offset, the lumps after a bare marker only mislead.
  if (!ND_NodesCheck(name)) I_Error("P_SetupLevel(): Missing critical map data to play %s", name);
  Hook("PS_LinkScriptEvents", P_LevelSetupHooks.LinkScriptEvents, name);

  SetupTrace("W_GetNumForName");
  const int32_t marker = W_GetNumForName(name);
  leveltime = 0;

  LoadGeometry(name, marker);
  SetupTrace("P_Setup3dFloors");
  LevelHas3dFloors = P_Setup3dFloors() > 0;
  SetupTrace("P_RemoveSlimeTrails");
  P_RemoveSlimeTrails();
  Hook("R_DetectLargeMap", P_LevelSetupHooks.DetectLargeMap);
  Hook("R_PrecalcSegLengths", P_LevelSetupHooks.PrecalcSegLengths);

  SetupTrace("P_LoadRMAP");
  P_LoadRMAP(P_GetGameLump(marker + ML_RMAP, "RMAP"));
  SetupTrace("P_SetupSlopes");
  P_SetupSlopes();
  SetupTrace("P_SetupAffectees");
  P_SetupAffectees();
  if (autoadjustmissingtextures) {
    SetupTrace("P_AdjustMissingTextures");
    P_AdjustMissingTextures();
  }
  SetupTrace("P_SetupBridges");
  P_SetupBridges();
  SetupTrace("R_PrecalcPointInSubSector");
  R_PrecalcPointInSubSector();

  bodyqueslot = 0;
  deathmatchstartcount = 0;
  LoadGameLumps(marker);

  SetupTrace("TZ_InitForceFields");
  TZ_InitForceFields();
  SpawnDeathMatchPlayers();
  SetupTrace("P_ClearItemRespawnQueue");
  P_ClearItemRespawnQueue();
  P_ClearBrainTargets();
  P_ClearMusicChangers();
  DevStep("P_SpawnSpecials");
  P_SpawnSpecials();
  DevPrint("R_Clear32Cache");
  Hook("R_Clear32Cache", P_LevelSetupHooks.Clear32Cache);
  if (precache || extraresourcefiles) {
    DevPrint("R_PrecacheLevel");
    Hook("R_PrecacheLevel", P_LevelSetupHooks.PrecacheLevel);
    DevStep("S_PrecacheSounds");
    S_PrecacheSounds();
  }
  if (P_LevelSetupHooks.PreprocessLevel) DevPrint("glx_PreprocessLevel");
  Hook("glx_PreprocessLevel", P_LevelSetupHooks.PreprocessLevel);
  SetupTrace("S_StartLevel");
  S_StartLevel();
  Hook("R_SetInterpolationSkip", R_SetInterpolationSkip, kInterpolationSkip);
}
