// The game's object helpers: types spawned by name, blood splats, sound
// sources, the lengths of the game's sounds and the message texts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "action_fixture.h"
#include "map_builder.h"
#include "resources/tz_soundnames.h"
#include "resources/w_aliases.h"
#include "resources/w_wadwriter.h"
#include "world/tz_helpers.h"

namespace {

using spawner_t = mobj_t* (*)(fixed_t, fixed_t, fixed_t);

class TTzHelpersTest : public TActionTest {};

// A failed search is not remembered: the same helper returns null first and finds the type once it
// has been created. Only a successful search is kept.
TEST_F(TTzHelpersTest, SpawnHelpersFindTheirTypeOnceItExists) {
  const struct {
    spawner_t spawn;
    const char* type;
  } cases[] = {
      {TZ_SpawnBigExplosion, "MT_TARNOBIGEXPLOSION"}, {TZ_SpawnMissileWall, "MT_MISSILEWALL"},
      {TZ_SpawnEnemyMissile, "MT_ENEMYMISSILE"},      {TZ_SpawnEnemySeekerMissile, "MT_ENEMYSEEKERMISSILE"},
      {TZ_SpawnBigSmoke, "MT_TARNOBIGSMOKE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.spawn(64 * U, 64 * U, 16 * U), nullptr);
    const int32_t type = NewType(c.type);
    mobj_t* mo = c.spawn(64 * U, 80 * U, 16 * U);
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->type, type);
    EXPECT_EQ(mo->y, 80 * U);
    EXPECT_EQ(mo->z, 16 * U);
    // Kept: a later type of the same name is not looked for.
    NewType(c.type);
    EXPECT_EQ(c.spawn(64 * U, 64 * U, 0)->type, type);
  }
}

TEST_F(TTzHelpersTest, BloodSplatDrawsAroundItsSpawn) {
  TZ_SpawnBloodSplat(64 * U, 64 * U, 32 * U);
  EXPECT_EQ(RingCount(), 0);
  const int32_t type = NewType("MT_BLOODSPLAT", NewState(10, 0));
  // The draws of a splat after `skip` others, made by hand: the height
  // offset, the spawn's own draws, the cut.
  auto replay = [&](int32_t skip, int32_t& offset, int32_t& cut) {
    // The order of the draws matters, since one more or less would shift all later values. A real
    // spawn stands in the middle to use up whatever the spawn itself draws, and the sequence is
    // then rewound to just after the skipped draws, where the helper under test begins.
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_Random();
    offset = P_Random();
    offset -= P_Random();
    Spawn(type, 0);
    cut = P_Random() & 3;
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_Random();
  };
  for (int32_t skip : {0, 1, 7}) {
    SCOPED_TRACE(skip);
    int32_t offset = 0, cut = 0;
    replay(skip, offset, cut);
    TZ_SpawnBloodSplat(64 * U, 64 * U, 32 * U);
    // The replay has spawned an object of this type as well, so the splat is the last one and not
    // the only one.
    mobj_t* splat = OfType(type).back();
    EXPECT_EQ(splat->z, 32 * U + offset * 1024);
    EXPECT_EQ(splat->momz, 2 * U);
    // The cut is 0 to 3 tics, so a splat's first state of 10 tics lasts between 7 and 10.
    EXPECT_EQ(splat->tics, 10 - cut);
  }
  // A first state shorter than the cut still lasts a tic.
  states[mobjinfo[type].SpawnState].tics = 1;
  int32_t skip = 0, offset = 0, cut = 0;
  // The loop looks for a place in the random sequence where the cut is not 0. With a cut of 0 the
  // single tic would pass without any lower limit, while 1 - 1 = 0 or less shows that the limit
  // works. The last replay leaves the sequence where the splat needs it.
  for (replay(skip, offset, cut); cut == 0; replay(++skip, offset, cut)) {
  }
  TZ_SpawnBloodSplat(64 * U, 64 * U, 32 * U);
  EXPECT_EQ(OfType(type).back()->tics, 1);
}

TEST_F(TTzHelpersTest, SoundSourcesFloatAtTheSpot) {
  EXPECT_EQ(TZ_SpawnSoundSource(32 * U, 48 * U, "tarno/SndSplash"), nullptr);
  const int32_t type = NewType("AMBIENTSOUND");
  mobjinfo[type].Flags = MF_NOGRAVITY | MF_NOBLOCKMAP | MF_NOSECTOR;
  // Both helpers have to spawn the same type, so each is put through the same checks.
  for (auto spawn : {TZ_SpawnSoundSource, TZ_SpawnFullVolumeSoundSource}) {
    mobj_t* mo = spawn(32 * U, 48 * U, "tarno/SndSplash");
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->type, type);
    EXPECT_EQ(mo->x, 32 * U);
    EXPECT_EQ(mo->y, 48 * U);
  }
}

