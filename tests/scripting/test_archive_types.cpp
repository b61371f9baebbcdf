// The game's pickups and enemies as the engine archive defines them: they
// load cleanly, every editor number spawns its type in its own sprite,
// pickups give what they say, enemies fire back and die, hazards hurt.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "archive_types_fixture.h"
#include "sound/s_sound.h"
#include "world/info_actions.h"
#include "world/p_interaction.h"
#include "world/p_mobj.h"
#include "world/p_mobjflags.h"
#include "world/p_patchvalues.h"
#include "world/p_player.h"
#include "world/p_thinker.h"

namespace {

// One row ties an editor number to a type name and a sprite name. The number and the sprite are
// checked separately against the type the name resolves to, so a slip in either column shows up
// under the row's name.
struct TDefinedType {
  int32_t ednum;
  const char* name;
  const char* sprite;  // of the spawn state
};

// These rows serve two tests: the spawn check and the check for message, sound and pickup flags. A
// type added here must therefore meet both. The sprite digits follow the number, so 1018 uses
// ZT18.
const TDefinedType kPickups[] = {
    {1000, "MT_TARNOFULLARMOUR", "ZT00"},           {1001, "MT_TARNOFULLSHIELD", "ZT01"},
    {1002, "MT_TARNOFULLENERGY", "ZT02"},           {1003, "MT_TARNOSUPERCHARGE", "ZT03"},
    {1004, "MT_TARNORAPIDSHIELDRECHARGER", "ZT04"}, {1005, "MT_TARNORAPIDENERGYENERGIZER", "ZT05"},
    {1006, "MT_TARNOMANEUVERINGJETS", "ZT06"},      {1007, "MT_TARNONIGHTVISIONSYSTEM", "ZT07"},
    {1008, "MT_TARNOPLASMABOMB", "ZT08"},           {1009, "MT_TARNOALDS", "ZT09"},
    {1010, "MT_TARNOGODMODE", "ZT10"},              {1011, "MT_TARNOLASERCANNONS", "ZT11"},
    {1012, "MT_TARNOEXPLOSIVECANNON", "ZT12"},      {1013, "MT_TARNOPLASMACANNON", "ZT13"},
    {1014, "MT_TARNONUCLEARWEAPONSYSTEM", "ZT14"},  {1015, "MT_TARNOSEEKINGMISSILESYSTEM", "ZT15"},
    {1016, "MT_TARNOPHASETORPEDOSYSTEM", "ZT16"},   {1017, "MT_TARNOGRAVITYWAVEDEVICE", "ZT17"},
    {1018, "MT_TARNO250SHELLPACK", "ZT18"},         {1019, "MT_TARNO500SHELLPACK", "ZT19"},
    {1020, "MT_TARNO1000SHELLPACK", "ZT20"},        {1021, "MT_TARNO5NUKES", "ZT21"},
    {1022, "MT_TARNO25NUKES", "ZT22"},              {1023, "MT_TARNO10TORPS", "ZT23"},
    {1024, "MT_TARNO50TORPS", "ZT24"},              {1025, "MT_TARNO20MISSILES", "ZT25"},
    {1026, "MT_TARNO50MISSILES", "ZT26"},           {1027, "MT_TARNOBOOMPACK", "ZT27"},
};

// These rows get the spawn check alone. Sprites are not unique here: 1042 shares ZT31 with 1031,
// and 1901 shares ZT33 with 1033.
const TDefinedType kOthers[] = {
    {1028, "MT_TARNOWEAKBIOMINE", "ZT28"},       {1029, "MT_TARNOPOWERBIOMINE", "ZT29"},
    {1030, "MT_TARNOALIENFODDER", "ZT30"},       {1031, "MT_TARNODRONEB", "ZT31"},
    {1032, "MT_TARNODRONEBGUARD", "ZT32"},       {1033, "MT_TARNODRONEA", "ZT33"},
    {1034, "MT_TARNODRONEC", "ZT34"},            {1035, "MT_TARNOLIGHTASSAULT", "ZT35"},
    {1036, "MT_TARNOHEAVYFIGHTER", "ZT36"},      {1037, "MT_TARNOSPAWNER", "ZT37"},
    {1038, "MT_TARNOEXODROID", "ZT38"},          {1039, "MT_TARNOSNAKEDEMON", "ZT39"},
    {1040, "MT_TARNOAIRMINE", "ZT40"},           {1041, "MT_TARNORADARDISH", "ZT41"},
    {1042, "MT_TARNODRONEBDORMANT", "ZT31"},     {1043, "MT_TARNOSHIELDGEN", "ZT43"},
    {1044, "MT_TARNOSECONDCOOLANT", "ZT44"},     {1045, "MT_TARNOBIOMECHTURRET", "ZT45"},
    {1046, "MT_TARNOENGINECORE", "ZT46"},        {1047, "MT_TARNODRONEBHEAVY", "ZT47"},
    {1048, "MT_TARNODRONEASEEKER", "ZT48"},      {1049, "MT_TARNODRONECHEAVY", "ZT49"},
    {1050, "MT_TARNOLIGHTASSAULTSEEKER", "ZT50"}, {1051, "MT_TARNOLIGHTASSAULTFAST", "ZT51"},
    {1052, "MT_TARNOBIOMECH", "ZT52"},           {1053, "MT_TARNODRONEBARMOURED", "ZT53"},
    {1054, "MT_TARNORUI", "ZT54"},               {1055, "MT_TARNOSHLDGENERATOR", "ZT55"},
    {1056, "MT_TARNOCOOLANTGENER", "ZT56"},      {1057, "MT_TARNORADARDISH2", "ZT57"},
    {1058, "MT_TARNODRONECARMOURED", "ZT58"},    {1059, "MT_TARNODRONEAARMOURED", "ZT59"},
    {1060, "MT_TARNOROTATINGLIGHT", "ZT60"},     {1061, "MT_TARNOEGG", "ZT61"},
    {1062, "MT_TARNOBARREL", "ZT62"},            {1063, "MT_TARNODOZER", "ZT63"},
    {1064, "MT_TARNOLIFT", "ZT64"},              {1065, "MT_TARNOCOOLANTTANK", "ZT65"},
    {1066, "MT_TARNOCOOLANTTANK2", "ZT66"},      {1204, "MT_TARNOROWMARKER", "TNT1"},
    {1900, "MT_TARNOENDLEVELDOOR", "9000"},      {1901, "MT_HELPERDRONE", "ZT33"},
};

// The helpers work on the engine's global state: Ship rebuilds players[0], SpawnThing adds what it
// meets, RunTics moves the world on, and ClearWorld empties it so that the next round of a loop
// starts alone.
class ArchiveTypesTest : public TArchiveTypesTest {
 protected:
  // Player 1's living ship, its record fresh with the usual maxima.
  mobj_t* Ship(fixed_t x, fixed_t y) {
    mobj_t* mo = Spawn(MT_PLAYER, ONFLOORZ, x, y);
    player_t& p = players[0];
    // The reset comes before the links and values below, since it wipes the whole record: ammo,
    // upgrades, kill count and message from an earlier round all go back to zero.
    p = {};
    p.mo = mo;
    mo->player = &p;
    p.playerstate = PST_LIVE;
    // Health is held both in the player record and in the map object, so the two start out equal.
    p.health = mo->health = 100;
    p.lastpickuptime = -1;
    p.pendingweapon = wp_nochange;
    // The reset above has zeroed the ammo limits too, so they are copied in again from the global
    // table.
    std::memcpy(p.maxammo, maxammo, sizeof p.maxammo);
    playeringame[0] = true;
    return mo;
  }
  // Takes whole map units, while Ship takes fixed point: 128 here and 128 * U there are the same
  // spot. The angle is in degrees, so 180 faces towards smaller x. The result can be null, which
  // callers check before use.
  static mobj_t* SpawnThing(int16_t ednum, int16_t x, int16_t y, int16_t angle = 0) {
    mapthing_t thing = Thing(ednum, 7, x, y);
    thing.angle = angle;
    return P_SpawnMapThing(thing);
  }
  static void RunTics(int32_t tics, const std::function<bool()>& done = [] { return false; }) {
    // The condition is tested before each tic, so the run ends with the world just as the deciding
    // tic left it. With the default condition all the tics run.
    for (int32_t i = 0; i < tics && !done(); i++) {
      P_RunThinkers();
      leveltime++;
    }
  }
  static void Remove(mobj_t* mo) { A_RemoveSelf(mo, nullptr, nullptr); }
  // Every map object out, and their records freed.
  static void ClearWorld() {
    // Reading t->next after Remove works because removal leaves the record in the ring until the
    // thinkers next run. Objects already marked as removed are skipped.
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function == P_MobjThinker && !P_MobjRemoved(P_ThinkerMobj(t))) Remove(P_ThinkerMobj(t));
    // This pass frees the marked records. Pointers taken earlier, players[0].mo among them, must
    // not be followed afterwards; the next Ship call sets a new one.
    P_RunThinkers();
  }
  // Looks for the address in the thinker ring without reading through mo, so it can be asked about
  // an object that may already be freed. A wreck still in the ring counts as alive.
  static bool Alive(const mobj_t* mo) {
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function == P_MobjThinker && P_ThinkerMobj(t) == mo) return true;
    return false;
  }
};

