/*
 * Converts map objects and their custom parameters to and from fixed-size savegame bytes. One
 * macro table lists the plain 32-bit fields and is expanded once for writing and once for reading,
 * so both directions agree on every offset. Fields of other sizes, references and flags are
 * handled by hand next to it. Pointers never reach the save: objects become keys, players become
 * numbers, and the reader hands these back separately instead of resolving them.
 */
#include "world/p_mobjsave.h"

#include <cstring>
#include <type_traits>

#include "resources/m_lebytes.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

// The 32-bit fields written and read back as they are: offset and member.
#define MOBJ_RECORD_WORDS(F)                                                                                 \
  F(MRO_X, x) F(MRO_Y, y) F(MRO_Z, z) F(MRO_ANGLE, angle) F(MRO_ROLL, roll) F(MRO_SPRITE, sprite)            \
  F(MRO_FRAME, frame) F(MRO_BLOCKCELL, blockcell) F(MRO_BLOCKSLOT, blockslot) F(MRO_FLOORZ, floorz)          \
  F(MRO_CEILINGZ, ceilingz) F(MRO_RADIUS, radius) F(MRO_HEIGHT, height) F(MRO_MOMX, momx) F(MRO_MOMY, momy)  \
  F(MRO_MOMZ, momz) F(MRO_OLDX, oldx) F(MRO_OLDY, oldy) F(MRO_OLDZ, oldz) F(MRO_DELTAX, deltax)              \
  F(MRO_DELTAY, deltay) F(MRO_DELTAZ, deltaz) F(MRO_MOVEDXY, movedxy) F(MRO_MOVED, moved)                    \
  F(MRO_IDLEDISTANCE, idledistance) F(MRO_TYPE, type) F(MRO_TICS, tics) F(MRO_STATE, state)                  \
  F(MRO_PREVSTATE, prevstate) F(MRO_FLAGS, flags) F(MRO_FLAGS_EX, flags_ex) F(MRO_FLAGS2_EX, flags2_ex)      \
  F(MRO_ALPHA, alpha) F(MRO_BOBPHASE, bobphase) F(MRO_HEALTH, health) F(MRO_MOVEDIR, movedir)                \
  F(MRO_MOVECOUNT, movecount) F(MRO_REACTIONTIME, reactiontime) F(MRO_THRESHOLD, threshold)                  \
  F(MRO_LASTLOOK, lastlook) F(MRO_PATROLRANGE, patrolrange) F(MRO_FASTCHASETICS, fastchasetics)              \
  F(MRO_FRICTION, friction) F(MRO_MOVEFACTOR, movefactor) F(MRO_KEY, key) F(MRO_FLOORCLIP, floorclip)        \
  F(MRO_INTERPOLATIONPREV, interpolationprev.x) F(MRO_INTERPOLATIONPREV + 4, interpolationprev.y)            \
  F(MRO_INTERPOLATIONPREV + 8, interpolationprev.z) F(MRO_INTERPOLATIONPREV + 12, interpolationprev.angle)   \
  F(MRO_INTERPOLATIONTHIS, interpolationthis.x) F(MRO_INTERPOLATIONTHIS + 4, interpolationthis.y)            \
  F(MRO_INTERPOLATIONTHIS + 8, interpolationthis.z) F(MRO_INTERPOLATIONTHIS + 12, interpolationthis.angle)   \
  F(MRO_INTERPOLATIONRESET, interpolationreset) F(MRO_CUSTOMDROPITEM, customdropitem)                        \
  F(MRO_ARMORINC, ArmorInc) F(MRO_ENERGYINC, EnergyInc) F(MRO_SHIELDINC, ShieldInc)                          \
  F(MRO_ARMORSET, ArmorSet) F(MRO_ENERGYSET, EnergySet) F(MRO_SHIELDSET, ShieldSet)                          \
  F(MRO_AMMOADD, AmmoAdd[0]) F(MRO_AMMOADD + 4, AmmoAdd[1]) F(MRO_AMMOADD + 8, AmmoAdd[2])                   \
  F(MRO_AMMOADD + 12, AmmoAdd[3]) F(MRO_BOUNCECOUNT, bouncecount) F(MRO_WALLBOUNCEFACTOR, wallbouncefactor)  \
  F(MRO_TRAILSEARCHTIME, trailsearchtime) F(MRO_TRAILFOLLOWTIME, trailfollowtime)                            \
  F(MRO_TRAILLASTTIME, traillasttime) F(MRO_RANDOMVALUE, randomvalue) F(MRO_LIGHTFRAME, lightframe)          \
  F(MRO_SCALE, scale) F(MRO_PUSHFACTOR, pushfactor) F(MRO_GRAVITY, gravity) F(MRO_FLAGS3_EX, flags3_ex)      \
  F(MRO_FLAGS4_EX, flags4_ex) F(MRO_SPRITEFRAME, spriteframe)

