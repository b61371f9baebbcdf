// The channel layer: start-up, hearing by distance and bearing, channel
// choice, origins, precaching and the sound commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Base/c_cmds.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "sound/s_music.h"
#include "sound_device_fixture.h"

namespace {

// Map units to fixed point. The cast cuts off whatever is finer than one fixed step, and 1.0 /
// 65536 is exactly one such step.
fixed_t Units(double u) { return static_cast<fixed_t>(u * FRACUNIT); }

}  // namespace

class SoundChannels : public SoundDeviceTest {
 protected:
  void SetUp() override {
    SoundDeviceTest::SetUp();
    InstallRawSound(1, 1000);
    TCapturePrint quiet;
    // S_Init sets the lump numbers to -1, so the loop that points them all at lump 0 has to come
    // after it, here and after any later S_Init.
    S_Init(14, 8);
    // Every sound plays the one lump.
    for (int32_t i = 1; i < S_SfxCount; i++) S_SfxTable[i].lumpnum = 0;
    FakeWorld.console = &listener_;
    S_WorldView = &FakeView;
  }
  // Channels stop first, while the sound device is still up. The settings after that are globals
  // which the command test changes and the next test expects at their defaults.
  void TearDown() override {
    S_StopAllChannels();
    S_InitMusicTable();
    usemp3 = true;
    miditempo = 160;
    SoundDeviceTest::TearDown();
  }

  // Where on channel index the sound sfx plays, or nil.
  static const sfxinfo_t* On(int32_t index) { return S_Channels[index].sfxinfo; }

  TFakeObject listener_;
};

TEST_F(SoundChannels, StartUpClampsTheChannelsAndTheVolumes) {
  const struct {
    // 200 is cut to 64 and 0 is raised to 8, while 20 is in range and kept.
    int32_t configured, channels;
  } rows[] = {{200, 64}, {0, 8}, {20, 20}};
  for (const auto& r : rows) {
    snd_channels = r.configured;
    TCapturePrint capture;
    S_Init(14, 8);
    EXPECT_EQ(S_NumChannels, r.channels);
    EXPECT_EQ(capture.Text(), "S_Init: default sfx volume 14\r\n");
  }
  TCapturePrint capture;
  S_SetSfxVolume(16);
  EXPECT_EQ(sfx_volume, 15);
  EXPECT_EQ(capture.Text(), "I_Warning: S_SetSfxVolume(): Attempt to set sfx volume at 16\r\n");
  // The two volumes treat bad values differently. Effects are clamped to 15 with a warning. Music
  // is a fatal error, or with devparm a warning that leaves the volume at the 8 given to S_Init.
  EXPECT_THROW(S_SetMusicVolume(16), TFatalError);
  devparm = true;
  capture.Clear();
  S_SetMusicVolume(16);
  EXPECT_EQ(music_volume, 8);
  EXPECT_EQ(capture.Text(), "I_Warning: S_SetMusicVolume(): Attempt to set music volume at 16\r\n");
}

TEST_F(SoundChannels, HearingByDistanceAndBearing) {
  TFakeObject message;
  FakeWorld.message = &message;
  // A separation of -1 means that the row doesn't check it. The diagonal row shows that distance
  // is estimated as the longer side plus half the shorter: 800 + 300 = 1100, where the true
  // distance is 1000. That gives volume 9 instead of the 10 of the first row. Left and right lie
  // evenly about the centre, 128 - 95 = 33 and 128 + 95 = 223.
  const struct {
    const char* what;
    double x, y;
    int32_t map;
    bool frommessage;
    bool audible;
    int32_t volume, separation;
  } rows[] = {
      {"ahead", 1000, 0, 1, false, true, 10, 128},
      {"diagonal 1100", 600, 800, 1, false, true, 9, -1},
      {"touching", 4, 0, 1, false, true, 14, 128},
      {"touching the message object", 4, 0, 1, true, true, 15, 128},
      {"near", 100, 0, 1, false, true, 13, 128},
      {"far", 2900, 0, 1, false, true, 1, 128},
      {"at the limit", 3000, 0, 1, false, true, 1, 128},
      {"past the limit", 3000 + 1.0 / 65536, 0, 1, false, false, 0, 0},
      {"map 8 has no limit", 5000, 0, 8, false, true, 13, 128},
      {"straight left", 0, 1000, 1, false, true, 10, 33},
      {"straight right", 0, -1000, 1, false, true, 10, 223},
  };
  for (const auto& r : rows) {
    FakeWorld.map = r.map;
    TFakeObject source{Units(r.x), Units(r.y)};
    if (r.frommessage) message = source;
    // The message row must pass the very object that FakeWorld.message points to. An equal copy at
    // the same place would be an ordinary source and get 14, not 15.
    const TFakeObject& origin = r.frommessage ? message : source;
    int32_t volume = -1;
    int32_t separation = -1;
    const bool audible =
        S_ComputeSoundParams(listener_.Mobj(), {TSoundOriginKind::Object, origin.Mobj()}, volume, separation);
    EXPECT_EQ(audible, r.audible) << r.what;
    if (!r.audible) continue;
    EXPECT_EQ(volume, r.volume) << r.what;
    if (r.separation >= 0) EXPECT_EQ(separation, r.separation) << r.what;
  }
}