// A room wide enough for a fight.
class ArchiveFightTest : public ArchiveTypesTest {
 protected:
  // The fights take place along y = 512, with the ship at x = 200 and its opponent at x = 700,
  // which needs more than 500 units of open floor.
  TMapBuilder Room() override { return Square(1024); }
};

// The search is case-sensitive, hence both spellings of "unknown". A failure shows the whole
// printed text, so the offending definition can be read from it.
TEST_F(ArchiveTypesTest, DefinitionsLoadWithoutAWord) {
  for (const char* word : {"Warning", "Unknown", "unknown", "Error"})
    EXPECT_EQ(Printed().find(word), std::string::npos) << Printed();
}

TEST_F(ArchiveTypesTest, EveryEditorNumberSpawnsItsTypeInItsSprite) {
  std::vector<TDefinedType> all(std::begin(kPickups), std::end(kPickups));
  all.insert(all.end(), std::begin(kOthers), std::end(kOthers));
  for (const TDefinedType& d : all) {
    const int32_t type = TypeNamed(d.name);
    ASSERT_GE(type, 0) << d.name;
    // The type is looked up by name and by number, and both ways must agree. This also catches a
    // number that leads to some other definition.
    EXPECT_EQ(TypeOfEditorNumber(d.ednum), type) << d.name;
    const mobj_t* mo = SpawnThing(static_cast<int16_t>(d.ednum), 128, 128);
    ASSERT_NE(mo, nullptr) << d.name;
    EXPECT_EQ(mo->type, type) << d.name;
    // No tic has run since the spawn, so the object still shows the sprite of its spawn state.
    EXPECT_EQ(mo->sprite, Info_CheckSpriteNumForName(d.sprite)) << d.name;
  }
}

