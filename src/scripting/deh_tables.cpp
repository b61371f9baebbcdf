/*
 * Holds the names patch text may use and turns them into indices, flag bits, action rows and 16.16
 * numbers. A name's place in its list is its meaning: the section parsers use it to choose a
 * field, and DEH_FlagNames uses it as a bit number, so reordering a list changes what patches do.
 * DEH_InitTables copies the constant names into the searchable lists and must run before the
 * lookups. DEH_ShutDownTables empties those lists again.
 */
#include "scripting/deh_tables.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "world/info_actions.h"

bool deh_initialized = false;

TDTextList deh_thingfields;
TDTextList deh_mobjflags;
TDTextList deh_mobjflags_ex;
TDTextList deh_mobjflags2_ex;
TDTextList deh_mobjflags3_ex;
TDTextList deh_mobjflags4_ex;
TDTextList deh_stateflags_ex;
TDTextList deh_statefields;
TDTextList deh_ammofields;
TDTextList deh_weaponfields;
TDTextList deh_soundfields;
TDTextList deh_renderstyles;
TDTextList deh_miscfields;

// Row i is built from row i of InfoActionTable, so an index found in one holds for the other.
deh_action_t deh_actions[DEH_NUMACTIONS];

namespace {

using Names = std::initializer_list<const char*>;

// Clears first, so filling a list again rebuilds it instead of doubling its names.
void Fill(TDTextList& list, Names names) {
  list.Clear();
  for (const char* name : names) list.Add(name);
}

// The order must match kThingKeys in deh_things.cpp entry for entry. Some names are second
// spellings of one field: "RADIUS" sets the same field as "WIDTH", and "DROPPED ITEM" the same as
// "DROPITEM".
const Names kThingFields = {
    "ID #", "INITIAL FRAME", "HIT POINTS", "FIRST MOVING FRAME", "ALERT SOUND", "REACTION TIME",
    "ATTACK SOUND", "INJURY FRAME", "PAIN CHANCE", "PAIN SOUND", "CLOSE ATTACK FRAME",
    "FAR ATTACK FRAME", "DEATH FRAME", "EXPLODING FRAME", "DEATH SOUND", "SPEED", "WIDTH", "HEIGHT",
    "MASS", "MISSILE DAMAGE", "ACTION SOUND", "BITS", "BITS2", "RESPAWN FRAME", "FLAGS_EX",
    "CUSTOM SOUND 1", "CUSTOM SOUND 2", "CUSTOM SOUND 3", "EXPLOSION DAMAGE", "EXPLOSION RADIUS",
    "MELEE DAMAGE", "INHERITSFROM", "NAME", "MELEE SOUND", "RENDERSTYLE", "ALPHA", "DROPITEM",
    "MISSILETYPE", "HEAL FRAME", "FLAGS2_EX", "CRASH FRAME", "INTERACT FRAME", "MISSILEHEIGHT",
    "VSPEED", "PUSHFACTOR", "SCALE", "GRAVITY", "FLAGS3_EX", "FLAGS4_EX", "ARMOR INC",
    "ENERGY INC", "SHIELD INC", "AMMO ADD", "WEAPON ADD", "PICKUP MESSAGE", "ARMOR SET",
    "ENERGY SET", "SHIELD SET", "PICKUP SOUND", "RAPID SHIELD", "RAPID ENERGY", "MANEUVER JETS",
    "NIGHT VISION", "A.L.D.S.", "PLASMA BOMB", "TOUCH DAMAGE", "PATROL RANGE",
    "MISSILE ALT DAMAGE", "ACTIVE SOUND", "RADIUS", "DROPPED ITEM"};

// The first name is bit 0, so MF_SOLID is 2 and MF_SHOOTABLE is 4. The MF_UNUSED names hold their
// places and keep MF_TRANSLUCENT at index 31, which DEH_FlagNames treats specially.
const Names kMobjFlags = {
    "MF_SPECIAL", "MF_SOLID", "MF_SHOOTABLE", "MF_NOSECTOR", "MF_NOBLOCKMAP", "MF_AMBUSH",
    "MF_JUSTHIT", "MF_JUSTATTACKED", "MF_SPAWNCEILING", "MF_NOGRAVITY", "MF_DROPOFF", "MF_PICKUP",
    "MF_NOCLIP", "MF_SLIDE", "MF_FLOAT", "MF_TELEPORT", "MF_MISSILE", "MF_DROPPED", "MF_SHADOW",
    "MF_NOBLOOD", "MF_CORPSE", "MF_INFLOAT", "MF_COUNTKILL", "MF_COUNTITEM", "MF_SKULLFLY",
    "MF_NOTDMATCH", "MF_TRANSLATION", "MF_UNUSED1", "MF_UNUSED2", "MF_UNUSED3", "MF_UNUSED4",
    "MF_TRANSLUCENT"};

// MF_EX_TRANSPARENT must stay first: the BITS reader sets bit 0 of Flags_ex directly when it meets
// the translucent name.
const Names kMobjFlagsEx = {
    "MF_EX_TRANSPARENT", "MF_EX_WHITELIGHT", "MF_EX_REDLIGHT", "MF_EX_GREENLIGHT",
    "MF_EX_BLUELIGHT", "MF_EX_YELLOWLIGHT", "MF_EX_FLOATBOB", "MF_EX_NORADIUSDMG",
    "MF_EX_FIRERESIST", "MF_EX_RANDOMSEESOUND", "MF_EX_RANDOMPAINSOUND", "MF_EX_RANDOMATTACKSOUND",
    "MF_EX_RANDOMDEATHSOUND", "MF_EX_RANDOMACTIVESOUND", "MF_EX_RANDOMCUSTOMSOUND1",
    "MF_EX_RANDOMCUSTOMSOUND2", "MF_EX_RANDOMCUSTOMSOUND3", "MF_EX_CUSTOMEXPLODE", "MF_EX_BOSS",
    "MF_EX_FLOORHUGGER", "MF_EX_CEILINGHUGGER", "MF_EX_SEEKERMISSILE", "MF_EX_SPAWNFLOAT",
    "MF_EX_DONTHURTSPECIES", "MF_EX_LOWGRAVITY", "MF_EX_INVULNERABLE", "MF_EX_RANDOMMELEESOUND",
    "MF_EX_DONOTREMOVE", "MF_EX_GHOST", "MF_EX_THRUGHOST", "MF_EX_LOOKALLAROUND"};

const Names kMobjFlags2Ex = {
    "MF2_EX_MEDIUMGRAVITY", "MF2_EX_NOHITFLOOR", "MF2_EX_GREENBLOOD", "MF2_EX_BLUEBLOOD",
    "MF2_EX_NOTELEPORT", "MF2_EX_PUSHABLE", "MF2_EX_CANNOTPUSH", "MF2_EX_DONTDRAW",
    "MF2_EX_INTERACTIVE", "MF2_EX_DONTINFIGHTMONSTERS", "MF2_EX_FLOORCLIP", "MF2_EX_FRIGHTENED",
    "MF2_EX_NODAMAGE", "MF2_EX_ONMOBJ", "MF2_EX_PASSMOBJ", "MF2_EX_DONTRUNSCRIPTS",
    "MF2_EX_PRECISESPAWNANGLE", "MF2_EX_CUSTOMDROPITEM", "MF2_EX_CANTLEAVEFLOORPIC",
    "MF2_EX_JUMPDOWN", "MF2_EX_FULLVOLACTIVE", "MF2_EX_FULLVOLDEATH", "MF2_EX_FULLVOLSEE",
    "MF2_EX_FULLVOLPAIN", "MF2_EX_FULLVOLATTACK", "MF2_EX_DONOTRENDERSHADOW",
    "MF2_EX_SEEINVISIBLE", "MF2_EX_MISSILEHURTSPECIES", "MF2_EX_FRIEND", "MF2_EX_JUMPUP",
    "MF2_EX_DONTBLOCKPLAYER"};

const Names kMobjFlags3Ex = {
    "MF3_EX_FLOORBOUNCE", "MF3_EX_CEILINGBOUNCE", "MF3_EX_WALLBOUNCE", "MF3_EX_CUSTOMPICKUP",
    "MF3_EX_NOMAXMOVE", "MF3_EX_NOCRASH", "MF3_EX_FLIPSPRITE", "MF3_EX_THRUSKY",
    "MF3_EX_LIMITBOUNCECONTROL", "MF3_EX_WALLBOUNCEFACTOR", "MF3_EX_NOPHASETORPEDOSPLIT",
    "MF3_EX_NOSOUND", "MF3_EX_DAMAGEWHENTOUCHED", "MF3_EX_DAMAGEONPLAYERTOUCH", "MF3_EX_BOBING",
    "MF3_EX_CANSPAWNCHILDREN", "MF3_EX_ALIENBLOOD", "MF3_EX_KURNBOB", "MF3_EX_CANDAMAGEWALLS",
    "MF3_EX_LIMITPATROLRANGE", "MF3_EX_NOADJUSTMISSILECEILING", "MF3_EX_IDLEEXPLODE",
    "MF3_EX_PREVENTTHRYSKY", "MF3_EX_AMFORCEFIELD", "MF3_EX_AMTELEPORTFOG",
    "MF3_EX_DONTBLOCKSPECIES", "MF3_EX_INACTIVE", "MF3_EX_USEALTDAMAGE"};

const Names kMobjFlags4Ex = {"MF4_EX_ALWAYSFINISHSOUND", "MF4_EX_NEVERFINISHSOUND"};

// The first six names have the same bits as in kMobjFlagsEx, but from bit 6 on the lists differ:
// there it is MF_EX_FLOATBOB, here MF_EX_STATE_RANDOM_SELECT. The two tables are not
// interchangeable.
const Names kStateFlagsEx = {
    "MF_EX_TRANSPARENT", "MF_EX_WHITELIGHT", "MF_EX_REDLIGHT", "MF_EX_GREENLIGHT",
    "MF_EX_BLUELIGHT", "MF_EX_YELLOWLIGHT", "MF_EX_STATE_RANDOM_SELECT", "MF_EX_STATE_RANDOM_RANGE"};

const Names kStateFields = {"SPRITE NUMBER", "SPRITE SUBNUMBER", "DURATION",  "NEXT FRAME",
                            "CODEP FRAME",   "UNKNOWN 1",        "UNKNOWN 2", "FLAGS_EX",
                            "OWNER",         "DURATION 2"};

const Names kAmmoFields = {"MAX AMMO", "PER AMMO"};
const Names kWeaponFields = {"AMMO TYPE",     "DESELECT FRAME", "SELECT FRAME",
                             "BOBBING FRAME", "SHOOTING FRAME", "FIRING FRAME"};
const Names kSoundFields = {"ZERO/ONE", "VALUE", "NAME"};
const Names kRenderStyles = {"NORMAL", "TRANSLUCENT", "ADD", "SUBTRACT"};
// The order must match kMiscSettings in deh_settings.cpp: "BFG CELLS/SHOT" is index 9 in both.
const Names kMiscFields = {"MAX HEALTH",         "SOULSPHERE HEALTH", "MEGASPHERE HEALTH",
                           "MEDIKIT HEALTH",     "STIMPACK HEALTH",   "HEALTHBONUS HEALTH",
                           "MAX ARMOR",          "GREEN ARMOR CLASS", "BLUE ARMOR CLASS",
                           "BFG CELLS/SHOT",     "ROCKET AMMO",       "CELL AMMO",
                           "SHELL AMMO"};

// Used for clearing only. A new list has to be added here as well as in DEH_InitTables.
TDTextList* const kAllLists[] = {
    &deh_thingfields,  &deh_mobjflags,   &deh_mobjflags_ex, &deh_mobjflags2_ex, &deh_mobjflags3_ex,
    &deh_mobjflags4_ex, &deh_stateflags_ex, &deh_statefields, &deh_ammofields,  &deh_weaponfields,
    &deh_soundfields,  &deh_renderstyles, &deh_miscfields};

}  // namespace

