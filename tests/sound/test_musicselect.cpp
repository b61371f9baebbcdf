// Music selection: which lump an entry plays, how registration recognises a
// song's format and picks its player, and music without any lump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "midi_writer.h"
#include "sound/i_modplayer.h"

namespace {

// Fills up to the size with bytes of 7, and would cut text longer than that. "Extended Module:"
// has 16 characters, so a size of 17 adds a single filler byte.
TBytes Text(const std::string& s, size_t size) {
  TBytes out(s.begin(), s.end());
  out.resize(size, 7);
  return out;
}

// The tag takes bytes 44 to 47, so the size must be at least 48. The default of 96 is the shortest
// length that registration accepts as S3M; the test below also tries 95.
TBytes S3MBytes(size_t size = 96) {
  TBytes out(size, 0);
  std::memcpy(&out[44], "SCRM", 4);
  return out;
}

// Adds nothing of its own; it only gives these tests a suite name on top of the MIDI fixture.
class MusicSelection : public MidiMusicTest {};

TEST_F(MusicSelection, AnEntryLooksForItsLumpUnderFourNames) {
  // Entry 6 is "e1m6" with the other name "e3m6".
  struct Case {
    std::vector<std::string> lumps;
    const char* found;
  } const cases[] = {
      {{"E3M6", "E1M6", "D_E3M6", "D_E1M6"}, "D_E1M6"},
      {{"E3M6", "E1M6", "D_E3M6"}, "D_E3M6"},
      {{"E3M6", "E1M6"}, "E1M6"},
      {{"E3M6"}, "E3M6"},
  };
  // Each round takes away the name that won the round before. This shows the order: D_ with the
  // own name, D_ with the other name, then the two without a prefix.
  for (const Case& c : cases) {
    // Sets lumpnum back to 0, so the entry is looked up among this round's lumps and does not keep
    // the number found in the last one.
    S_InitMusicTable();
    std::vector<std::pair<std::string, TBytes>> lumps;
    for (const std::string& name : c.lumps) lumps.emplace_back(name, OneNoteModule());
    InstallMusic(lumps);
    S_ChangeMusic(6, true);
    const int32_t lump = S_GetMusicInfo(6)->lumpnum;
    ASSERT_GT(lump, 0) << c.found;
    EXPECT_EQ(char8tostring(W_GetNameForNum(lump)), c.found);
    EXPECT_EQ(I_MusicState(), MUSICSTATE_MOD) << c.found;
  }
}

TEST_F(MusicSelection, MusicWithoutALumpWarnsAndPlaysNothing) {
  struct Case {
    const char* what;
    bool lumpzero;  // the level's lump is the directory's first
  } const cases[] = {{"no lump", false}, {"only lump 0, which counts as none", true}};
  for (const Case& c : cases) {
    S_InitMusicTable();
    // Entry 10 is e2m1. InstallLumps makes its lump number 0, which the lookup treats as missing,
    // so both cases must end the same way.
    if (c.lumpzero) InstallLumps({{"D_E2M1", OneNoteModule()}});
    else InstallMusic({{"D_E1M1", OneNoteModule()}});
    TCapturePrint capture;
    S_ChangeMusic(10, true);
    EXPECT_EQ(capture.Text(), "I_Warning: W_GetNumForName(): D_E2M1 not found!\r\n") << c.what;
    // -1 records the failed lookup. The entry still becomes the current music although nothing
    // plays.
    EXPECT_EQ(S_GetMusicInfo(10)->lumpnum, -1) << c.what;
    EXPECT_EQ(S_CurrentMusic(), 10) << c.what;
    EXPECT_EQ(I_MusicState(), MUSICSTATE_NONE) << c.what;
    EXPECT_TRUE(Silent(PullFlat(960))) << c.what;
  }
  // Not looked up again: the next start warns the same and still plays nothing.
  {
    // Entry 1 has to come in between so that going back to 10 is a change again. The last round
    // installed only D_E2M1, so entry 1 has no lump either and its own warning is swallowed here.
    TCapturePrint quiet;
    S_ChangeMusic(1, true);
  }
  TCapturePrint capture;
  S_ChangeMusic(10, true);
  EXPECT_EQ(capture.Text(), "I_Warning: W_GetNumForName(): D_E2M1 not found!\r\n");
}

TEST_F(MusicSelection, RegistrationRecognisesTheFirstBytes) {
  // Carries both marks, M.K. at 1080 and SCRM at 44, to show that the MOD check comes before the
  // S3M one.
  TBytes s3mwithtag = OneNoteModule();
  std::memcpy(&s3mwithtag[44], "SCRM", 4);
  const char* notmus = "I_Warning: I_MusToMidi(): Not a MUS file\r\n";
  // The short cases sit one byte below the least length of their format: 96 for S3M, 17 for XM and
  // 5 for IT. They fall through to the MUS conversion, which warns, but a song is still returned
  // and the state is left alone. Only the MIDI file with a bad header gives no song and resets the
  // state.
  struct Case {
    const char* what;
    TBytes data;
    int32_t state;  // -1: the state before stays
    bool song;
    std::string warning;
  } const cases[] = {
      {"MOD", OneNoteModule(), MUSICSTATE_MOD, true, ""},
      {"S3M whose bytes 1080-1083 read M.K. plays as MOD", s3mwithtag, MUSICSTATE_MOD, true, ""},
      {"S3M", S3MBytes(), MUSICSTATE_S3M, true, ""},
      {"S3M of 95 bytes", S3MBytes(95), -1, true, notmus},
      {"XM", Text("Extended Module:", 17), MUSICSTATE_XM, true, ""},
      {"XM of 16 bytes", Text("Extended Module:", 16), -1, true, notmus},
      {"IT", Text("IMPM", 5), MUSICSTATE_IT, true, ""},
      {"IT of 4 bytes", Text("IMPM", 4), -1, true, notmus},
      {"MP3 descriptor", Text("MP3\x1A", 12), MUSICSTATE_MP3, true, ""},
      {"MP3 file as a lump", Text("ID3\x04", 40), -1, true, ""},
      {"MUS", Text("MUS\x1A", 40), MUSICSTATE_MIDISTREAM, true, ""},
      {"MIDI file", midifix::MidiFile({{0, 0x90, 60, 100, 0, 0xFF, 0x2F, 0}}), MUSICSTATE_MIDIFILE, true, ""},
      {"MIDI file with a bad header", Text("MThd", 14), MUSICSTATE_NONE, false,
       "I_Warning: TMidi.LoadData(): Invalid header\r\n"},
      {"MIDI header of 4 bytes", Text("MThd", 4), -1, true, notmus},
      {"anything else", Text("RIFF", 100), -1, true, notmus},
  };
  for (const Case& c : cases) {
    // Start from the XM kind, so a kept state shows.
    registeredsong_t* before = I_RegisterSong("Extended Module: ", 17);
    ASSERT_EQ(I_MusicState(), MUSICSTATE_XM);
    TCapturePrint capture;
    registeredsong_t* song = I_RegisterSong(c.data.data(), static_cast<int32_t>(c.data.size()));
    EXPECT_EQ(I_MusicState(), c.state < 0 ? MUSICSTATE_XM : c.state) << c.what;
    EXPECT_EQ(song != nullptr, c.song) << c.what;
    EXPECT_EQ(capture.Text(), c.warning) << c.what;
    // The XM song is still registered, so the new one is the second.
    if (song) EXPECT_EQ(song->count, 2) << c.what;
    // The song is null after the bad MIDI header, so this call must accept null.
    I_UnRegisterSong(song);
    I_UnRegisterSong(before);
  }
}

TEST_F(MusicSelection, NoMusicSwitchLeavesModulesPlaying) {
  M_AddParam("mox");
  M_AddParam("-nomusic");
  // Has to follow the switch, which is read during this call. Modules are mixed with the sound and
  // stay audible without the music device.
  I_InitMusic();
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_MOD);
  EXPECT_FALSE(Silent(PullFlat(960)));
}

TEST_F(MusicSelection, VolumeGoesToThePlayerOfTheState) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  S_ChangeMusic(1, true);
  // Volume runs from 0 to 15 in gain steps of 65535 / 15 = 4369, so 15 gives the full 65535 and 8
  // gives 34952.
  EXPECT_EQ(I_MODPlayer().gain, 65535);
  S_SetMusicVolume(8);
  EXPECT_EQ(I_MODPlayer().gain, 34952);
  EXPECT_EQ(music_volume, 8);
  {
    TCapturePrint quiet;
    S_ChangeMusic(2, true);  // no lump: the MOD player stays as it was told last
  }
  S_SetMusicVolume(4);
  EXPECT_EQ(I_MODPlayer().gain, 4 * 4369);
}

}  // namespace