// Reads the type table without spawning anything. What a pickup does to the player is the matter
// of the next test.
TEST_F(ArchiveTypesTest, PickupsAreTheGamesOwnWithMessageAndSound) {
  const int32_t sound = S_GetSoundNumForName("tarno/SndPowerUp");
  for (const TDefinedType& d : kPickups) {
    const mobjinfo_t& info = mobjinfo[TypeNamed(d.name)];
    EXPECT_TRUE(info.Flags & MF_SPECIAL) << d.name;
    EXPECT_TRUE(info.Flags3_ex & MF3_EX_CUSTOMPICKUP) << d.name;
    EXPECT_GT(info.PickupMessageLength, 0) << d.name;
    EXPECT_EQ(info.PickupSound, sound) << d.name;
  }
}

TEST_F(ArchiveTypesTest, EachPickupGivesWhatItSays) {
  // `before` prepares the fresh player so that the gain can be seen, and `value` reads the one
  // number to compare. Number 1018 starts with 10 shells and must end with 260, which shows that
  // its 250 are added and do not replace the stock.
  struct TCase {
    int16_t ednum;
    std::function<void(player_t&)> before;
    std::function<int32_t(const player_t&)> value;
    int32_t expected;
  };
  // For cases where the fresh record, with its zero ammo and upgrades, is already a fitting start.
  const auto none = [](player_t&) {};
  // Each row checks a single effect, even where a pickup may have more: 1010 is judged by its 200
  // armour points and 1027 by its 20 missiles. Owned weapons read as 1.
  const TCase cases[] = {
      {1000, none, [](const player_t& p) { return p.armorpoints; }, 100},
      {1001, [](player_t& p) { p.health = p.mo->health = 20; }, [](const player_t& p) { return p.mo->health; }, 100},
      {1002, [](player_t& p) { p.energy = 10; }, [](const player_t& p) { return p.energy; }, 100},
      {1003, [](player_t& p) { p.energy = 5; }, [](const player_t& p) { return p.energy; }, 100},
      {1004, none, [](const player_t& p) { return p.upgrades[up_rapidshield]; }, 2100},
      {1008, none, [](const player_t& p) { return p.plasmabombs; }, 1},
      {1010, none, [](const player_t& p) { return p.armorpoints; }, 200},
      {1011, none, [](const player_t& p) { return p.neutronpowerups; }, 1},
      {1012, none, [](const player_t& p) { return p.weaponowned[wp_standardepc]; }, 1},
      {1013, none, [](const player_t& p) { return p.weaponowned[wp_plasmaspreader]; }, 1},
      {1015, none, [](const player_t& p) { return p.weaponowned[wp_seekingmissiles]; }, 1},
      {1017, none, [](const player_t& p) { return p.weaponowned[wp_gravitywave]; }, 1},
      {1018, [](player_t& p) { p.ammo[am_tarnoshell] = 10; }, [](const player_t& p) { return p.ammo[am_tarnoshell]; }, 260},
      {1020, none, [](const player_t& p) { return p.ammo[am_tarnoshell]; }, 1000},
      {1022, none, [](const player_t& p) { return p.ammo[am_tarnonuke]; }, 25},
      {1023, none, [](const player_t& p) { return p.ammo[am_tarnotorp]; }, 10},
      {1025, none, [](const player_t& p) { return p.ammo[am_tarnomisl]; }, 20},
      {1027, none, [](const player_t& p) { return p.ammo[am_tarnomisl]; }, 20},
  };
  gameepisode = 2;  // the first episode has no torpedoes and nukes
  for (const TCase& c : cases) {
    // A new ship for each case keeps the expected values independent of the order: 1020 must give
    // exactly 1000 shells, although 1018 left 260 in the record before.
    mobj_t* ship = Ship(128 * U, 128 * U);
    c.before(players[0]);
    mobj_t* item = SpawnThing(c.ednum, 128, 128);
    ASSERT_NE(item, nullptr) << c.ednum;
    // The touch is called directly, so neither movement nor tics are involved and the results can
    // be read at once.
    P_TouchSpecialThing(item, ship);
    EXPECT_EQ(c.value(players[0]), c.expected) << c.ednum;
    EXPECT_TRUE(P_MobjRemoved(item)) << c.ednum;
    // Ship cleared the message, so a first character other than NUL comes from this pickup.
    EXPECT_NE(players[0].message[0], '\0') << c.ednum;
  }
}

