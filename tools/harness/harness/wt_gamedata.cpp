#include "harness/wt_gamedata.h"

#include "Base/m_stringlist.h"
#include "resources/pak_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_aliases.h"
#include "resources/w_autoload.h"
#include "resources/w_wad.h"
#include "scripting/deh_main.h"
#include "scripting/ps_main.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_sndinfo.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "world/info.h"
#include "world/info_namedtypes.h"
#include "world/info_owners.h"
#include "world/p_actparams.h"
#include "world/p_patchvalues.h"

namespace {

// Set from the first step of a load, so that a failed load is taken down too;
// other runs leave the archive file system and the tables to their owners.
bool loaded = false;

}  // namespace

bool WT_LoadGameData(const std::string& archive, const std::string& dat, std::string& error,
                     const std::vector<std::string>& wads) {
  loaded = true;
  Info_InitStateOwners();
  PAK_InitFileSystem();
  // The archive's own WADs wait in the queue for the lump directory.
  if (!archive.empty()) PAK_AddFile(archive);
  TDStringList files;
  files.Add(dat);
  for (const std::string& wad : wads) files.Add(wad);
  if (W_InitMultipleFiles(files) == 0) {
    error = "WT_LoadGameData(): no lumps in " + dat;
    return false;
  }
  TZ_InitTarnoAlias();
  W_AutoLoadPakFiles();
  DEH_Init();
  // Without GAMEDEF the defaults stand, as they do at start-up.
  DEH_ParseLumpName("GAMEDEF");
  SC_Init();
  // The script system lives for the process (see the scenarios' scripts).
  if (!psmanager) PS_Init();
  SC_ParseSndInfoLumps();
  SC_ParseActordefLumps();
  DEH_ParseLumpName("DEHACKED");
  Info_CheckStates();
  Info_CheckNamedTypes();
  Info_SaveActions();
  P_PromoteStateMissiles();
  return true;
}

void WT_ShutDownGameData() {
  if (!loaded) return;
  loaded = false;
  // The level's music and the names the definitions gave sounds would
  // outlive the run.
  S_StopMusic();
  S_InitMusicTable();
  S_InitSfxTable();
  SC_ShutDown();
  DEH_ShutDown();
  P_ResetPatchValues();
  TZ_ShutDownTarnoAlias();
  PAK_ShutDown();
}
