/*
 * Builds the declarations that give scripts the game's classes, global objects and constants, and
 * later binds their natives and values for running. Compiling and running are separate passes that
 * share tables: kGlobals yields the var section for the compiler and then the names to set in the
 * executor. On the compile side the classes come first, then their members, then the globals,
 * since the later texts name types from the earlier ones. The constants are gathered into one
 * text. The globals get their values only between PS_InitGameObjects and PS_ShutDownGameObjects.
 */
#include "scripting/psg_register.h"

#include <set>
#include <string_view>

#include "Base/m_strings.h"
#include "Base/sc_tokens.h"
#include "scripting/deh_tables.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/lang/pl_exec.h"
#include "scripting/ps_game.h"
#include "scripting/ps_kurn.h"
#include "scripting/psg_actorclasses.h"
#include "scripting/psg_geometry.h"
#include "scripting/psg_mobjinfo.h"
#include "scripting/psg_sectors.h"
#include "scripting/sc_statenames.h"
#include "world/info_names.h"

namespace {

// The globals below and the member declarations, such as those of "!TSector", refer to these
// names, so a renamed class must be changed there too.
const char* const kClasses[] = {"!TActor", "!TActors", "!TVertex",  "!TVertexes",     "!TSide",     "!TSides",
                                "!TLine",  "!TLines",  "!TSector", "!TSectors", "!TMobjInfoItem", "!TMobjInfo"};

// Variable and class. The variable is declared as written here and set in the executor under its
// upper-case form.
const char* const kGlobals[][2] = {{"Actors", "!TActors"}, {"Vertexes", "!TVertexes"}, {"Sides", "!TSides"},
                                   {"Lines", "!TLines"},   {"Sectors", "!TSectors"},   {"MobjInfo", "!TMobjInfo"}};

#define PSG_TYPE_NAME(name) #name,
// The macro turns each listed name into a string. The position in the list becomes the value of
// the constant, so a name put in the middle shifts all later ones.
const char* const kTypeNames[] = {INFO_TYPE_NAMES(PSG_TYPE_NAME)};
#undef PSG_TYPE_NAME

// The values of the global objects: members ignore them, but nil is no object.
constexpr uint32_t GAMEOBJECT = 1;
// While this is false, PS_BindGameGlobals leaves the executor untouched.
bool gameobjects = false;

// Appended as it stands, without the name check of TConstants. The pieces are joined into one
// string, so each after the first begins with a space and ends its last entry with a semicolon.
// Masks and shifts belong together: DoorDelay $300 with DoorDelayShift 8 gives ($300 and $300) shr
// 8 = 3 as the highest delay field. -2147483647 - 1 spells the lowest 32-bit integer.
const char* const kFixedConstants =
    "MAXPLAYERS = 4;"
    " sk_baby = 0; sk_easy = 1; sk_medium = 2; sk_hard = 3; sk_nightmare = 4;"
    " it_bluecard = 0; it_yellowcard = 1; it_redcard = 2; it_blueskull = 3; it_yellowskull = 4; it_redskull = 5;"
    " NUMCARDS = 6;"
    " wp_neutroncannons = 0; wp_standardepc = 1; wp_plasmaspreader = 2; wp_seekingmissiles = 3; wp_nuke = 4;"
    " wp_phasetorpedoes = 5; wp_gravitywave = 6; wp_enchancedepc = 7; wp_superepc = 8; NUMWEAPONS = 9;"
    " mrs_normal = 0; mrs_translucent = 1; mrs_add = 2; mrs_subtract = 3; NUMMOBJRENDERSTYLES = 4;"
    " am_tarnoshell = 0; am_tarnomisl = 1; am_tarnotorp = 2; am_tarnonuke = 3; NUMAMMO = 4;"
    " pw_invulnerability = 0; pw_strength = 1; pw_invisibility = 2; pw_ironfeet = 3; pw_allmap = 4;"
    " pw_infrared = 5; NUMPOWERS = 6;"
    " ONFLOORZ: Integer = -2147483647 - 1; FLOORZ: Integer = -2147483647 - 1;"
    " ONCEILINGZ: Integer = 2147483647; CEILINGZ: Integer = 2147483647;"
    " ONFLOATZ: Integer = 2147483646; FLOATZ: Integer = 2147483646;"
    " TICRATE = 35; FRACUNIT = 65536;"
    " ACTOR_INVALID = 2147483647; PLAYER_INVALID = 2147483647; MOBJTYPE_INVALID = 2147483647;"
    " STATE_INVALID = 2147483647; EDITORNUMBER_INVALID = 2147483647; EDITORNUMBER_UNKNOWN = -1;"
    " TEXTURE_INVALID = 2147483647; FLAT_INVALID = 2147483647; SECTOR_INVALID = 2147483647;"
    " LINE_INVALID = 2147483647; SIDE_INVALID = 2147483647; VERTEX_INVALID = 2147483647;"
    " LIGHTLEVEL_INVALID = 2147483647;"
    " D_PI: extended = 3.141592657; ANGLE_T_TO_RAD: extended = D_PI / 2147483648;"
    " ANGLETOFINESHIFT: LongWord = 19; ANGLETOFINEUNIT: LongWord = $80000; FINEANGLES: LongWord = 8192;"
    " FINEMASK: LongWord = 8191; DIR256ANGLES: LongWord = 256; DIR256TOANGLEUNIT: LongWord = $1000000;"
    " DIR256TOANGLESHIFT: LongWord = 11;"
    " ANG1: LongWord = $B60B60; ANG5: LongWord = $38E38E3; ANG30: LongWord = $15555555;"
    " ANG45: LongWord = $20000000; ANG60: LongWord = $2AAAAAAB; ANG90: LongWord = $40000000;"
    " ANG120: LongWord = $55555555; ANG180: LongWord = $80000000; ANG240: LongWord = $AAAAAAAB;"
    " ANG270: LongWord = $C0000000; ANG300: LongWord = $D5555556; ANG315: LongWord = $E0000000;"
    " ANG355: LongWord = $FC71C713; ANGLE_MAX: LongWord = $FFFFFFFF;"
    " SLOPEBITS: LongWord = 11; SLOPERANGE: LongWord = 2048; DBITS: LongWord = 5; DRANGE: LongWord = 32;"
    " DAMAGE_MASK = 96; DAMAGE_SHIFT = 5; SECRET_MASK = 128; SECRET_SHIFT = 7; FRICTION_MASK = 256;"
    " FRICTION_SHIFT = 8; PUSH_MASK = 512; PUSH_SHIFT = 9; FORCEFIELD_MASK = 1024; FORCEFIELD_SHIFT = 10;"
    " CGENFLOORBASE = $6000; CGENCEILINGBASE = $4000; CGENDOORBASE = $3C00; CGENLOCKEDBASE = $3800;"
    " CGENLIFTBASE = $3400; CGENSTAIRSBASE = $3000; CGENCRUSHERBASE = $2F80;"
    " TriggerType = 7; TriggerTypeShift = 0;"
    " gen_FloorCrush = $1000; gen_FloorChange = $C00; gen_FloorTarget = $380; gen_FloorDirection = 64;"
    " gen_FloorModel = 32; gen_FloorSpeed = 24; FloorCrushShift = 12; FloorChangeShift = 10;"
    " FloorTargetShift = 7; FloorDirectionShift = 6; FloorModelShift = 5; FloorSpeedShift = 3;"
    " CeilingCrush = $1000; CeilingChange = $C00; CeilingTarget = $380; CeilingDirection = 64;"
    " CeilingModel = 32; CeilingSpeed = 24; CeilingCrushShift = 12; CeilingChangeShift = 10;"
    " CeilingTargetShift = 7; CeilingDirectionShift = 6; CeilingModelShift = 5; CeilingSpeedShift = 3;"
    " LiftTarget = $300; LiftDelay = $C0; LiftMonster = 32; LiftSpeed = 24; LiftTargetShift = 8;"
    " LiftDelayShift = 6; LiftMonsterShift = 5; LiftSpeedShift = 3;"
    " StairIgnore = 512; StairDirection = 256; StairStep = $C0; StairMonster = 32; StairSpeed = 24;"
    " StairIgnoreShift = 9; StairDirectionShift = 8; StairStepShift = 6; StairMonsterShift = 5;"
    " StairSpeedShift = 3;"
    " CrusherSilent = 64; CrusherMonster = 32; CrusherSpeed = 24; CrusherSilentShift = 6;"
    " CrusherMonsterShift = 5; CrusherSpeedShift = 3;"
    " DoorDelay = $300; DoorMonster = 128; DoorKind = 96; DoorSpeed = 24; DoorDelayShift = 8;"
    " DoorMonsterShift = 7; DoorKindShift = 5; DoorSpeedShift = 3;"
    " LockedNKeys = 512; LockedKey = $1C0; LockedKind = 32; LockedSpeed = 24; LockedNKeysShift = 9;"
    " LockedKeyShift = 6; LockedKindShift = 5; LockedSpeedShift = 3;";

// Guards the declaration text, where one malformed name would spoil the whole section: S_NULL
// passes, while an empty name, "1UP" or "A-B" fails.
bool IsIdentifier(std::string_view s) {
  // The test for empty must come first, since s[0] is read right after it.
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// Collects "name: type = value;" entries, each name (any case) once.
struct TConstants {
  // Each entry starts with a space, so the text can follow the word const directly.
  std::string text;
  // The upper-case forms of the names taken so far.
  std::set<std::string> names;

  void Add(const std::string& name, const char* type, int64_t value) {
    // The insertion is also the look-up: second is false when the name was there already. A name
    // that is no identifier is turned away before it is remembered.
    if (!IsIdentifier(name) || !names.insert(UpperCaseAscii(name)).second) return;
    // For example, the name ABC with type Integer and value 7 adds " ABC: Integer = 7;". A null
    // type leaves out the colon and the type.
    text += " " + name + (type ? std::string(": ") + type : "") + " = " + std::to_string(value) + ";";
  }
};

void AddFlagNames(TConstants& out) {
  // Each list comes with the number of its first flag. The values are positions and not masks: the
  // third name of deh_mobjflags_ex becomes 64 + 2 = 66. The bases leave room for 64 names in the
  // first list and 32 in each of the next three before the numbers would overlap.
  const std::pair<const TDTextList*, int64_t> lists[] = {
      {&deh_mobjflags, 0}, {&deh_mobjflags_ex, 64}, {&deh_mobjflags2_ex, 96}, {&deh_mobjflags3_ex, 128},
      {&deh_mobjflags4_ex, 160}};
  for (const auto& [list, base] : lists)
    for (int32_t i = 0; i < list->Count(); i++) out.Add(list->Get(i), "LongWord", base + i);
}

void AddStateNames(TConstants& out) {
  for (int32_t i = 0; StateNames && i < StateNames->Count(); i++) {
    // One state may carry several names separated by commas; they all get the same number i.
    const std::string entry = StateNames->Get(i);
    size_t start = 0;
    // The bound is inclusive so that start may equal the size, as after a trailing comma. The
    // empty name found there is dropped by Add.
    while (start <= entry.size()) {
      // For the last name find gives npos, which min cuts to the length. With "A,B" comma is 1 and
      // then 3, start goes 0, 2, 4, and the loop ends.
      const size_t comma = std::min(entry.find(',', start), entry.size());
      out.Add(TrimText(std::string_view(entry).substr(start, comma - start)), "Integer", i);
      start = comma + 1;
    }
  }
}

}  // namespace

std::string PS_GameConstantsText() {
  TConstants out;
  AddFlagNames(out);
  AddStateNames(out);
  // Gathered last, so a type name that equals a flag or state name is left out and the earlier
  // value stays.
  for (size_t i = 0; i < std::size(kTypeNames); i++) out.Add(kTypeNames[i], "Integer", static_cast<int64_t>(i));
  return "const" + out.text + " " + kFixedConstants;
}

void PS_DeclareGameConstants(TPLCompiler& compiler) { compiler.Declare(PS_GameConstantsText()); }

void PS_RegisterGameClasses(TPLCompiler& compiler) {
  // All classes are declared without members in one text first, so a member of any of them can
  // have another as its type, whatever the order of the calls below.
  std::string classes = "type";
  for (const char* name : kClasses) classes += std::string(" ") + name + " = class(!TObject);";
  compiler.Declare(classes);
  PS_DeclareActorMembers(compiler);
  PS_DeclareGeometryMembers(compiler);
  PS_DeclareSectorMembers(compiler);
  PS_DeclareMobjInfoMembers(compiler);
  std::string globals = "var";
  for (const auto& g : kGlobals) globals += std::string(" ") + g[0] + ": " + g[1] + ";";
  compiler.Declare(globals);
}

// Every Bind call here has its Declare counterpart in PS_RegisterGameClasses; a class added to one
// belongs in the other as well.
void PS_RegisterGameRuntimeClasses(TPSKurnRuntimeClassImporter& importer) {
  PS_BindActorMembers(importer);
  PS_BindGeometryMembers(importer);
  PS_BindSectorMembers(importer);
  PS_BindMobjInfoMembers(importer);
}

void PS_BindGameGlobals(TPLExec& exec) {
  if (!gameobjects) return;
  for (const auto& g : kGlobals) exec.SetGlobalObject(UpperCaseAscii(g[0]), GAMEOBJECT);
}

// Must run before PS_BindGameGlobals for the globals to be set. Clearing the flag later does not
// reach executors that were already bound.
void PS_InitGameObjects() { gameobjects = true; }
void PS_ShutDownGameObjects() { gameobjects = false; }
