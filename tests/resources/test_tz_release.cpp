/*
 * Checks how a CRC text selects an edition and how the edition selects an end screen, plus the
 * reading of fixed 32-byte names. Editions 0 to 5 are known and 6 stands for any other CRC;
 * numbers outside 0 to 5 share the screen of edition 1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "resources/tz_release.h"

TEST(TarnoRelease, EditionFollowsTheCRCTableInAnyCase) {
  const struct {
    const char* crc;
    int32_t edition;
  } cases[] = {{"745cf789", 0}, {"745CF789", 0}, {"f7d737a5", 1}, {"681B6BE8", 2}, {"4947eb68", 3},
               {"593759be", 4}, {"67f5000c", 5}, {"DEADDEAD", 6}, {"", 6},         {"745cf78", 6}};
  for (const auto& c : cases) EXPECT_EQ(TZ_EditionForCRC(c.crc), c.edition) << c.crc;
}

TEST(TarnoRelease, EndScreensAreOnePerReleaseAndUnknownShowsReleaseOne) {
  std::set<std::string> distinct;
  for (int32_t edition = 0; edition < 6; edition++) {
    const uint8_t* screen = TZ_EndScreenForEdition(edition);
    distinct.insert(std::string(reinterpret_cast<const char*>(screen), TZ_ENDSCREENSIZE));
    // Every cell carries a visible attribute.
    for (int32_t cell = 0; cell < TZ_ENDSCREENSIZE / 2; cell++) ASSERT_NE(screen[2 * cell + 1], 0) << cell;
  }
  EXPECT_EQ(distinct.size(), 6u);
  EXPECT_EQ(TZ_EndScreenForEdition(6), TZ_EndScreenForEdition(1));
  EXPECT_EQ(TZ_EndScreenForEdition(-1), TZ_EndScreenForEdition(1));

  // TZ_Edition is global, so it is put back at the end for the tests that follow.
  const int32_t kept = TZ_Edition;
  TZ_Edition = TZ_EditionForCRC("0badc0de");
  EXPECT_EQ(TZ_GetEndScreen(), TZ_EndScreenForEdition(1));
  TZ_Edition = 4;
  EXPECT_EQ(TZ_GetEndScreen(), TZ_EndScreenForEdition(4));
  TZ_Edition = kept;
}

TEST(TarnoRelease, Char32NamesEndAtTheFirstNulOrAfter32Bytes) {
  uint8_t bytes[40];
  std::memset(bytes, 'A', sizeof bytes);
  EXPECT_EQ(TZ_NameFromChar32(bytes), std::string(32, 'A'));
  bytes[0] = 0;
  EXPECT_EQ(TZ_NameFromChar32(bytes), "");
  // Copies 15 bytes: ten of name, the nul and four that must be ignored.
  std::memcpy(bytes, "Palette[1]\0junk", 15);
  EXPECT_EQ(TZ_NameFromChar32(bytes), "Palette[1]");
}
