// Player 1's ship in the middle of the west room of two (each 256 units
// square, 256 high), the game's sounds of known lengths, fixture types for
// the ship's sound objects, smoke and blood, and a log of named sound starts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "player_fixture.h"
#include "resources/tz_soundnames.h"
#include "resources/w_aliases.h"
#include "resources/w_wadwriter.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "two_rooms.h"
#include "world/p_maplink.h"
#include "world/tz_helpers.h"
#include "world/tz_ship.h"

class TShipTest : public TPlayerTest {
 protected:
  TMapBuilder Map() override {
    TMapSector room;
    room.ceiling = 256;
    return TwoRoomsWithNode(room, room);
  }

  void SetUp() override {
    TPlayerTest::SetUp();
    // Sounds are named as the game's table has them: an alias table that a
    // definition run of an earlier case left would rename them.
    S_SoundAliasHook = nullptr;
    TZ_ResetSoundNumbers();
    InstallSounds({{0, 7}, {13, 9}, {20, 5}, {21, 3}, {25, 11}});
    for (const char* name : {"ENGINESOUND", "MESSAGESOUND", "AMBIENTSOUND"}) {
      const int32_t type = NewType(name);
      mobjinfo[type].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
    }
    smoke1 = NewType("MT_TARNODRONEHITWALLSMOKE1");
    smoke2 = NewType("MT_TARNODRONEHITWALLSMOKE2");
    for (int32_t type : {smoke1, smoke2}) mobjinfo[type].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
    mo->player = nullptr;
    P_SetMobjState(mo, S_NULL);
    mo = Spawn(MT_PLAYER, 64 * U, 128 * U, 128 * U);
    mo->player = player;
    mo->angle = 0;
    mo->flags |= MF_NOGRAVITY;
    player->mo = mo;
    player->health = mo->health = 100;
    player->energy = 100;
    sounds.clear();
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { sounds.push_back({origin, sound}); };
  }
  void TearDown() override {
    S_SoundWatch = nullptr;
    TZ_ShutDownTarnoAlias();
    TZ_ResetSoundNumbers();
    TPlayerTest::TearDown();
  }

  // Sound lumps of the game's indexes, each lasting the tics given, as the
  // only lumps besides the aliases that name them.
  void InstallSounds(std::initializer_list<std::pair<int32_t, int32_t>> lengths) {
    TWadWriter wad;
    std::string aliases;
    for (const auto& [index, tics] : lengths) {
      const std::string lump = "SND" + std::to_string(index);
      const std::string data = Riff(tics);
      wad.AddData(lump, data.data(), static_cast<int32_t>(data.size()));
      aliases += lump + "=" + TZ_SoundResourceNames[index] + "\r\n";
    }
    wad.AddData("TARNOINF", aliases.data(), static_cast<int32_t>(aliases.size()));
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.Path() + "/sounds" + std::to_string(installs++) + ".wad"));
    TZ_ShutDownTarnoAlias();
    TZ_InitTarnoAlias();
  }

  // A WAVE image at 35 bytes a second: one byte a tic.
  static std::string Riff(int32_t tics) {
    std::string fmt(16, '\0');
    fmt[8] = 35;
    std::string out = "RIFF";
    out.append(4, '\0');
    out += "WAVEfmt ";
    out += Chunk(fmt);
    out += "data" + Chunk(std::string(static_cast<size_t>(tics), 'x'));
    return out;
  }
  static std::string Chunk(const std::string& body) {
    std::string out;
    for (int32_t i = 0; i < 4; i++) out.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
    return out + body;
  }

  static int32_t Sound(const char* name) { return S_GetSoundNumForName(name); }
  static int32_t SoundCount(const char* name) {
    int32_t n = 0;
    for (const auto& s : sounds) n += s.second == Sound(name);
    return n;
  }
  static std::vector<mobj_t*> Named(const char* name) { return OfType(Info_GetMobjNumForName(name)); }

  static inline std::vector<std::pair<const void*, int32_t>> sounds;
  int32_t smoke1 = 0, smoke2 = 0;
  int32_t installs = 0;
};
