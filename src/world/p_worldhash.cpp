#include "world/p_worldhash.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "Base/m_random.h"
#include "Base/m_sha1.h"
#include "resources/m_lebytes.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_bossbrain.h"
#include "world/p_ceilings.h"
#include "world/p_plats.h"
#include "world/p_level.h"
#include "world/p_mapeffects.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjsave.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_playerbytes.h"
#include "world/p_switch.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/tz_trail.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

void TWorldDump::Mark(const char* name, bool range) {
  if (named_) fields_.push_back({bytes_.size(), prefix_ + name, range});
}

void TWorldDump::Put8(const char* name, uint8_t value) {
  Mark(name);
  bytes_.push_back(static_cast<char>(value));
}

void TWorldDump::Put16(const char* name, int32_t value) {
  Mark(name);
  uint8_t bytes[2];
  PutLE16(bytes, value);
  bytes_.append(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

void TWorldDump::Put32(const char* name, int32_t value) {
  Mark(name);
  uint8_t bytes[4];
  PutLE32(bytes, value);
  bytes_.append(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

void TWorldDump::PutFloat(const char* name, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  Put32(name, static_cast<int32_t>(bits));
}

void TWorldDump::PutBytes(const char* name, const void* data, size_t size) {
  Mark(name);
  bytes_.append(static_cast<const char*>(data), size);
}

void TWorldDump::PutRange(const char* name, const void* data, size_t size) {
  Mark(name, size > 4);  // one word is one field
  bytes_.append(static_cast<const char*>(data), size);
}

void TWorldDump::Enter(const std::string& prefix) {
  if (named_) prefix_ = prefix;
}

void TWorldDump::Reserve(size_t size) { bytes_.reserve(size); }
void TWorldDump::Leave() { prefix_.clear(); }

std::string TWorldDump::FieldAt(size_t offset) const {
  const field_t* found = nullptr;
  for (const field_t& f : fields_) {
    if (f.start > offset) break;
    found = &f;
  }
  if (!found) return "";
  if (!found->range || offset == found->start) return found->name;
  return found->name + " +" + std::to_string(offset - found->start);
}

namespace {

// The dump holds the simulation only. Left out, and why:
// - map objects: the walks' visit stamps (counters a savegame load clears),
//   the contact list (rebuilt from the positions), and what the renderers
//   write: the interpolation record, the light frame and the sprite frame;
// - lines: the seen mark, which each renderer sets for the lines it draws, at
//   frames, not tics, and the two walks reach different lines;
// - players: the pilot name, the local player's own setting, which neither a
//   demo nor the network set-up carries, and the message, the HUD's mailbox:
//   each node's HUD empties it for its own player once it shows it.
// The load form also leaves out what a savegame does not carry: the sectors'
// sound targets and their reach (monsters forget a noise), the boss brain's
// targets, turn and toggle (it wakes again at its next spit), and what
// p_worldhash.h's load form lists.

// The line flag the renderers set on the lines they draw (the automap's).
constexpr int16_t LINE_SEEN = 0x100;

// The record's fields by offset, each up to the next; the ranges only the
// renderer, the walks' stamps or the contact list write are zeroed.
struct recordfield_t {
  int32_t offset;
  const char* name;
};
constexpr recordfield_t MOBJ_FIELDS[] = {
    {MRO_PREV, "links"}, {MRO_FUNCTION, "function"}, {MRO_X, "x"}, {MRO_Y, "y"}, {MRO_Z, "z"},
    {MRO_SECTORNEXT, "sectorlinks"}, {MRO_ANGLE, "angle"}, {MRO_ROLL, "roll"}, {MRO_SPRITE, "sprite"},
    {MRO_FRAME, "frame"}, {MRO_BLOCKCELL, "blockcell"}, {MRO_BLOCKSLOT, "blockslot"}, {MRO_SUBSECTOR, "subsector"},
    {MRO_FLOORZ, "floorz"}, {MRO_CEILINGZ, "ceilingz"}, {MRO_RADIUS, "radius"}, {MRO_HEIGHT, "height"},
    {MRO_MOMX, "momx"}, {MRO_MOMY, "momy"}, {MRO_MOMZ, "momz"}, {MRO_OLDX, "oldx"}, {MRO_OLDY, "oldy"},
    {MRO_OLDZ, "oldz"}, {MRO_DELTAX, "deltax"}, {MRO_DELTAY, "deltay"}, {MRO_DELTAZ, "deltaz"},
    {MRO_MOVEDXY, "movedxy"}, {MRO_MOVED, "moved"}, {MRO_IDLEDISTANCE, "idledistance"},
    {MRO_STATESTAMP, "stamps"}, {MRO_TYPE, "type"}, {MRO_INFO, "info"}, {MRO_TICS, "tics"},
    {MRO_STATE, "state"}, {MRO_PREVSTATE, "prevstate"}, {MRO_FLAGS, "flags"}, {MRO_FLAGS_EX, "flags_ex"},
    {MRO_FLAGS2_EX, "flags2_ex"}, {MRO_RENDERSTYLE, "renderstyle"}, {MRO_ALPHA, "alpha"},
    {MRO_BOBPHASE, "bobphase"}, {MRO_HEALTH, "health"}, {MRO_MOVEDIR, "movedir"}, {MRO_MOVECOUNT, "movecount"},
    {MRO_TARGET, "target"}, {MRO_REACTIONTIME, "reactiontime"}, {MRO_THRESHOLD, "threshold"},
    {MRO_PLAYER, "player"}, {MRO_LASTLOOK, "lastlook"}, {MRO_SPAWNPOINT, "spawnpoint"},
    {MRO_PATROLRANGE, "patrolrange"}, {MRO_TRACER, "tracer"}, {MRO_FASTCHASETICS, "fastchasetics"},
    {MRO_FRICTION, "friction"}, {MRO_MOVEFACTOR, "movefactor"}, {MRO_TOUCHINGSECTORS, "touchingsectors"},
    {MRO_CUSTOMPARAMS, "customparams"}, {MRO_KEY, "key"}, {MRO_FLOORCLIP, "floorclip"},
    {MRO_INTERPOLATIONPREV, "interpolation"}, {MRO_CUSTOMDROPITEM, "customdropitem"},
    {MRO_ARMORINC, "ArmorInc"}, {MRO_ENERGYINC, "EnergyInc"}, {MRO_SHIELDINC, "ShieldInc"},
    {MRO_ARMORSET, "ArmorSet"}, {MRO_ENERGYSET, "EnergySet"}, {MRO_SHIELDSET, "ShieldSet"},
    {MRO_AMMOADD, "AmmoAdd"}, {MRO_WEAPONADD, "WeaponAdd"}, {MRO_BOUNCECOUNT, "bouncecount"},
    {MRO_WALLBOUNCEFACTOR, "wallbouncefactor"}, {MRO_MASTER, "master"}, {MRO_TRAILSEARCHTIME, "trailsearchtime"},
    {MRO_TRAILFOLLOWTIME, "trailfollowtime"}, {MRO_TRAILLASTTIME, "traillasttime"},
    {MRO_RANDOMVALUE, "randomvalue"}, {MRO_LIGHTFRAME, "lightframe"}, {MRO_SCALE, "scale"},
    {MRO_PUSHFACTOR, "pushfactor"}, {MRO_GRAVITY, "gravity"}, {MRO_FLAGS3_EX, "flags3_ex"},
    {MRO_FLAGS4_EX, "flags4_ex"}, {MRO_SPRITEFRAME, "spriteframe"},
};

// Byte ranges of the record left out of the dump: the visit stamps (a savegame
// load clears them), the contact list, and what the renderer writes.
struct byterange_t {
  int32_t first, size;
};
constexpr byterange_t MOBJ_SKIPPED[] = {
    {MRO_STATESTAMP, 8}, {MRO_TOUCHINGSECTORS, 4}, {MRO_INTERPOLATIONPREV, 36}, {MRO_LIGHTFRAME, 4},
    {MRO_SPRITEFRAME, 4},
};

constexpr uint8_t KIND_MOBJ = 1;
constexpr uint8_t KIND_REGISTERED = 2;
constexpr uint8_t KIND_OTHER = 3;

struct thinkerdumper_t {
  void (*function)(thinker_t*);
  worldthinkerdumper_t dumper;
};
std::vector<thinkerdumper_t>& Dumpers() {
  static std::vector<thinkerdumper_t> dumpers;
  return dumpers;
}

// A record's bytes in the named ranges that begin at the fields' offsets.
void PutRecord(TWorldDump& dump, const uint8_t* record, int32_t size, std::span<const recordfield_t> fields) {
  for (size_t i = 0; i < fields.size(); i++) {
    const int32_t end = i + 1 < fields.size() ? fields[i + 1].offset : size;
    dump.PutRange(fields[i].name, record + fields[i].offset, static_cast<size_t>(end - fields[i].offset));
  }
}

int32_t KeyOf(const mobj_t* mo) { return mo ? static_cast<int32_t>(mo->key) : 0; }

void DumpMobj(const mobj_t& mo, TWorldDump& dump) {
  uint8_t record[MOBJ_RECORD_SIZE];
  P_WriteMobjRecord(mo, record);
  for (const byterange_t& r : MOBJ_SKIPPED) std::memset(record + r.first, 0, static_cast<size_t>(r.size));
  PutRecord(dump, record, MOBJ_RECORD_SIZE, MOBJ_FIELDS);
  int32_t count = 0;
  for (const mobjcustomparam_t* p = mo.customparams; p; p = p->next) {
    uint8_t node[MOBJ_PARAM_NODE_SIZE];
    P_WriteMobjParamNode(*p, node);
    dump.PutBytes(count++ == 0 ? "customparams.first" : "customparams.next", node, sizeof(node));
  }
}

void DumpThinker(const thinker_t* t, int32_t index, TWorldDump& dump) {
  dump.Enter("thinker " + std::to_string(index) + ".");
  if (t->function == P_MobjThinker) {
    const mobj_t& mo = *P_ThinkerMobj(t);
    dump.Enter("mobj " + std::to_string(index) + " (key " + std::to_string(mo.key) + ").");
    dump.Put8("kind", KIND_MOBJ);
    DumpMobj(mo, dump);
  } else {
    worldthinkerdumper_t dumper = nullptr;
    for (const thinkerdumper_t& d : Dumpers())
      if (d.function == t->function) dumper = d.dumper;
    dump.Put8("kind", dumper ? KIND_REGISTERED : KIND_OTHER);
    if (dumper) dumper(t, dump);
  }
}

// Which thinkers one pass of the dump takes.
enum thinkerpass_t { TP_ALL, TP_MOBJS, TP_OTHERS };

bool InPass(const thinker_t* t, thinkerpass_t pass) {
  if (t->function == P_ThinkerRemovedMark) return false;
  return pass == TP_ALL || (t->function == P_MobjThinker) == (pass == TP_MOBJS);
}

void DumpThinkers(TWorldDump& dump) {
  int32_t index = 0;
  const std::initializer_list<thinkerpass_t> all = {TP_ALL}, split = {TP_MOBJS, TP_OTHERS};
  for (thinkerpass_t pass : dump.LoadForm() ? split : all)
    for (const thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (InPass(t, pass)) DumpThinker(t, index++, dump);
  dump.Leave();
  dump.Put32("thinkers.count", index);
}

void DumpSectors(TWorldDump& dump) {
  for (int32_t i = 0; i < NumSectors; i++) {
    const sector_t& s = Sectors[i];
    dump.Enter("sector " + std::to_string(i) + ".");
    dump.Put32("FloorHeight", s.FloorHeight);
    dump.Put32("CeilingHeight", s.CeilingHeight);
    dump.Put16("FloorPicture", s.FloorPicture);
    dump.Put16("CeilingPicture", s.CeilingPicture);
    dump.Put16("LightLevel", s.LightLevel);
    dump.Put16("Special", s.Special);
    dump.Put16("reserved0", s.reserved0);
    dump.Put16("Tag", s.Tag);
    if (!dump.LoadForm()) {
      dump.Put32("soundtraversed", s.soundtraversed);
      dump.Put32("soundtarget", s.soundtarget);
    }
    dump.Put32("soundorg.x", s.soundorg.x);
    dump.Put32("soundorg.y", s.soundorg.y);
    dump.Put32("soundorg.z", s.soundorg.z);
    if (!dump.LoadForm()) dump.Put32("thinglist", KeyOf(static_cast<const mobj_t*>(s.thinglist)));
    dump.Put8("floordata", s.floordata ? 1 : 0);
    dump.Put8("ceilingdata", s.ceilingdata ? 1 : 0);
    dump.Put8("lightingdata", s.lightingdata ? 1 : 0);
    dump.Put32("stairlock", s.stairlock);
    dump.Put32("prevsec", s.prevsec);
    dump.Put32("nextsec", s.nextsec);
    dump.Put32("FloorXOffset", s.FloorXOffset);
    dump.Put32("FloorYOffset", s.FloorYOffset);
    dump.Put32("CeilingXOffset", s.CeilingXOffset);
    dump.Put32("CeilingYOffset", s.CeilingYOffset);
    dump.Put32("heightsec", s.heightsec);
    dump.Put32("floorlightsec", s.floorlightsec);
    dump.Put32("ceilinglightsec", s.ceilinglightsec);
    dump.Put32("topmap", s.topmap);
    dump.Put32("midmap", s.midmap);
    dump.Put32("bottommap", s.bottommap);
    dump.Put32("flags", static_cast<int32_t>(s.flags));
    dump.Put32("flags2", static_cast<int32_t>(s.flags2));
    dump.Put32("MidSector", s.MidSector);
    dump.Put32("MidLine", s.MidLine);
    for (const secplane_t* plane : {&s.floorplane, &s.ceilingplane}) {
      const bool floor = plane == &s.floorplane;
      dump.PutFloat(floor ? "floorplane.a" : "ceilingplane.a", plane->a);
      dump.PutFloat(floor ? "floorplane.b" : "ceilingplane.b", plane->b);
      dump.PutFloat(floor ? "floorplane.d" : "ceilingplane.d", plane->d);
      dump.PutFloat(floor ? "floorplane.ic" : "ceilingplane.ic", plane->ic);
    }
    dump.Put32("slopesec", s.slopesec ? static_cast<int32_t>(s.slopesec - Sectors) : -1);
    dump.Put32("slopeline", s.slopeline ? static_cast<int32_t>(s.slopeline - Lines) : -1);
    dump.Put32("Gravity", s.Gravity);
    dump.Put32("skyline", s.skyline);
    for (int32_t v : s.rmapvalues) dump.Put32("rmapvalues", v);
    dump.Put32("xmul", s.xmul);
    dump.Put32("xadd", s.xadd);
    dump.Put32("ymul", s.ymul);
    dump.Put32("yadd", s.yadd);
    dump.Put32("FloorAngle", static_cast<int32_t>(s.FloorAngle));
    dump.Put32("FloorAngleX", s.FloorAngleX);
    dump.Put32("FloorAngleY", s.FloorAngleY);
    dump.Put32("CeilingAngle", static_cast<int32_t>(s.CeilingAngle));
    dump.Put32("CeilingAngleX", s.CeilingAngleX);
    dump.Put32("CeilingAngleY", s.CeilingAngleY);
    dump.Put32("gamesectorflags", s.gamesectorflags);
  }
  dump.Leave();
}

void DumpLinesAndSides(TWorldDump& dump) {
  for (int32_t i = 0; i < NumLines; i++) {
    const line_t& l = Lines[i];
    dump.Enter("line " + std::to_string(i) + ".");
    dump.Put16("flags", l.flags & ~LINE_SEEN);
    dump.Put16("Special", l.Special);
    dump.Put16("Tag", l.Tag);
    dump.Put32("renderflags", static_cast<int32_t>(l.renderflags));
    dump.PutFloat("floorzslope.0", l.floorzslope[0]);
    dump.PutFloat("floorzslope.1", l.floorzslope[1]);
    dump.PutFloat("ceilingzslope.0", l.ceilingzslope[0]);
    dump.PutFloat("ceilingzslope.1", l.ceilingzslope[1]);
    dump.Put32("wallflags", static_cast<int32_t>(l.wallflags));
    dump.Put32("wallhitpoints", l.wallhitpoints);
    dump.Put32("walltrigger", l.walltrigger);
  }
  for (int32_t i = 0; i < NumSides; i++) {
    const side_t& s = Sides[i];
    dump.Enter("side " + std::to_string(i) + ".");
    dump.Put32("TextureOffset", s.TextureOffset);
    dump.Put32("RowOffset", s.RowOffset);
    dump.Put16("TopTexture", s.TopTexture);
    dump.Put16("BottomTexture", s.BottomTexture);
    dump.Put16("MiddleTexture", s.MiddleTexture);
  }
  dump.Leave();
}

// The live thinker's place in the ring as the dump counts it (in the load
// form among the thinkers other than map objects); -1 for nil.
int32_t RingIndex(const thinker_t* thinker, const TWorldDump& dump) {
  if (!thinker) return -1;
  const thinkerpass_t pass = dump.LoadForm() ? TP_OTHERS : TP_ALL;
  int32_t index = 0;
  for (const thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t == thinker) return index;
    if (InPass(t, pass)) index++;
  }
  return -1;
}

// A list's members by their places: slot by slot, or in the load form (where
// a load fills the slots afresh) as the sorted places of the members.
template <class T, size_t N>
void DumpList(const char* name, T* const (&list)[N], TWorldDump& dump) {
  std::vector<int32_t> places;
  for (const T* member : list) {
    if (dump.LoadForm() && !member) continue;
    places.push_back(RingIndex(member ? &member->thinker : nullptr, dump));
  }
  if (dump.LoadForm()) std::sort(places.begin(), places.end());
  for (int32_t place : places) dump.Put32(name, place);
}

void DumpSpecials(TWorldDump& dump) {
  for (int32_t i = 0; i < MAXBUTTONS; i++) {
    const button_t& b = buttonlist[i];
    dump.Enter("button " + std::to_string(i) + ".");
    dump.Put32("line", b.line ? static_cast<int32_t>(b.line - Lines) : -1);
    dump.Put8("where", b.where);
    dump.Put32("btexture", b.btexture);
    dump.Put32("btimer", b.btimer);
  }
  dump.Leave();
  DumpList("activeceilings", activeceilings, dump);
  DumpList("activeplats", activeplats, dump);
  dump.Put8("levelTimer", levelTimer ? 1 : 0);
  dump.Put32("levelTimeCount", levelTimeCount);
  dump.Put32("totalsecret", totalsecret);
}

// The record's bytes as the codec writes them, in ranges named by the offsets
// it tells; the own object and the attacker, which it writes 0, as keys first.
constexpr recordfield_t PLAYER_FIELDS[] = {
    {PRO_MO, "record"},          {PRO_PLAYERSTATE, "playerstate"}, {PRO_VIEWZ, "viewz"},
    {PRO_HOVERBOB, "hoverbob"},  {PRO_VIEWHEIGHT, "viewheight"},   {PRO_HEALTH, "health"},
    {PRO_MESSAGE, "message"},    {PRO_ATTACKER, "record"},         {PRO_PSPRITES, "psprites"},
    {PRO_PLAYERNAME, "playername"}, {PRO_PLAYERNAME + PLAYER_NAME_SIZE, "missionhistory"}, {PRO_LOCKTARGET, "locktarget"}, {PRO_ENGINESOUND, "enginesound"},
    {PRO_MESSAGESOUND, "messagesound"}, {PRO_CMD, "cmd"},
};

void DumpPlayer(const player_t& p, TWorldDump& dump) {
  dump.Put32("mo", KeyOf(p.mo));
  if (!dump.LoadForm()) dump.Put32("attacker", KeyOf(p.attacker));
  uint8_t record[PLAYERRECORDBYTES];
  P_WritePlayerRecord(p, record);
  std::memset(record + PRO_PLAYERNAME, 0, PLAYER_NAME_SIZE);  // length byte and characters
  std::memset(record + PRO_MESSAGE, 0, PLAYER_MESSAGE_SIZE);
  PutRecord(dump, record, PLAYERRECORDBYTES, PLAYER_FIELDS);
  dump.Put32("enginesoundtics", p.enginesoundtics);
  // Only a present ship's trail is followed; a spawn clears it.
  uint8_t trail[TRAILBYTES];
  TZ_WritePlayerTrail(P_PlayerNumber(&p), trail);
  dump.PutRange("trail", trail, TRAILBYTES);
}

// The game's action and trigger records as they stand: their started,
// finished and disabled bytes and working values change from tic to tic.
void DumpTarnoRecords(TWorldDump& dump) {
  dump.Put32("TZ_CurrentPlayer", TZ_CurrentPlayer);
  for (int32_t i = 0; i < TZ_ActionCount(); i++) {
    dump.Enter("action " + std::to_string(i) + ".");
    dump.PutRange("record", TarnoActions[i].bytes, sizeof(TarnoActions[i].bytes));
  }
  for (int32_t i = 0; i < TZ_TriggerCount(); i++) {
    dump.Enter("trigger " + std::to_string(i) + ".");
    dump.PutRange("record", TarnoTriggers[i].bytes, sizeof(TarnoTriggers[i].bytes));
  }
  dump.Leave();
}

}  // namespace

void P_AddThinkerDumper(void (*function)(thinker_t*), worldthinkerdumper_t dumper) {
  for (thinkerdumper_t& d : Dumpers())
    if (d.function == function) {
      d.dumper = dumper;
      return;
    }
  Dumpers().push_back({function, dumper});
}

void P_DumpWorld(TWorldDump& dump) {
  // A guess from the last dump's size spares the string its regrowing.
  static size_t lastsize = 0;
  dump.Reserve(dump.Bytes().size() + lastsize);
  dump.Put32("leveltime", leveltime);
  dump.Put32("random.play", P_RandomIndex());
  dump.Put32("random.ext", P_ExtRandomIndex());
  dump.Put32("random.seeded", P_SeededRandomIndex());
  dump.Put32("RandomSeed", RandomSeed);
  DumpThinkers(dump);
  DumpSectors(dump);
  DumpLinesAndSides(dump);
  DumpSpecials(dump);
  for (int32_t i = 0; i < MAXPLAYERS; i++) {
    dump.Enter("player " + std::to_string(i) + ".");
    dump.Put8("ingame", playeringame[i] ? 1 : 0);
    if (playeringame[i]) DumpPlayer(players[i], dump);
  }
  dump.Leave();
  DumpTarnoRecords(dump);
  P_DumpBrain(dump);
  lastsize = dump.Bytes().size();
}

std::string P_WorldHash() {
  TWorldDump dump;
  P_DumpWorld(dump);
  return SHA1HexText(SHA1BufferText(dump.Bytes().data(), static_cast<int64_t>(dump.Bytes().size())));
}

std::string P_WorldDifference(const TWorldDump& a, const TWorldDump& b) {
  const std::string& x = a.Bytes();
  const std::string& y = b.Bytes();
  const size_t common = std::min(x.size(), y.size());
  size_t at = 0;
  while (at < common && x[at] == y[at]) at++;
  if (at == common && x.size() == y.size()) return "";
  // Past the shorter dump's end only the longer one names the field.
  std::string name = (at == x.size() ? b : a).FieldAt(at);
  if (name.empty()) name = "byte " + std::to_string(at);
  if (at == common) return name + " (the dumps end apart: " + std::to_string(x.size()) + " and " +
                           std::to_string(y.size()) + " bytes)";
  return name;
}