void DEH_InitTables() {
  Fill(deh_thingfields, kThingFields);
  Fill(deh_mobjflags, kMobjFlags);
  Fill(deh_mobjflags_ex, kMobjFlagsEx);
  Fill(deh_mobjflags2_ex, kMobjFlags2Ex);
  Fill(deh_mobjflags3_ex, kMobjFlags3Ex);
  Fill(deh_mobjflags4_ex, kMobjFlags4Ex);
  Fill(deh_stateflags_ex, kStateFlagsEx);
  Fill(deh_statefields, kStateFields);
  for (int32_t i = 0; i < DEH_NUMACTIONS; ++i) {
    deh_actions[i].action = InfoActionTable[i].action;
    // Stored in upper case because DEH_FindActionRow compares exactly.
    deh_actions[i].name = UpperCaseAscii(InfoActionTable[i].name);
  }
  Fill(deh_ammofields, kAmmoFields);
  Fill(deh_weaponfields, kWeaponFields);
  Fill(deh_soundfields, kSoundFields);
  Fill(deh_renderstyles, kRenderStyles);
  Fill(deh_miscfields, kMiscFields);
}

// Only the name lists are emptied; the action rows keep their contents.
void DEH_ShutDownTables() {
  for (TDTextList* list : kAllLists) list->Clear();
}

