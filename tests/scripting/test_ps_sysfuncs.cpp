// The natives of SYSTEM and PS_FIXED as scripts call them.
#include <string>
#include <vector>

#include "Base/m_random.h"
#include "Base/tables.h"
#include "scripting/ps_globals.h"
#include "script_run.h"
#include "world/g_flowstate.h"
#include "world/p_ticker.h"

namespace {

// Calls the native functions from small scripts and compares results, printed text and side
// effects. Most tests put an expression from a table into a program that assigns it to the global
// r, run it and read R back. Others watch state outside the script: the random cursors, the
// console queue, and the map and world variables. Such state is global, so tests set or reset it
// before the script runs.
class SystemFunctions : public ScriptRunTest {};

// Fixed-point values have 16 fraction bits: 196608 * 32768 is 3.0 * 0.5 and gives 98304, or 1.5.
// FixedMul(-1, 1) is 0, so the result is cut towards zero. Division by zero gives the largest or
// smallest 32-bit value by the sign of the dividend. FineSine wraps at 8192 and FineTangent at
// 4096 instead of reading past their tables.
TEST_F(SystemFunctions, IntegerResults) {
  struct Case {
    const char* expr;
    int64_t expected;
  } cases[] = {
      {"FineSine(0)", 25},
      {"FineCosine(0)", 65535},
      {"FineSine(8192)", 25},
      {"FineTangent(4096) - FineTangent(0)", 0},
      {"FineTangent(100)", FineTangentTable[100]},
      {"GetConsoleInt('Key_PlasmaBomb')", 98},
      {"GetConsoleInt('no_such_setting')", 0},
      {"IFI(true, 7, 8)", 7},
      {"IFI(false, 7, 8)", 8},
      {"LevelTime", 77},
      {"FixedMul(196608, 32768)", 98304},
      {"FixedMul(-1, 1)", 0},
      {"FixedDiv(5, 0)", 2147483647},
      {"FixedDiv(-5, 0)", -2147483648LL},
      {"FixedDiv(1, 3)", 21845},
      {"FixedSqrt(262144)", 131072},
      {"FloatToFixed(0.5)", 32768},
      {"DoubleToFixed(-1.5)", -98304},
      {"ExtendedToFixed(2)", 131072},
  };
  leveltime = 77;
  for (const Case& c : cases) {
    // An Int64 result takes every value in the table without a conversion that could hide a wrong
    // sign or range.
    TPLExec& exec = Run(std::string("uses PS_FIXED; var r: Int64; begin r := ") + c.expr + "; end.");
    EXPECT_EQ(IntGlobal(exec, "R"), c.expected) << c.expr;
  }
}

// The range functions accept their bounds in either order and include both ends. For IsPrime, 25
// and 49 catch a search that stops just short of the square root, and 1000000007 * 3 needs more
// than 32 bits.
TEST_F(SystemFunctions, BooleanResults) {
  struct Case {
    const char* expr;
    bool expected;
  } cases[] = {
      {"IsIntegerInRange(5, 10, 1)", true},    {"IsIntegerInRange(0, 1, 10)", false},
      {"IsLongWordInRange($FFFFFFFF, 0, 1)", false}, {"IsLongWordInRange(5, 10, 1)", true},
      {"IsSingleInRange(1.5, 2, 1)", true},   {"IsFloatInRange(3, 2, 1)", false},
      {"IsDoubleInRange(1, 1, 1)", true},     {"IsExtendedInRange(-1, 0, 1)", false},
      {"Odd(3)", true},                        {"Even(3)", false},
      {"Odd(-3)", true},                       {"Even(0)", true},
      {"IsPrime(1)", false},                   {"IsPrime(2)", true},
      {"IsPrime(3)", true},                    {"IsPrime(25)", false},
      {"IsPrime(49)", false},                  {"IsPrime(97)", true},
      {"IsPrime(0)", false},                   {"IsPrime(-7)", false},
      {"IsPrime(2147483647)", true},           {"IsPrime(1000000007 * 3)", false},
      {"GetConsoleBool('no_such_setting')", false},
  };
  for (const Case& c : cases) {
    TPLExec& exec = Run(std::string("var r: Boolean; begin r := ") + c.expr + "; end.");
    // A Boolean fills one byte, so only the low byte of what is read counts.
    EXPECT_EQ(IntGlobal(exec, "R") & 0xFF, c.expected ? 1 : 0) << c.expr;
  }
}

// The trial divisions of a large prime count against the step budget: the
// test stops where a script loop of as many steps would.
TEST_F(SystemFunctions, IsPrimeSpendsTheStepBudget) {
  const std::vector<uint8_t> code = Compile("var r: Boolean; begin r := IsPrime(1000000000039); end.");
  TKurnExec exec(Manager().ClassImporter);
  ASSERT_TRUE(exec.LoadData(code)) << exec.ErrorText();
  // The square root of the number is about a million, so testing the odd divisors alone takes some
  // 500000 steps. That is well over this limit and well under the later one.
  exec.Exec.stepLimit = 100000;
  EXPECT_FALSE(exec.Exec.RunMain());
  EXPECT_EQ(exec.Exec.LastError().code, PLE_StepLimit);
  EXPECT_EQ(exec.Exec.LastError().text, "Step limit exceeded");
  exec.Exec.stepLimit = 1000000000;
  // The same program is run again after its failure, which shows that hitting the limit does not
  // leave it unusable.
  ASSERT_TRUE(exec.Exec.RunMain()) << exec.ErrorText();
  EXPECT_EQ(IntGlobal(exec.Exec, "R") & 0xFF, 1);
}

TEST_F(SystemFunctions, RealAndTextResults) {
  struct Case {
    const char* expr;
    double expected;
  } reals[] = {
      {"FixedToFloat(98304)", 1.5}, {"FixedToDouble(-32768)", -0.5}, {"FixedToExtended(65536)", 1.0},
      {"Sin360(90)", 1.0},          {"Cos360(0)", 1.0},              {"IFF(false, 1, 2.5)", 2.5},
  };
  for (const Case& c : reals) {
    TPLExec& exec = Run(std::string("uses PS_FIXED; var r: Double; begin r := ") + c.expr + "; end.");
    EXPECT_DOUBLE_EQ(RealGlobal(exec, "R"), c.expected) << c.expr;
  }
  // Checked with a tolerance because 45 degrees has no exact value in radians and the tangent may
  // be off in its last digits.
  EXPECT_NEAR(RealGlobal(Run("var r: Double; begin r := Tan360(45); end."), "R"), 1.0, 1e-15);
  struct TextCase {
    const char* expr;
    const char* expected;
  } texts[] = {
      {"GetConsoleStr('Key_PlasmaBomb')", "98"},
      {"GetConsoleStr('no_such_setting')", ""},
      {"Format('%d-%s', [5, 'a'])", "5-a"},
      {"Format('%.2f|%5d|%x', [1.5, 42, 255])", "1.50|   42|ff"},
      {"Format('100%%', [])", "100%"},
      {"IFS(false, 'a', 'b')", "b"},
  };
  for (const TextCase& c : texts) {
    TPLExec& exec = Run(std::string("var r: string; begin r := ") + c.expr + "; end.");
    EXPECT_EQ(StrGlobal(exec, "R"), c.expected) << c.expr;
  }
}

// The three arguments are a text for %d, none at all, and a real for %d. In each case the script
// goes on and gets the format text itself as the result.
TEST_F(SystemFunctions, AMisfitFormatWarnsAndGivesTheFormat) {
  for (const char* args : {"['x']", "[]", "[1.5]"}) {
    TCapturePrint print;
    TPLExec& exec = Run(std::string("var r: string; begin r := Format('%d', ") + args + "); end.");
    EXPECT_EQ(print.Text(), W("Script Runtime Error: Invalid Format Parameters (%d)\r\n")) << args;
    EXPECT_EQ(StrGlobal(exec, "R"), "%d") << args;
  }
}

TEST_F(SystemFunctions, WritePrintsWithoutALineEndAndWritelnWithOne) {
  TCapturePrint print;
  Run("begin Write(''); Write('a'); WriteFmt('%d', [1]); Writeln(''); WritelnFmt('%s!', ['b']); BreakPoint('x'); end.");
  // Write('') adds nothing, 'a' and 1 share a line that Writeln('') ends, and BreakPoint prints
  // nothing.
  EXPECT_EQ(print.Text(), "a1\r\nb!\r\n");
}

TEST_F(SystemFunctions, MergesArraysInOrder) {
  TPLExec& exec = Run(
      "var a, b, m, e: TIntegerArray; x, y, d: TDoubleArray; begin SetLength(a, 2); a[0] := 1; a[1] := 2;"
      " SetLength(b, 1); b[0] := 3; m := MergeIntegerArrays(a, b); e := MergeIntegerArrays(b, a);"
      " SetLength(x, 1); x[0] := 0.5; d := MergeDoubleArrays(y, x); SetLength(a, 0); SetLength(b, 0);"
      " a := MergeIntegerArrays(a, b); end.");
  // The result holds the first argument's elements and then the second's. It is a separate array:
  // a and b are cut to length 0 later in the script without changing m or e.
  EXPECT_EQ(Global(exec, "M"), (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(Global(exec, "E"), (std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(Global(exec, "D"), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
  // Merging two empty arrays gives an empty array.
  EXPECT_TRUE(Global(exec, "A").empty());
}

// The play cursor's step that draws `value`.
int32_t StepDrawing(uint8_t value) {
  // Tries the 256 cursor positions, starting from a reset for each. The cursor is left moved, so a
  // caller has to reset it and draw `step` numbers to arrive just before the wanted value.
  for (int32_t step = 0; step < 256; ++step) {
    M_ResetRandom();
    for (int32_t i = 0; i < step; ++i) P_Random();
    if (P_Random() == value) return step;
  }
  return -1;
}

// The result falls as the draw rises: 0 gives the upper bound 20, 128 the middle 15 and 255 the
// lower bound 10.
TEST_F(SystemFunctions, RandomRangeWeighsByOnePlayDraw) {
  struct Case {
    uint8_t draw;
    int64_t expected;
  } cases[] = {{0, 20}, {128, 15}, {255, 10}};
  for (const Case& c : cases) {
    const int32_t step = StepDrawing(c.draw);
    ASSERT_GE(step, 0) << int(c.draw);
    M_ResetRandom();
    for (int32_t i = 0; i < step; ++i) P_Random();
    TPLExec& exec = Run("var r: Integer; begin r := RandomRange(10, 20); end.");
    EXPECT_EQ(IntGlobal(exec, "R"), c.expected) << int(c.draw);
    // Exactly one number may be drawn, because a second would shift all later play randomness. The
    // mask covers the last position, where the cursor returns to 0.
    EXPECT_EQ(P_RandomIndex(), (step + 1) & 0xFF) << int(c.draw);
  }
  M_ResetRandom();
  Run("var r: Integer; begin r := P_Random; r := P_Random; end.");
  EXPECT_EQ(P_RandomIndex(), 2);
  // Script calls of P_Random move the play cursor and leave the extended one where the reset put
  // it.
  EXPECT_EQ(P_ExtRandomIndex(), 0);
}

std::vector<std::string> Queued;

// Commands that write files are refused whatever the case of their letters, and the warning
// repeats the line as the script gave it.
TEST_F(SystemFunctions, ConsoleCommandQueuesWhatDataMayRun) {
  Queued.clear();
  G_FlowHooks.QueueConsoleCommand = [](const std::string& line) { Queued.push_back(line); };
  const char* refused[] = {"DEH_SaveCurrentSettings a", "bex_savetofile a", "DEH_SaveActordef a", "DEH_SaveMobjInfoCSV a",
                           "BEX_SaveStatesCSV a",       "DEH_SaveSpritesCSV a", "compile a b", "pscomp a b",
                           "savegame 1",                " quit2 ",};
  for (const char* line : refused) {
    TCapturePrint print;
    Run(std::string("begin ConsoleCommand('") + line + "'); end.");
    if (std::string(line) == " quit2 ") {
      EXPECT_EQ(print.Text(), "") << line;
    } else {
      EXPECT_EQ(print.Text(), W(std::string("ConsoleCommand(): Command \"") + line + "\" refused\r\n")) << line;
    }
  }
  // The accepted line is passed on with its blanks, and none of the refused ones got into the
  // queue.
  EXPECT_EQ(Queued, std::vector<std::string>{" quit2 "});
  // During demo playback even a plain echo is refused, so the queue still has one entry at the
  // end.
  demoplayback = true;
  {
    TCapturePrint print;
    Run("begin ConsoleCommand('echo hi'); end.");
    EXPECT_NE(print.Text().find("refused"), std::string::npos);
  }
  demoplayback = false;
  G_FlowHooks.QueueConsoleCommand = nullptr;
  EXPECT_EQ(Queued.size(), 1u);
}

// The functions and the indexed objects work on the same stores, and names ignore case: what is
// set as 'a' is read as 'A'. KILLS was never set and reads as 0, so two increments give 2.
TEST_F(SystemFunctions, VariableFunctionsAndObjectsShareTheStores) {
  TPLExec& exec = Run(
      "var k, a: Integer; w: string; f: Single; begin"
      " MapIntegers['KILLS'] := MapIntegers['KILLS'] + 1; MapIntegers['KILLS'] := MapIntegers['KILLS'] + 1;"
      " k := GetMapInteger('KILLS'); WorldStrings['a'] := 'x'; w := GetWorldString('A');"
      " SetMapFloat('f', 2.5); f := MapFloats['F']; SetWorldInteger('n', 3); a := WorldIntegers['N'];"
      " SetMapString('m', 'map'); WorldFloats['g'] := 1.5; end.");
  EXPECT_EQ(IntGlobal(exec, "K"), 2);
  EXPECT_EQ(StrGlobal(exec, "W"), "x");
  EXPECT_EQ(IntGlobal(exec, "A"), 3);
  EXPECT_EQ(Global(exec, "F"), (std::vector<uint8_t>{0, 0, 0x20, 0x40}));
  EXPECT_EQ(MapVariables->GetString("M"), "map");
  EXPECT_EQ(WorldVariables->GetFloat("G"), 1.5f);
  EXPECT_EQ(WorldVariables->GetString("A"), "x");
  // Map and world variables are separate stores: "A" was set in the world's, and the map's answers
  // with an empty string.
  EXPECT_EQ(MapVariables->GetString("A"), "");
}

}  // namespace