// The parameters are an x offset, a y offset and a sound name. From (64, 64) the offsets 8 and -16
// give (72, 48). Fewer or more than three entries, or an empty name, spawn nothing.
TEST_F(TTzHelpersTest, AmbientSoundNeedsThreeEntriesAndAName) {
  const int32_t type = NewType("AMBIENTSOUND");
  const struct {
    const char* params;
    int32_t sources;
  } cases[] = {
      {"(8, -16, \"tarno/SndAlert\")", 1},
      {"(8, -16, \"\")", 0},
      {"(8, -16)", 0},
      {"(8, -16, \"tarno/SndAlert\", 1)", 0},
  };
  for (actionf_t action : {A_AmbientSound, A_AmbientSoundFV})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.params);
      // Sources from earlier cases stay in the world, so the test compares with the count before
      // the run.
      const size_t before = OfType(type).size();
      Run(ActionState(action, c.params), 64 * U, 64 * U);
      const std::vector<mobj_t*> sources = OfType(type);
      ASSERT_EQ(sources.size(), before + c.sources);
      if (c.sources == 0) continue;
      EXPECT_EQ(sources.back()->x, 72 * U);
      EXPECT_EQ(sources.back()->y, 48 * U);
    }
}

// A RIFF image: the header, then each chunk as id, length and body.
std::string Riff(std::initializer_list<std::pair<std::string, std::string>> chunks, const char* wave = "WAVE") {
  std::string out = "RIFF";
  // The size field of the header stays 0, so a reader that trusted it would find no chunks in
  // these images.
  out.append(4, '\0');
  out += wave;
  for (const auto& [id, body] : chunks) {
    out += id;
    const uint32_t n = static_cast<uint32_t>(body.size());
    // The length is written low byte first. The next chunk follows right after the body, with no
    // padding even when the length is odd, as with the five bytes of junk.
    for (int32_t i = 0; i < 4; i++) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    out += body;
  }
  return out;
}

std::string Fmt(uint32_t byterate) {
  // Only the byte rate at offset 8 is filled in, as the length of a sound depends on no other
  // field of the format.
  std::string body(16, '\0');
  for (int32_t i = 0; i < 4; i++) body[8 + i] = static_cast<char>((byterate >> (8 * i)) & 0xFF);
  return body;
}

class TSoundNumberTest : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    // Lengths once found are kept across tests, so they are dropped both before and after each
    // one.
    TZ_ResetSoundNumbers();
  }
  void TearDown() override {
    TZ_ShutDownTarnoAlias();
    TZ_ResetSoundNumbers();
    TWorldTest::TearDown();
  }
  // The lumps as the whole directory, the alias lines read.
  void InstallLumps(std::initializer_list<std::pair<std::string, std::string>> lumps) {
    TWadWriter wad;
    for (const auto& [name, data] : lumps) wad.AddData(name, data.data(), static_cast<int32_t>(data.size()));
    // Each install gets a file name of its own through the counter, so one test can swap
    // directories several times.
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.Path() + "/sounds" + std::to_string(installs++) + ".wad"));
    // The aliases come from a lump of the directory, so they are read anew after each install.
    TZ_ShutDownTarnoAlias();
    TZ_InitTarnoAlias();
  }
  int32_t installs = 0;
};

