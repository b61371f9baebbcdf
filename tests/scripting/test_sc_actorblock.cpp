/*
 * Feeds short ACTOR definitions to the parser and checks the patch lines written for them, the
 * types they leave in mobjinfo and the messages printed. Most tests are tables run through
 * ExpectLines, which looks for the given lines in the patch of each text. Tests about parents or
 * replaced types first write fields of the fixture's Drone or Hover, because the parser takes its
 * values from there, so that setup has to come before the parse. Types made by earlier rows stay
 * in the table and are looked up by name afterwards, which is why the rows use names of their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actordef_fixture.h"
#include "world/p_mobjflags.h"

namespace {

using ActorHeaderTest = ActordefTest;
using ActorPropertyTest = ActordefTest;
using ActorFlagTest = ActordefTest;

// The lines are those that must appear. Their order is not checked, and other lines in the patch
// are not reported.
struct TLineCase {
  const char* text;
  std::vector<std::string> lines;
};

void ExpectLines(const std::vector<TLineCase>& cases) {
  for (const TLineCase& c : cases) {
    const std::vector<std::string> lines = ActordefTest::PatchLines(c.text);
    for (const std::string& line : c.lines) EXPECT_TRUE(ActordefTest::HasLine(lines, line)) << c.text << " | " << line;
  }
}

TEST_F(ActorHeaderTest, NameParentAndEditorNumber) {
  // A colon needs a blank after it to name a parent: Drone4:Drone is read as one long name with no
  // parent. Without a number the Id is -1 for an actor with a parent and 0 for one without, and a
  // negative number is taken as it stands.
  ExpectLines({
      {"ACTOR Drone2: Drone 3005", {"NewThing Drone2", "Inheritsfrom = Drone", "Id # = 3005"}},
      {"ACTOR Drone3 : Drone 3005", {"NewThing Drone3", "Inheritsfrom = Drone", "Id # = 3005"}},
      {"ACTOR Drone4 inherits Drone 12", {"Inheritsfrom = Drone", "Id # = 12"}},
      {"ACTOR Drone4:Drone", {"NewThing Drone4:Drone", "Inheritsfrom = -1", "Id # = 0"}},
      {"ACTOR A1 : Drone\r\nHealth 5", {"Inheritsfrom = Drone", "Id # = -1", "Hit Points = 5"}},
      {"ACTOR A2\r\nHealth 5", {"Id # = 0", "Hit Points = 5"}},
      {"ACTOR A3", {"NewThing A3", "Id # = 0"}},
      {"ACTOR A4 -7", {"Id # = -7"}},
  });
  // The patch names the parent as text, and loading it turns the name into a type number.
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("Drone2")].InheritsFrom, drone_);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("Drone2")].KurnEdNum, 3005);
}

// A parent in the header hands its values down as patch lines, with states written as
// OriginalFrame numbers and flags by name.
TEST_F(ActorHeaderTest, DerivedActorCopiesTheParentsValues) {
  mobjinfo_t& hover = mobjinfo[hover_];
  hover.SpawnHealth = 40;
  // Radius and height lose their fraction towards zero: 20 units and 40000 become 20 * 65536 =
  // 1310720, and the negative height becomes -3 * 65536 = -196608, not -4 units.
  hover.Radius = 20 * 65536 + 40000;
  hover.Height = -(3 * 65536 + 1);
  // The value is 305419896. Singles of this size are 32 apart, so it is written as 305419904.
  hover.VSpeed = 0x12345678;  // loses its low bits in a single
  hover.Scale = 32768;
  hover.SeeSound = 3;
  hover.DropItem = 4;
  hover.RenderStyle = 2;
  hover.Flags = MF_SOLID | MF_SHOOTABLE;
  hover.SeeState = 200;
  // State 0 is a value like the others and must be written too, as OriginalFrame 0.
  hover.SpawnState = 0;
  hover.TouchDamage = 7;
  hover.PatrolRange = 5 * 65536;
  // The message is stored with its length, and only three characters are copied, with no closing
  // null.
  hover.PickupMessageLength = 3;
  std::memcpy(hover.PickupMessage, "Hey", 3);
  const auto lines = PatchLines("ACTOR Kid : Hover");
  for (const char* line :
       {"Hit Points = 40", "Width = 1310720", "Height = -196608", "VSpeed = 305419904", "Scale = 32768",
        "Alert Sound = 3", "Dropitem = 4", "Renderstyle = 2", "Bits = MF_SOLID MF_SHOOTABLE",
        "First Moving Frame = OriginalFrame 200", "Initial Frame = OriginalFrame 0", "Touch Damage = 7",
        "Patrol Range = 327680", "Pickup Message = Hey"})
    EXPECT_TRUE(HasLine(lines, line)) << line;
  const int32_t kid = Info_GetMobjNumForName("Kid");
  EXPECT_EQ(mobjinfo[kid].SeeState, 200);
  EXPECT_EQ(mobjinfo[kid].Flags, MF_SOLID | MF_SHOOTABLE);
}

// With replaces in the header the patch addresses the existing type, counted from 1, so no type is
// added. Drone's own values are written again, and Health 9 then overrides its health.
TEST_F(ActorHeaderTest, ReplacingRewritesTheTypeUnderAnAlias) {
  mobjinfo[drone_].KurnEdNum = 77;
  mobjinfo[drone_].SpawnState = 10;
  mobjinfo[drone_].Flags = MF_SOLID;
  const int32_t types = nummobjtypes;
  const auto lines = PatchLines("ACTOR Wasp replaces Drone\r\nHealth 9");
  for (const std::string& line : {"Thing " + std::to_string(drone_ + 1), std::string("Inheritsfrom = Drone"),
                                 std::string("Id # = 77"), std::string("Initial Frame = OriginalFrame 10"),
                                 std::string("Bits = MF_SOLID")})
    EXPECT_TRUE(HasLine(lines, line)) << line;
  EXPECT_EQ(nummobjtypes, types);
  // The new name leads to the old type number.
  EXPECT_EQ(Info_GetMobjNumForName("Wasp"), drone_);
  EXPECT_EQ(mobjinfo[drone_].SpawnHealth, 9);
}

// The patch keeps the name of a parent that does not exist, and the loaded type ends up with no
// parent, -1.
TEST_F(ActorHeaderTest, UnknownParentIsWrittenAsItStands) {
  const auto lines = PatchLines("ACTOR Orphan : Nobody 5");
  EXPECT_TRUE(HasLine(lines, "Inheritsfrom = Nobody"));
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("Orphan")].InheritsFrom, -1);
}

TEST_F(ActorHeaderTest, InheritsPropertySetsTheParentNameOnly) {
  // Drone's health is 50, yet the patch must say 0: INHERITS as a property writes the parent's
  // name but copies none of its values, unlike a parent in the header.
  mobjinfo[drone_].SpawnHealth = 50;
  const auto lines = PatchLines("ACTOR Late 5\r\nINHERITS Drone\r\nMass 3");
  EXPECT_TRUE(HasLine(lines, "Inheritsfrom = Drone"));
  EXPECT_TRUE(HasLine(lines, "Hit Points = 0"));
  EXPECT_TRUE(HasLine(lines, "Mass = 3"));
}

TEST_F(ActorPropertyTest, NumbersAndTexts) {
  const std::string letters(100, 'x');
  // The table row keeps only a pointer to this text, so the string has to outlive the call. Its
  // 100 letters are cut to 64 in the patch.
  const std::string message = "ACTOR M 1 INVENTORY PICKUPMESSAGE " + letters;
  // Small numbers count as units and are multiplied by 65536, so Scale 0.5 gives 32768 and 64
  // gives 4194304. Large ones, such as Scale 32768 or PushFactor 100000, are taken as fixed point
  // already. Speed 8 stays 8. Width and Radius write the same line and the later one wins: 21 *
  // 65536 = 1376256.
  ExpectLines({
      {"ACTOR S1 1 Scale 0.5", {"Scale = 32768"}},
      {"ACTOR S2 1 Scale 32768", {"Scale = 32768"}},
      {"ACTOR S3 1 Scale 64", {"Scale = 4194304"}},
      {"ACTOR S4 1 Gravity 0.5", {"Gravity = 32768"}},
      {"ACTOR S5 1 PushFactor 100000", {"Pushfactor = 100000"}},
      {"ACTOR S6 1", {"Pushfactor = 16384", "Scale = 65536", "Gravity = 65536", "Renderstyle = NORMAL"}},
      {"ACTOR S7 1 VSpeed 2.5", {"VSpeed = 163840"}},
      {"ACTOR S7B 1 VSpeed 100", {"VSpeed = 6553600"}},
      {"ACTOR S8 1 ALPHA 0.67", {"Alpha = 43909"}},
      {"ACTOR S9 1 DEFAULTTRANSPARENT", {"Renderstyle = TRANSLUCENT", "Alpha = 43909"}},
      {"ACTOR S10 1 +DEFAULTADDITIVE", {"Renderstyle = ADD", "Alpha = 43909"}},
      {"ACTOR S11 1 RENDERSTYLE 2", {"Renderstyle = ADD"}},
      {"ACTOR S12 1 Radius 20 Width 21 Height 16", {"Width = 1376256", "Height = 1048576"}},
      {"ACTOR S13 1 PatrolRange 3 TouchDamage 4 AltDamage 5", {"Patrol Range = 196608", "Touch Damage = 4",
                                                               "Missile Alt Damage = 5"}},
      {"ACTOR S14 1 Speed 8", {"Speed = 8"}},
      {"ACTOR S15 1 DropItem Drone MissileType 12", {"Dropitem = Drone", "Missiletype = 12"}},
      {"ACTOR S16 1 Damage 2 PainChance 3 ReactionTime 4 Mass 5", {"Missile Damage = 2", "Pain Chance = 3",
                                                                   "Reaction Time = 4", "Mass = 5"}},
      {"ACTOR S17 1 ExplosionDamage 6 ExplosionRadius 7 MeleeDamage 8 MissileHeight 9",
       {"Explosion Damage = 6", "Explosion Radius = 7", "Melee Damage = 8", "missileheight = 9"}},
      {"ACTOR S18 1 SeeSound DSPOP CustomSound2 DSBANG", {"Alert Sound = DSPOP", "Custom Sound 2 = DSBANG"}},
      {message.c_str(), {"Pickup Message = " + letters.substr(0, 64)}},
  });
}

TEST_F(ActorPropertyTest, InventoryValues) {
  // INC and ADD both write the Inc line, and SET writes the Set line. Weapons form one list of
  // nine, so NUKE and WEAPON0 together fill two places in it. In a WEAPON list yes, 1 and true
  // count as TRUE, and an unknown word such as x as FALSE.
  ExpectLines({
      {"ACTOR I1 1 INVENTORY ENERGY INC 3 SHIELD ADD 4 ARMOR SET 5",
       {"Energy Inc = 3", "Shield Inc = 4", "Armor Set = 5"}},
      {"ACTOR I2 1 INVENTORY NUKE WEAPON0", {"Weapon Add = TRUE FALSE FALSE FALSE TRUE FALSE FALSE FALSE FALSE"}},
      {"ACTOR I3 1 INVENTORY AMMO 1 2 3 4", {"Ammo Add = 1 2 3 4"}},
      {"ACTOR I4 1 INVENTORY WEAPON yes no 1 0 true false TRUE x FALSE",
       {"Weapon Add = TRUE FALSE TRUE FALSE TRUE FALSE TRUE FALSE FALSE"}},
      {"ACTOR I5 1 INVENTORY RAPIDSHIELD 1 RAPIDENERGY 2 MANEUVERJETS 3 NIGHTVISION 4 ALDS 5 PLASMABOMB 6",
       {"Rapid Shield = 1", "Rapid Energy = 2", "Maneuver Jets = 3", "Night Vision = 4", "A.L.D.S. = 5",
        "Plasma Bomb = 6"}},
  });
}

TEST_F(ActorPropertyTest, Messages) {
  mobjinfo[drone_].KurnEdNum = 77;
  // The printed text must match exactly. A wrong word after ARMOR is reported twice, first as a
  // missing SET, ADD or INC and then as an unknown token. The kurnednum part is left out for an
  // actor with a parent but no number, and an empty name drops the mobj part as well.
  const struct {
    const char* text;
    std::string printed;
  } cases[] = {
      {"ACTOR A 1 ARMOR SET 50", Warned("SC_ActordefToDEH(): \"ARMOR\" keyword ouside \"INVENTORY\" block")},
      {"ACTOR A 1 STANDARDEPC", Warned("SC_ActordefToDEH(): \"WEAPON1\" keyword ouside \"INVENTORY\" block")},
      {"ACTOR A 1 INVENTORY ARMOR FOO Mass 3",
       Warned("SC_ActordefToDEH(): Unknown token \"FOO\" found, \"SET\", \"ADD\" or \"INC\" expected") +
           Warned("SC_ActordefToDEH(): Unknown token \"FOO\" found while parsing mobj \"A\" (kurnednum=1)")},
      {"ACTOR A 1 REPLACES X", Warned("SC_ActordefToDEH(): Replaces keyword points to an unknown mobj X")},
      {"ACTOR A 5 REPLACES Drone",
       "I_Warning: SC_ActordefToDEH(): Replaces keyword found but points to a new kurnednum 77, old kurnednum=5"},
      {"ACTOR A Bogus", Warned("SC_ActordefToDEH(): Unknown token \"Bogus\" found while parsing mobj \"A\" (kurnednum=0)")},
      {"ACTOR A : Drone\r\nBogus", Warned("SC_ActordefToDEH(): Unknown token \"Bogus\" found while parsing mobj \"A\"")},
      {"ACTOR \"\" 3 Bogus", Warned("SC_ActordefToDEH(): Unknown token \"Bogus\" found")},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.printed) << c.text;
}

// REPLACES also works as a property. The type's number 77 is taken when the header gives none, and
// a header with the same 77 is accepted too.
TEST_F(ActorPropertyTest, ReplacesPropertyTakesTheTypesNumber) {
  mobjinfo[drone_].KurnEdNum = 77;
  for (const char* text : {"ACTOR R1 REPLACES Drone", "ACTOR R2 77 REPLACES Drone"}) {
    const auto lines = PatchLines(text);
    EXPECT_TRUE(HasLine(lines, "Thing " + std::to_string(drone_ + 1))) << text;
    EXPECT_TRUE(HasLine(lines, "Id # = 77")) << text;
  }
}

TEST_F(ActorPropertyTest, TopLevelWordSubmitsTheActorWithoutStates) {
  // The second ACTOR word ends the first actor, so each gets a patch text of its own, and the
  // first has no new frames since it defines no states.
  const auto texts = PatchTexts("ACTOR A 5 Health 3\r\nACTOR B 6 Health 4");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].find("Frame NewFrame"), std::string::npos);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("B")].SpawnHealth, 4);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("A")].KurnEdNum, 5);
}

TEST_F(ActorFlagTest, SpellingsSetAndClear) {
  // A flag may carry a plus or an MF prefix, and the patch has the bare name. Repeats stay in the
  // text, as in SOLID SOLID, but set the same bit. MONSTER stands for three flags, and -SOLID
  // takes one of them out again. Some words are other names: CANPASS is written as PASSMOBJ,
  // DONTSPLASH as NOHITFLOOR.
  ExpectLines({
      {"ACTOR F1 1 +SOLID", {"Bits = SOLID"}},
      {"ACTOR F2 1 SOLID", {"Bits = SOLID"}},
      {"ACTOR F3 1 MF_SOLID", {"Bits = SOLID"}},
      {"ACTOR F4 1 +MF_SOLID solid", {"Bits = SOLID SOLID"}},
      {"ACTOR F5 1 MONSTER -SOLID", {"Bits = MF_SHOOTABLE MF_COUNTKILL"}},
      {"ACTOR F6 1 MONSTER", {"Bits = MF_SOLID MF_SHOOTABLE MF_COUNTKILL"}},
      {"ACTOR F7 1 PROJECTILE", {"Bits = MF_NOGRAVITY MF_DROPOFF  MF_MISSILE"}},
      {"ACTOR F8 1 +DEFAULTMISSILE", {"Bits = NOGRAVITY MISSILE NOBLOCKMAP DROPOFF"}},
      {"ACTOR F9 1 FULLVOLSOUNDS",
       {"flags2_ex = FULLVOLACTIVE FULLVOLDEATH FULLVOLSEE FULLVOLPAIN FULLVOLATTACK"}},
      {"ACTOR F10 1 CANPASS DONTSPLASH", {"flags2_ex = PASSMOBJ NOHITFLOOR"}},
      {"ACTOR F11 1 +MF_EX_FLOATBOB MF_FLOATBOB +MF2_DONTDRAW MF2_EX_JUMPUP",
       {"flags_ex = FLOATBOB FLOATBOB", "flags2_ex = DONTDRAW JUMPUP"}},
      {"ACTOR F12 1 CANPASS -CANPASS", {"flags2_ex = 0"}},
      {"ACTOR F13 1", {"Bits = 0", "flags_ex = 0", "flags2_ex = 0", "flags3_ex = 0", "flags4_ex = 0"}},
  });
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("F3")].Flags, MF_SOLID);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("F5")].Flags, MF_SHOOTABLE | MF_COUNTKILL);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("F10")].Flags2_ex, MF2_EX_PASSMOBJ | MF2_EX_NOHITFLOOR);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("F11")].Flags2_ex, MF2_EX_DONTDRAW | MF2_EX_JUMPUP);
}

// Clearing works with the bare name only. -MF_SOLID is reported as an unknown token, and the flag
// set just before it stays on.
TEST_F(ActorFlagTest, PrefixedClearingIsNoFlag) {
  EXPECT_EQ(Parse("ACTOR A +SOLID -MF_SOLID"),
            Warned("SC_ActordefToDEH(): Unknown token \"-MF_SOLID\" found while parsing mobj \"A\" (kurnednum=0)"));
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("A")].Flags, MF_SOLID);
}

}  // namespace
