// The map-object block and the special-thinker block with its class table.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Base/z_zone.h"
#include "resources/m_lebytes.h"
#include "sound/s_sound.h"
#include "world/info.h"
#include "world/p_blockmap.h"
#include "world/p_customparams.h"
#include "world/p_doorplatsave.h"
#include "world/p_level.h"
#include "world/p_maplink.h"
#include "world/p_maprecords.h"
#include "world/p_mobj.h"
#include "world/p_mobjkeys.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjsave.h"
#include "world/p_moversave.h"
#include "world/p_player.h"
#include "world/p_saveg.h"
#include "world/p_savewalk.h"
#include "world/p_scrollsave.h"
#include "world/p_sectornodes.h"
#include "world/p_thinker.h"

namespace {

// In the map-object block, 1 precedes each record and 0 ends the block; WalkThinkers fails on any
// other byte. The special block does not use these: its end byte is 11.
constexpr uint8_t TC_END = 0;
constexpr uint8_t TC_MOBJ = 1;

// ---- the special classes

template <thinkfunc_t F>
bool Runs(const thinker_t* thinker) {
  return thinker->function == F;
}

// Gives a typed record writer the untyped signature the class table needs. The cast holds only
// while the thinker_t sits at the very start of T, so a new special type must keep it as its first
// member.
template <class T, void (*Write)(const T&, uint8_t*)>
void WriteAs(const thinker_t* thinker, uint8_t* out) {
  Write(*reinterpret_cast<const T*>(thinker), out);
}

// The read record in level memory, running function, in the ring.
template <class T>
T* Make(const T& record, thinkfunc_t function) {
  // Z_Malloc's memory is filled by copying the whole record, so the reader must have set or zeroed
  // every field of it.
  auto* made = static_cast<T*>(Z_Malloc(sizeof(T), ZONE_LEVEL, nullptr));
  *made = record;
  // Set after the copy, which overwrote the thinker part too, and before the thinker enters the
  // ring.
  made->thinker.function = function;
  P_AddThinker(&made->thinker);
  return made;
}

// Readers of records with no list or sector slot of their own.
template <class T, bool (*Read)(const uint8_t*, T&), thinkfunc_t F>
bool ReadPlain(const uint8_t* in) {
  // The record is read into a local first, so a record that does not fit leaves neither memory nor
  // a ring entry behind.
  T record{};
  if (!Read(in, record)) return false;
  Make(record, F);
  return true;
}

// A mover a list keeps: running, or stopped while it is in the list.
template <class T, size_t N, T* (&List)[N], thinkfunc_t Run, thinkfunc_t Stopped>
bool OwnsListed(const thinker_t* t) {
  // A running mover is claimed without a look at the list. A stopped one counts only while the
  // list still points to it; otherwise this class does not claim it and its record is not written
  // here.
  if (t->function == Run) return true;
  return t->function == Stopped &&
         std::find(std::begin(List), std::end(List), reinterpret_cast<const T*>(t)) != std::end(List);
}

// Its reader: the saved function slot tells running from stopped.
template <class T, bool (*Read)(const uint8_t*, T&, bool&), thinkfunc_t Run, thinkfunc_t Stopped,
          void* sector_t::*Slot, void (*Add)(T*)>
bool ReadListed(const uint8_t* in) {
  // The thinker is made before the sector slot and the list are set, because both must hold its
  // address in level memory and not that of the local record. Slot chooses the sector field:
  // ceilingdata for ceilings, floordata for platforms.
  T record{};
  bool running = false;
  if (!Read(in, record, running)) return false;
  T* mover = Make(record, running ? Run : Stopped);
  mover->sector->*Slot = mover;
  Add(mover);
  return true;
}

// Needs its own reader because a door also fills its sector's ceilingdata, though it has no list
// to join as a ceiling does.
bool ReadDoor(const uint8_t* in) {
  vldoor_t record{};
  if (!P_ReadDoorRecord(in, record)) return false;
  record.sector->ceilingdata = Make(record, P_DoorThink);
  return true;
}

// Like ReadDoor, but the mover belongs in floordata.
bool ReadFloor(const uint8_t* in) {
  floormove_t record{};
  if (!P_ReadFloorRecord(in, record)) return false;
  record.sector->floordata = Make(record, P_FloorMoverThink);
  return true;
}

// An elevator moves floor and ceiling together, so both slots of its sector point to the one
// thinker.
bool ReadElevator(const uint8_t* in) {
  elevator_t record{};
  if (!P_ReadElevatorRecord(in, record)) return false;
  elevator_t* elevator = Make(record, P_ElevatorThink);
  elevator->sector->floordata = elevator;
  elevator->sector->ceilingdata = elevator;
  return true;
}

// One row for each class, in the field order of specialclass_t. Rows that leave out the last field
// get 0, which means no limit; only the platform row sets one. Movers that a list keeps use
// OwnsListed and ReadListed, so that stopped ones survive a save; the others are known by their
// think function alone.
std::vector<specialclass_t> BuiltInClasses() {
  return {
      {TC_CEILING, CEILING_RECORD_SIZE,
       OwnsListed<ceiling_t, MAXCEILINGS, activeceilings, P_CeilingMoverThink, P_CeilingMoverStopped>,
       WriteAs<ceiling_t, P_WriteCeilingRecord>, P_MoverRecordFits,
       ReadListed<ceiling_t, P_ReadCeilingRecord, P_CeilingMoverThink, P_CeilingMoverStopped, &sector_t::ceilingdata,
                  P_AddActiveCeiling>},
      {TC_DOOR, DOOR_RECORD_SIZE, Runs<P_DoorThink>, WriteAs<vldoor_t, P_WriteDoorRecord>, P_DoorRecordFits, ReadDoor},
      {TC_FLOOR, FLOOR_RECORD_SIZE, Runs<P_FloorMoverThink>, WriteAs<floormove_t, P_WriteFloorRecord>,
       P_MoverRecordFits, ReadFloor},
      {TC_PLAT, PLAT_RECORD_SIZE, OwnsListed<plat_t, MAXPLATS, activeplats, P_PlatformThink, P_PlatformStopped>,
       WriteAs<plat_t, P_WritePlatRecord>, P_PlatRecordFits,
       ReadListed<plat_t, P_ReadPlatRecord, P_PlatformThink, P_PlatformStopped, &sector_t::floordata, P_AddActivePlat>,
       MAXPLATS},
      {TC_FLASH, FLASH_RECORD_SIZE, Runs<P_LightFlashThink>, WriteAs<lightflash_t, P_WriteFlashRecord>,
       P_LightRecordFits, ReadPlain<lightflash_t, P_ReadFlashRecord, P_LightFlashThink>},
      {TC_STROBE, STROBE_RECORD_SIZE, Runs<P_StrobeFlashThink>, WriteAs<strobe_t, P_WriteStrobeRecord>,
       P_LightRecordFits, ReadPlain<strobe_t, P_ReadStrobeRecord, P_StrobeFlashThink>},
      {TC_GLOW, GLOW_RECORD_SIZE, Runs<P_GlowThink>, WriteAs<glow_t, P_WriteGlowRecord>, P_LightRecordFits,
       ReadPlain<glow_t, P_ReadGlowRecord, P_GlowThink>},
      {TC_SCROLL, SCROLL_RECORD_SIZE, Runs<T_Scroll>, WriteAs<scroll_t, P_WriteScrollRecord>, P_ScrollRecordFits,
       ReadPlain<scroll_t, P_ReadScrollRecord, T_Scroll>},
      {TC_FRICTION, FRICTION_RECORD_SIZE, Runs<T_Friction>, WriteAs<friction_t, P_WriteFrictionRecord>,
       P_FrictionRecordFits, ReadPlain<friction_t, P_ReadFrictionRecord, T_Friction>},
      {TC_PUSHER, PUSHER_RECORD_SIZE, Runs<T_Pusher>, WriteAs<pusher_t, P_WritePusherRecord>, P_PusherRecordFits,
       ReadPlain<pusher_t, P_ReadPusherRecord, T_Pusher>},
      {TC_FLICKER, FLICKER_RECORD_SIZE, Runs<P_FireFlickerThink>, WriteAs<fireflicker_t, P_WriteFlickerRecord>,
       P_LightRecordFits, ReadPlain<fireflicker_t, P_ReadFlickerRecord, P_FireFlickerThink>},
      {TC_ELEVATOR, ELEVATOR_RECORD_SIZE, Runs<P_ElevatorThink>, WriteAs<elevator_t, P_WriteElevatorRecord>,
       P_MoverRecordFits, ReadElevator},
  };
}

// The table is built on first use, so a class can be added before this file's own statics would
// have been set up. Adding a class may move the elements: a pointer from ClassOf or
// P_FindSpecialClass holds only until the next P_AddSpecialClass.
std::vector<specialclass_t>& Classes() {
  static std::vector<specialclass_t> classes = BuiltInClasses();
  return classes;
}

// The first class that claims the thinker wins, so the owns tests should not overlap. Added
// classes are asked after the built-in ones.
const specialclass_t* ClassOf(const thinker_t* thinker) {
  for (const specialclass_t& special : Classes())
    if (special.owns(thinker)) return &special;
  return nullptr;
}

// A checker walks the records against the map's lumps, a reader against the
// level just set up: what either passes the other passes too.
bool WalkSpecials(const TBlockWalk& w, const saverefs_t& refs) {
  std::vector<uint8_t> record;
  // One counter for each class, indexed by its place in the table. The table must therefore not
  // grow during a walk.
  std::vector<int32_t> count(Classes().size());
  for (;;) {
    if (!w.Need(1)) return false;
    const uint8_t tclass = w.in.Get8();
    if (tclass == TC_ENDSPECIALS) return true;
    const specialclass_t* special = P_FindSpecialClass(tclass);
    if (!special) return w.Fail(FormatText("P_UnarchiveSpecials(): Unknown tclass %d in savegame", tclass));
    // Taken after the class byte, so a damage message names the start of the record itself.
    const size_t at = w.in.Pos();
    record.resize(static_cast<size_t>(special->size));
    if (!w.Need(record.size())) return false;
    w.in.GetBytes(record.data(), record.size());
    int32_t& made = count[static_cast<size_t>(special - Classes().data())];
    // The counter rises only for classes with a limit, and only after the record has passed fits.
    // With a limit of 30, the 30th record makes the counter 30 and passes, and the 31st makes it
    // 31 and is damage. This runs in the look-only walk too, so an overfull list is caught before
    // anything is made.
    if ((special->fits && !special->fits(record.data(), refs)) || (special->most > 0 && ++made > special->most)) return w.Damaged(at);
    // Only the making walk gets here with make set. Records before this one are already in the
    // ring by then, so whatever can be tested without making belongs in fits.
    if (w.make && !special->read(record.data())) return w.Damaged(at);
  }
}

// ---- map objects

struct savedmobj_t {
  mobj_t* mo;
  mobjrecordrefs_t refs;
  int32_t slot;  // its saved place in its blockmap cell
};

// Empties the level of thinkers before the saved ones are made, and clears the pointers to them
// that lists, sectors and players hold, since these would otherwise point to freed memory.
void FreeAllThinkers() {
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing;) {
    // Fetched before the thinker is freed, as its link is gone afterwards.
    thinker_t* next = t->next;
    // Map objects are also tied to the map, to playing sounds and to their custom parameters;
    // these ties are undone while the object still exists.
    if (t->function == P_MobjThinker) {
      mobj_t* mo = P_ThinkerMobj(t);
      P_UnlinkMobjFromMap(mo);
      P_FreeSharedSectorNodes();
      S_StopOriginSounds(mo);
      P_FreeMobjCustomParams(mo->customparams);
    }
    Z_Free(t);
    t = next;
  }
  // The ring's head still points to freed thinkers here, so it is set up anew before anything is
  // added.
  P_InitThinkers();
  P_ClearActiveCeilings();
  P_ClearActivePlats();
  // The queue's spawn points are records of the level set up, not pointers.
  P_ClearItemRespawnQueue();
  for (int32_t i = 0; i < NumSectors; i++) {
    sector_t& s = Sectors[i];
    s.thinglist = nullptr;
    s.floordata = nullptr;
    s.ceilingdata = nullptr;
    s.lightingdata = nullptr;
  }
  // MakeMobj sets this again for each player whose object is in the file.
  for (player_t& player : players) player.mo = nullptr;
}

