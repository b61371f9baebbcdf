// Music at the default volume sounds about as loud whatever its format: MIDI
// through the synthesizer against modules through their players, and a MUS
// score as the same song as a MIDI file, all heard on the capture device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Base/m_wholefile.h"
#include "midi_writer.h"
#include "resources/datfile_fixture.h"
#include "sound/s_sound.h"

namespace {

using midifix::TBytes;

struct TConvertedLumps : TDatFileTest {
  using TDatFileTest::Find;
  using TDatFileTest::Lumps;
};

// A lump of a WAD file, empty when the file or the lump is not there.
TBytes WadLump(const std::string& path, const char* name) {
  if (!std::filesystem::exists(path)) return {};
  const TBytes wad = M_ReadFileBytes(path);
  const auto get32 = [&](size_t at) {
    return at + 4 <= wad.size() ? static_cast<uint32_t>(wad[at] | wad[at + 1] << 8 | wad[at + 2] << 16 | wad[at + 3] << 24)
                                : 0u;
  };
  const uint32_t count = get32(4), directory = get32(8);
  for (uint32_t i = 0; i < count; i++) {
    const size_t entry = directory + 16 * size_t{i};
    if (entry + 16 > wad.size()) break;
    if (std::strncmp(reinterpret_cast<const char*>(&wad[entry + 8]), name, 8) != 0) continue;
    const uint32_t at = get32(entry), size = get32(entry + 4);
    if (size_t{at} + size > wad.size()) break;
    return TBytes(wad.begin() + at, wad.begin() + at + size);
  }
  return {};
}

// The sample's own music, converted from its data file.
TBytes SampleLump(const char* name) {
  TCapturePrint quiet;
  std::shared_ptr<TDStream> wad = TZ_DATToWADMemoryStream(std::string(MOX_BIN_DIR) + "/MOXSAMPLE.DAT");
  const std::vector<TConvertedLump> lumps = TConvertedLumps::Lumps(*wad);
  const TConvertedLump* lump = TConvertedLumps::Find(lumps, name);
  return lump ? lump->bytes : TBytes{};
}

// A chord of four notes at velocity 100 held for 5 seconds, as MUS (140 tics
// a second) and as a MIDI file (96 ticks a beat at 120 beats a minute).
TBytes ChordScore() {
  return midifix::MusScore({0x10, 0x80 | 60, 100, 0x10, 0x80 | 64, 100, 0x10, 0x80 | 67, 100, 0x90, 0x80 | 72, 100,
                            0x85, 0x3C, 0x00, 60, 0x00, 64, 0x00, 67, 0x80, 72, 0x10, 0x60});
}
TBytes ChordMidi() {
  return midifix::MidiFile({{0, 0x90, 60, 100, 0, 0x90, 64, 100, 0, 0x90, 67, 100, 0, 0x90, 72, 100, 0x87, 0x40,
                             0x80, 60, 0, 0, 0x80, 64, 0, 0, 0x80, 67, 0, 0, 0x80, 72, 0, 0, 0xFF, 0x2F, 0}});
}

class MusicLoudness : public MusicDeviceTest {
 protected:
  void SetUp() override {
    MusicDeviceTest::SetUp();
    I_SetMidiSink(nullptr);
    I_SetSoundFont(soundfont);
    if (!std::filesystem::exists(soundfont)) GTEST_SKIP() << "no soundfont at " << soundfont;
  }

  // The RMS level in dB below full scale of the song's seconds 1 to `seconds`
  // at the default music volume.
  double Level(const TBytes& song, int32_t seconds) {
    InstallMusic({{"D_E1M1", song}});
    S_SetMusicVolume(8);
    {
      TCapturePrint quiet;
      S_ChangeMusic(1, true);
    }
    EXPECT_NE(I_MusicState(), MUSICSTATE_NONE);
    double sum = 0;
    int64_t count = 0;
    for (int32_t block = 0; block < seconds * 10; block++) {
      I_UpdateMusic();
      const std::vector<int16_t> frames = PullFlat(4800);
      if (block < 10) continue;
      for (int16_t v : frames) sum += static_cast<double>(v) * v;
      count += static_cast<int64_t>(frames.size());
    }
    S_StopMusic();
    return 20 * std::log10(std::sqrt(sum / static_cast<double>(count)) / 32768.0);
  }
};

TEST_F(MusicLoudness, AMusScoreSoundsAsLoudAsTheSameSongAsAMidiFile) {
  const double mus = Level(ChordScore(), 4), midi = Level(ChordMidi(), 4);
  EXPECT_NEAR(mus, midi, 0.5) << "MUS " << mus << " dB, MIDI " << midi << " dB";
  EXPECT_GT(midi, -70.0) << "the chord sounds";
}

TEST_F(MusicLoudness, MidiSongsSoundAsLoudAsModulesWithinThreeDecibels) {
  const TBytes midi = WadLump("/usr/share/games/doom/freedoom1.wad", "D_E1M1");
  if (midi.empty()) GTEST_SKIP() << "freedoom is not installed";
  const double midilevel = Level(midi, 20);
  struct {
    const char* name;
    TBytes module;
  } const modules[] = {
      {"the sample's D_E1M1", SampleLump("D_E1M1")},
      {"pingus-data's sorcerer.it",
       std::filesystem::exists("/usr/share/games/pingus/data/music/sorcerer.it")
           ? M_ReadFileBytes("/usr/share/games/pingus/data/music/sorcerer.it")
           : TBytes{}},
  };
  for (const auto& m : modules) {
    if (m.module.empty()) continue;
    const double level = Level(m.module, 20);
    EXPECT_NEAR(midilevel, level, 3.0) << "freedoom1's D_E1M1 " << midilevel << " dB, " << m.name << " " << level
                                       << " dB";
  }
}

}  // namespace