TEST_F(SoundChannels, SilentEffectsLeaveOnlyTheMessageObjectClose) {
  sfx_volume = 0;
  TFakeObject message{Units(4), 0};
  FakeWorld.message = &message;
  TFakeObject other{Units(4), 0};
  int32_t volume = -1;
  int32_t separation = -1;
  EXPECT_TRUE(S_ComputeSoundParams(listener_.Mobj(), {TSoundOriginKind::Object, message.Mobj()}, volume, separation));
  // Close by, the message object gets one step more than the effects volume: 0 + 1 here, 14 + 1 in
  // the test above.
  EXPECT_EQ(volume, 1);
  // The comma expression in the call moves the object before its pointer is taken, so one object
  // serves all three distances.
  for (double x : {4.0, 100.0, 1000.0})
    EXPECT_FALSE(S_ComputeSoundParams(listener_.Mobj(), {TSoundOriginKind::Object, (other.x = Units(x), other.Mobj())},
                                      volume, separation))
        << x;
}

TEST_F(SoundChannels, APositionedSoundIsMixedAttenuated) {
  TFakeObject source{Units(1000), 0};
  S_StartSound(source.Mobj(), 1, false);
  ASSERT_EQ(On(0), &S_SfxTable[1]);
  // Attenuation is in place from the first frame, before any update. Both sides are equal because
  // the source is straight ahead.
  EXPECT_EQ(Pull(1), (TFrames{{Level(10), Level(10)}}));
  // It follows its origin after the tics.
  source.x = Units(100);
  // Moving the object changes nothing by itself; the gains are worked out again in this call.
  S_UpdateSounds(listener_.Mobj());
  EXPECT_EQ(Pull(1), (TFrames{{Level(13), Level(13)}}));
  // 4000 is beyond the limit of 3000, so the update frees the channel instead of playing it at
  // volume 0.
  source.x = Units(4000);
  S_UpdateSounds(listener_.Mobj());
  EXPECT_EQ(On(0), nullptr) << "out of hearing";
  EXPECT_EQ(Pull(1), (TFrames{{0, 0}}));
}

TEST_F(SoundChannels, ChannelsGoByPriority) {
  snd_channels = 8;
  S_Init(14, 8);
  // The second S_Init has reset the lump numbers, so they are pointed at lump 0 once more.
  for (int32_t i = 1; i < S_SfxCount; i++) S_SfxTable[i].lumpnum = 0;
  TFakeObject objects[10];
  // Priority 64 and no alias.
  const int32_t sounds[9] = {1, 2, 3, 4, 5, 6, 7, 9, 10};
  // Each sound has its own object, because a second sound from the same origin would replace the
  // first and leave channels free.
  for (int32_t i = 0; i < 8; i++) S_StartSound(objects[i].Mobj(), sounds[i], false);
  for (int32_t i = 0; i < 8; i++) ASSERT_EQ(On(i), &S_SfxTable[sounds[i]]);
  ASSERT_EQ(S_SfxTable[10].priority, 64);
  S_StartSound(objects[8].Mobj(), 10, false);
  EXPECT_EQ(On(0), &S_SfxTable[10]) << "equal priority, first match";
  ASSERT_EQ(S_SfxTable[20].priority, 100);
  TCapturePrint capture;
  // A larger number means a weaker claim. Every channel now holds priority 64, which gives way to
  // another 64 but not to the 100 of sound 20.
  S_StartSound(objects[9].Mobj(), 20, false);
  EXPECT_EQ(capture.Text(), "") << "the complaint is for developers";
  devparm = true;
  S_StartSound(objects[9].Mobj(), 20, false);
  EXPECT_EQ(capture.Text(), "I_Warning: S_StartSoundAtVolume(): Can not find channel for sfx=20\r\n");
  for (int32_t i = 0; i < 8; i++) EXPECT_NE(On(i), &S_SfxTable[20]);
}