// Nine 16-bit words take 18 bytes, 208 to 225 of the record; the two bytes before the next field
// at 228 stay zero.
constexpr int32_t SPAWNPOINT_WORDS = 9;
constexpr int32_t WEAPONADD_COUNT = 9;

// The word order here must match the positional initializer in GetSpawnPoint, or saved spawn
// points come back with their fields swapped.
void PutSpawnPoint(uint8_t* out, const mapthing_t& mt) {
  const int16_t words[SPAWNPOINT_WORDS] = {mt.x,      mt.y,     mt.height, mt.word2,  mt.minskill,
                                           mt.word4,  mt.angle, mt.type,   mt.options};
  for (int32_t i = 0; i < SPAWNPOINT_WORDS; i++) PutLE16(out + 2 * i, words[i]);
}

mapthing_t GetSpawnPoint(const uint8_t* in) {
  int16_t w[SPAWNPOINT_WORDS];
  for (int32_t i = 0; i < SPAWNPOINT_WORDS; i++) w[i] = static_cast<int16_t>(GetLE16(in + 2 * i));
  return {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]};
}

// Key 0 stands for no object, so a nil reference and an object with key 0 look the same in the
// save.
uint32_t KeyOf(const mobj_t* mo) { return mo ? mo->key : 0; }

uint32_t GetLE32U(const uint8_t* p) { return static_cast<uint32_t>(GetLE32(p)); }

bool InRange(int32_t value, int32_t count) { return value >= 0 && value < count; }

}  // namespace

// The whole record is zeroed first, so slots not written below, such as the links, the subsector
// and the padding, hold 0 and not leftovers of the buffer.
void P_WriteMobjRecord(const mobj_t& mo, uint8_t* out) {
  std::memset(out, 0, MOBJ_RECORD_SIZE);
// Unsigned fields pass through int32_t with their bits kept: an angle of 0xC0000000 is written as
// -1073741824 and becomes the same angle again when read.
#define PUT_WORD(offset, field) PutLE32(out + (offset), static_cast<int32_t>(mo.field));
  MOBJ_RECORD_WORDS(PUT_WORD)
#undef PUT_WORD
  // Readers of special thinkers test the function slot for non-zero.
  PutLE32(out + MRO_FUNCTION, mo.thinker.function ? 1 : 0);
  // Written as they are; a reader starts them afresh.
  PutLE32(out + MRO_STATESTAMP, mo.statestamp);
  PutLE32(out + MRO_REFITSTAMP, mo.refitstamp);
  out[MRO_RENDERSTYLE] = mo.renderstyle;
  PutLE32(out + MRO_TARGET, static_cast<int32_t>(KeyOf(mo.target)));
  PutLE32(out + MRO_TRACER, static_cast<int32_t>(KeyOf(mo.tracer)));
  PutLE32(out + MRO_MASTER, static_cast<int32_t>(KeyOf(mo.master)));
  // Stored one higher than the player number, which leaves 0 for no player: player 0 is saved as
  // 1, and the reader subtracts 1 again, giving -1 for none.
  PutLE32(out + MRO_PLAYER, mo.player ? P_PlayerNumber(mo.player) + 1 : 0);
  PutSpawnPoint(out + MRO_SPAWNPOINT, mo.spawnpoint);
  // Only tells that nodes exist; their contents go out through P_WriteMobjParamNode.
  PutLE32(out + MRO_CUSTOMPARAMS, mo.customparams ? 1 : 0);
  std::memcpy(out + MRO_WEAPONADD, mo.WeaponAdd, WEAPONADD_COUNT);
}