// Turns one read record into a live object. Its references to other objects are not set here,
// because those may come later in the file; ResolveReferences does that at the end.
mobj_t* MakeMobj(const mobj_t& record, const mobjrecordrefs_t& refs, const std::vector<mobjparamnode_t>& nodes) {
  auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
  *mo = record;
  P_NoteMobjKey(mo);
  // Each new node goes to the front: set from the last, the list keeps its order.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) P_SetMobjCustomParam(mo, node->name, node->value);
  // A negative number means the object is no player's. Otherwise both directions are set, since
  // FreeAllThinkers cleared the player's side.
  if (refs.player >= 0) {
    mo->player = &players[refs.player];
    players[refs.player].mo = mo;
  }
  // Linking gives the object a new blockmap slot, which is why the saved one is kept apart in
  // savedmobj_t.
  P_LinkMobjToMap(mo);
  mo->thinker.function = P_MobjThinker;
  P_AddThinker(&mo->thinker);
  return mo;
}

// The blockmap visits a cell's objects in slot order: as saved, not as linked.
void OrderCells(const std::vector<savedmobj_t>& made) {
  std::vector<const savedmobj_t*> filed;
  for (const savedmobj_t& m : made) {
    // Linked into a cell just now: an object outside the blockmap keeps its
    // saved numbers.
    const mobj_t* mo = m.mo;
    if (mo->blockcell >= 0 && mo->blockcell < BlockMapCells && mo->blockslot >= 0 &&
        mo->blockslot < BlockThings[mo->blockcell].count && BlockThings[mo->blockcell].items[mo->blockslot] == mo)
      filed.push_back(&m);
  }
  // Sorted by cell, then by saved slot; objects with equal slots stay in file order. If A, B and C
  // share a cell and were saved with slots 2, 0 and 1, they end up as B, C, A.
  std::stable_sort(filed.begin(), filed.end(), [](const savedmobj_t* a, const savedmobj_t* b) {
    return a->mo->blockcell != b->mo->blockcell ? a->mo->blockcell < b->mo->blockcell : a->slot < b->slot;
  });
  // Slots are dealt out again from 0 in each cell, so gaps close: saved slots 1 and 4 become 0 and
  // 1. The cell's item and the object's blockslot change together, as each must name the other.
  int32_t next = 0;
  for (size_t i = 0; i < filed.size(); i++) {
    mobj_t* mo = filed[i]->mo;
    if (i == 0 || filed[i - 1]->mo->blockcell != mo->blockcell) next = 0;
    BlockThings[mo->blockcell].items[next] = mo;
    mo->blockslot = next++;
  }
}

