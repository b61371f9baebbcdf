// The generator of the built-in tables: the repository's files give the rows
// the world is built from; each fault of a file names its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "infogen.h"

namespace {

// The whole file as one string, read in binary mode so that line ends arrive as they are stored. A
// file that cannot be opened gives an empty string and no error here, so a wrong MOX_TESTS_DIR
// shows later, in the generator's result.
std::string DataFile(const char* name) {
  std::ifstream in(std::string(MOX_TESTS_DIR) + "/../src/world/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read on the first call and kept for the rest of the run, so the fault cases below can pass the
// real text again without reopening the file.
const std::string& RealStates() {
  static const std::string text = DataFile("info_states.txt");
  return text;
}

const std::string& RealTypes() {
  static const std::string text = DataFile("info_mobjtypes.txt");
  return text;
}

TEST(InfoGen, TheRepositoryFilesGiveEveryRow) {
  const infogen_result_t result = InfoGen_Generate({"states", RealStates()}, {"types", RealTypes()});
  // An ASSERT, since a fault leaves the states empty and the searches below would just repeat the
  // same failure.
  ASSERT_EQ(result.error, "");
  // The frame letter is stored as a number, with 32768 (0x8000) added for some states: S_BEXP is
  // frame 0 plus that bit, and the 32794 further down is 32768 + 26. Whole rows are searched for,
  // trailing comment included, so a change of the row layout shows here too.
  EXPECT_NE(result.states.find("{SPR_POSS, 0, 10, 0, S_POSS_STND2, 0, 0, 0},  // S_POSS_STND\n"), std::string::npos);
  EXPECT_NE(result.states.find("{SPR_BEXP, 32768, 5, 0, S_BEXP2, 0, 0, 3},  // S_BEXP\n"), std::string::npos);
  // Frames past 'Z': '[' is frame 26.
  EXPECT_NE(result.states.find("{SPR_VILE, 32794, 10, 0, S_VILE_HEAL2, 0, 0, 0},  // S_VILE_HEAL1\n"), std::string::npos);
  // The count is pinned, so a changed number of bindings has to be changed here as well.
  EXPECT_NE(result.bindings.find("static_assert(NUMINFOBINDINGS == 271"), std::string::npos);
  EXPECT_NE(result.bindings.find("{S_POSS_RUN1, S_POSS_RUN8, A_Chase},"), std::string::npos);
  // Lengths come out in 16.16 fixed point: 24 * 65536 = 1572864.
  EXPECT_NE(result.types.find(".Radius = 1572864"), std::string::npos);  // the player's 24 units
  EXPECT_NE(result.types.find(".Flags3_ex = 0x10u},  // MT_PLAYER"), std::string::npos);
}

TEST(InfoGen, StateFileFaultsNameTheirLine) {
  // The head is three lines long, its comment line included, which is why a case that appends one
  // line expects its message at s.txt:4.
  const std::string head = "# two families\nfamily S_NULL TNT1\nfamily S_LIGHTDONE SHTG\n";
  // The first fault is the one reported: nearly all of these texts also lack the remaining states,
  // yet expect the message of their own line. A missing state is noticed when the text ends and is
  // placed one past the last line, so two lines after the head give s.txt:6.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {head + "S_LIGHTDONE SHTG E 0 S_NULL\n", "s.txt:4: state S_LIGHTDONE out of order: S_NULL comes here"},
      {head + "S_NOSUCH TNT1 A -1 S_NULL\n", "s.txt:4: unknown state \"S_NOSUCH\""},
      {head + "S_NULL TNT1 A -1 S_NULL\nS_LIGHTDONE SHTG E 0 S_NULL   # the last\n", "s.txt:6: state S_PUNCH missing"},
      {head + "S_NULL XXXX A -1 S_NULL\n", "s.txt:4: unknown sprite \"XXXX\""},
      {head + "S_NULL TNT1 A -1 S_NOWHERE\n", "s.txt:4: unknown state \"S_NOWHERE\""},
      {head + "S_NULL TNT1 A -1 S_NULL Dance\n", "s.txt:4: unknown action \"Dance\""},
      {head + "S_NULL TNT1 A -1 S_NULL Look Chase\n", "s.txt:4: a second action \"Chase\""},
      {head + "S_NULL TNT1 A 1x S_NULL\n", "s.txt:4: bad number \"1x\""},
      {head + "S_NULL TNT1 A -2 S_NULL\n", "s.txt:4: tics below -1"},
      {head + "S_NULL TNT1 a -1 S_NULL\n", "s.txt:4: bad frame \"a\""},
      {head + "S_NULL TNT1 ^ -1 S_NULL\n", "s.txt:4: bad frame \"^\""},
      {head + "S_NULL TNT1 A# -1 S_NULL\n", "s.txt:4: a state line is: name sprite frame tics next [options]"},
      {head + "S_NULL TNT1 A -1 S_NULL tics2=x\n", "s.txt:4: bad number \"x\""},
      {head + "S_NULL TNT1 A -1 S_NULL flags=MF_SOLID\n", "s.txt:4: unknown flag \"MF_SOLID\" in the state flags"},
      {head + "S_NULL TNT1 A -1 S_NULL speed=3\n", "s.txt:4: unknown state field \"speed\""},
      {head + "S_NULL PLAY A -1 S_NULL\n", "s.txt:4: S_NULL shows PLAY, its family S_NULL shows TNT1"},
      {"S_NULL TNT1 A -1 S_NULL\n", "s.txt:1: S_NULL belongs to no family"},
      {head + "family S_NULL PLAY\n", "s.txt:4: family \"S_NULL\" named twice"},
      {"family S_NULL NOPE\n", "s.txt:1: unknown sprite \"NOPE\""},
  };
  for (const Case& c : cases) {
    const infogen_result_t result = InfoGen_Generate({"s.txt", c.text}, {"t.txt", RealTypes()});
    EXPECT_EQ(result.error, c.error) << c.text;
    // A fault leaves no partial table behind.
    EXPECT_EQ(result.states, "");
  }
}

TEST(InfoGen, TypeFileFaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"MT_POSSESSED\n", "t.txt:1: type MT_POSSESSED out of order: MT_PLAYER comes here"},
      {"MT_NOBODY\n", "t.txt:1: unknown type \"MT_NOBODY\""},
      {"  Mass 1\n", "t.txt:1: a field before the first type"},
      {"MT_PLAYER\n  Radius 24u\n  Radius 20u\n", "t.txt:3: field \"Radius\" named twice"},
      {"MT_PLAYER\n  Bogus 1\n", "t.txt:2: unknown field \"Bogus\""},
      {"MT_PLAYER\n  Mass\n", "t.txt:2: a field line is: field value"},
      {"MT_PLAYER\n  Mass 1.5\n", "t.txt:2: bad number \"1.5\""},
      {"MT_PLAYER\n  Mass 99999999999\n", "t.txt:2: bad number \"99999999999\""},
      {"MT_PLAYER\n  Radius 40000u\n", "t.txt:2: bad number \"40000u\""},
      {"MT_PLAYER\n  Flags MF_SOLID|MF_FLYING\n", "t.txt:2: unknown flag \"MF_FLYING\" in Flags"},
      {"MT_PLAYER\n  Flags_ex MF_SOLID\n", "t.txt:2: unknown flag \"MF_SOLID\" in Flags_ex"},
      {"MT_PLAYER\n  SpawnState S_NOPE\n", "t.txt:2: unknown state \"S_NOPE\""},
      {"MT_PLAYER\n  DropItem MT_NOPE\n", "t.txt:2: unknown type \"MT_NOPE\""},
      {"MT_PLAYER\n  Name Player\n", "t.txt:2: a name is a text in double quotes"},
      {"MT_PLAYER\n  Name \"A name of more than thirty letters\"\n", "t.txt:2: a name has at most 30 characters"},
      {"MT_PLAYER\n\n  Mass 100\n", "t.txt:4: type MT_POSSESSED missing"},
  };
  for (const Case& c : cases) {
    const infogen_result_t result = InfoGen_Generate({"s.txt", RealStates()}, {"t.txt", c.text});
    EXPECT_EQ(result.error, c.error) << c.text;
  }
}

}  // namespace
