// The sound helpers of a type and the sound actions: which sound starts,
// from where (nil: full volume), and the draws of the random picks.
#include <gtest/gtest.h>

#include <vector>

#include "action_fixture.h"
#include "sound_watch.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"
#include "world/p_commonsounds.h"

namespace {

// Records started sounds instead of playing them and compares origin and number with what the
// type's fields, the object's flags and the random lists demand. SetUp starts the watch and
// TearDown stops it; Object spawns a monster and then empties the record. A null origin means full
// volume. Random picks are made predictable by bringing the generator to a chosen draw, which is
// taken modulo the number of sounds.
class SoundActions : public TActionTest {
 protected:
  void SetUp() override {
    TActionTest::SetUp();
    TSoundWatch::Start();
  }
  void TearDown() override {
    TSoundWatch::Stop();
    TActionTest::TearDown();
  }
  // The sound's random list becomes these sounds.
  static void RandomList(int32_t sound, std::initializer_list<int32_t> sounds) {
    auto* list = new TDNumberList;
    for (int32_t s : sounds) list->Add(s);
    S_SfxTable[sound].randomlist = list;
  }
  // The record is cleared after the spawn, so that a sound made by spawning doesn't count as the
  // action's.
  mobj_t* Object(int32_t type, uint32_t flagsex = 0, uint32_t flags2ex = 0) {
    mobj_t* mo = Spawn(type);
    mo->flags_ex |= flagsex;
    mo->flags2_ex |= flags2ex;
    heard.clear();
    return mo;
  }
  static inline std::vector<heard_t>& heard = TSoundWatch::heard;
};

using soundfield_t = int32_t mobjinfo_t::*;

// One helper with the type field it reads and the object flag that switches it to a random pick.
// Pointers to members let a single loop cover the six pairs.
struct helpercase_t {
  void (*helper)(mobj_t*, const mobj_t*);
  soundfield_t field;
  uint32_t randomflag;
};

const helpercase_t HELPERS[] = {
    {P_SeeSound, &mobjinfo_t::SeeSound, MF_EX_RANDOMSEESOUND},
    {P_PainSound, &mobjinfo_t::PainSound, MF_EX_RANDOMPAINSOUND},
    {P_AttackSound, &mobjinfo_t::AttackSound, MF_EX_RANDOMATTACKSOUND},
    {P_MeleeSound, &mobjinfo_t::MeleeSound, MF_EX_RANDOMMELEESOUND},
    {P_DeathSound, &mobjinfo_t::DeathSound, MF_EX_RANDOMDEATHSOUND},
    {P_ActiveSound, &mobjinfo_t::ActiveSound, MF_EX_RANDOMACTIVESOUND},
};

TEST_F(SoundActions, HelpersPlayTheTypeSoundOrARandomPick) {
  RandomList(20, {31, 32, 33});
  for (const helpercase_t& c : HELPERS) {
    mobjinfo[monster].*c.field = 20;
    mobj_t* mo = Object(monster);
    c.helper(mo, mo);
    // The second argument is the origin alone: the sound is still chosen from mo, and null plays
    // it at full volume.
    c.helper(mo, nullptr);
    EXPECT_EQ(heard, (std::vector<heard_t>{{mo, 20}, {nullptr, 20}}));

    heard.clear();
    mo->flags_ex |= c.randomflag;
    // The list has three sounds and 8 mod 3 is 2, hence 33.
    AdvanceTo(P_ExtRandom, 8);  // 8 mod 3: the third
    c.helper(mo, mo);
    EXPECT_EQ(heard, (std::vector<heard_t>{{mo, 33}}));

    heard.clear();
    mo->flags3_ex |= MF3_EX_NOSOUND;
    c.helper(mo, mo);
    mobjinfo[monster].*c.field = 0;
    // The flag goes again before the last call, so that its silence can only come from the field
    // being 0.
    mo->flags3_ex &= ~MF3_EX_NOSOUND;
    c.helper(mo, mo);
    EXPECT_TRUE(heard.empty());
  }
}

TEST_F(SoundActions, RandomSoundWithoutAListDrawsNothing) {
  mobj_t* mo = Object(monster);
  const int32_t before = P_ExtRandomIndex();
  // One past the last valid number: it must be turned away before the table is read and before a
  // draw is spent.
  P_RandomSound(mo, MAXSFXENTRIES);
  EXPECT_EQ(P_ExtRandomIndex(), before);
  EXPECT_TRUE(heard.empty());
  // A name without a digit stands for itself.
  P_RandomSound(mo, 20);
  EXPECT_EQ(heard, (std::vector<heard_t>{{mo, 20}}));
}

TEST_F(SoundActions, AnEmptyRandomListIsFatal) {
  // A name ending in a digit whose variants are nowhere in the data.
  const int32_t zap = S_GetSoundNumForName("zap1");
  try {
    // The list is built from the sounds found for the name; with none found there is nothing to
    // pick, and the error must name the number.
    P_RandomSound(nullptr, zap);
    ADD_FAILURE();
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "P_RandomSound(): Random list is empty for sound no " + std::to_string(zap));
  }
}

