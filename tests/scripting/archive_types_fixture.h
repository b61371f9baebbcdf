// The spawning fixture's room with the built engine archive's actor
// definitions loaded by the start-up's own steps, in its order: state owners,
// weapon states, patch and definition units, sound aliases, the definitions,
// the state check and the missile speeds. The room's WAD carries the SNDINFO
// a data file holding every game sound converts to, as the definitions name
// those sounds. What the loading printed is kept.
#pragma once

#include <cstdint>
#include <string>

#include "Base/m_numtext.h"
#include "resources/pak_manager.h"
#include "resources/tz_soundnames.h"
#include "scripting/deh_main.h"
#include "scripting/sc_actordef.h"
#include "scripting/sc_sndinfo.h"
#include "sound/s_sfx.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_owners.h"
#include "world/p_actparams.h"
#include "world/spawn_fixture.h"
#include "world/tz_weapons.h"

class TArchiveTypesTest : public TSpawnTest {
 protected:
  // The room of the case.
  virtual TMapBuilder Room() { return Square(256); }
  TMapBuilder Map() final {
    std::string sndinfo;
    for (int32_t i = 0; i < TZ_NUMSOUNDS; i++)
      sndinfo += std::string("tarno/") + TZ_SoundResourceNames[i] + " DS_" + IntToTextZeroPad(5, i) + "\r\n";
    TMapBuilder map = Room();
    map.SetLump(kSndInfoOffset, "SNDINFO", sndinfo);
    return map;
  }
  void SetUp() override {
    TSpawnTest::SetUp();
    S_InitSfxTable();
    PAK_ShutDown();
    PAK_InitFileSystem();
    ASSERT_TRUE(PAK_AddFile(std::string(MOX_BIN_DIR) + "/MOX.pk3"));
    Info_InitStateOwners();
    TZ_InitWeaponStates();
    DEH_ShutDown();
    DEH_Init();
    SC_Init();
    TCapturePrint print;
    SC_ParseSndInfoLumps();
    SC_ParseActordefLumps();
    Info_CheckStates();
    Info_SaveActions();
    P_PromoteStateMissiles();
    printed_ = print.Text();
  }
  void TearDown() override {
    SC_ShutDown();
    DEH_ShutDown();
    PAK_ShutDown();
    S_InitSfxTable();
    TSpawnTest::TearDown();
  }

  // The type of the name, -1 when there is none.
  static int32_t TypeNamed(const std::string& name) { return Info_GetMobjNumForName(name); }
  // The type a map thing of the editor number spawns, -1 when there is none.
  static int32_t TypeOfEditorNumber(int32_t ednum) { return Info_GetMobjNumForEditorNumber(ednum); }
  // Everything the loading printed.
  const std::string& Printed() const { return printed_; }

 private:
  // Past the map's own and game lumps.
  static constexpr int32_t kSndInfoOffset = 20;
  std::string printed_;
};