// The first row holding the routine gives the name. Clearing the output first is what leaves it
// empty when none does.
void DEH_ActionName(actionf_t action, std::string& name) {
  name.clear();
  for (const deh_action_t& row : deh_actions)
    if (row.action == action) {
      name = row.name;
      return;
    }
}

// Both "CHASE" and "A_CHASE" find a row named "CHASE". The name must already be in upper case.
int32_t DEH_FindActionRow(std::string_view name) {
  // For "A_" alone the remainder is empty, and the test in the loop keeps it from matching a row
  // with an empty name.
  const std::string_view bare = TextStartsWith("A_", name) ? name.substr(2) : std::string_view();
  for (int32_t i = 0; i < DEH_NUMACTIONS; ++i)
    if (deh_actions[i].name == name || (!bare.empty() && deh_actions[i].name == bare)) return i;
  return -1;
}

// With a limit of 64, "65536" stays 65536, which is 1.0; "1.5" becomes 98304; "100.0" is over the
// limit and is taken as the raw value 100.
int32_t DEH_FixedValue(std::string_view text, int32_t limit) {
  if (CharPosition('.', text) == 0 && CharPosition(',', text) == 0) return TextToInt(text);
  const double f = TextToFloatDef(text, 0.0f);
  const double v = std::nearbyint(std::fabs(f) <= limit ? f * 65536.0 : f);
  // The range is tested while the value is still a double, because converting one that does not
  // fit into an int32_t is undefined.
  if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
  // A patch asking for more than a field holds gets the nearest it can hold.
  const int32_t clamped = v < 0 ? INT32_MIN : INT32_MAX;
  DEH_Warning("DEH_Parse(): Fixed value out of range = %s (Clamped to %d).\r\n", text, clamped);
  return clamped;
}