// Key 0 stands for no object and is never looked up.
mobj_t* FindKey(uint32_t key) {
  if (key == 0) return nullptr;
  return MobjList ? MobjList->FindMobjFromKey(key) : P_FindMobjFromKey(key);
}

// Must run once all objects are made, because a key may name an object whose record comes after
// the one that refers to it.
void ResolveReferences(const std::vector<savedmobj_t>& made) {
  for (const savedmobj_t& m : made) {
    m.mo->target = FindKey(m.refs.target);
    m.mo->tracer = FindKey(m.refs.tracer);
    m.mo->master = FindKey(m.refs.master);
  }
  P_ResolveSavedPlayerKeys();
}

bool WalkThinkers(const TBlockWalk& w) {
  // In a load this happens at the start of the second walk, when the first has already found the
  // whole block sound. A checker leaves the level alone.
  if (w.make) FreeAllThinkers();
  std::vector<savedmobj_t> made;
  uint8_t record[MOBJ_RECORD_SIZE];
  uint8_t node[MOBJ_PARAM_NODE_SIZE];
  std::vector<mobjparamnode_t> nodes;
  for (;;) {
    if (!w.Need(1)) return false;
    const uint8_t tclass = w.in.Get8();
    // Leaves the loop instead of returning, because the making walk still has to order the cells
    // and resolve the keys.
    if (tclass == TC_END) break;
    if (tclass != TC_MOBJ) return w.Fail(FormatText("P_UnArchiveThinkers(): Unknown tclass %d in savegame", tclass));
    const size_t at = w.in.Pos();
    if (!w.Need(MOBJ_RECORD_SIZE)) return false;
    w.in.GetBytes(record, MOBJ_RECORD_SIZE);
    mobj_t mo;
    mobjrecordrefs_t refs;
    if (!P_ReadMobjRecord(record, numstates, nummobjtypes, mo, refs)) return w.Damaged(at);
    nodes.clear();
    // No count of nodes is stored: the record says whether a first node follows, and each node
    // whether another does. Flags of true, true, false mean three nodes.
    for (bool more = refs.hasparams; more;) {
      const size_t nodeat = w.in.Pos();
      if (!w.Need(MOBJ_PARAM_NODE_SIZE)) return false;
      w.in.GetBytes(node, MOBJ_PARAM_NODE_SIZE);
      mobjparamnode_t read;
      if (!P_ReadMobjParamNode(node, read)) return w.Damaged(nodeat);
      more = read.more;
      nodes.push_back(std::move(read));
    }
    // The slot is taken from the raw record, since MakeMobj's linking has its own idea of
    // blockslot.
    if (w.make) made.push_back({MakeMobj(mo, refs, nodes), refs, GetLE32(record + MRO_BLOCKSLOT)});
  }
  if (w.make) {
    OrderCells(made);
    ResolveReferences(made);
  }
  return true;
}

}  // namespace

