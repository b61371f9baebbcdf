/*
 * Checks how actor definition texts are found and in what order they run, and then how single
 * statements are read. Most tests compare everything the parser prints with an expected text, so a
 * statement that runs twice, too early or not at all shows up as a difference. Text that should be
 * skipped or swallowed carries an alias of unknown names, whose warning would give it away. The
 * patch tests look at the fields of mobjinfo instead, since a good patch prints nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Base/c_print.h"
#include "Base/i_io.h"
#include "Base/i_startup.h"
#include "Base/platform/i_startupwindow.h"
#include "actordef_fixture.h"

namespace {

using ActordefSourcesTest = ActordefTest;
using ActordefStatementsTest = ActordefTest;

// An alias of two unknown names warns with them: it marks where a text ran.
std::string Mark(const std::string& name) { return "ACTORALIAS " + name + " Nothing\r\n"; }
// This must match the parser's warning letter for letter. Tests join several of these with + and
// compare for equality, which checks both the order and that nothing else was printed.
std::string Marked(const std::string& name) {
  return "I_Warning: DoParseActorAlias(): Can not match aliases \"" + name + "\" and \"Nothing\"\r\n";
}

// The expected order differs from the order of the entries in two ways. A name without an
// extension comes before the same name with .txt, and both TARNODEF lumps come before the first
// ACTORDEF lump, though that one stands first in the list. An #include runs where it is written,
// and more.txt does not run a second time as a file of its own. The lump OTHER is never read.
TEST_F(ActordefSourcesTest, ArchiveFilesFirstThenTarnodefLumpsThenActordefLumps) {
  Archive({{"ACTORDEF.txt", Mark("ArcActordefTxt")},
           {"ACTORDEF", Mark("ArcActordef")},
           {"TARNODEF.txt", Mark("ArcTarnodefTxt") + "#include more.txt\r\n"},
           {"more.txt", Mark("Included")},
           {"TARNODEF", Mark("ArcTarnodef")}});
  Lumps({{"ACTORDEF", Mark("LumpActordef1")},
         {"TARNODEF", Mark("LumpTarnodef1")},
         {"OTHER", Mark("Other")},
         {"ACTORDEF", Mark("LumpActordef2")},
         {"TARNODEF", Mark("LumpTarnodef2")}});
  TCapturePrint print;
  SC_ParseActordefLumps();
  EXPECT_EQ(print.Text(), Marked("ArcTarnodef") + Marked("ArcTarnodefTxt") + Marked("Included") +
                              Marked("ArcActordef") + Marked("ArcActordefTxt") + Marked("LumpTarnodef1") +
                              Marked("LumpTarnodef2") + Marked("LumpActordef1") + Marked("LumpActordef2"));
}

TEST_F(ActordefSourcesTest, DevparmListsEveryText) {
  devparm = true;
  // The listing comes before the parse, so the warning follows the closing dashes. Empty lines are
  // numbered too, and leading blanks are kept: "  x" becomes "000003:   x" because one blank
  // belongs to the number.
  EXPECT_EQ(Parse("GLOBAL\r\n\r\n  x"),
            "--------\r\nSC_ParseActordefLump(): Parsing ACTORDEF lump:\r\n000001: GLOBAL\r\n000002: \r\n"
            "000003:   x\r\n--------\r\n" +
                Warned("SC_ActordefToDEH(): Unknown token \"x\" found, \"SCRIPT\" expected"));
  devparm = false;
  EXPECT_EQ(Parse("GLOBAL x"), Warned("SC_ActordefToDEH(): Unknown token \"x\" found, \"SCRIPT\" expected"));
}

TEST_F(ActordefSourcesTest, MoreThanFiftyLumpsShowTheSecondBar) {
  // 50 is the highest count that must leave the second bar unpainted, and 51 the first that must
  // paint it. In both cases the bar has to be hidden again afterwards.
  for (const int32_t count : {50, 51}) {
    std::vector<std::pair<std::string, std::string>> lumps(count, {"ACTORDEF", "WORDS"});
    W_ShutDown();
    Lumps(lumps);
    // The check below asks whether there was any repaint at all, so each count starts from a reset
    // console.
    I_ResetStartUpConsole();
    SC_ParseActordefLumps();
    EXPECT_EQ(I_StartUpSubProgressRepaints() > 0, count > 50) << count;
    EXPECT_FALSE(I_StartUpConsoleView().subvisible) << count;
  }
  I_ResetStartUpConsole();
}

TEST_F(ActordefSourcesTest, PrintedTextIsOnlyCachedDuringTheStep) {
  Lumps({{"ACTORDEF", Mark("Held")}});
  I_ResetIO();
  I_ResetStartUpConsole();
  I_OpenStartUpConsole();
  // Puts the former print hook back when the test ends, also when the ASSERT below leaves it
  // early.
  TKeep<TPrintHook> hook(PrintHook);
  PrintHook = I_StartUpConsoleOutput;
  SC_ParseActordefLumps();
  EXPECT_TRUE(I_StartUpConsoleView().memo.empty());
  // The warning was held back while the lumps were parsed; this print brings out both lines, the
  // held one first. The memo keeps lines without their line ends, so "next\r\n" is stored as
  // "next".
  ConsolePrint("next\r\n");
  const auto& memo = I_StartUpConsoleView().memo;
  ASSERT_EQ(memo.size(), 2u);
  EXPECT_NE(memo[0].find("\"Held\""), std::string::npos);
  EXPECT_EQ(memo[1], "next");
  I_ResetStartUpConsole();
  I_ResetIO();
}

// ENDSCRIPT closes a block in any letter case, but only at the very start of a line and as a whole
// word: " ENDSCRIPT" and "ENDSCRIPTS" stay in the script. The rest of the closing line is dropped,
// as "endscript.rest" shows, and so is the line end before it. Text after "Hello;" on the first
// line already belongs to the script. Without ENDSCRIPT the block runs to the end of the text, and
// without a name the read fails with an empty script.
TEST_F(ActordefStatementsTest, ScriptBlocks) {
  const struct {
    const char* text;  // after SCRIPT
    bool read;
    const char* id;
    const char* script;
    const char* next;  // the token after the block
  } cases[] = {
      {" Hello\r\nbegin\r\n  end.\r\nEndScript;\r\nNEXT", true, "Hello", "begin\r\n  end.", "NEXT"},
      {" Hello; var x: integer;\r\nbegin\r\nENDSCRIPT\r\nNEXT", true, "Hello", "var x: integer;\r\nbegin", "NEXT"},
      {" X\r\na\r\n ENDSCRIPT\r\nb\r\nendscript.rest\r\nNEXT", true, "X", "a\r\n ENDSCRIPT\r\nb", "NEXT"},
      {" X\r\nENDSCRIPTS\r\nENDSCRIPT\tx\r\nNEXT", true, "X", "ENDSCRIPTS", "NEXT"},
      {" X\r\n\r\na\r\nENDSCRIPT\r\nNEXT", true, "X", "\r\na", "NEXT"},
      {" X\r\nENDSCRIPT\r\nNEXT", true, "X", "", "NEXT"},
      {" X\r\na\r\nlast", true, "X", "a", ""},
      {" ;\r\nNEXT", false, "", "", "NEXT"},
      {"", false, "", "", ""},
  };
  for (const auto& c : cases) {
    TScriptEngine sc(std::string("SCRIPT") + c.text);
    // SC_ReadScriptBlock starts behind the word SCRIPT, so that word is taken first.
    ASSERT_TRUE(sc.GetString());
    std::string id, script;
    EXPECT_EQ(SC_ReadScriptBlock(sc, id, script), c.read) << c.text;
    if (c.read) EXPECT_EQ(id, c.id) << c.text;
    EXPECT_EQ(script, c.script) << c.text;
    EXPECT_EQ(sc.GetString() ? std::string(sc.RawToken()) : "", c.next) << c.text;
  }
}

// Each row ends with something that shows where reading went on. An alias inside a script block
// stays silent because the block is taken as script text, not as statements. DEH_PARSE takes names
// up to the end of its line, so an alias on the same line is swallowed while one on the next line
// runs; a missing patch file prints nothing.
TEST_F(ActordefStatementsTest, StatementsAndWhatTheyLeaveForTheNext) {
  const std::string scriptexpected = "SC_ActordefToDEH(): Unknown token \"FOO\" found, \"SCRIPT\" expected";
  auto Added = [](const std::string& id) { return "PS_AddSourceScript(): Adding script \"" + id + "\"\r\n"; };
  const struct {
    std::string text;
    std::string printed;
  } cases[] = {
      {"SCRIPT Hello\r\n" + Mark("InScript") + "ENDSCRIPT\r\n" + Mark("After"), Added("Hello") + Marked("After")},
      {"global script Lib\r\n" + Mark("InScript") + "endscript\r\n" + Mark("After"), Added("Lib") + Marked("After")},
      {"COMPILED SCRIPT MapCode mapcode.bin " + Mark("After"), Marked("After")},
      {"PRECOMPILED SCRIPT MapCode mapcode.bin\r\n" + Mark("After"), Marked("After")},
      {"EXTERNAL SCRIPT X x.txt GLOBAL EXTERNAL SCRIPT Y y.txt " + Mark("After"), Added("X") + Added("Y") + Marked("After")},
      {"COMPILED FOO", Warned(scriptexpected)},
      {"PRECOMPILED FOO", Warned(scriptexpected)},
      {"EXTERNAL FOO", Warned(scriptexpected)},
      {"GLOBAL FOO", Warned(scriptexpected)},
      {"GLOBAL EXTERNAL FOO", Warned(scriptexpected)},
      // The word after a refused one is tested as a statement itself.
      {"GLOBAL " + Mark("After"), Warned("SC_ActordefToDEH(): Unknown token \"ACTORALIAS\" found, \"SCRIPT\" expected") +
                                      Marked("After")},
      {"words 12 { between } " + Mark("After") + "trailing words", Marked("After")},
      {"ACTOR Drone : Hover { states { Spawn: TNT1 A -1 stop } }", ""},
      {"DEH_PARSE missing.deh " + Mark("NextLine"), ""},
      {"DEH_PARSE missing.deh\r\n" + Mark("NextLine"), Marked("NextLine")},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.text), c.printed) << c.text;
}

// A known name passes its actor on to its neighbours in the list: in "Hover Probe Scout", Scout
// gets it although it does not stand next to Hover. Lookup ignores letter case and blanks, so "Big
// Probe" answers to BIGPROBE. The names must be on the line of ACTORALIAS, the equals sign is
// optional, and a comment ends the list.
TEST_F(ActordefStatementsTest, AliasesLinkNeighbouringNames) {
  const struct {
    const char* text;
    const char* printed;
    const char* alias;  // then a name of HOVER
    const char* second;
  } cases[] = {
      {"ACTORALIAS Probe = Hover", "", "PROBE", nullptr},
      {"ACTORALIAS Probe=Hover", "", "probe", nullptr},
      {"ACTORALIAS Hover Probe Scout", "", "Probe", "Scout"},
      {"ACTORALIAS \"Big Probe\" Hover // Scout", "", "BIGPROBE", nullptr},
      {"ACTORALIAS Drone", "DoParseActorAlias(): Invalid alias declaration \"\"Drone\"\"", nullptr, nullptr},
      {"ACTORALIAS Drone =", "DoParseActorAlias(): Invalid alias declaration \"\"Drone\" \"=\"\"", nullptr,
       nullptr},
      {"ACTORALIAS\r\nDrone Hover", "DoParseActorAlias(): Invalid alias declaration \"\"", nullptr, nullptr},
      {"ACTORALIAS Foo Bar", "DoParseActorAlias(): Can not match aliases \"Foo\" and \"Bar\"", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // Several rows define Probe again, so the cache is rebuilt to keep an earlier row's alias from
    // answering for a later one.
    Info_ShutDownEditorNumberCache();
    Info_InitEditorNumberCache();
    EXPECT_EQ(Parse(c.text), *c.printed ? Warned(c.printed) : "") << c.text;
    if (c.alias) EXPECT_EQ(Info_GetMobjNumForName(c.alias), hover_) << c.text;
    if (c.second) EXPECT_EQ(Info_GetMobjNumForName(c.second), hover_) << c.text;
  }
  EXPECT_EQ(Info_GetMobjNumForName("Foo"), -1);
}

// Both archives hold a c.deh. DEH_PARSE takes the one added last, which sets only the speed, while
// DEH_PARSE_ALL applies both. Files named in one statement run from left to right and the last
// value wins, so a then b leaves 88 and b then a leaves 77; the missing file between them stops
// nothing.
TEST_F(ActordefStatementsTest, PatchFilesInTheirOrder) {
  Archive({{"a.deh", "THING 4\nHIT POINTS = 77\n"}, {"c.deh", "THING 4\nMASS = 9\n"}});
  Archive({{"b.deh", "THING 4\nHIT POINTS = 88\n"}, {"c.deh", "THING 4\nSPEED = 3\n"}});
  const struct {
    const char* text;
    int32_t health, mass, speed;
  } cases[] = {
      {"DEH_PARSE a.deh missing.deh b.deh", 88, -1, -1},
      {"DEH_PARSE b.deh a.deh", 77, -1, -1},
      {"DEH_PARSE c.deh", -1, -1, 3},
      {"DEH_PARSE_ALL c.deh", -1, 9, 3},
  };
  for (const auto& c : cases) {
    // Patches count things from 1, so THING 4 is mobjinfo[3]. The value -1 marks a field that no
    // patch of this row has touched.
    mobjinfo[3].SpawnHealth = mobjinfo[3].Mass = mobjinfo[3].Speed = -1;
    EXPECT_EQ(Parse(c.text), "") << c.text;
    EXPECT_EQ(mobjinfo[3].SpawnHealth, c.health) << c.text;
    EXPECT_EQ(mobjinfo[3].Mass, c.mass) << c.text;
    EXPECT_EQ(mobjinfo[3].Speed, c.speed) << c.text;
  }
}

}  // namespace