TEST_F(SoundChannels, AnUnpositionedSoundReplacesTheFirstOtherUnpositionedOne) {
  TFakeObject object;
  // The cast picks the mobj_t overload; a bare nullptr would fit the sector one as well.
  S_StartSound(static_cast<const mobj_t*>(nullptr), 2, false);
  S_StartSound(object.Mobj(), 3, false);
  S_StartSound(static_cast<const mobj_t*>(nullptr), 4, false);
  EXPECT_EQ(On(0), &S_SfxTable[4]);
  EXPECT_EQ(On(1), &S_SfxTable[3]);
  EXPECT_EQ(On(2), nullptr);
  // A new sound from an origin takes the place of its playing one.
  S_StartSound(object.Mobj(), 5, false);
  EXPECT_EQ(On(1), &S_SfxTable[5]);
  EXPECT_EQ(On(2), nullptr);
}

TEST_F(SoundChannels, AliasesAndLinksChooseWhatPlays) {
  // The fixture set this to lump 0. With -1 the start has to look the lump up again, which is
  // where the link comes in.
  S_SfxTable[86].lumpnum = -1;
  InstallLumps({{"dspistol", RawLump(11025, TBytes(10, 160))}});
  TCapturePrint quiet;
  S_StartSound(static_cast<const mobj_t*>(nullptr), 86, false);
  const int32_t alias = S_GetSoundNumForName("tarno/SndCannon");
  EXPECT_EQ(On(0), &S_SfxTable[alias]);
  // As a name, "86" is the number itself, so the alias is not followed. Entry 86 then plays
  // through its link to entry 1, whose lump is dspistol.
  S_StartSoundName(nullptr, "86", false);
  EXPECT_EQ(On(0), &S_SfxTable[86]);
  EXPECT_EQ(S_SfxTable[86].lumpnum, W_CheckNumForName("dspistol")) << "the link's lump";
}

TEST_F(SoundChannels, BadAndMissingSoundsAreReported) {
  // The count is one past the last index. That is fatal, while 0, the "none" entry, earns no more
  // than a developer warning.
  EXPECT_THROW(S_StartSound(static_cast<const mobj_t*>(nullptr), S_SfxCount, false), TFatalError);
  devparm = true;
  TCapturePrint capture;
  S_StartSound(static_cast<const mobj_t*>(nullptr), 0, false);
  EXPECT_EQ(capture.Text(), "I_Warning: S_StartSoundAtVolume(): Bad sfx #: 0\r\n");
  capture.Clear();
  // Back to -1, so that the start searches for the lump and fails to find it.
  S_SfxTable[40].lumpnum = -1;
  S_StartSound(static_cast<const mobj_t*>(nullptr), 40, false);
  EXPECT_EQ(capture.Text(), "I_Warning: S_StartSoundAtVolume(): Sfx #: 40 not found.\r\n");
  capture.Clear();
  S_StartSound(static_cast<const mobj_t*>(nullptr), 40, false);
  EXPECT_EQ(capture.Text(), "") << "a missing sound is reported once";
  S_UpdateSounds(listener_.Mobj());
  EXPECT_EQ(On(0), nullptr) << "the channel it took plays nothing";
}

TEST_F(SoundChannels, ADetachedSoundStaysWhereItsObjectWas) {
  TFakeObject object{Units(1000), 0};
  // The channels are filled by hand, since S_StartSound would not give one object two of them.
  for (int32_t index : {2, 5}) {
    S_Channels[index].sfxinfo = &S_SfxTable[1];
    S_Channels[index].origin = {TSoundOriginKind::Object, object.Mobj()};
  }
  S_DetachSoundOrigin(object.Mobj());
  EXPECT_EQ(S_Channels[2].origin.kind, TSoundOriginKind::Detached);
  EXPECT_EQ(S_Channels[5].origin, (TSoundOrigin{TSoundOriginKind::Object, object.Mobj()})) << "only the first";
  // From its new place the object would be heard at 13. The 10 below is the volume for 1000 units,
  // so it comes from the position copied into the channel.
  object.x = Units(100);
  int32_t volume = 0;
  int32_t separation = 0;
  ASSERT_TRUE(S_ComputeSoundParams(listener_.Mobj(), S_Channels[2].origin, volume, separation));
  EXPECT_EQ(volume, 10) << "at its last position";
  EXPECT_EQ(S_Channels[2].detached.x, Units(1000));
}