TEST_F(SoundActions, TypeSoundActionsAtFullVolume) {
  // A_SeeSound has no flag for full volume, and A_MeleeSound shares the one of the attack sound.
  const struct {
    actionf_t action;
    soundfield_t field;
    uint32_t fullvol;  // the flag that makes it full volume; 0: none does
  } cases[] = {
      {A_SeeSound, &mobjinfo_t::SeeSound, 0},
      {A_PainSound, &mobjinfo_t::PainSound, MF2_EX_FULLVOLPAIN},
      {A_AttackSound, &mobjinfo_t::AttackSound, MF2_EX_FULLVOLATTACK},
      {A_MeleeSound, &mobjinfo_t::MeleeSound, MF2_EX_FULLVOLATTACK},
      {A_DeathSound, &mobjinfo_t::DeathSound, MF2_EX_FULLVOLDEATH},
      {A_ActiveSound, &mobjinfo_t::ActiveSound, MF2_EX_FULLVOLACTIVE},
  };
  // With the action's own flag taken out, this proves that the flags of the other sounds don't
  // raise the volume.
  constexpr uint32_t allfullvol =
      MF2_EX_FULLVOLSEE | MF2_EX_FULLVOLPAIN | MF2_EX_FULLVOLATTACK | MF2_EX_FULLVOLDEATH | MF2_EX_FULLVOLACTIVE;
  for (const auto& c : cases) {
    // Types 19 and 21 play at full volume with no flag set, as does an object with MF_EX_BOSS, so
    // they need the same sound in the field.
    for (int32_t type : {monster, 19, 21}) mobjinfo[type].*c.field = 20;
    const struct {
      int32_t type;
      uint32_t flagsex, flags2ex;
      bool full;
    } objects[] = {
        {monster, 0, 0, false},
        {monster, 0, allfullvol & ~c.fullvol, false},
        {monster, 0, c.fullvol, c.fullvol != 0},
        {monster, MF_EX_BOSS, 0, true},
        {19, 0, 0, true},
        {21, 0, 0, true},
    };
    for (const auto& o : objects) {
      mobj_t* mo = Object(o.type, o.flagsex, o.flags2ex);
      c.action(mo, nullptr, nullptr);
      ASSERT_EQ(heard.size(), 1u) << o.type;
      EXPECT_EQ(heard[0].origin, o.full ? nullptr : mo) << o.type << " " << o.flags2ex;
      EXPECT_EQ(heard[0].sound, 20);
      heard.clear();
      // Silence wins over full volume too: the same object, whatever made it loud, must now start
      // nothing.
      mo->flags3_ex |= MF3_EX_NOSOUND;
      c.action(mo, nullptr, nullptr);
      EXPECT_TRUE(heard.empty());
    }
  }
}

// These actions pick at random by themselves; the object needs no random flag.
TEST_F(SoundActions, RandomTypeSoundActionsHonourTheirOwnFlag) {
  const struct {
    actionf_t action;
    soundfield_t field;
    uint32_t fullvol;
  } cases[] = {
      {A_RandomSeeSound, &mobjinfo_t::SeeSound, MF2_EX_FULLVOLSEE},
      {A_RandomPainSound, &mobjinfo_t::PainSound, MF2_EX_FULLVOLPAIN},
      {A_RandomAttackSound, &mobjinfo_t::AttackSound, MF2_EX_FULLVOLATTACK},
      {A_RandomDeathSound, &mobjinfo_t::DeathSound, MF2_EX_FULLVOLDEATH},
      {A_RandomActiveSound, &mobjinfo_t::ActiveSound, MF2_EX_FULLVOLACTIVE},
      {A_RandomMeleeSound, &mobjinfo_t::MeleeSound, 0},
  };
  RandomList(20, {31, 32});
  for (const auto& c : cases) {
    mobjinfo[monster].*c.field = 20;
    mobj_t* mo = Object(monster);
    // Two sounds: draw 3 gives the second, 32, and draw 2 further down gives the first, 31.
    AdvanceTo(P_ExtRandom, 3);
    c.action(mo, nullptr, nullptr);
    mo->flags2_ex |= c.fullvol;
    AdvanceTo(P_ExtRandom, 2);
    c.action(mo, nullptr, nullptr);
    // The melee action has no flag of its own, so its second sound still comes from the object.
    const void* second = c.fullvol ? nullptr : mo;
    EXPECT_EQ(heard, (std::vector<heard_t>{{mo, 32}, {second, 31}}));
  }
}