// A known byte is replaced in place, so the class keeps its position in the table. The end byte is
// refused because WalkSpecials would take such a record for the end of the block.
void P_AddSpecialClass(const specialclass_t& special) {
  if (special.tclass == TC_ENDSPECIALS)
    I_Error("P_AddSpecialClass(): Class %d ends the block", int32_t{special.tclass});
  std::vector<specialclass_t>& classes = Classes();
  for (specialclass_t& known : classes)
    if (known.tclass == special.tclass) {
      known = special;
      return;
    }
  classes.push_back(special);
}

const specialclass_t* P_FindSpecialClass(uint8_t tclass) {
  for (const specialclass_t& special : Classes())
    if (special.tclass == tclass) return &special;
  return nullptr;
}

// Writes the objects in ring order, and the reader adds them in file order. Other thinkers are
// passed over and left to P_ArchiveSpecials.
void P_ArchiveThinkers(TSaveWriter& out) {
  uint8_t record[MOBJ_RECORD_SIZE];
  uint8_t node[MOBJ_PARAM_NODE_SIZE];
  for (const thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    if (t->function != P_MobjThinker) continue;
    const mobj_t* mo = P_ThinkerMobj(t);
    out.Put8(TC_MOBJ);
    P_WriteMobjRecord(*mo, record);
    // The walks' visit stamps: a load starts them afresh, so the file holds none.
    std::memset(record + MRO_STATESTAMP, 0, 8);
    out.PutBytes(record, MOBJ_RECORD_SIZE);
    for (const mobjcustomparam_t* p = mo->customparams; p; p = p->next) {
      P_WriteMobjParamNode(*p, node);
      out.PutBytes(node, MOBJ_PARAM_NODE_SIZE);
    }
  }
  out.Put8(TC_END);
}