TEST_F(ArchiveFightTest, ADroneThatSeesTheShipHurtsIt) {
  // Static storage lets the watch below reach the list without a capture. The list then outlives
  // the test body, so it is emptied before use.
  static std::vector<const mobj_t*> shooters;
  shooters.clear();
  // Notes who is held responsible for each hit on a player. That is the fourth-from-last view of
  // the event: the source, not the object that struck.
  P_DamageMobjWatch = [](mobj_t* target, mobj_t*, mobj_t* source, int32_t) {
    if (target->player) shooters.push_back(source);
  };
  for (int16_t ednum : {1033, 1035, 1031}) {
    Ship(200 * U, 512 * U);
    mobj_t* drone = SpawnThing(ednum, 700, 512, 180);
    ASSERT_NE(drone, nullptr) << ednum;
    // The entries of the previous round point to a drone that ClearWorld has freed, so they must
    // go before the stop condition looks at the list.
    shooters.clear();
    RunTics(700, [&] { return !shooters.empty(); });
    ASSERT_FALSE(shooters.empty()) << ednum << " never hit the ship";
    EXPECT_EQ(shooters[0], drone) << ednum;
    EXPECT_LT(players[0].health, 100) << ednum;
    ClearWorld();
  }
  // The watch is a global, and later tests that deal damage would otherwise go on filling this
  // list.
  P_DamageMobjWatch = nullptr;
}