// All checks run before the first write to mo or refs, so a refused record leaves both as they
// were.
bool P_ReadMobjRecord(const uint8_t* in, int32_t numstates, int32_t numtypes, mobj_t& mo, mobjrecordrefs_t& refs) {
  // The numbers index tables: a damaged save must not point past them.
  const int32_t player = GetLE32(in + MRO_PLAYER);
  // Table numbers must lie below their count: with 100 states, 99 passes and 100 fails. The player
  // slot may equal MAXPLAYERS, because it is stored one higher than the player number.
  if (!InRange(GetLE32(in + MRO_STATE), numstates) || !InRange(GetLE32(in + MRO_PREVSTATE), numstates) ||
      !InRange(GetLE32(in + MRO_TYPE), numtypes) || player < 0 || player > MAXPLAYERS)
    return false;

  // Clears what the record does not restore: the thinker, sector links, object and player
  // pointers, stamps, touching list, parameters and visit mark. It has to come before the fields
  // are filled in.
  std::memset(&mo, 0, sizeof(mo));
// For array elements such as AmmoAdd[0], decltype yields a reference type, so the reference must
// be stripped before the cast can produce a plain value.
#define GET_WORD(offset, field) mo.field = static_cast<std::remove_reference_t<decltype(mo.field)>>(GetLE32(in + (offset)));
  MOBJ_RECORD_WORDS(GET_WORD)
#undef GET_WORD
  mo.renderstyle = in[MRO_RENDERSTYLE];
  mo.spawnpoint = GetSpawnPoint(in + MRO_SPAWNPOINT);
  std::memcpy(mo.WeaponAdd, in + MRO_WEAPONADD, WEAPONADD_COUNT);

  refs = {};
  refs.target = GetLE32U(in + MRO_TARGET);
  refs.tracer = GetLE32U(in + MRO_TRACER);
  refs.master = GetLE32U(in + MRO_MASTER);
  // Turns the stored 1-based slot back into a player number, so 0 becomes -1.
  refs.player = player - 1;
  refs.hasfunction = GetLE32(in + MRO_FUNCTION) != 0;
  refs.hasparams = GetLE32(in + MRO_CUSTOMPARAMS) != 0;
  return true;
}

// Layout: length at byte 0, name from 1 to 64, zeros at 65 to 67, value at 68, continuation word
// at 72. Only this node is written; the caller walks the list.
void P_WriteMobjParamNode(const mobjcustomparam_t& node, uint8_t* out) {
  std::memset(out, 0, MOBJ_PARAM_NODE_SIZE);
  // Caps the length at the size of the name array, so a node claiming 200 characters is saved with
  // 64 and the copy stays inside both name and record.
  const uint8_t length = node.namelength <= MOBJ_PARAM_NAME_SIZE ? node.namelength : MOBJ_PARAM_NAME_SIZE;
  out[0] = length;
  std::memcpy(out + 1, node.name, length);
  PutLE32(out + 68, node.value);
  PutLE32(out + 72, node.next ? 1 : 0);
}

// The length is checked before anything is stored, so a refused node leaves the output untouched.
bool P_ReadMobjParamNode(const uint8_t* in, mobjparamnode_t& node) {
  if (in[0] > MOBJ_PARAM_NAME_SIZE) return false;
  // The stored name has no terminator, so the length byte alone decides where it ends; length 0
  // gives an empty name.
  node.name.assign(reinterpret_cast<const char*>(in + 1), in[0]);
  node.value = GetLE32(in + 68);
  node.more = GetLE32(in + 72) != 0;
  return true;
}
