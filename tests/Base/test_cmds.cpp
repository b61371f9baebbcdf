/*
 * Checks the console's command table: registering names, looking them up, splitting a typed line,
 * falling back to "set" and "get", and listing. Fake handlers append what they receive to one
 * shared list, which the tests compare whole. The table and that list are global, so the fixture
 * empties both before each of its tests. Boolean words and wildcards are checked without the
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_system.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "support/test_support.h"

namespace {

// Equality covers all three members, so comparing whole lists checks which handler ran, how often,
// in what order and with which parameters.
struct TCall {
  std::string who, parm1, parm2;
  bool operator==(const TCall&) const = default;
};
// Handlers receive just two strings and no context, so their record has to live outside the
// fixture.
std::vector<TCall> calls;

// Each handler logs a fixed tag, not the name typed, so "ECHO hello" is recorded as "echo".
void EchoCmd(const std::string& p1, const std::string& p2) { calls.push_back({"echo", p1, p2}); }
void SetCmd(const std::string& p1, const std::string& p2) { calls.push_back({"set", p1, p2}); }
void GetCmd(const std::string& p1, const std::string& p2) { calls.push_back({"get", p1, p2}); }
void OtherCmd(const std::string& p1, const std::string& p2) { calls.push_back({"other", p1, p2}); }

class CmdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    C_ResetCmds();
    calls.clear();
  }
  void TearDown() override { C_ResetCmds(); }
};

// Blanks around the commas are trimmed, and the empty list adds no entry, hence a count of 3. Each
// synonym becomes a separate record with the same handler.
TEST_F(CmdsTest, SynonymListRegistersEveryNameUpperCased) {
  C_AddCmd("a, b , c", EchoCmd);
  C_AddCmd("", OtherCmd);
  EXPECT_EQ(C_CmdCount(), 3);
  for (const char* name : {"A", "b", "C"}) {
    cmd_t cmd;
    ASSERT_TRUE(C_GetCmd(name, cmd)) << name;
    // Building the expected name from the first letter works only because these names are one
    // letter long.
    EXPECT_EQ(cmd.name, std::string(1, static_cast<char>(toupper(name[0]))));
    EXPECT_EQ(cmd.handler, EchoCmd);
  }
  EXPECT_FALSE(C_CmdExists("a, b , c"));
}

TEST_F(CmdsTest, LookupIgnoresCaseAndSeesLaterRegistrations) {
  C_AddCmd("cmdlist", EchoCmd);
  EXPECT_TRUE(C_CmdExists("cmdList"));
  // A registration after a lookup must be found too (the table re-sorts).
  const std::vector<std::string> names = {"zoom", "_under", "Alpha", "mid", "ZZ9", "a", "b_2", "B1"};
  for (const std::string& n : names) {
    C_AddCmd(n, OtherCmd);
    // Walks from the first name up to the one just added, so every registration is followed by
    // lookups of all names so far; the third round looks up zoom, _under and Alpha. Underscores,
    // digits and mixed case exercise the sort order.
    for (const std::string& m : names) {
      EXPECT_EQ(C_CmdExists(m), &m <= &n) << n << " / " << m;
      if (&m == &n) break;
    }
  }
  EXPECT_TRUE(C_CmdExists("CMDLIST"));
  // One letter short of a registered name: a lookup needs the whole name.
  EXPECT_FALSE(C_CmdExists("cmdlis"));
  EXPECT_FALSE(C_CmdExists(""));
}

TEST_F(CmdsTest, TheTwoHundredFiftySeventhNameIsFatal) {
  // Fills 255 of the 256 places. Then "x" takes the last one and "y" fails, which shows that names
  // ahead of the failing one in a list stay registered.
  for (int i = 0; i < MAXCMDS - 1; i++) C_AddCmd("cmd" + std::to_string(i), OtherCmd);
  try {
    C_AddCmd("x, y", EchoCmd);
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_EQ(std::string(e.what()), "C_AddCmd(): Can't add y, commands limit (256) exceeded\r\n");
  }
  EXPECT_EQ(C_CmdCount(), MAXCMDS);
  EXPECT_TRUE(C_CmdExists("x"));
  EXPECT_FALSE(C_CmdExists("y"));
}

// The first word is the name, the second the first parameter, and the remainder the second one.
// Blanks between the parts and at the ends go, but those inside the remainder stay: "big  world"
// keeps its double blank.
TEST_F(CmdsTest, ExecuteSplitsNameAndTwoParameters) {
  C_AddCmd("echo", EchoCmd);
  struct {
    const char* line;
    TCall call;
  } cases[] = {
      {"echo", {"echo", "", ""}},
      {"ECHO hello", {"echo", "hello", ""}},
      {"echo  hello   big  world ", {"echo", "hello", "big  world"}},
      {"  echo hello ", {"echo", "hello", ""}},
  };
  for (const auto& c : cases) {
    // Without this, calls from earlier rounds would stay in the list and the comparison with a
    // single call would fail.
    calls.clear();
    EXPECT_TRUE(C_ExecuteCmd(c.line)) << c.line;
    EXPECT_EQ(calls, std::vector<TCall>{c.call}) << c.line;
  }
}

// An unknown name is passed on as the first parameter: to "set" when one value follows, to "get"
// when none does. With two values neither fits, so nothing runs and the result is false.
TEST_F(CmdsTest, UnknownNameFallsBackToSetAndGet) {
  C_AddCmd("set", SetCmd);
  C_AddCmd("get", GetCmd);
  EXPECT_TRUE(C_ExecuteCmd("screenblocks 10"));
  EXPECT_TRUE(C_ExecuteCmd("screenblocks"));
  EXPECT_EQ(calls, (std::vector<TCall>{{"set", "screenblocks", "10"}, {"get", "screenblocks", ""}}));

  calls.clear();
  EXPECT_FALSE(C_ExecuteCmd("screenblocks 10 20"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(CmdsTest, BlankLineRunsNothing) {
  // Both fallback commands are registered so that a blank line wrongly taken for a setting's name
  // would leave a call behind.
  C_AddCmd("set", SetCmd);
  C_AddCmd("get", GetCmd);
  for (const char* line : {"", "   "}) EXPECT_FALSE(C_ExecuteCmd(line)) << '"' << line << '"';
  EXPECT_FALSE(C_ExecuteCmdParams("", "", ""));
  EXPECT_TRUE(calls.empty());
}

TEST_F(CmdsTest, FallbackWithoutSettingsCommandsRunsNothing) {
  C_AddCmd("echo", EchoCmd);
  // No "set" or "get" registered: the fallback must not call itself forever.
  EXPECT_FALSE(C_ExecuteCmd("screenblocks 10"));
  EXPECT_FALSE(C_ExecuteCmd("screenblocks"));
  // Typed directly, "set" and "get" are unknown names themselves here, the case in which a
  // fallback could run in circles.
  EXPECT_FALSE(C_ExecuteCmd("set"));
  EXPECT_FALSE(C_ExecuteCmd("get screenblocks"));
  EXPECT_TRUE(calls.empty());
}

// A null record and a record without a handler are both refused with false. The second parameter
// may be left out and then arrives empty.
TEST_F(CmdsTest, CallCmdNeedsRecordAndHandler) {
  EXPECT_FALSE(C_CallCmd(nullptr, "x"));
  cmd_t empty;
  EXPECT_FALSE(C_CallCmd(&empty, "x"));
  C_AddCmd("echo", EchoCmd);
  cmd_t cmd;
  ASSERT_TRUE(C_GetCmd("echo", cmd));
  EXPECT_TRUE(C_CallCmd(&cmd, "value"));
  EXPECT_EQ(calls, (std::vector<TCall>{{"echo", "value", ""}}));
}

// Text that is not one of the eight words returns the default. Case is ignored but blanks are not
// trimmed, so " on" is unknown, and so is "2". For the known words the default is the opposite of
// the wanted result, so returning it by mistake would fail.
TEST(CmdsParseBool, KnowsFourWordsEachWay) {
  struct {
    const char* text;
    bool def, want;
  } cases[] = {
      {"on", false, true},   {"TRUE", false, true}, {"Yes", false, true}, {"1", false, true},
      {"0", true, false},    {"off", true, false},  {"no", true, false},  {"False", true, false},
      {"maybe", true, true}, {"maybe", false, false}, {"", true, true},   {" on", false, false},
      {"2", false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(C_ParseBool(c.text, c.def), c.want) << '"' << c.text << '"';
}

// A pattern without a leading star must match from the entry's first character, while its end is
// open: "use" matches "usemmx" but not "mmxuse". An empty pattern matches everything. The function
// takes the entry first, the reverse of this table's columns.
TEST(CmdsWildcard, MatchesPartsInOrderWithoutEndAnchor) {
  struct {
    const char* pattern;
    const char* entry;
    bool match;
  } cases[] = {
      {"*mouse*", "use_mouse", true},
      {"*mouse*", "mouse_sensitivity", true},
      {"*MOUSE", "use_mouse_x", true},
      {"key_*", "joyb_use", false},
      {"key_*", "KEY_FIRE", true},
      {"use", "usemmx", true},
      {"use", "mmxuse", false},
      {"*use", "mmxuse", true},
      {"a*a", "aba", false},
      {"a*b", "aab", true},
      {"s*x", "screenx", true},
      {"s*x", "xscreen", false},
      {"*", "anything", true},
      {"", "anything", true},
      {"**", "", true},
      {"abc", "ab", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(C_MatchWildcard(c.entry, c.pattern), c.match) << c.pattern << " ~ " << c.entry;
}

TEST(CmdsWildcard, FilterKeepsSpellingAndOrder) {
  TDStringList list;
  for (const char* s : {"use_Mouse", "key_fire", "Mouse_sensitivity", "joyb_use"}) list.Add(s);
  auto result = C_FilterByWildcard(list, "*mouse*");
  // Stops the test on a wrong count, so the reads below stay within the list.
  ASSERT_EQ(result->Count(), 2);
  EXPECT_EQ(result->Get(0), "use_Mouse");
  EXPECT_EQ(result->Get(1), "Mouse_sensitivity");
}

TEST_F(CmdsTest, CmdListPrintsMatchesAndCount) {
  C_AddCmd("zoom, listcmds", EchoCmd);
  C_AddCmd("cmdlist, list", EchoCmd);
  {
    TCapturePrint out;
    C_CmdList("", "");
    // Registration order until a lookup sorts the table.
    EXPECT_EQ(out.Text(), "ZOOM\r\nLISTCMDS\r\nCMDLIST\r\nLIST\r\n4 total commands.\r\n");
  }
  // Called only for its side effect: the lookup sorts the table, which changes the order of the
  // next listing.
  C_CmdExists("zoom");
  {
    TCapturePrint out;
    C_CmdList("", "");
    EXPECT_EQ(out.Text(), "CMDLIST\r\nLIST\r\nLISTCMDS\r\nZOOM\r\n4 total commands.\r\n");
  }
  {
    TCapturePrint out;
    // CMDLIST is left out because the pattern has no leading star. The total counts the names
    // printed, 2, not the 4 registered.
    C_CmdList("list*", "");
    EXPECT_EQ(out.Text(), "LIST\r\nLISTCMDS\r\n2 total commands.\r\n");
  }
}

TEST(CmdsUnknown, PrintsItsLine) {
  TCapturePrint out;
  C_UnknownCommand();
  EXPECT_EQ(out.Text(), "Unknown command\r\n");
}

}  // namespace
