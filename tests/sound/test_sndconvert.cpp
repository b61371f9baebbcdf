/*
 * Checks where a sound's samples come from when compressed lumps or files in pak archives are
 * involved. A test encodes audio, puts it in an archive or a lump, loads the sound and then reads
 * its format record and samples to see which source won. An external file goes before the lump,
 * and a file that is silent, malformed or refused by the mixer gives way to it. Archives and lumps
 * must be in place before the load, because loading does the search. Lumps and files are given
 * different rates or lengths so that the winner can be told apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/pak_fixtures.h"
#include "resources/t_manager.h"
#include "sndfile_writer.h"
#include "sound/i_sfxdata.h"
#include "sound/i_sndconvert.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound_fixture.h"

namespace {

TBytes ToBytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

// The hook returns a pointer, so the list is static to outlive the call. The count check keeps
// later calls from adding the folder again.
const TDStrings* MyGameFolders() {
  static TDStringList folders;
  if (folders.Count() == 0) folders.Add("MYGAME\\");
  return &folders;
}

// Adds the pak file system and one game folder to SoundTest. The game folder comes in through a
// global hook, which TearDown clears so that later tests don't search MYGAME.
class SoundFiles : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    PAK_InitFileSystem();
    T_GameDirectoriesHook = MyGameFolders;
  }
  void TearDown() override {
    T_GameDirectoriesHook = nullptr;
    SoundTest::TearDown();
  }

  // The returned string holds the encoded file's bytes, not its path, so callers can put it
  // straight into an archive or a lump.
  std::string Write(const std::string& file, int format, int rate, int channels, const std::vector<short>& values) {
    return sndfix::WriteShorts(dir_.File(file), format, rate, channels, values);
  }
  // One archive holding these files.
  void Archive(const std::vector<pakfix::TItem>& items) {
    // The counter gives every archive of a test its own name, so a new one never overwrites one
    // that has already been added.
    const std::string path = dir_.File("sounds" + std::to_string(paks_++) + ".pak");
    pakfix::WriteFile(path, pakfix::PackBytes(items));
    TCapturePrint quiet;
    ASSERT_TRUE(PAK_AddFile(path));
  }
  static std::vector<short> SamplesAs16(int32_t sfx) {
    const TBytes bytes = Samples(sfx);
    return sndfix::Shorts(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  // The sound loaded with its print, which is returned.
  static std::string Load(int32_t sfx) {
    TCapturePrint capture;
    CacheSFX(sfx);
    return capture.Text();
  }
  // Returns void because ASSERT macros need that.
  static void ExpectFullScale(const std::vector<short>& samples) {
    ASSERT_FALSE(samples.empty());
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // The side with the larger peak must touch its limit; the other may fall short. Held in 32
    // bits, -32768 negates to 32768, which is more than any positive sample can be, so the
    // negative side is chosen then. On a tie the positive side is checked.
    if (-int32_t{*low} > *high) EXPECT_EQ(*low, -32768);
    else EXPECT_EQ(*high, 32767);
  }

  // 100 bytes of RIFF WAVE whose LIST/INFO chunk, after a 28-byte IART, holds
  // a sub-chunk claiming 0xFFFFFFCF bytes: libsndfile's WAV parser steps back
  // over it for ever.
  static TBytes LoopingWav() {
    TWaveFormat format;
    format.rate = 8000;
    format.bits = 16;
    TBytes out = Wave(format, {});
    // An empty WAVE is 44 bytes: 12 of RIFF header, 24 of fmt chunk and 8 of data header. Cutting
    // the last 8 leaves 36.
    out.resize(out.size() - 8);  // no data chunk
    PutId(out, "LIST");
    // The LIST body runs from offset 44 to the end at 100, hence 56.
    Put32(out, 56);
    PutId(out, "INFO");
    PutId(out, "IART");
    Put32(out, 28);
    out.insert(out.end(), 28, 'A');
    PutId(out, "IXYZ");
    Put32(out, 0xFFFFFFCFu);
    out.resize(100, 0);
    // 92 is the 100 bytes less the 8 of the RIFF header. Setting the low byte is enough for a size
    // below 256.
    out[4] = 92;  // the RIFF size
    return out;
  }

  int paks_ = 0;
};

TEST_F(SoundFiles, CompressedLumpsAreNormalisedToFullScale) {
  // With external files off, the lump is the one source left.
  useexternalwav = false;
  const std::vector<short> sine = sndfix::Sine(11025, 0.25);
  for (int format : {sndfix::OGG_VORBIS, sndfix::FLAC_16}) {
    SCOPED_TRACE(format);
    InstallLumps({{"DSPACKED", ToBytes(Write("packed", format, 22050, 1, sine))}});
    const int32_t sfx = S_GetSoundNumForName("packed");
    EXPECT_EQ(Load(sfx), "") << "nothing is printed";
    const sfxformat_t& f = I_GetSfxFormat(sfx);
    EXPECT_EQ(f.source, SFXSOURCE_LUMP);
    EXPECT_EQ(f.bitspersample, 16);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplespersec, 22050);
    // Length counts bytes: 11025 mono samples of two bytes each.
    EXPECT_EQ(f.length, 11025 * 2);
    // A FLAC lump is scaled up too, unlike an external FLAC file, which keeps its values in the
    // test further down.
    ExpectFullScale(SamplesAs16(sfx));
    // Both rounds use the name "packed", so what the first one loaded has to go before the second
    // installs its lump.
    Reset();
    Z_Init();
  }
}

TEST_F(SoundFiles, ASilentVorbisLumpLeavesNoSamples) {
  useexternalwav = false;
  // Samples that are all zero have no peak to scale by. The result counts as no sound at all: null
  // data and length 0, with no other source to fall back on here.
  InstallLumps({{"DSHUSH", ToBytes(Write("hush.ogg", sndfix::OGG_VORBIS, 11025, 1, std::vector<short>(4000)))}});
  const int32_t sfx = S_GetSoundNumForName("hush");
  CacheSFX(sfx);
  EXPECT_EQ(S_SfxTable[sfx].data, nullptr);
  EXPECT_EQ(I_GetSfxFormat(sfx).length, 0);
}

TEST_F(SoundFiles, ExternalFilesReplaceTheLump) {
  const std::vector<short> ramp = {-3000, -1000, 0, 1000, 2000, 3000, 120, -7};
  const std::vector<short> sine = sndfix::Sine(4000, 0.25, 10);
  TBytes voc8;
  for (int i = 0; i < 200; i++) voc8.push_back(static_cast<uint8_t>(i));
  std::vector<short> vocvalues;
  // Unsigned 8-bit samples centre on 128. Value 0 becomes -32768, 128 becomes 0 and 199, the last
  // one, becomes 18176.
  for (uint8_t v : voc8) vocvalues.push_back(static_cast<short>((v - 128) * 256));
  Archive({{"sounds/keep.flac", Write("keep.flac", sndfix::FLAC_16, 44100, 2, ramp)},
           {"sounds/loud.ogg", Write("loud.ogg", sndfix::OGG_VORBIS, 11025, 1, sine)},
           {"sounds/dsvoc.voc", Write("dsvoc.voc", sndfix::VOC_8, 10000, 1, vocvalues)},
           {"sounds/hush.ogg", Write("hush2.ogg", sndfix::OGG_VORBIS, 11025, 1, std::vector<short>(4000))}});
  // The lump runs at 8000 Hz and the silent file of the same name at 11025, so the rate below
  // tells which one was loaded.
  InstallLumps({{"DSHUSH", RawLump(8000, Ramp(16))}});

  const int32_t keep = S_GetSoundNumForName("keep");
  EXPECT_EQ(Load(keep), "Audiolib_SearchSoundPAK(): Found external sound keep.flac\r\n");
  const sfxformat_t& k = I_GetSfxFormat(keep);
  EXPECT_EQ(k.source, SFXSOURCE_EXTERNAL);
  // Converted samples start at the front of the buffer, with no file header before them.
  EXPECT_EQ(k.offset, 0);
  EXPECT_EQ(k.channels, 2);
  EXPECT_EQ(k.samplespersec, 44100);
  EXPECT_EQ(k.bitspersample, 16);
  EXPECT_EQ(SamplesAs16(keep), ramp) << "an external FLAC keeps its values";

  const int32_t loud = S_GetSoundNumForName("loud");
  EXPECT_EQ(Load(loud), "Audiolib_SearchSoundPAK(): Found external sound loud.ogg\r\n");
  ExpectFullScale(SamplesAs16(loud));

  const int32_t voc = S_GetSoundNumForName("voc");
  EXPECT_EQ(Load(voc), "Audiolib_SearchSoundPAK(): Found external sound dsvoc.voc\r\n");
  EXPECT_EQ(I_GetSfxFormat(voc).samplespersec, 10000);
  // The VOC file holds 8-bit samples, but conversion gives 16-bit ones.
  EXPECT_EQ(I_GetSfxFormat(voc).bitspersample, 16);
  EXPECT_EQ(SamplesAs16(voc), vocvalues);

  const int32_t hush = S_GetSoundNumForName("hush");
  EXPECT_EQ(Load(hush), "") << "a silent file counts as absent";
  EXPECT_EQ(I_GetSfxFormat(hush).source, SFXSOURCE_RAW);
  EXPECT_EQ(I_GetSfxFormat(hush).samplespersec, 8000);
}

TEST_F(SoundFiles, CandidatesGoInOrderAndByTheGameDirectories) {
  const std::vector<short> a = {100, 200}, b = {300, 400}, c = {500, 600};
  // The game directory's file is the older entry: only the ranking finds it.
  Archive({{"mygame/foo.au", Write("c.au", sndfix::AU_16, 11025, 1, c)},
           {"sounds/dsfoo.ogg", Write("a.au", sndfix::AU_16, 11025, 1, a)},
           {"sounds/foo.au", Write("b.au", sndfix::AU_16, 11025, 1, b)}});
  // Two rules meet here. A plain name under any extension goes before a ds name, so foo.au beats
  // dsfoo.ogg. Among files called foo.au the one in the game directory wins while
  // preferewavnamesingamedirectory is on, although it stands first in the archive.
  const int32_t foo = S_GetSoundNumForName("foo");
  EXPECT_EQ(Load(foo), "Audiolib_SearchSoundPAK(): Found external sound foo.au\r\n") << "before any ds name";
  EXPECT_EQ(SamplesAs16(foo), c) << "the game directory first";

  // Switching off drops the loaded samples. Without that the next load would have no reason to
  // search again, and the changed preference would not show.
  I_SetUseExternalWav(false);
  I_SetUseExternalWav(true);
  preferewavnamesingamedirectory = false;
  Load(foo);
  EXPECT_EQ(SamplesAs16(foo), b) << "the folder SOUNDS";
}

TEST_F(SoundFiles, ExternalWavFilesKeepTheirFormat) {
  // A tenth of a second: 4410 frames of 4 bytes, two channels of 16 bits each, 17640 bytes in all.
  const TBytes samples = Ramp(44100 / 10 * 4);
  TWaveFormat stereo;
  stereo.channels = 2;
  stereo.rate = 44100;
  stereo.bits = 16;
  const TBytes wav = Wave(stereo, samples);
  Archive({{"sounds/dsstereo.wav", std::string(wav.begin(), wav.end())}});
  InstallLumps({{"DSSTEREO", RawLump(11025, Ramp(20))}});
  const int32_t sfx = S_GetSoundNumForName("stereo");
  // A WAV file is taken without a message, while the converted formats announce the file they
  // found.
  EXPECT_EQ(Load(sfx), "");
  const sfxformat_t& f = I_GetSfxFormat(sfx);
  EXPECT_EQ(f.source, SFXSOURCE_EXTERNAL);
  EXPECT_EQ(f.bitspersample, 16);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplespersec, 44100);
  EXPECT_EQ(f.length, static_cast<int32_t>(samples.size()));
  EXPECT_EQ(Samples(sfx), samples);

  // Turned off, every loaded sound goes, and the lump is read next.
  I_SetUseExternalWav(false);
  EXPECT_EQ(S_SfxTable[sfx].data, nullptr);
  Load(sfx);
  EXPECT_EQ(I_GetSfxFormat(sfx).source, SFXSOURCE_RAW);
  EXPECT_EQ(I_GetSfxFormat(sfx).length, 20);
}

TEST_F(SoundFiles, AFileTheMixerRefusesGivesWayToTheLumpForGood) {
  TWaveFormat wide;
  // The loader takes a 24-bit WAV file but the mixer does not, so the failure comes when the sound
  // is started, not when it is loaded.
  wide.bits = 24;
  const TBytes wav = Wave(wide, Ramp(60));
  Archive({{"sounds/dswide.wav", std::string(wav.begin(), wav.end())}});
  InstallLumps({{"DSWIDE", RawLump(11025, TBytes(30, 160))}});
  preferewavnamesingamedirectory = false;
  // The capture backend lets the test pull mixed frames itself, with no audio device.
  I_SetAudioBackend(I_CaptureAudioBackend());
  I_InitSound();
  const int32_t sfx = S_GetSoundNumForName("wide");
  std::string printed;
  int32_t handle = 0;
  {
    TCapturePrint capture;
    handle = I_StartSound(sfx, 15, 128, 128, 64);
    printed = capture.Text();
  }
  EXPECT_EQ(printed, "I_Warning: I_StartSound(): External sound " + std::to_string(sfx) +
                         " caused a problem and will be discarded\r\n");
  // One call does it all: the file is refused and marked as discarded, the lump is loaded in its
  // place, and the handle returned belongs to the lump's sound.
  EXPECT_TRUE(I_SoundIsPlaying(handle)) << "the lump plays";
  EXPECT_EQ(I_GetSfxFormat(sfx).source, SFXSOURCE_DISCARDED);
  EXPECT_EQ(I_GetSfxFormat(sfx).length, 30);
  int16_t frame[2] = {};
  I_CaptureAudioFrames(frame, 1);
  // The lump's byte 160 lies 32 above the centre of 128, and 32 * 256 = 8192. Volume 15 at
  // separation 128 leaves that unchanged.
  EXPECT_EQ(frame[0], 8192);
  I_ShutDownSound();
  I_SetAudioBackend(nullptr);
}

TEST_F(SoundFiles, ADiscardedFileIsNeverLookedForAgain) {
  const TBytes wav = Wave(TWaveFormat{}, Ramp(50));
  Archive({{"sounds/gone.wav", std::string(wav.begin(), wav.end())}});
  InstallLumps({{"DSGONE", RawLump(9000, Ramp(30))}});
  const int32_t sfx = S_GetSoundNumForName("gone");
  // The mark is set by hand, as a refused start would leave it. File and lump differ in length, 50
  // bytes against 30, so the length shows which was read.
  I_GetSfxFormat(sfx).source = SFXSOURCE_DISCARDED;
  // The second pass comes after the switch has gone off and on, which drops the samples but must
  // not clear the mark.
  for (int pass = 0; pass < 2; pass++) {
    Load(sfx);
    EXPECT_EQ(I_GetSfxFormat(sfx).length, 30) << pass;
    EXPECT_EQ(I_GetSfxFormat(sfx).source, SFXSOURCE_DISCARDED) << pass;
    I_SetUseExternalWav(false);
    I_SetUseExternalWav(true);
  }
}

TEST_F(SoundFiles, DataTheLibraryIsNotAskedForNeverReachesIt) {
  const TBytes wav = LoopingWav();
  ASSERT_EQ(wav.size(), 100u);
  // Under every name the search tries, and with the lump the game still plays.
  const char* names[] = {"sounds/loop0.ogg", "sounds/dsloop1.flac", "sounds/loop2.voc", "sounds/loop3.au"};
  for (int n = 0; n < 4; n++) {
    SCOPED_TRACE(names[n]);
    const std::string name = "loop" + std::to_string(n);
    Archive({{names[n], std::string(wav.begin(), wav.end())}});
    InstallLumps({{"DS" + name, RawLump(6000, Ramp(12))}});
    const int32_t sfx = S_GetSoundNumForName(name);
    // Skipping 7 characters drops "sounds/", because the warning gives the bare file name. The
    // check goes by the leading bytes, so the extension does not help the file through.
    EXPECT_EQ(Load(sfx), "I_Warning: Audiolib_SearchSoundPAK(): External sound " + std::string(names[n] + 7) +
                             " is not Ogg, FLAC, VOC or AU data\r\n");
    EXPECT_EQ(I_GetSfxFormat(sfx).source, SFXSOURCE_RAW);
    EXPECT_EQ(I_GetSfxFormat(sfx).samplespersec, 6000);
    EXPECT_EQ(Samples(sfx), Ramp(12));
  }
  // Held in memory, the same bytes and a signature cut short are refused too.
  void* out = &out;
  // Both outputs start with values other than null and 0, so the checks below prove that a refused
  // call writes them.
  int32_t size = -1;
  EXPECT_FALSE(Audiolib_ConvertSoundData(wav.data(), static_cast<int32_t>(wav.size()), out, true, size));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(size, 0);
  // One letter short of the VOC signature: a comparison must check the size first and not read
  // past these 18 bytes.
  const std::string cut = "Creative Voice Fil";
  EXPECT_FALSE(Audiolib_ConvertSoundData(cut.data(), static_cast<int32_t>(cut.size()), out, true, size));
}

TEST_F(SoundFiles, BrokenExternalWavFilesWarnAndTheLumpPlays) {
  TWaveFormat shortfmt;
  shortfmt.fmtsize = 12;
  TWaveFormat adpcm;
  adpcm.tag = 2;
  TWaveFormat overlong;
  overlong.claimeddata = 500;
  TBytes header = Wave(TWaveFormat{}, Ramp(40));
  // Byte 0 belongs to the RIFF mark, and byte 8, changed below, to the WAVE mark, so each copy
  // fails a different check.
  header[0] = 'X';
  TBytes notwave = Wave(TWaveFormat{}, Ramp(40));
  notwave[8] = 'X';
  // A second fmt chunk of size -100: read as signed, the walk would go back
  // before it for ever.
  TBytes backwards = Wave(TWaveFormat{}, {});
  // Takes off the empty data header, so that the odd fmt chunk comes between the first fmt chunk
  // and the data.
  backwards.resize(backwards.size() - 8);
  PutId(backwards, "fmt ");
  Put32(backwards, 0xFFFFFF9Cu);
  backwards.insert(backwards.end(), backwards.begin() + 20, backwards.begin() + 36);
  Put16(backwards, 0);
  PutId(backwards, "data");
  Put32(backwards, 4);
  Put32(backwards, 0x01020304);
  // The warnings are the tail of the message, after the file name. A null warning means that the
  // file is passed over without a word; the lump is still expected to play.
  const struct {
    const char* what;
    TBytes file;
    const char* warning;
  } cases[] = {
      {"short", TBytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "has invalid size"},
      {"no RIFF", header, "has invalid header"},
      {"no WAVE", notwave, "has not the WAVE file indicator"},
      {"fmt of 12 bytes", Wave(shortfmt, Ramp(40)), "has invalid fmt CHUNK"},
      {"tag 2", Wave(adpcm, Ramp(40)), "is not a WAV file"},
      {"data past the end", Wave(overlong, Ramp(40)), "has invalid data CHUNK"},
      {"fmt of size -100", backwards, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own name, so nothing loaded or archived for an earlier case can answer
    // for it.
    const std::string name = "bad" + std::to_string(n++);
    Archive({{"sounds/" + name + ".wav", std::string(c.file.begin(), c.file.end())}});
    InstallLumps({{"DS" + name, RawLump(7000, Ramp(10))}});
    const int32_t sfx = S_GetSoundNumForName(name);
    EXPECT_EQ(Load(sfx), c.warning ? "I_Warning: CacheSFX(): Sound " + name + ".wav " + c.warning + "\r\n" : "");
    EXPECT_EQ(I_GetSfxFormat(sfx).source, SFXSOURCE_RAW);
    EXPECT_EQ(I_GetSfxFormat(sfx).samplespersec, 7000);
  }
}

}  // namespace
