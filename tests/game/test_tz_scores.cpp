// The top-ten table in "Tarno.sco": signed entries, damage found and set
// aside, results entering it, and the file replaced only when complete.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/m_sha1.h"
#include "Base/m_wholefile.h"
#include "game/tz_scores.h"
#include "resources/m_lebytes.h"
#include "support/test_support.h"
#include "world/p_player.h"

namespace {

using ::testing::HasSubstr;

// The first test gives this to five rating fields. With the objective counted twice they make 6 *
// 65536 = 393216, the score expected there.
constexpr int32_t FULL = 65536;

class ScoreTable : public ::testing::Test {
 protected:
  // The score code opens its file by bare name, so the working directory has to move first.
  // Loading there, with no file yet, blanks whatever table is in memory.
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    TCapturePrint quiet;
    TZ_LoadScoreTable();
  }
  void TearDown() override {
    // The table outlives the fixture, so the file has to go before the load for that to leave it
    // blank. One test makes a directory of this name, which remove_all takes as well.
    std::filesystem::remove_all(dir.File("Tarno.sco"));
    TCapturePrint quiet;
    TZ_LoadScoreTable();  // blank again
    std::filesystem::current_path(saved);
  }
  std::vector<uint8_t> File(const std::string& name = "Tarno.sco") const { return M_ReadFileBytes(dir.File(name)); }
  void Write(const std::vector<uint8_t>& bytes) const {
    ASSERT_TRUE(M_WriteFile(dir.File("Tarno.sco"), bytes.data(), static_cast<int32_t>(bytes.size())));
  }
  // Loads the file and gives what it printed.
  static std::string Load() {
    TCapturePrint capture;
    TZ_LoadScoreTable();
    return capture.Text();
  }
  // A player whose episode history sums to `total`: one map's objective.
  static player_t Player(const char* name, int32_t episode, int32_t total) {
    player_t p{};
    std::strcpy(p.playername, name);
    // A score counts the objective twice and the kills once, so an odd total needs the kill: 5
    // gives objective 2 and kills 1, and 2 * 2 + 1 = 5.
    p.missionhistory[episode - 1][3].objective = total / 2;
    p.missionhistory[episode - 1][3].kills = total % 2;
    return p;
  }
  static std::string Enter(const char* name, int32_t total, int32_t skill = 2) {
    TCapturePrint capture;
    TZ_UpdateScoreTable(Player(name, 1, total), 1, 9, skill);
    return capture.Text();
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < SCORE_ENTRIES; i++) names.push_back(TZ_GetScoreEntry(i)->name);
    return names;
  }

  std::filesystem::path saved = std::filesystem::current_path();
  TTempDir dir;
};

TEST_F(ScoreTable, AnEntryIsWrittenFieldByFieldAndSignedWithItsCheckLength) {
  player_t ace{};
  std::strcpy(ace.playername, "ACE");
  ace.missionhistory[0][8] = {1, 9, FULL, FULL, FULL, FULL, FULL};
  TCapturePrint capture;
  TZ_UpdateScoreTable(ace, 1, 9, 2);
  EXPECT_EQ(capture.Text(), "TZ_UpdateScoreTable(): Player \"ACE\", achieved 1st position in score table.\r\n");
  const std::vector<uint8_t> file = File();
  ASSERT_EQ(file.size(), 510u);
  std::vector<uint8_t> expected = {3, 'A', 'C', 'E'};
  expected.resize(17, 0);
  // The name's length byte and 16 zero-filled characters end at offset 17. Episode and map follow
  // as four little-endian bytes each, skill as one, the score 0x00060000 as four, then the check
  // length 20. The check itself starts at offset 31, which makes 51 bytes an entry and 510 for
  // ten.
  for (uint8_t b : {1, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 6, 0, 20}) expected.push_back(b);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 31), expected);
  EXPECT_EQ(SHA1HexText(std::string(file.begin() + 31, file.begin() + 51)), "6d272892a451712388d5f217574dbc59c2554a56");
  EXPECT_EQ(SHA1HexText(std::string(file.begin() + 82, file.begin() + 102)), "89785e759e34d84a0e9ddb05f41d08babd5a7b5b")
      << "a blank entry's check";
  EXPECT_EQ(TZ_GetScoreEntry(0)->score, 393216);
  EXPECT_FALSE(TZ_GetScoreEntry(10).has_value());
  EXPECT_FALSE(TZ_GetScoreEntry(-1).has_value());
}