TEST_F(SoundActions, CustomSounds) {
  mobjinfo[monster].CustomSound1 = 20;
  // Zero means no sound: the call for the second one must leave no trace in the record.
  mobjinfo[monster].CustomSound2 = 0;
  mobjinfo[monster].CustomSound3 = 22;
  RandomList(20, {41, 42});
  RandomList(22, {51, 52, 53});
  mobj_t* mo = Object(monster);
  A_CustomSound1(mo, nullptr, nullptr);
  A_CustomSound2(mo, nullptr, nullptr);
  A_CustomSound3(mo, nullptr, nullptr);
  // The sounds have lists, but the random flags are not set yet, so the plain numbers are played.
  EXPECT_EQ(heard, (std::vector<heard_t>{{mo, 20}, {mo, 22}}));

  heard.clear();
  mo->flags_ex |= MF_EX_RANDOMCUSTOMSOUND1 | MF_EX_RANDOMCUSTOMSOUND3;
  // This fixes the first pick alone. The second call takes whatever draw comes next, so just its
  // presence is checked.
  AdvanceTo(P_ExtRandom, 3);
  A_CustomSound1(mo, nullptr, nullptr);
  A_RandomCustomSound3(mo, nullptr, nullptr);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].sound, 41 + 3 % 2);

  // The positive custom sounds are 1 and 3: draw 3 chooses the second, then
  // the next draw picks from its list.
  heard.clear();
  AdvanceTo(P_ExtRandom, 3);
  const int32_t start = P_ExtRandomIndex();
  A_RandomCustomSound(mo, nullptr, nullptr);
  // One draw chooses among the set sounds and one picks from the chosen list. Here 3 mod 2 is 1,
  // the second of them, sound 22, which explains the range 51 to 53.
  EXPECT_EQ(P_ExtRandomIndex() - start, 2);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_GE(heard[0].sound, 51);
  EXPECT_LE(heard[0].sound, 53);

  // Negative numbers count as unset, like the 0 of the second sound. With nothing to choose from,
  // no draw may be made either.
  mobjinfo[monster].CustomSound1 = mobjinfo[monster].CustomSound3 = -4;
  heard.clear();
  const int32_t before = P_ExtRandomIndex();
  A_RandomCustomSound(mo, nullptr, nullptr);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(P_ExtRandomIndex(), before);
}

TEST_F(SoundActions, NamedSoundsResolveOnce) {
  const int32_t telept = S_GetSoundNumForName("telept");
  // A number is taken as the sound itself, quoted or not; other text is looked up by name.
  const struct {
    actionf_t action;
    const char* params;
    int32_t sound;
  } cases[] = {
      {A_Playsound, "(35)", 35},
      {A_Playsound, "(\"35\")", 35},
      {A_Playsound, "(telept)", telept},
      {A_PlayWeaponsound, "(\"telept\")", telept},
  };
  for (const auto& c : cases) {
    // A list that stores nothing forces the path where the sound must be used straight from the
    // lookup.
    auto* list = new TUncachedParamList(c.params);
    const int32_t state = ListState(c.action, list, -1);
    mobj_t* mo = Object(monster);
    heard.clear();
    P_SetMobjState(mo, state);
    EXPECT_EQ(heard, (std::vector<heard_t>{{mo, c.sound}})) << c.params;
  }
  auto* cached = new TCustomParamList("(telept)");
  mobj_t* mo = Object(monster);
  P_SetMobjState(mo, ListState(A_Playsound, cached, -1));
  // The ordinary list keeps the number in the entry, so a later run needs no search by name.
  EXPECT_TRUE(cached->IsComputed(0));
  EXPECT_EQ(cached->IntVal(0), telept);
}

TEST_F(SoundActions, RandomSoundPicksOneEntry) {
  mobj_t* mo = Object(monster);
  // Three entries, picked by the remainder: 3 gives entry 0, 2 gives entry 2 and 4 gives entry 1.
  for (const auto& [draw, sound] : {std::pair{3, 11}, std::pair{2, 13}, std::pair{4, 12}}) {
    heard.clear();
    AdvanceTo(P_ExtRandom, static_cast<uint8_t>(draw));
    P_SetMobjState(mo, ActionState(A_RandomSound, "(11, 12, 13)", -1));
    EXPECT_EQ(heard, (std::vector<heard_t>{{mo, sound}})) << draw;
  }
}

TEST_F(SoundActions, PlayerPain) {
  const int32_t hit = S_GetSoundNumForName("tarno/SndPlaneHit");
  mobj_t* mo = Object(monster);
  A_PlayerPain(mo, nullptr, nullptr);
  mo->flags3_ex |= MF3_EX_NOSOUND;
  A_PlayerPain(mo, nullptr, nullptr);
  // A single entry for two calls: the sound is a fixed one, not the type's pain sound, and the
  // no-sound flag silences it as well.
  EXPECT_EQ(heard, (std::vector<heard_t>{{mo, hit}}));
}

}  // namespace