// A wreck stays in the world, unseen and not in the way: what aimed at it
// may still hold it.
TEST_F(ArchiveFightTest, ADestroyedDroneCountsAndStaysAsAWreck) {
  for (int16_t ednum : {1033, 1035, 1040, 1062}) {
    mobj_t* ship = Ship(200 * U, 512 * U);
    mobj_t* target = SpawnThing(ednum, 700, 512, 180);
    ASSERT_NE(target, nullptr) << ednum;
    // Read while the target still lives, since dying changes its flags. Types without the flag
    // must leave the kill count at 0.
    const bool counts = (target->flags & MF_COUNTKILL) != 0;
    // The ship is named as the source so that the kill is credited to its player. The 1000 points
    // are meant to destroy any of these types in one hit.
    P_DamageMobj(target, nullptr, ship, 1000);
    RunTics(200);
    // Checked first and fatally, because the lines below read through the pointer.
    ASSERT_TRUE(Alive(target)) << ednum;
    EXPECT_TRUE(target->flags & MF_CORPSE) << ednum;
    EXPECT_FALSE(target->flags & (MF_SHOOTABLE | MF_SOLID)) << ednum;
    EXPECT_EQ(players[0].killcount, counts ? 1 : 0) << ednum;
    ClearWorld();
  }
}

TEST_F(ArchiveFightTest, HazardsHurtTheShipNearThem) {
  struct TCase {
    int16_t ednum;
    bool shot;  // set off by a hit, else by the ship coming near
  };
  // The ship stands 50 units from each hazard. The barrel 1062 and the mine 1029 are set off by a
  // hit, while 1040 and 1028 must act on the ship's nearness alone.
  for (const TCase c : {TCase{1062, true}, TCase{1040, false}, TCase{1028, false}, TCase{1029, true}}) {
    mobj_t* ship = Ship(500 * U, 512 * U);
    mobj_t* hazard = SpawnThing(c.ednum, 550, 512);
    ASSERT_NE(hazard, nullptr) << c.ednum;
    // The ship is only the source of this hit; the loss of health checked below has to come from
    // the hazard itself.
    if (c.shot) P_DamageMobj(hazard, nullptr, ship, 1000);
    RunTics(100);
    EXPECT_LT(players[0].health, 100) << c.ednum;
    ClearWorld();
  }
}

TEST_F(ArchiveTypesTest, TheEnginesNamedTypesExist) {
  for (const char* name : {"MT_ENEMYMISSILE", "MT_ENEMYSEEKERMISSILE", "MT_ENEMYLASER"}) {
    const int32_t type = TypeNamed(name);
    // A missing name gives a negative number, so the test stops here before using it as an index
    // into mobjinfo.
    ASSERT_GE(type, 0) << name;
    EXPECT_TRUE(mobjinfo[type].Flags & MF_MISSILE) << name;
    // The firing walls launch them at their speed as it stands in the table.
    EXPECT_GE(mobjinfo[type].Speed, 8 * U) << name;
  }
  EXPECT_TRUE(mobjinfo[TypeNamed("MT_ENEMYSEEKERMISSILE")].Flags_ex & MF_EX_SEEKERMISSILE);
  EXPECT_GE(TypeNamed("MT_MISSILEWALL"), 0);
  const int32_t helper = TypeNamed("MT_HELPERDRONE");
  ASSERT_GE(helper, 0);
  // An editor number above zero lets a map place the helper, as the row for 1901 does in the spawn
  // test.
  EXPECT_GT(mobjinfo[helper].KurnEdNum, 0);
  EXPECT_TRUE(mobjinfo[helper].Flags2_ex & MF2_EX_FRIEND);
}

}  // namespace
