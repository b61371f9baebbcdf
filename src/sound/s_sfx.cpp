/*
 * Holds the table of sounds and fills its built-in part from compact lists of names, priorities
 * and aliases. A static initializer runs FillBuiltins once at program start, and S_InitSfxTable
 * runs it again after releasing what the entries hold. S_GetSoundNumForName later appends entries
 * at S_SfxCount, so the order of the built-in names is also their numbering.
 */
#include "sound/s_sfx.h"

#include "Base/z_zone.h"
#include "sound/s_sound.h"

sfxinfo_t S_SfxTable[MAXSFXENTRIES + 1];
// The number of the next free slot as well as the count; entries at or above it have no name.
int32_t S_SfxCount = NUMBUILTINSFX;
TSoundAliasLookup S_SoundAliasHook = nullptr;

namespace {

const char* const BUILTINNAMES[NUMBUILTINSFX] = {
    "none",   "pistol", "shotgn", "dshtgn", "bfg",    "sawful", "sawhit", "punch",  "gunsht", "reload",
    "clunk",  "alarm",  "buzz",   "hum",    "rocket", "blast",  "pain1",  "pain2",  "pstart", "pstop",
    "doropn", "dorcls", "stnmov", "swon",   "swoff",  "step1",  "step2",  "step3",  "land",   "jump",
    "grunt",  "click",  "powon",  "powup",  "oof",    "telept", "itemup", "wpnup",  "getpow", "itmbk",
    "keyup",  "armup",  "hlthup", "secret", "bonus",  "gloop",  "burn",   "sgloop", "noway",  "splash",
    "drip",   "wake1",  "wake2",  "wake3",  "wake4",  "wake5",  "wake6",  "scrape", "creak",  "act1",
    "act2",   "act3",   "act4",   "act5",   "act6",   "act7",   "act8",   "die1",   "die2",   "die3",
    "die4",   "die5",   "die6",   "die7",   "die8",   "boss1",  "boss2",  "boss3",  "siren",  "klaxon",
    "beacon", "grind",  "whir",   "thud",   "zap",    "fizz",   "cannon", "ping",   "bdopn",  "bdcls",
    "lift",   "wind",   "rain",   "tick",   "amb1",   "amb2",   "amb3",   "amb4",   "amb5",   "amb6",
    "amb7",   "amb8",   "amb9",   "amb10",  "amb11",  "amb12",  "amb13",  "amb14",  "tone1",  "tone2",
    "tone3",  "tone4",  "warp",   "radar",  "endlvl", "menu",   "quit",
};

// Channel priority by runs of entries: {last entry of the run, priority}.
struct priorityrun_t {
  int32_t last;
  int32_t priority;
};
// Sorted by last, and the final run ends at entry 116, the last built-in one, so the search in
// FillBuiltins stays inside the array. Entry 11 falls in {11, 118}, entries 12 to 14 in {14, 64}.
constexpr priorityrun_t PRIORITYRUNS[] = {
    {0, 0},    {10, 64},  {11, 118}, {14, 64},  {17, 70},  {21, 100}, {22, 119}, {24, 78},  {30, 96},
    {33, 78},  {34, 96},  {35, 32},  {42, 98},  {43, 94},  {44, 92},  {50, 90},  {56, 70},  {58, 32},
    {66, 70},  {74, 32},  {77, 120}, {80, 100}, {81, 78},  {82, 60},  {83, 64},  {85, 70},  {86, 64},
    {87, 60},  {90, 100}, {92, 32},  {93, 60},  {107, 70}, {111, 60}, {112, 98}, {113, 70}, {114, 120},
    {115, 70}, {116, 96},
};

// Engine sounds the game's own sounds stand in for.
struct builtinalias_t {
  int32_t entry;
  const char* alias;
};
constexpr builtinalias_t BUILTINALIASES[] = {
    {8, "tarno/SndShot"},         {14, "tarno/SndMissle"},      {15, "tarno/SndExplode"},
    {18, "tarno/SndMoveSurface"}, {19, "tarno/SndStopSurface"}, {22, "tarno/SndMoveSurface"},
    {33, "tarno/SndPowerUp"},     {34, "tarno/SndPlaneHit"},    {35, "tarno/SndTelePort"},
    {57, "tarno/SndScrape"},      {81, "tarno/SndScrape"},      {86, "tarno/SndCannon"},
};

bool Singular(int32_t entry) {
  return entry == 32 || entry == 33 || (entry >= 36 && entry <= 50) || (entry >= 75 && entry <= 80);
}

void FillBuiltins() {
  size_t run = 0;
  for (int32_t i = 0; i <= MAXSFXENTRIES; i++) {
    sfxinfo_t& sfx = S_SfxTable[i];
    // This overwrites the pointers without freeing them, so S_InitSfxTable must release the
    // samples and random lists before it refills the table.
    sfx = sfxinfo_t{};
    // The remaining slots are only reset; searching a priority for them would carry run past the
    // last entry.
    if (i >= NUMBUILTINSFX) continue;
    while (PRIORITYRUNS[run].last < i) run++;
    sfx.name = BUILTINNAMES[i];
    sfx.priority = PRIORITYRUNS[run].priority;
    sfx.singularity = Singular(i);
    // Built-in entries get 0 here, while appended ones start with -1; S_Init then sets -1 in every
    // entry.
    sfx.lumpnum = 0;
  }
  // The cannon is the pistol played higher.
  S_SfxTable[86].link = &S_SfxTable[1];
  S_SfxTable[86].pitch = 150;
  S_SfxTable[86].volume = 0;
  for (const builtinalias_t& a : BUILTINALIASES) S_SfxTable[a.entry].alias = a.alias;
  S_SfxCount = NUMBUILTINSFX;
}

// The table is whole before any unit's start-up code looks at it.
[[maybe_unused]] const bool builtinsfilled = (FillBuiltins(), true);

}  // namespace

void S_InitSfxTable() {
  for (sfxinfo_t& sfx : S_SfxTable)
    if (sfx.data) Z_Free(sfx.data);
  S_FreeRandomSoundLists();
  FillBuiltins();
}