// The length is data bytes / byte rate x 35 tics: 22050 / 44100 gives 17.5 and becomes 18, and
// 44100 / 22050 gives 70. The chunks may come in any order, and a format id ending in a zero byte
// instead of a space is accepted. An image that is cut short, lacks a chunk or has a byte rate of
// 0 gives -1. In the last case the data chunk claims 44100 bytes but only 44056 are left.
TEST_F(TSoundNumberTest, LengthsComeFromTheRiffChunks) {
  const std::string data44100(44100, 'x');
  const std::string junk(5, 'j');
  const struct {
    const char* what;
    std::string lump;
    int32_t tics;
  } cases[] = {
      {"one second", Riff({{"fmt ", Fmt(44100)}, {"data", data44100}}), 35},
      {"17.5 to even", Riff({{"fmt ", Fmt(44100)}, {"data", std::string(22050, 'x')}}), 18},
      {"8.75", Riff({{"fmt ", Fmt(44100)}, {"data", std::string(11025, 'x')}}), 9},
      {"chunks after others", Riff({{"LIST", junk}, {"data", data44100}, {std::string("fmt\0", 4), Fmt(22050)}}), 70},
      {"eleven bytes", std::string("RIFF\0\0\0\0WAV", 11), -1},
      {"no RIFF", "RIFX" + Riff({{"fmt ", Fmt(44100)}, {"data", data44100}}).substr(4), -1},
      {"no WAVE", Riff({{"fmt ", Fmt(44100)}, {"data", data44100}}, "AVI "), -1},
      {"no fmt", Riff({{"data", data44100}}), -1},
      {"no data", Riff({{"fmt ", Fmt(44100)}}), -1},
      {"short fmt", Riff({{"fmt ", std::string(8, '\0')}, {"data", data44100}}), -1},
      {"byte rate 0", Riff({{"fmt ", Fmt(0)}, {"data", data44100}}), -1},
      {"chunk past the end", Riff({{"fmt ", Fmt(44100)}, {"data", data44100}}).substr(0, 44100), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TZ_RiffSoundTics(reinterpret_cast<const uint8_t*>(c.lump.data()), c.lump.size()), c.tics);
  }
}

// Only a found length is kept. The -1 of the broken lump is sought again and becomes 35 with the
// good one, and after that the broken lump no longer changes it. Numbers outside the table give -1
// as well.
TEST_F(TSoundNumberTest, LengthIsKeptOnceFoundAndSoughtAgainUntilThen) {
  const std::string good = Riff({{"fmt ", Fmt(44100)}, {"data", std::string(44100, 'x')}});
  const std::string bad = Riff({{"fmt ", Fmt(0)}, {"data", "x"}});
  InstallLumps({{"SNDSHOT", bad}});
  EXPECT_EQ(TZ_GetSoundNumber(1), -1);
  InstallLumps({{"SNDSHOT", good}});
  EXPECT_EQ(TZ_GetSoundNumber(1), 35);
  InstallLumps({{"SNDSHOT", bad}});
  EXPECT_EQ(TZ_GetSoundNumber(1), 35);
  EXPECT_EQ(TZ_GetSoundNumber(0), -1);  // no lump
  EXPECT_EQ(TZ_GetSoundNumber(45), -1);
  EXPECT_EQ(TZ_GetSoundNumber(-1), -1);
}

TEST_F(TSoundNumberTest, LongNamesAreFoundThroughTheAliases) {
  // The rest of the test means something only while number 2 has this long name. A lump name holds
  // at most eight characters, so the sound is stored as SND2 and the line in TARNOINF ties the two
  // together.
  ASSERT_STREQ(TZ_SoundResourceNames[2], "SndMoveSurface");
  InstallLumps({{"SND2", Riff({{"fmt ", Fmt(11025)}, {"data", std::string(11025, 'x')}})},
                {"TARNOINF", "SND2=SndMoveSurface\r\n"}});
  EXPECT_EQ(TZ_GetSoundNumber(2), 35);
}

TEST(TzMessages, MissionTableAndQuitQuotes) {
  const int32_t sounds[NUMTARNOMESSAGES] = {37, 42, -1, 40, 41, -1, -1, -1, -1, 38, 39, -1, 43};
  for (int32_t i = 0; i < NUMTARNOMESSAGES; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tarnomessages[i].sound, sounds[i]);
    EXPECT_EQ(tarnomessages[i].flag, i == 9 || i == 12 ? 1 : 0);
  }
  EXPECT_EQ(tarnomessages[0].text, "Primary target ahead");
  EXPECT_EQ(tarnomessages[5].text, "Powerful Enemy approaching");
  EXPECT_EQ(tarnomessages[8].text, "Watch For Seeking Missiles");
  EXPECT_EQ(tarnomessages[11].text, "Kill all Skyfires to continue");
  EXPECT_EQ(tarnomessages[12].text, "Secondary Objective Completed");
  std::set<std::string> quotes;
  for (const char* quote : TZ_QuitQuotes) {
    ASSERT_NE(quote, nullptr);
    EXPECT_GT(std::strlen(quote), 0u);
    EXPECT_LE(std::strlen(quote), 120u) << quote;
    quotes.insert(quote);
  }
  // The set drops duplicates, so its size matches the number of quotes only if no two are the
  // same.
  EXPECT_EQ(quotes.size(), size_t{NUMQUITQUOTES});
}

}  // namespace