TEST_F(ScoreTable, WithoutAFileTheTableIsBlankAndWrittenWhole) {
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(TZ_GetScoreEntry(0)->score, 0);
  TZ_SaveScoreTable();
  EXPECT_EQ(File().size(), 510u);
  EXPECT_EQ(Load(), "") << "the blank table reads back without a warning";
}

TEST_F(ScoreTable, ResultsEnterByPlaceAndEqualTotalsDoNotBeatAnEntry) {
  const struct {
    const char* name;
    int32_t total;
    const char* printed;  // the place word, or nothing
  } cases[] = {{"ONE", 500, "1st"}, {"TWO", 900, "1st"}, {"THREE", 700, "2nd"}, {"FOUR", 100, "4th"},
               {"FIVE", 6, "5th"},  {"SIX", 5, "6th"},   {"SEVEN", 4, "7th"},   {"EIGHT", 3, "8th"},
               {"NINE", 2, "9th"},  {"TEN", 1, "10th"},  {"LOW", 1, nullptr},   {"ELEVEN", 2, "10th"}};
  // LOW ties with TEN at 1 when the table is full and stays out. ELEVEN ties with NINE at 2, goes
  // in behind it as 10th and pushes TEN off the end.
  for (const auto& c : cases) {
    const std::string printed = Enter(c.name, c.total);
    if (c.printed)
      EXPECT_EQ(printed, std::string("TZ_UpdateScoreTable(): Player \"") + c.name + "\", achieved " + c.printed +
                             " position in score table.\r\n");
    else
      EXPECT_EQ(printed, "") << c.name;
  }
  EXPECT_THAT(Names(), ::testing::ElementsAre("TWO", "THREE", "ONE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE",
                                              "ELEVEN"));
  EXPECT_EQ(Load(), "") << "every written entry is signed";
  EXPECT_EQ(Names()[0], "TWO");
  // The forecast: nine times the map score against the sorted table.
  missionrating_t record{1, 1, 0, 50, 0, 0, 0};
  EXPECT_EQ(TZ_ScoreTablePosition(record), 4) << "450 places between 500 and 100";
  record.kills = 0;
  // A forecast of 0 is below all ten entries, the last being 2, and gives 11, one past the table.
  EXPECT_EQ(TZ_ScoreTablePosition(record), 11);
}

TEST_F(ScoreTable, UpdatesOutsideTheThreeEpisodesAndNineMapsChangeNothing) {
  // Each pair is one step outside 1 to 3 or 1 to 9. In the two map cases the total of 1000 would
  // lead a blank table, so only the range check keeps it out.
  for (const auto& [episode, map] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 10}}) {
    TCapturePrint capture;
    TZ_UpdateScoreTable(Player("ACE", 1, 1000), episode, map, 2);
    EXPECT_EQ(capture.Text(), "");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("Tarno.sco")));
}

TEST_F(ScoreTable, AChangedEntryIsDeletedAndTheDamagedFileKeptAside) {
  // The first letters give falling scores, from 1000 - 65 = 935 for A to 931 for E, so the entries
  // stand in the order entered and DELTA is entry 3.
  for (const char* name : {"A", "B", "C", "DELTA", "E"}) Enter(name, 1000 - name[0]);
  std::vector<uint8_t> file = File();
  // The low byte of the score sits at offset 26 of the entry. Flipping its lowest bit turns 932
  // into 933, and the stored check no longer matches.
  file[3 * 51 + 26] ^= 1;  // entry 3's score
  Write(file);
  EXPECT_EQ(Load(), "I_Warning: TZ_CheckScoreSha1(): Score table #3 failed validation, score of player \"DELTA\" deleted\r\n");
  EXPECT_THAT(Names(), ::testing::ElementsAre("A", "B", "C", "E", "", "", "", "", "", ""));
  {
    TCapturePrint capture;
    // The load dropped the entry in memory only; it is this save that sets the damaged file aside
    // before writing the nine-line-free new table.
    TZ_SaveScoreTable();
    EXPECT_THAT(capture.Text(), HasSubstr("TZ_LoadScoreTable(): Damaged score table kept as Tarno.sco.bad\r\n"));
  }
  EXPECT_EQ(File("Tarno.sco.bad"), file);
  EXPECT_EQ(Load(), "");
  EXPECT_EQ(Names()[3], "E");
}