TEST_F(SoundChannels, SectorOriginsAndFullVolume) {
  soundorigin_t sector{Units(1000), 0, 0};
  S_StartSound(&sector, 1, false);
  EXPECT_EQ(On(0), &S_SfxTable[1]);
  EXPECT_EQ(S_Channels[0].origin, (TSoundOrigin{TSoundOriginKind::Sector, &sector}));
  // Full volume: no attenuation however far.
  TFakeObject far{Units(2900), 0};
  S_StartSound(far.Mobj(), 2, true);
  ASSERT_EQ(On(1), &S_SfxTable[2]);
  // Leaves sound 2 alone in the mix. At 2900 units it would be attenuated to volume 1; full volume
  // keeps the 14 from S_Init.
  S_StopChannel(0);
  EXPECT_EQ(Pull(1), (TFrames{{Level(14), Level(14)}}));
}

TEST_F(SoundChannels, SoundDrawsOnlyTheMenuCursor) {
  // Effects may draw on the menu's random numbers but never on those of the game itself, or
  // recorded demos and network games would fall out of step. Four starts make four draws, and the
  // update adds none.
  M_ResetRandom();
  TFakeObject object{Units(100), 0};
  for (int32_t sfx : {1, 10, 32, 87}) S_StartSound(object.Mobj(), sfx, false);
  S_UpdateSounds(listener_.Mobj());
  EXPECT_EQ(M_MiscRandomIndex(), 4) << "one draw a start, 32 and 87 included";
  EXPECT_EQ(P_RandomIndex(), 0);
  EXPECT_EQ(P_ExtRandomIndex(), 0);
  EXPECT_EQ(P_SeededRandomIndex(), 0);
}

TEST_F(SoundChannels, LevelStartStopsEveryChannelAndStartsTheMusic) {
  TFakeObject object;
  S_StartSound(object.Mobj(), 1, false);
  // Paused music and a busy channel are what the level start has to clear.
  S_PauseMusic();
  FakeWorld.episode = 1;
  FakeWorld.map = 3;
  S_StartLevel();
  EXPECT_EQ(On(0), nullptr);
  EXPECT_FALSE(S_MusicPaused());
  EXPECT_EQ(S_CurrentMusic(), S_LevelMusicNumber(1, 3));
  EXPECT_TRUE(S_CurrentMusicLooping());
  // A level beyond the music table ("start 0 99") changes nothing, fatally or not.
  FakeWorld.episode = 0;
  FakeWorld.map = 99;
  // Makes sure that this level really lies beyond the table, so that the check after it tests the
  // right case.
  ASSERT_GE(S_LevelMusicNumber(0, 99), S_MusicCount());
  S_StartLevel();
  EXPECT_EQ(S_CurrentMusic(), S_LevelMusicNumber(1, 3));
}

TEST_F(SoundChannels, PrecachingReadsTheLevelsSounds) {
  InstallLumps({{"dspistol", RawLump(11025, TBytes(3000, 160))}, {"dsshotgn", RawLump(11025, TBytes(1000, 160))}});
  // Sound 1 is listed twice but counted once, and 0 and -4 are skipped. The two lumps hold about
  // 4000 bytes, which rounds down to 3 KB; counting sound 1 twice would print 6.
  FakeWorld.precached = {1, 2, 1, 0, -4};
  TCapturePrint capture;
  S_PrecacheSounds();
  EXPECT_EQ(capture.Text(), "S_PrecacheSounds()\r\n     3 KB memory usage for sound cache\r\n");
}

TEST_F(SoundChannels, Commands) {
  // The rows run in order and build on each other: 300 is refused, 100 is stored, and the bare
  // "miditempo" then shows that 100.
  const struct {
    const char* line;
    const char* printed;
  } rows[] = {
      {"usemp3", "Current setting: usemp3 = TRUE.\r\n"},
      {"useexternalwav NO", "Current setting: useexternalwav = FALSE.\r\n"},
      {"miditempo 300", "Specify an integer number in [1..255]\r\n"},
      {"miditempo 100", "Current setting: miditempo = 100\r\n"},
      {"miditempo", "Current setting: miditempo = 100\r\n"},
      {"usemp3 false", "Current setting: usemp3 = FALSE.\r\n"},
  };
  for (const auto& r : rows) {
    TCapturePrint capture;
    C_ExecuteCmd(r.line);
    EXPECT_EQ(capture.Text(), r.printed) << r.line;
  }
  EXPECT_FALSE(useexternalwav);
  EXPECT_EQ(miditempo, 100);
  EXPECT_FALSE(usemp3);
}
