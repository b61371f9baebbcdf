/*
 * Checks how sound lumps become samples with a format record. A test installs its lumps, makes a
 * table entry by name, lets CacheSFX find and read the lump, and then compares the record and the
 * sample bytes. Raw lumps, RIFF lumps and broken ones are covered, as are the search by name with
 * its fallback and the growth of the record array. The lump directory and the memory zone are
 * shared state, so loops that install lumps anew end each round with Reset and Z_Init.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/i_sfxdata.h"
#include "sound_fixture.h"

namespace {

class SoundData : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Sounds must come from the installed lumps here, not from wave files outside; set after the
    // base SetUp so that it has the last word.
    useexternalwav = false;
  }
  // A new entry for the name, with its lump not looked up yet.
  static int32_t Entry(const char* name) { return S_GetSoundNumForName(name); }
};

TEST_F(SoundData, RawLumpsHoldEightBitMonoSamples) {
  const TBytes samples = Ramp(1000);
  InstallLumps({{"DSRAWS", RawLump(11025, samples)}});
  const int32_t sfx = Entry("raws");
  CacheSFX(sfx);
  const sfxformat_t& f = I_GetSfxFormat(sfx);
  EXPECT_EQ(f.length, 1000);
  // A raw lump has an 8-byte header, and the samples follow it at once.
  EXPECT_EQ(f.offset, 8);
  EXPECT_EQ(f.formattag, 1);
  EXPECT_EQ(f.samplespersec, 11025);
  EXPECT_EQ(f.avgbytespersec, 11025);
  EXPECT_EQ(f.bitspersample, 8);
  EXPECT_EQ(f.channels, 1);
  EXPECT_EQ(f.source, SFXSOURCE_RAW);
  EXPECT_EQ(Samples(sfx), samples) << "the samples, and nothing of the header";
}

TEST_F(SoundData, RiffLumpsKeepTheirWholeDataChunk) {
  const struct {
    uint32_t fmtsize;
    int32_t offset;
  } cases[] = {{16, 44}, {18, 46}, {20, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fmtsize);
    // 301 is no multiple of the 4-byte frame of 16-bit stereo, so a load that rounds to whole
    // frames would lose the last byte.
    const TBytes samples = Ramp(301);
    TWaveFormat format;
    format.fmtsize = c.fmtsize;
    format.channels = 2;
    format.rate = 22050;
    format.bits = 16;
    InstallLumps({{"DSWAVY", Wave(format, samples)}});
    const int32_t sfx = Entry("wavy");
    CacheSFX(sfx);
    const sfxformat_t& f = I_GetSfxFormat(sfx);
    EXPECT_EQ(f.source, SFXSOURCE_LUMP);
    EXPECT_EQ(f.offset, c.offset);
    EXPECT_EQ(f.length, 301);
    EXPECT_EQ(f.samplespersec, 22050);
    // 22050 frames of 2 channels with 2 bytes each.
    EXPECT_EQ(f.avgbytespersec, 88200);
    EXPECT_EQ(f.bitspersample, 16);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(Samples(sfx), samples) << "the last bytes too";
    Reset();
    Z_Init();
  }
}

TEST_F(SoundData, TheSampleSoundsLoadFromTheirConvertedLumps) {
  TDStringList files;
  files.Add(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  {
    TCapturePrint quiet;
    W_InitMultipleFiles(files);
  }
  const int32_t lump = W_CheckNumForName("DS_00000");
  ASSERT_GE(lump, 0);
  // A 44-byte header and 2500 bytes of samples.
  ASSERT_EQ(W_LumpLength(lump), 2544);
  TBytes bytes(2544);
  W_ReadLump(lump, bytes.data());
  const int32_t sfx = Entry("DS_00000");
  // The table keeps the name without its DS prefix, and the lump is still found by it.
  EXPECT_EQ(S_SfxTable[sfx].name, "_00000");
  CacheSFX(sfx);
  const sfxformat_t& f = I_GetSfxFormat(sfx);
  EXPECT_EQ(f.source, SFXSOURCE_LUMP);
  EXPECT_EQ(f.offset, 44);
  EXPECT_EQ(f.length, 2500);
  EXPECT_EQ(f.samplespersec, 11025);
  EXPECT_EQ(Samples(sfx), TBytes(bytes.begin() + 44, bytes.end()));
}

TEST_F(SoundData, BrokenRiffLumpsWarnAndKeepNoSamples) {
  TWaveFormat pcm;
  TWaveFormat shortfmt;
  shortfmt.fmtsize = 12;
  TWaveFormat compressed;
  compressed.tag = 2;
  TWaveFormat overlong;
  // Claims one byte more than the 100 that are there, the smallest overrun.
  overlong.claimeddata = 101;
  TBytes notwave = Wave(pcm, Ramp(40));
  // Offset 8 is the W of the WAVE mark; the RIFF mark before it stays intact.
  notwave[8] = 'X';
  // A data chunk of size -100 read as signed would point before the lump.
  TWaveFormat negative;
  negative.claimeddata = 0xFFFFFF9Cu;
  const struct {
    const char* what;
    TBytes lump;
    const char* warning;
  } cases[] = {
      {"short", TBytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "has invalid size"},
      {"no WAVE", notwave, "has not the WAVE file indicator"},
      {"fmt of 12 bytes", Wave(shortfmt, Ramp(40)), "has invalid fmt CHUNK"},
      {"tag 2", Wave(compressed, Ramp(40)), "is not a WAV file"},
      {"data past the end", Wave(overlong, Ramp(100)), "has invalid data CHUNK"},
      {"data of size -100", Wave(negative, Ramp(100)), "has invalid data CHUNK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InstallLumps({{"DSBAD", c.lump}});
    const int32_t sfx = Entry("bad");
    TCapturePrint capture;
    CacheSFX(sfx);
    // The whole output is compared, so a broken lump gives one warning and no second one from a
    // later check.
    EXPECT_EQ(capture.Text(), std::string("I_Warning: CacheSFX(): Sound BAD ") + c.warning + "\r\n");
    EXPECT_EQ(I_GetSfxFormat(sfx).length, 0);
    capture.Clear();
    // The failed read is remembered: a second call neither reads nor warns again, though the entry
    // has no samples.
    CacheSFX(sfx);
    EXPECT_EQ(capture.Text(), "") << "read once";
    Reset();
    Z_Init();
  }
}

TEST_F(SoundData, LumpsAreFoundByNameThenFallBackToThePistol) {
  InstallLumps({{"DSHAS", RawLump(8000, Ramp(10))},
                {"BARE", RawLump(9000, Ramp(11))},
                {"LONGNAME", RawLump(7000, Ramp(12))},
                {"DSLONGNA", RawLump(1, Ramp(1))},
                {"DSPISTOL", RawLump(6000, Ramp(13))}});
  // The rate tells which lump was taken. For "longname" the DS prefix would make a name cut to
  // DSLONGNA, whose rate of 1 gives a wrong match away; the full name must win. "nowhere" has no
  // lump and gets the pistol's.
  const struct {
    const char* name;
    int32_t rate;
  } cases[] = {{"has", 8000}, {"bare", 9000}, {"longname", 7000}, {"nowhere", 6000}};
  for (const auto& c : cases) {
    const int32_t sfx = Entry(c.name);
    CacheSFX(sfx);
    EXPECT_EQ(I_GetSfxFormat(sfx).samplespersec, c.rate) << c.name;
  }
  // A lump the entry knows already is taken as it is.
  const int32_t known = Entry("known");
  // No lump is called KNOWN, so a search by name would end at the pistol with 6000; 9000 proves
  // that the number was used.
  S_SfxTable[known].lumpnum = W_CheckNumForName("BARE");
  CacheSFX(known);
  EXPECT_EQ(I_GetSfxFormat(known).samplespersec, 9000);
}

TEST_F(SoundData, WithoutAnyLumpASoundStaysEmpty) {
  // There is no pistol lump either, so the fallback finds nothing, and this passes without a
  // warning.
  InstallLumps({{"OTHER", {1, 2, 3}}});
  const int32_t sfx = Entry("silent");
  TCapturePrint capture;
  CacheSFX(sfx);
  EXPECT_EQ(S_SfxTable[sfx].data, nullptr);
  EXPECT_EQ(I_GetSfxFormat(sfx).length, 0);
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(SoundData, FindSfxLumpTriesDSThenTheNameAndFollowsLinks) {
  InstallLumps({{"DSPISTOL", {1}}, {"SHOTGN", {2}}});
  EXPECT_EQ(I_FindSfxLump(S_SfxTable[1]), W_CheckNumForName("DSPISTOL"));
  EXPECT_EQ(I_FindSfxLump(S_SfxTable[2]), W_CheckNumForName("SHOTGN"));
  EXPECT_EQ(I_FindSfxLump(S_SfxTable[86]), W_CheckNumForName("DSPISTOL")) << "the link's name";
  // The plain search reports -1 and does not fall back to the pistol, though that lump is
  // installed; the fallback belongs to CacheSFX.
  EXPECT_EQ(I_FindSfxLump(S_SfxTable[3]), -1);
}

TEST_F(SoundData, TheFormatArrayGrowsZeroed) {
  EXPECT_EQ(I_GetSfxFormat(-5).length, 0) << "a bad number reads the first record";
  // Written before the array has to grow, to show that growing to 700 keeps the old records.
  I_GetSfxFormat(3).length = 5;
  EXPECT_EQ(I_GetSfxFormat(700).length, 0);
  EXPECT_EQ(I_GetSfxFormat(3).length, 5);
  // A record that was never written reads as zero, and SFXSOURCE_RAW is the zero value.
  EXPECT_EQ(I_GetSfxFormat(699).source, SFXSOURCE_RAW);
}

}  // namespace
