// Module files beside the game data that replace music lumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "music_files_fixture.h"
#include "resources/pak_fixtures.h"
#include "resources/t_manager.h"

namespace {

std::string S3MFile() {
  // Just long enough to hold the tag at offset 44; the 96 bytes come back as the size of the zone
  // block in the first test.
  std::string out(96, '\0');
  out.replace(44, 4, "SCRM");
  return out;
}

class ExternalMusic : public MusicFilesTest {};

TEST_F(ExternalMusic, AFileReplacesTheLumpAndIsReadOnce) {
  InstallMusic({{"D_E1M1", OneNoteModule()}, {"D_E1M2", OneNoteModule()}});
  Archive({{"mygame/D_E1M1.S3M", S3MFile()}});
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_S3M);
  const zoneblockinfo_t block = Z_BlockInfo(S_GetMusicInfo(1)->data);
  EXPECT_EQ(block.size, 96);
  EXPECT_EQ(block.tag, ZONE_MUSIC);

  // The file is gone from disk, yet its cached copy plays.
  PAK_ShutDown();
  // The fresh file system no longer holds the archive, so entry 1 can only find its S3M in the
  // zone.
  PAK_InitFileSystem();
  S_ChangeMusic(2, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_MOD);
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_S3M);

  // Once the zone takes the stopped module back, the lump plays.
  S_ChangeMusic(2, true);
  // Entry 2 must play first: that moves the S3M's block from ZONE_MUSIC to ZONE_CACHE, the tag
  // freed here.
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_MOD);
}

TEST_F(ExternalMusic, TheFirstExtensionWinsAndTheContentPicksThePlayer) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  // Both files fit the name, and .MOD is tried before .XM; its S3M bytes then decide the state.
  Archive({{"mygame/D_E1M1.XM", "Extended Module: xm"}, {"mygame/D_E1M1.MOD", S3MFile()}});
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_S3M) << "the .MOD file, an S3M inside";
}

TEST_F(ExternalMusic, AnEntryWithoutALumpNeverLooks) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  // The archive has a file for entry 3, but D_E1M3 is not among the lumps, so nothing loads.
  Archive({{"mygame/D_E1M3.S3M", S3MFile()}});
  TCapturePrint quiet;
  S_ChangeMusic(3, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_NONE);
  EXPECT_EQ(S_GetMusicInfo(3)->data, nullptr);
}

}  // namespace