TEST_F(ScoreTable, FilesOfAnotherSizeGiveABlankTable) {
  Enter("ACE", 1000);
  const std::vector<uint8_t> good = File();
  for (size_t size : {509u, 511u, 1u}) {
    std::vector<uint8_t> bytes = good;
    bytes.resize(size);
    Write(bytes);
    EXPECT_EQ(Load(), "I_Warning: TZ_LoadScoreTable(): Invalid score table file Tarno.sco\r\n") << size;
    // ACE is still in memory on the first pass, so a score of 0 shows that a refused file also
    // clears the table.
    EXPECT_EQ(TZ_GetScoreEntry(0)->score, 0);
  }
}

// Entries signed as the file has them, so only the rule under test fails.
TEST_F(ScoreTable, CheckAndNameLengthsStayInsideTheEntry) {
  std::vector<uint8_t> file(510, 0);
  uint8_t* e = file.data();
  e[0] = 40;  // a name length past the 16 characters
  std::memset(e + 1, 'N', 16);
  PutLE32(e + 17, 1);
  PutLE32(e + 21, 1);
  PutLE32(e + 26, 900);
  // The check covers bytes 0 to 30, this one included, so it must be set before the digest is
  // taken.
  e[30] = 20;
  std::string digest = SHA1BufferText(e, 31);
  std::memcpy(e + 31, digest.data(), 20);
  uint8_t* f = file.data() + 51;
  f[0] = 1;
  f[1] = 'X';
  PutLE32(f + 26, 800);
  f[30] = 21;  // a check of another length reads past the entry in the old form
  digest = SHA1BufferText(f, 31);
  // The digest is right for these bytes, so only the length of 21 can make the entry fail.
  std::memcpy(f + 31, digest.data(), 20);
  for (int32_t n = 2; n < SCORE_ENTRIES; n++) {  // blank and signed
    uint8_t* blank = file.data() + 51 * n;
    blank[30] = 20;
    digest = SHA1BufferText(blank, 31);
    std::memcpy(blank + 31, digest.data(), 20);
  }
  Write(file);
  EXPECT_EQ(Load(), "I_Warning: TZ_CheckScoreSha1(): Score table #1 failed validation, score of player \"X\" deleted\r\n");
  EXPECT_EQ(TZ_GetScoreEntry(0)->name, std::string(16, 'N'));
  EXPECT_EQ(TZ_GetScoreEntry(1)->score, 0);
}

TEST_F(ScoreTable, AFailedReplaceKeepsTheOldFileAndTheNewTableBeside) {
  std::filesystem::create_directory(dir.File("Tarno.sco"));  // cannot be replaced by a file
  TCapturePrint capture;
  TZ_UpdateScoreTable(Player("ACE", 1, 1000), 1, 9, 2);
  EXPECT_THAT(capture.Text(), HasSubstr("TZ_SaveScoreTable(): Could not replace Tarno.sco, the table is in Tarno.sco.tmp\r\n"));
  EXPECT_EQ(File("Tarno.sco.tmp").size(), 510u);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("Tarno.sco")));
}

TEST_F(ScoreTable, ATableThatCannotBeCreatedWarnsAndStaysInMemory) {
  std::filesystem::create_directory(dir.File("Tarno.sco.tmp"));
  TCapturePrint capture;
  TZ_UpdateScoreTable(Player("ACE", 1, 1000), 1, 9, 2);
  EXPECT_THAT(capture.Text(), HasSubstr("TZ_SaveScoreTable(): Could not open file Tarno.sco for output\r\n"));
  // The result enters the table before the save, so a failed save loses only the file.
  EXPECT_EQ(TZ_GetScoreEntry(0)->name, "ACE");
  EXPECT_FALSE(std::filesystem::exists(dir.File("Tarno.sco")));
}

}  // namespace
