/*
 * Spawns effects and sound sources by type name, measures the game's sounds and holds the mission
 * messages. The spawners go through SpawnNamed, or look the type up themselves, so definitions
 * without the type give nil instead of an object. Sound lengths are worked out from the RIFF lump
 * on first request and kept in soundtics until TZ_ResetSoundNumbers clears them.
 */
#include "world/tz_helpers.h"

#include <array>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "resources/tz_soundnames.h"
#include "resources/w_wad.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_namedtypes.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"

namespace {

// The last map of each episode that still shows the help key.
bool ShowsHelpKey(int32_t episode, int32_t map) {
  if (map < 1) return false;
  switch (episode) {
    case 1: return map <= 4;
    case 2: return map <= 3;
    case 3: return map == 1;
    default: return false;
  }
}

mobj_t* SpawnNamed(namedtype_t name, fixed_t x, fixed_t y, fixed_t z) {
  const int32_t type = Info_NamedType(name);
  return type < 0 ? nullptr : P_SpawnMobj(x, y, z, nullptr, type);
}

mobj_t* SpawnSoundSource(fixed_t x, fixed_t y, const char* sound, bool fullvolume) {
  mobj_t* mo = SpawnNamed(NT_AMBIENTSOUND, x, y, ONFLOATZ);
  if (mo) S_StartSoundName(mo, sound, fullvolume);
  return mo;
}

// x offset, y offset, sound name: a source at the actor's spot moved by the
// offsets.
void AmbientSound(mobj_t* actor, bool fullvolume) {
  // The actor's state must carry all three parameters before any of them is read.
  if (!P_CheckStateParams(actor, 3)) return;
  TCustomParamList* p = P_StateParams(actor);
  // Held in a local string so that the pointer passed on stays valid during the call.
  const std::string sound = p->EvaluatedStrVal(2);
  if (sound.empty()) return;
  SpawnSoundSource(actor->x + p->FixedVal(0), actor->y + p->FixedVal(1), sound.c_str(), fullvolume);
}

// Built byte by byte, lowest first, so neither the alignment of the data nor the byte order of the
// machine matters.
uint32_t ReadLong(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A chunk id as the game compares it: cut at the first zero or blank.
std::string ChunkId(const uint8_t* p) {
  // The format chunk's id is stored with a trailing blank and comes out as "fmt", the form
  // compared below.
  std::string id;
  for (int32_t i = 0; i < 4 && p[i] != 0 && p[i] != ' '; i++) id += static_cast<char>(p[i]);
  return id;
}

constexpr uint64_t TICSPERSECOND = 35;

// bytes * 35 / rate, halves to even.
int32_t RoundedTics(uint64_t bytes, uint64_t rate) {
  // Integers keep the result the same on every machine. 1 byte at rate 10 is 35 / 10 = 3.5 tics
  // and goes up to the even 4; at rate 14 it is 2.5 and stays at 2. A length past the int32 range
  // gives -1.
  const uint64_t scaled = bytes * TICSPERSECOND;
  uint64_t tics = scaled / rate;
  const uint64_t rest = scaled % rate;
  if (rest * 2 > rate || (rest * 2 == rate && (tics & 1))) tics++;
  return tics > INT32_MAX ? -1 : static_cast<int32_t>(tics);
}

// The mark for a length not yet known is -1, since 0 is a valid length.
std::array<int32_t, TZ_NUMSOUNDS> NoSoundTics() {
  std::array<int32_t, TZ_NUMSOUNDS> tics;
  tics.fill(-1);
  return tics;
}
std::array<int32_t, TZ_NUMSOUNDS> soundtics = NoSoundTics();

}  // namespace

std::string TZ_HelpPrompt(int32_t episode, int32_t map) {
  if (ShowsHelpKey(episode, map)) return "PRESS F1 FOR HELP. F12 FOR MISSION OBJECTIVES";
  return "PRESS F12 FOR MISSION OBJECTIVES";
}

// Stamps out one public spawner per named type; all share the nil result of SpawnNamed.
#define TZ_NAMED_SPAWN(function, name)                    \
  mobj_t* function(fixed_t x, fixed_t y, fixed_t z) {     \
    return SpawnNamed(name, x, y, z);                     \
  }
TZ_NAMED_SPAWN(TZ_SpawnBigExplosion, NT_BIGEXPLOSION)
TZ_NAMED_SPAWN(TZ_SpawnMissileWall, NT_MISSILEWALL)
TZ_NAMED_SPAWN(TZ_SpawnEnemyMissile, NT_ENEMYMISSILE)
TZ_NAMED_SPAWN(TZ_SpawnEnemySeekerMissile, NT_ENEMYSEEKERMISSILE)
TZ_NAMED_SPAWN(TZ_SpawnBigSmoke, NT_BIGSMOKE)
#undef TZ_NAMED_SPAWN

mobj_t* TZ_SpawnBloodSplat(fixed_t x, fixed_t y, fixed_t z) {
  const int32_t type = Info_NamedType(NT_BLOODSPLAT);
  if (type < 0) return nullptr;
  // Two statements fix the order of the two random draws; in a single expression the compiler
  // could choose it and flip the sign. The height moves by at most 255 * 1024, just under 4 units,
  // either way.
  int32_t offset = P_Random();
  offset -= P_Random();
  mobj_t* mo = P_SpawnMobj(x, y, z + offset * 1024, nullptr, type);
  mo->momz = 2 * FRACUNIT;
  mo->tics -= P_Random() & 3;
  // A first state of 2 tics less 3 would give -1; the splat keeps at least one tic.
  if (mo->tics < 1) mo->tics = 1;
  return mo;
}

mobj_t* TZ_SpawnSoundSource(fixed_t x, fixed_t y, const char* sound) { return SpawnSoundSource(x, y, sound, false); }

mobj_t* TZ_SpawnFullVolumeSoundSource(fixed_t x, fixed_t y, const char* sound) {
  return SpawnSoundSource(x, y, sound, true);
}

void A_AmbientSound(mobj_t* actor, player_t*, pspdef_t*) { AmbientSound(actor, false); }
void A_AmbientSoundFV(mobj_t* actor, player_t*, pspdef_t*) { AmbientSound(actor, true); }

int32_t TZ_RiffSoundTics(const uint8_t* data, size_t size) {
  // The 12 byte header must be there in full before its two marks are read.
  if (size <= 11 || ReadLong(data) != ReadLong(reinterpret_cast<const uint8_t*>("RIFF")) ||
      ReadLong(data + 8) != ReadLong(reinterpret_cast<const uint8_t*>("WAVE")))
    return -1;
  int64_t rate = -1;
  int64_t bytes = -1;
  size_t pos = 12;
  // Walks the chunks. Each length is checked against the bytes left, so pos never passes size and
  // the unsigned subtraction cannot wrap. Chunks may come in either order, unknown ones are
  // skipped, and of repeated ones the last counts.
  while (size - pos >= 8) {
    const std::string id = ChunkId(data + pos);
    const uint64_t length = ReadLong(data + pos + 4);
    const size_t body = pos + 8;
    if (length > size - body) return -1;
    if (id == "fmt") {
      // The byte rate takes bytes 8 to 11 of the chunk, so 12 are needed.
      if (length < 12) return -1;
      rate = ReadLong(data + body + 8);
    } else if (id == "data") {
      bytes = static_cast<int64_t>(length);
    }
    pos = body + length;
  }
  // A byte rate of 0 has no length.
  if (rate <= 0 || bytes < 0) return -1;
  return RoundedTics(static_cast<uint64_t>(bytes), static_cast<uint64_t>(rate));
}

int32_t TZ_GetSoundNumber(int32_t index) {
  if (index < 0 || index >= TZ_NUMSOUNDS) return -1;
  // A reference into the table, so the assignment below also stores the result. A failed read
  // stores -1 and is therefore tried again.
  int32_t& tics = soundtics[index];
  if (tics >= 0) return tics;
  const int32_t lump = W_CheckNumForName(TZ_SoundResourceNames[index]);
  if (lump < 0) return -1;
  std::vector<uint8_t> bytes(static_cast<size_t>(W_LumpLength(lump)));
  if (!bytes.empty()) W_ReadLump(lump, bytes.data());
  tics = TZ_RiffSoundTics(bytes.data(), bytes.size());
  return tics;
}

void TZ_ResetSoundNumbers() { soundtics = NoSoundTics(); }

// The position of a row is the message number TZ_PlayerMessage takes, so rows must keep their
// order. A missing row would still compile, leaving an empty text with sound 0, which is a real
// sound number.
tarnomessage_t tarnomessages[NUMTARNOMESSAGES] = {
    {"Primary target ahead", 37, 0},
    {"Secondary target ahead", 42, 0},
    {"Shoot doors to gain entry", -1, 0},
    {"Multiple targets ahead", 40, 0},
    {"Kill enemies to continue", 41, 0},
    {"Powerful Enemy approaching", -1, 0},
    {"Exit above current position", -1, 0},
    {"Exit below current position", -1, 0},
    {"Watch For Seeking Missiles", -1, 0},
    {"Primary Objective Completed", 38, 1},
    {"Primary Objective Incomplete", 39, 0},
    {"Kill all Skyfires to continue", -1, 0},
    {"Secondary Objective Completed", 43, 1},
};