// The walk's result can be dropped: in a fatal walk, Fail calls I_Error on damage.
void P_UnArchiveThinkers(TSaveReader& in) {
  P_ReadSaveBlock(in, "P_UnArchiveThinkers", [](const TBlockWalk& w) { WalkThinkers(w); });
}

bool P_CheckThinkersBlock(TSaveReader& in) { return WalkThinkers(TBlockWalk::Check(in, "P_UnArchiveThinkers")); }

void P_ArchiveSpecials(TSaveWriter& out) {
  std::vector<uint8_t> record;
  for (const thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next) {
    // Map objects have their own block, and removed thinkers or those without a function are not
    // saved.
    if (t->function == P_MobjThinker || t->function == P_ThinkerRemovedMark || !t->function) continue;
    const specialclass_t* special = ClassOf(t);
    // A thinker that no class claims is left out without a message.
    if (!special) continue;
    // Zeroed for each record, so bytes the writer does not set are 0 and not left over from the
    // record before.
    record.assign(static_cast<size_t>(special->size), 0);
    special->write(t, record.data());
    out.Put8(special->tclass);
    out.PutBytes(record.data(), record.size());
  }
  out.Put8(TC_ENDSPECIALS);
}

// Must come after P_UnArchiveThinkers, whose making walk frees every thinker in the ring and would
// take these with it.
void P_UnarchiveSpecials(TSaveReader& in) {
  const saverefs_t refs = P_LevelSaveRefs();
  P_ReadSaveBlock(in, "P_UnarchiveSpecials", [&](const TBlockWalk& w) { WalkSpecials(w, refs); });
}

bool P_CheckSpecialsBlock(TSaveReader& in, const savecounts_t& counts) {
  return WalkSpecials(TBlockWalk::Check(in, "P_UnarchiveSpecials"), counts.Refs());
}
