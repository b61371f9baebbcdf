// The world's savegame blocks: players with their trails, sectors, lines and
// sides, map objects, special thinkers, the trigger grid, the game's actions
// and triggers, and the overlay. Each block has one walk for its checker and
// its reader: the checker takes the level's counts from the map's lumps and
// only tells whether the bytes are whole; the reader takes them from the level
// just set up, stops a damaged file through I_Error and never reads outside
// the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/p_saveblocks.h"
#include "world/p_saverefs.h"

struct thinker_t;

// Registers the blocks with P_SetSaveBlock (once per run is enough).
void P_InitSaveGame();

// What the blocks' sizes and checks depend on.
struct savecounts_t {
  bool present[4] = {};
  int32_t sectors = 0;
  std::vector<uint8_t> linesides;  // sides of each line, 0 to 2
  int32_t sides = 0;
  int32_t gridwidth = 0;
  int32_t gridheight = 0;
  int32_t actions = 0;
  int32_t triggers = 0;
  saverefs_t Refs() const { return {sectors, static_cast<int32_t>(linesides.size()), sides}; }
};
// The level as it is set up now; the players in game.
savecounts_t P_SaveCountsOfLevel();
// From the map's lumps before its set-up (the players from P_SaveGamePlayer);
// false for a map whose lumps are not there.
bool P_SaveCountsOfMap(const std::string& map, savecounts_t& counts);

void P_ArchivePlayers(TSaveWriter& out);
void P_UnArchivePlayers(TSaveReader& in);
void P_ArchiveWorld(TSaveWriter& out);
void P_UnArchiveWorld(TSaveReader& in);
void P_ArchiveThinkers(TSaveWriter& out);
void P_UnArchiveThinkers(TSaveReader& in);
void P_ArchiveSpecials(TSaveWriter& out);
void P_UnarchiveSpecials(TSaveReader& in);
void P_ArchiveGrid(TSaveWriter& out);
void P_UnArchiveGrid(TSaveReader& in);
void P_ArchiveTarnoActions(TSaveWriter& out);
void P_UnArchiveTarnoActions(TSaveReader& in);
void P_ArchiveTarnoTriggers(TSaveWriter& out);
void P_UnArchiveTarnoTriggers(TSaveReader& in);
void P_ArchiveOverlay(TSaveWriter& out);
void P_UnArchiveOverlay(TSaveReader& in);

// The overlay's items belong to the game flow's drawer, which installs these:
// the writer puts an int32 count and the items, the reader walks them back
// (changing the overlay only when apply is set) and gives false for damaged
// items. Without a writer the block is the count 0; without a reader a count
// other than 0 is damage.
struct overlaysavehooks_t {
  void (*write)(TSaveWriter& out) = nullptr;
  bool (*read)(TSaveReader& in, bool apply) = nullptr;
};
extern overlaysavehooks_t P_OverlaySaveHooks;

// One class of special thinker in the savegame: its class byte (not 11, which
// ends the block), the record's size after the class byte, whether a thinker
// of the ring is one of its own to save, the writer of the record, whether the
// sectors, lines and sides a record names are ones there are, and the reader
// that makes the thinker from a record (level memory) and puts it into the
// ring, its sector and its list; the reader gives false, making nothing, for a
// record that does not fit the level. A class without fits names nothing;
// most is how many records the block may hold (a full list ends the game), 0
// for any number.
struct specialclass_t {
  uint8_t tclass = 0;
  int32_t size = 0;
  bool (*owns)(const thinker_t* thinker) = nullptr;
  void (*write)(const thinker_t* thinker, uint8_t* out) = nullptr;
  bool (*fits)(const uint8_t* in, const saverefs_t& refs) = nullptr;
  bool (*read)(const uint8_t* in) = nullptr;
  int32_t most = 0;
};
constexpr uint8_t TC_ENDSPECIALS = 11;
// Adds or replaces the class of that byte; fatal for the end byte.
void P_AddSpecialClass(const specialclass_t& special);
// Nil for a byte no class has.
const specialclass_t* P_FindSpecialClass(uint8_t tclass);

// The checkers' walks, also for tests and fuzzing: true when the block's
// bytes are whole for those counts.
bool P_CheckPlayersBlock(TSaveReader& in, const savecounts_t& counts);
bool P_CheckWorldBlock(TSaveReader& in, const savecounts_t& counts);
bool P_CheckThinkersBlock(TSaveReader& in);
bool P_CheckSpecialsBlock(TSaveReader& in, const savecounts_t& counts);
bool P_CheckGridBlock(TSaveReader& in, const savecounts_t& counts);
bool P_CheckActionsBlock(TSaveReader& in, const savecounts_t& counts);
bool P_CheckTriggersBlock(TSaveReader& in, const savecounts_t& counts);
bool P_CheckOverlayBlock(TSaveReader& in);