// The names replace the whole word instead of being added to it: "SOLID+SHOOTABLE" with the prefix
// "MF_" gives 2 | 4 = 6. Unknown names are skipped, and if no bit is found the word keeps its old
// value.
bool DEH_FlagNames(std::string_view value, const TDTextList& table,
                   std::initializer_list<std::string_view> prefixes, uint32_t& word,
                   bool* translucent) {
  static const TCharSet kSeparators(" +,|");
  bool found = false;
  uint32_t bits = 0;
  std::string rest(value);
  while (!rest.empty()) {
    std::string name, tail;
    SplitAtCharSet(rest, name, tail, kSeparators);
    rest = tail;
    int32_t index = -1;
    // The first prefix that gives a known name wins; the name as written is tried last, so a full
    // "MF_SOLID" works too.
    for (std::string_view prefix : prefixes) {
      index = table.IndexOf(std::string(prefix) + name);
      if (index >= 0) break;
    }
    if (index < 0) index = table.IndexOf(name);
    if (index < 0) continue;
    // This name does not count as found. A list holding nothing else leaves the word alone and
    // returns false, so the caller must look at *translucent and not at the result. Without the
    // pointer, index 31 is an ordinary bit.
    if (translucent != nullptr && index == 31) {
      *translucent = true;
      continue;
    }
    // The shift needs an index below 32, so a flag list may not grow past 32 names.
    bits |= 1u << index;
    found = true;
  }
  if (found) word = bits;
  return found;
}
