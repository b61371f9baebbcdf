// The script manager: adding scripts, assembling GLOBAL, compiling all,
// running scripts, the map script of each level and the compile command.
#include <regex>
#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_files.h"
#include "ps_fixture.h"
#include "scripting/ps_units.h"
#include "world/p_mobjrecord.h"

namespace {

using ScriptManager = ScriptTest;

// Runs the script manager through its whole life: scripts are added under an id, the parts of
// GLOBAL are joined into one program, everything is compiled, and scripts are then run by index.
// Item 0 is GLOBAL, so scripts a test adds start at index 1. Almost every check compares printed
// text captured by TCapturePrint, so the wording, order and line ends of the messages are part of
// what is tested. MapScripts links a level's script from an in-memory archive and counts its
// globals, and CompileCommand drives the console command on files in a temporary folder.
const std::string kDashes = "//---------------------------------------------------------\r\n";

// Ids are compared without regard to case and reported in upper case. A repeated id is not added
// again: the caller gets the index of the item that already has it, 1 for "hello" and 0 for
// "Global". An unknown kind gives -1 and adds nothing, so the count stays at 2.
TEST_F(ScriptManager, AddsScriptsUnderUniqueIds) {
  TCapturePrint print;
  PS_AddSourceScript("Hello", "begin end.", 0);
  EXPECT_EQ(print.Text(), "PS_AddSourceScript(): Adding script \"Hello\"\r\n");
  const struct {
    int32_t kind;
    const char* id;
    int32_t index;
    const char* warned;
  } cases[] = {
      {0, "hello", 1, "TPSExecManager.AddNormalSourceFile(): Script id=\"HELLO\" already exists.\r\n"},
      {0, "Global", 0, "TPSExecManager.AddNormalSourceFile(): Script id=\"GLOBAL\" already exists.\r\n"},
      {2, "Other", -1, "TPSExecManager.AddSourceFile(): Internal error! Unidentified script type.\r\n"},
  };
  for (const auto& c : cases) {
    print.Clear();
    EXPECT_EQ(Manager().AddSourceFile(c.id, "begin end.", c.kind), c.index) << c.id;
    EXPECT_EQ(print.Text(), W(c.warned)) << c.id;
  }
  EXPECT_EQ(Manager().Count(), 2);
  EXPECT_EQ(PS_GetScriptIndex("HeLLo"), 1);
}

// A name is looked up under SCRIPTS first and then as given, which is why "mapcode.bin" finds
// "SCRIPTS/mapcode.bin". A file that is not found still takes an item, with empty data and no
// message, so the indexes of later scripts do not shift.
TEST_F(ScriptManager, AddsACompiledFileFromScriptsThenAsNamed) {
  files_.Archive({{"SCRIPTS/mapcode.bin", "QZPS"}, {"other.bin", "ABCD"}});
  TCapturePrint print;
  PS_AddCompiledScript("MapCode", "mapcode.bin");
  PS_AddCompiledScript("Other", "other.bin");
  PS_AddCompiledScript("Missing", "missing.bin");
  EXPECT_EQ(print.Text(),
            "PS_AddCompiledScript(): Adding script \"MapCode\" (file \"mapcode.bin\")\r\n"
            "PS_AddCompiledScript(): Adding script \"Other\" (file \"other.bin\")\r\n");
  ASSERT_EQ(Manager().Count(), 4);
  EXPECT_EQ(Text(*Manager().Items[1].Compiled), "QZPS");
  EXPECT_EQ(Text(*Manager().Items[2].Compiled), "ABCD");
  EXPECT_TRUE(Manager().Items[3].Compiled->empty());
  print.Clear();
  // A name that leads out of the folder is turned down before an item is made: there is a warning
  // and the count stays at 4.
  PS_AddCompiledScript("Outside", "../outside.bin");
  EXPECT_EQ(Manager().Count(), 4);
  EXPECT_NE(print.Text().find("I_Warning: "), std::string::npos);
}

// The unit is cut at its section words, and its own "end." is dropped because the assembled
// program supplies one "begin" and one "end." around all initialization parts. Line feeds in the
// source come out as carriage return and line feed.
TEST_F(ScriptManager, AssemblesTheGlobalProgramFromItsParts) {
  Manager().AddGlobalSourceFile("A", "interface\nvar x: Integer;\nimplementation\nprocedure P; begin end;\ninitialization\nx := 1;\nend.\n");
  TCapturePrint print;
  Manager().CompileAllScripts();
  EXPECT_EQ(print.Text(), " \"GLOBAL\"...success\r\n");
  EXPECT_EQ(*Manager().Items[0].Source,
            "uses all;\r\n// --- \"A\" Interface --- \r\nvar x: Integer;\r\n// --- \"A\" Implementation --- \r\n"
            "procedure P; begin end;\r\nbegin\r\n// --- \"A\" Initialization --- \r\nx := 1;\r\nend.\r\n");
  EXPECT_TRUE(Manager().Items[0].IsGlobal);
}

// Text before a section word counts as interface. A part's header is written even when that
// section is empty, so the second "B" adds a bare interface header. The line " End. " is dropped
// despite its case and blanks, while "end;" is kept because it has no full stop.
TEST_F(ScriptManager, KeepsPartsWithoutSectionsAndRepeatedIds) {
  Manager().AddGlobalSourceFile("B", "var y: Integer;");
  Manager().AddGlobalSourceFile("B", "initialization\n  y := 2;\n End. \nend;");
  EXPECT_EQ(Manager().InterfaceText, "// --- \"B\" Interface --- \r\nvar y: Integer;\r\n// --- \"B\" Interface --- \r\n");
  EXPECT_EQ(Manager().InitializationText,
            "// --- \"B\" Initialization --- \r\n// --- \"B\" Initialization --- \r\n  y := 2;\r\nend;\r\n");
}

// The report lists the numbered source, then the position, then the source from that position
// onwards. The unknown x is the seventh character, so both the position and the column are 7.
// GLOBAL compiles before the added script, and its success line comes first.
TEST_F(ScriptManager, ReportsAFailedCompilationLineByLine) {
  PS_AddSourceScript("X", "begin x := 1; end.", 0);
  TCapturePrint print;
  Manager().CompileAllScripts();
  EXPECT_EQ(print.Text(), " \"GLOBAL\"...success\r\n" + W("TPSExecManager.Add(): Can not compile script:\r\n") +
                              W("000001: begin x := 1; end.\r\n") + W(kDashes) +
                              W(" Pos: 000007 Compiler: [Error] (1:7): Unknown identifier 'X'\r\n") +
                              W(" <<x := 1; end.>>\r\n") + W(kDashes) + W(" \"X\"...failed\r\n") + W(kDashes) +
                              W("\r\n"));
  EXPECT_FALSE(Manager().Items[1].Loaded);
}

TEST_F(ScriptManager, AnItemWithoutDataFailsToLoad) {
  Manager().AddCompiledFile("Empty", {});
  TCapturePrint print;
  Manager().Add(1);
  // Only the start of the output is compared, so further lines after this message do not fail the
  // test.
  EXPECT_EQ(print.Text().substr(0, W("TPSExecManager.Add(): Internal error! Can not load script assembly.\r\n").size()),
            W("TPSExecManager.Add(): Internal error! Can not load script assembly.\r\n"));
  EXPECT_FALSE(Manager().Items[1].Loaded);
}

TEST_F(ScriptManager, RunsScriptsAndKeepsTheirGlobals) {
  // The native has to be registered before the scripts are compiled, since "Count" calls it by
  // name. It reads ps_currentactor at the time of the call, which lets the script record whose
  // health it saw.
  PS_FindProcedureList("SYSTEM")->Add("function CurrentHealth: Integer;", [](TPLNativeCall& call) {
    call.ReturnInt(ps_currentactor ? ps_currentactor->health : -1);
    return true;
  });
  PS_AddSourceScript("Count", "var n, seen: Integer; begin n := n + 1; seen := CurrentHealth; end.", 0);
  PS_AddSourceScript("Div", "var x, y: Integer; begin x := 1 div y; end.", 0);
  {
    TCapturePrint quiet;
    Manager().CompileAllScripts();
  }
  mobj_t actor{}, outer{};
  actor.health = 7;
  ps_currentactor = &outer;
  EXPECT_TRUE(PS_RunScript(&actor, 1));
  // The second run continues with the globals of the first instead of starting from zero, so n
  // goes 0, 1, 2.
  EXPECT_TRUE(PS_RunScript(&actor, 1));
  // The actor passed in is current just for the run, and the one set before is put back. The
  // pointer is then cleared because outer is a local of this test.
  EXPECT_EQ(ps_currentactor, &outer);
  ps_currentactor = nullptr;
  const TPLExec& exec = Manager().Items[1].Exec->Exec;
  EXPECT_EQ(IntGlobal(exec, "N"), 2);
  EXPECT_EQ(IntGlobal(exec, "SEEN"), 7);
  // Indexes below zero or past the last item give false without running anything.
  EXPECT_FALSE(PS_RunScript(&actor, -1));
  EXPECT_FALSE(PS_RunScript(&actor, 9));
  TCapturePrint print;
  EXPECT_FALSE(PS_RunScript(&actor, 2));
  // Position, row and column depend on the code the compiler produced, so the pattern accepts any
  // numbers there.
  EXPECT_TRUE(std::regex_match(print.Text(), std::regex("I_Warning: \\[Runtime Error\\] : Division by zero in 0 at [0-9]+ \\(row [0-9]+, column [0-9]+\\)\r\n")))
      << print.Text();
}

class MapScripts : public ScriptTest {
 protected:
  // Links the script of one map and returns what was printed meanwhile; an empty string therefore
  // means that linking went without a message.
  static std::string Link(const char* map = "E1M1") {
    TCapturePrint print;
    PS_LinkScriptEvents(map);
    return print.Text();
  }
  // The globals every script holds: the predeclared objects.
  static size_t Predeclared() {
    // Loads an empty program and counts its globals, so the tests need no fixed number when
    // predeclared objects are added or removed.
    TKurnExec exec(Manager().ClassImporter);
    exec.LoadData(Compile("begin end."));
    return exec.Exec.GlobalCount();
  }
  // The map script's own globals.
  static size_t MapGlobals() {
    const size_t count = Manager().MapExec.Exec.GlobalCount();
    // With no script loaded the count is 0, and subtracting from it would wrap around, as size_t
    // has no negative values.
    return count == 0 ? 0 : count - Predeclared();
  }
};

// The source entry can not compile, so any attempt to use it would print a report. The silent link
// shows that it was left alone.
TEST_F(MapScripts, PrefersTheCompiledScriptToTheSource) {
  files_.Archive({{"E1M1.qzout", Text(Compile("var fromcompiled: Integer; begin end."))},
                  {"E1M1.qzscript", "this does not compile"}});
  EXPECT_EQ(Link(), "");
  ASSERT_EQ(MapGlobals(), 1u);
  // Predeclared globals come first, so their count is also the index of the script's first own
  // variable.
  EXPECT_EQ(Manager().MapExec.Exec.Global(Predeclared()).name, "FROMCOMPILED");
}

TEST_F(MapScripts, CompilesTheSourceOnceAndClearsForAMapWithout) {
  files_.Archive({{"E1M1.qzscript", "var a, b: Integer; begin end."}});
  EXPECT_EQ(Link(), "");
  EXPECT_EQ(MapGlobals(), 2u);
  // Taken after the first visit. The return to E1M1 has its two globals again without a new item,
  // so the count must be the same at the end.
  const int32_t count = Manager().Count();
  EXPECT_EQ(Link("E1M2"), "");
  EXPECT_EQ(MapGlobals(), 0u);
  EXPECT_EQ(Link(), "");
  EXPECT_EQ(MapGlobals(), 2u);
  EXPECT_EQ(Manager().Count(), count);
}

TEST_F(MapScripts, AFailingScriptWarnsAtTheFirstVisitOnly) {
  files_.Archive({{"E1M1.qzscript", "begin x := 1; end."}});
  EXPECT_NE(Link().find("Can not compile script"), std::string::npos);
  // The failure is remembered: a second visit neither compiles nor reports again, and the map
  // still runs without a script.
  EXPECT_EQ(Link(), "");
  EXPECT_EQ(MapGlobals(), 0u);
}

// A typo that leaves a text open after try or in [ fails the map's
// compilation at that place.
TEST_F(MapScripts, AScriptWithATextLeftOpenFailsToCompile) {
  files_.Archive({{"E1M1.qzscript", "var i: Integer;\r\nbegin\r\n  i := 2;\r\n  try\r\n    i := i + 1;\r\n"
                                    "    i := 'oops;\r\n  except\r\n  end;\r\nend.\r\n"},
                  {"E1M2.qzscript", "var i: Integer;\r\nbegin\r\n  if i in [1, 'x then\r\n    i := 0;\r\nend.\r\n"}});
  // Pos counts from 1 through the whole text, line ends included. The five lines before take 17 +
  // 7 + 11 + 7 + 17 = 59 characters, and the opening quote is at column 10, which gives 69.
  EXPECT_NE(Link().find(W(" Pos: 000069 Compiler: [Error] (6:10): Invalid character or unterminated text\r\n")), std::string::npos);
  EXPECT_EQ(MapGlobals(), 0u);
  // Here two lines of 17 and 7 characters come before, and the quote is at column 15, so the
  // position is 39.
  EXPECT_NE(Link("E1M2").find(W(" Pos: 000039 Compiler: [Error] (3:15): Invalid character or unterminated text\r\n")),
            std::string::npos);
  EXPECT_EQ(MapGlobals(), 0u);
}

TEST_F(MapScripts, RefusesGlobalsASaveCannotHold) {
  files_.Archive({{"E1M1.qzscript", "var o: TOverlay; n: Integer; begin end."},
                  {"E1M2.qzscript", "type TRec = record n: Integer; o: TOverlay; end; var r: TRec; begin end."}});
  EXPECT_EQ(Link(), "");
  EXPECT_EQ(MapGlobals(), 2u);
  // A TOverlay variable standing alone links without complaint, but the same type as a record
  // field is refused. The whole script is then dropped, including the integer that could have been
  // stored.
  EXPECT_EQ(Link("E1M2"), W("TPSExecManager.LinkScriptEvents(): Unsupported global variable type 25 (TOverlay)\r\n"));
  EXPECT_EQ(MapGlobals(), 0u);
}

class CompileCommand : public ScriptTest {
 protected:
  static std::string Run(const std::string& source, const std::string& destination) {
    TCapturePrint print;
    CmdCompileScript(source, destination);
    return print.Text();
  }
  TTempDir dir_;
};

TEST_F(CompileCommand, RefusesMissingAndEqualNames) {
  EXPECT_EQ(Run("", ""), "Please specify the source file.\r\n");
  EXPECT_EQ(Run("a.txt", ""), "Please specify the output file.\r\n");
  // Names are compared without regard to case, and before the source is looked for; otherwise this
  // call would report a missing file.
  EXPECT_EQ(Run("a.txt", "A.TXT"), "Source file and destination file can not be the same.\r\n");
  EXPECT_EQ(Run("a.txt", "b.bin"), W("CmdCompileScript(): Source file a.txt not found.\r\n"));
}

TEST_F(CompileCommand, WritesTheCompiledBytesOrNothing) {
  const std::string good = dir_.File("good.txt"), bad = dir_.File("bad.txt"), out = dir_.File("out.bin");
  TDStringList lines;
  lines.Add("var n: Integer;");
  lines.Add("begin n := 3; end.");
  ASSERT_TRUE(lines.SaveToFile(good));
  EXPECT_EQ(Run(good, out), " \"" + good + "\"...success\r\n");
  TDStringList written;
  TFile file(out, 1);
  std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
  file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The saved list ends each line with carriage return and line feed, so the expected bytes come
  // from the same text with those line ends.
  EXPECT_EQ(bytes, Compile("var n: Integer;\r\nbegin n := 3; end.\r\n"));
  lines.Clear();
  lines.Add("begin y := 1; end.");
  ASSERT_TRUE(lines.SaveToFile(bad));
  const std::string printed = Run(bad, dir_.File("never.bin"));
  EXPECT_EQ(printed.substr(0, W("pscomp: Can not compile script:\r\n").size()), W("pscomp: Can not compile script:\r\n"));
  EXPECT_NE(printed.find(W("000001: begin y := 1; end.\r\n")), std::string::npos);
  EXPECT_NE(printed.find(W(" \"" + bad + "\"...failed\r\n") + W(kDashes)), std::string::npos);
  // A failed compilation must not leave even an empty output file behind.
  EXPECT_FALSE(IsFile(dir_.File("never.bin")));
}

// A destination it can not write is a failure, never a success.
TEST_F(CompileCommand, ReportsADestinationItCanNotWrite) {
  const std::string good = dir_.File("good.txt");
  TDStringList lines;
  lines.Add("begin end.");
  ASSERT_TRUE(lines.SaveToFile(good));
  // Two ways to be unwritable: a folder that does not exist, and a path that is itself a folder.
  // The source compiles in both cases, yet the command ends with "failed".
  for (const std::string& destination : {dir_.File("missing/out.bin"), dir_.Path()}) {
    EXPECT_EQ(Run(good, destination), W("CmdCompileScript(): Can not write output file " + destination + ".\r\n") +
                                          W(" \"" + good + "\"...failed\r\n") + W(kDashes))
        << destination;
  }
  EXPECT_FALSE(IsFile(dir_.File("missing/out.bin")));
}

TEST_F(CompileCommand, LinesFromTheDataKeepToRelativeNames) {
  TKeep keep(C_CommandFromData);
  C_CommandFromData = true;
  EXPECT_NE(Run("../a.txt", "b.bin").find("I_Warning: "), std::string::npos);
  // A plain relative name passes the check on names and gets as far as the search for the file.
  EXPECT_EQ(Run("a.txt", "b.bin"), W("CmdCompileScript(): Source file a.txt not found.\r\n"));
}

}  // namespace
