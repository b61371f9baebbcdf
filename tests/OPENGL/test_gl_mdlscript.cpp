// The model-script language: its console output and messages, its heading,
// units and reserved words, the unit SYSTEM's types, constants and
// routines, and what its GL procedures record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "OPENGL/gl_mdlloader.h"
#include "OPENGL/gl_mdlscript.h"
#include "OPENGL/gl_mdlsystem.h"
#include "scripting/lang/pl_compiler.h"
#include "support/test_support.h"

namespace {

// result tells whether the script compiled. A script that compiles and then fails at run time
// still has true here.
struct TScriptRun {
  bool result;
  std::string console;
};

// The capture has to exist before the script runs, and its text is copied into the result before
// the capture goes out of scope.
TScriptRun Execute(const std::string& text) {
  TCapturePrint capture;
  const bool result = MDL_ExecuteScript(text);
  return {result, capture.Text()};
}

// What the script printed between the run's own lines.
std::string Output(const std::string& body) {
  // The heading adds ten characters before the body, so a position in a compile error is ten
  // higher than the offset within body.
  const TScriptRun run = Execute("model m;\r\n" + body);
  const std::string head = "Compile successful\r\nRunning...\r\n", tail = "Done\r\n";
  // EXPECT is used because gtest's ASSERT macros return without a value, which a function
  // returning a string can't do.
  EXPECT_TRUE(run.result) << run.console;
  // The size test keeps the subtraction below from wrapping around. Head is 32 characters and tail
  // 6, so a console shorter than 38 is returned whole with the "unexpected" mark, and the caller's
  // comparison shows it.
  if (run.console.compare(0, head.size(), head) != 0 || run.console.size() < head.size() + tail.size())
    return "unexpected: " + run.console;
  // Only the tail's length is used, its text is not compared. Script output without a final line
  // end runs straight into "Done", and cutting a fixed length still separates the two.
  return run.console.substr(head.size(), run.console.size() - head.size() - tail.size());
}

}  // namespace

TEST(MDLScript, ACompiledScriptRunsOnceBetweenItsConsoleLines) {
  EXPECT_EQ(Execute("model quad; begin Writeln('drawn'); end.").console,
            "Compile successful\r\nRunning...\r\ndrawn\r\nDone\r\n");
  // A run-time error ends the run, not the answer.
  const TScriptRun failed = Execute("model m; var a: array of integer; begin a[3] := 1; Writeln('never'); end.");
  // The dynamic array was never given a length, so a[3] fails and the Writeln after it is not
  // reached. The result stays true and the console carries no message about the error.
  EXPECT_TRUE(failed.result);
  EXPECT_EQ(failed.console, "Compile successful\r\nRunning...\r\nDone\r\n");
  // The heading is optional; the script's steps are bounded.
  EXPECT_TRUE(Execute("begin end.").result);
  // keep takes mdl_steplimit before the next line lowers it, so it sees the value from before the
  // test.
  TKeep<uint64_t> keep(mdl_steplimit);
  mdl_steplimit = 1000;
  // The loop has no end of its own. Only the limit of 1000 steps brings the run back, and running
  // into it counts like a run-time error: the answer is still true.
  EXPECT_TRUE(Execute("begin while true do ; end.").result);
}

TEST(MDLScript, CompileErrorsAreWarningsWithTheirCharacterPosition) {
  const TScriptRun run = Execute("model m; var i: integer; begin i := 1;    x := 2; end.");
  EXPECT_FALSE(run.result);
  // The position is the zero-based offset of the offending name: 42 characters stand before the x.
  // The name itself is reported in upper case.
  EXPECT_EQ(run.console, "I_Warning: MDL_ExecuteScript(): Pos: 000042, \"Unknown identifier 'X'\"\r\n");
  // Positions count every character of the lines before, their line ends too.
  EXPECT_EQ(Execute("model m;\r\nbegin\r\n  y := 1;\r\nend.").console,
            "I_Warning: MDL_ExecuteScript(): Pos: 000019, \"Unknown identifier 'Y'\"\r\n");
  // An empty text is a valid script: it compiles, runs and prints just the run's own lines.
  EXPECT_EQ(Execute("").console, "Compile successful\r\nRunning...\r\nDone\r\n");
}

// System may be named in a uses clause, but another unit refuses the script even when it stands
// beside System. Class types are refused with and without an ancestor. Since "class", "program"
// and "virtual" are plain identifiers, they can be variables, while "model" can't because it is
// the heading word.
TEST(MDLScript, TheLanguageHasItsOwnHeadingUnitAndReservedWords) {
  static const struct {
    const char* text;
    bool compiles;
  } cases[] = {
      {"model m; begin end.", true},
      {"program p; begin end.", false},
      {"model m; uses System; begin end.", true},
      {"model m; uses PS_Game; begin end.", false},
      {"model m; uses System, Other; begin end.", false},
      {"model m; type T = class end; begin end.", false},
      {"model m; type T = class(TObject) end; begin end.", false},
      // Words the actor scripts reserve are names here.
      {"model m; var Class, Program, Virtual: integer; begin Class := 1; Program := Class; Virtual := Program; end.", true},
      {"model m; var Model: integer; begin end.", false},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh capture, so a failure message shows the output of that script alone.
    TCapturePrint capture;
    EXPECT_EQ(MDL_ExecuteScript(c.text), c.compiles) << c.text << "\n" << capture.Text();
  }
  EXPECT_EQ(mdl_keywords.size(), 48u);
  // is_sorted accepts equal neighbours, so this checks the order of the words but would not notice
  // a duplicate.
  EXPECT_TRUE(std::is_sorted(mdl_keywords.begin(), mdl_keywords.end()));
}

TEST(MDLScript, SystemDeclaresAllSixtyEightRoutinesInOrder) {
  // The list is reached through a global pointer, so it is set up before the first look at it and
  // freed at the end of the test.
  MDL_InitProcedureList();
  ASSERT_EQ(mdl_procedurelist->Count(), 68);
  TPLCompiler compiler;
  compiler.options.keywords = mdl_keywords;
  compiler.options.heading = "MODEL";
  // The hook receives the unit name first and MDL_ScriptOnUses wants the compiler first, so the
  // lambda only swaps the arguments.
  compiler.options.uses = [](const std::string& unit, TPLCompiler& c) { return MDL_ScriptOnUses(c, unit); };
  std::vector<uint8_t> code;
  EXPECT_TRUE(compiler.Compile("begin end.", code)) << compiler.MessageText();
  // The run-time names are collected after the compile, although the script has neither a heading
  // nor a uses clause.
  std::vector<std::string> names;
  for (const TProcedureItem& item : mdl_procedurelist->Items) names.push_back(item.RunTimeName);
  // An empty name can't identify its routine, so the failure prints the declaration instead.
  for (size_t i = 0; i < names.size(); i++) EXPECT_FALSE(names[i].empty()) << mdl_procedurelist->Items[i].Decl;
  // The picks are the two ends of the list and two neighbouring pairs inside it, so an entry added
  // or lost in between shifts at least one of them. Entries 52 to 67 are sixteen, as many as the
  // commands recorded in the GL test below.
  EXPECT_EQ(names[0], "WRITE");
  EXPECT_EQ(names[22], "ISPRIME");
  EXPECT_EQ(names[23], "ISINTEGERINRANGE");
  EXPECT_EQ(names[51], "FLOOR");
  EXPECT_EQ(names[52], "GLBEGIN");
  EXPECT_EQ(names[67], "CALLFRAME");
  MDL_FreeProcedureList();
}

// Range checks include their bounds and take them in either order: with 10 and 1, both 5 and 10
// are in and 11 is out. 25 and 49 are squares of primes, which a divisor search stopping short of
// the root would take for primes.
TEST(MDLScript, RoutinesAnswerAsTheirNamesSay) {
  static const struct {
    // Arguments that don't fit the format leave it unfilled: '%d and %d' with one string prints as
    // it stands, and so does '%s' with 1.5. Ceil(1e20) is beyond the integer range and raises an
    // exception the script can catch.
    const char* body;
    // The array case prints three numbers without a gap: merging [4] with itself gives length 2
    // and a[1] = 4, and two arrays of two give length 4, hence "244".
    const char* output;
  } cases[] = {
      {"begin Writeln(IFS(IsIntegerInRange(5, 10, 1), 'in', 'out') + IFS(IsIntegerInRange(11, 10, 1), 'in', 'out')"
       " + IFS(IsIntegerInRange(10, 10, 1), 'in', 'out')); end.",
       "inoutin\r\n"},
      {"begin Writeln(IFS(IsPrime(1), 'p', '-') + IFS(IsPrime(2), 'p', '-') + IFS(IsPrime(25), 'p', '-')"
       " + IFS(IsPrime(29), 'p', '-') + IFS(IsPrime(3), 'p', '-') + IFS(IsPrime(49), 'p', '-')); end.",
       "-p-pp-\r\n"},
      {"begin WriteFmt('%d-%s;', [3, 'x']); WriteFmt('%d and %d', ['x']); Writeln(''); end.",
       "3-x;%d and %d\r\n"},
      {"begin WritelnFmt('%s', [1.5]); Writeln(Format('%.2f', [1.25])); Write('a'); Write('b'); end.",
       "%s\r\n1.25\r\nab"},
      {"begin Writeln(IntToStr(IFI(Odd(3), 1, 2)) + IntToStr(IFI(Even(3), 1, 2)) + FloatToStr(IFF(false, 1, 2.5))); end.",
       "122.5\r\n"},
      {"begin Writeln(FloatToStr(Sqr(3)) + ' ' + FloatToStr(Cube(-2)) + ' ' + FloatToStr(Sqrt(2.25)) + ' '"
       " + FloatToStr(IntPower(2, -2)) + ' ' + FloatToStr(IntPower(3, 3)) + ' ' + FloatToStr(Power(4, 0.5))); end.",
       "9 -8 1.5 0.25 27 2\r\n"},
      {"begin Writeln(IntToStr(Ceil(1.2)) + ' ' + IntToStr(Floor(-1.2)) + ' ' + IntToStr(Ceil(-1.5)) + ' '"
       " + IntToStr(Floor(2))); end.",
       "2 -2 -1 2\r\n"},
      {"begin try Writeln(IntToStr(Ceil(1e20))); except Writeln(ExceptionMessage); end; end.",
       "Invalid floating point operation\r\n"},
      {"begin Writeln(FloatToStr(LogN(2, 8)) + ' ' + FloatToStr(Log2(1024)) + ' ' + FloatToStr(Log10(1000)) + ' '"
       " + FloatToStr(Ln(1)) + ' ' + FloatToStr(ArcTan2(1, 1) * 4 - Pi)); end.",
       "3 10 3 0 0\r\n"},
      {"var s, c: Extended; d1, d2: Double; f1, f2: Single; begin SinCosE(Pi / 2, s, c); SinCosD(0, d1, d2);"
       " SinCosF(Pi, f1, f2); Writeln(FloatToStr(s) + ' ' + FloatToStr(d1) + ' ' + FloatToStr(d2) + ' ' + FloatToStr(f2)); end.",
       "1 0 1 -1\r\n"},
      {"begin Writeln(FloatToStr(Sin360(90)) + ' ' + FloatToStr(Cos360(180)) + ' ' + FloatToStr(Cosh(0)) + ' '"
       " + FloatToStr(Sinh(0)) + ' ' + FloatToStr(Tanh(0)) + ' ' + FloatToStr(ArcCosh(1)) + ' ' + FloatToStr(ArcSin(1) * 2 - Pi)); end.",
       "1 -1 1 0 0 0 0\r\n"},
      {"var a: TIntegerArray; b: TSingleArray; begin SetLength(a, 1); a[0] := 4; a := MergeIntegerArrays(a, a);"
       " SetLength(b, 2); b := MergeFloatArrays(b, b); Writeln(IntToStr(Length(a)) + IntToStr(a[1]) + IntToStr(Length(b))); end.",
       "244\r\n"},
      {"begin Writeln(IFS(IsExtendedInRange(1 + 1e-18, 1, 2), 'in', 'out') + IFS(IsLongWordInRange(3, 4, 2), 'in', 'out')"
       " + IFS(IsFloatInRange(0.5, 1, 0), 'in', 'out') + IFS(IsDoubleInRange(-1, 0, 1), 'in', 'out')); end.",
       "inininout\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Output(c.body), c.output) << c.body;
}

TEST(MDLScript, SystemTypesAndConstants) {
  // The sums are 1.5 + 1.5 = 3, then 7 + 5888 + 5889 + 5890 + 6144 = 23818, then 2147483647 - 1 +
  // 255 - 2 + 65535 = 2147549434. The last one no longer fits a signed 32-bit integer, so it comes
  // out right only with 64-bit arithmetic.
  EXPECT_EQ(Output("var f: float; r: real; e: GLenum; b: GLboolean; i: GLint; u: GLubyte; s: GLshort; d: GLclampd;"
                   " l: GLint64; w: GLushort; x: TExtendedArray; begin f := 1.5; r := f; e := GL_QUADS; i := -1;"
                   " u := 255; s := -2; d := r; l := MAXINT; w := 65535; SetLength(x, 1);"
                   " Writeln(FloatToStr(r + d) + ' ' + IntToStr(e + GL_MODELVIEW + GL_PROJECTION + GL_TEXTURE + GL_COLOR)"
                   " + ' ' + IntToStr(l + i + u + s + w)); end."),
            "3 23818 2147549434\r\n");
  // The primitive constants add up as 1 + 2 + 3 + 4 + 5 + 6 + 8 + 9 = 38; the missing 7 is
  // GL_QUADS, covered above. NaN differs from itself, so the last part prints.
  EXPECT_EQ(Output("begin Writeln(IntToStr(GL_LINES + GL_LINE_LOOP + GL_LINE_STRIP + GL_TRIANGLES + GL_TRIANGLE_STRIP"
                   " + GL_TRIANGLE_FAN + GL_QUAD_STRIP + GL_POLYGON) + FloatToStr(Infinity) + FloatToStr(NegInfinity)"
                   " + IFS(NaN <> NaN, ' unordered', '')); end."),
            "38INF-INF unordered\r\n");
}

// The constants' stored bits, seen by a native of the test's own.
TEST(MDLScript, InfinitiesAndTheNegativeQuietNaN) {
  MDL_InitProcedureList();
  TPLCompiler compiler;
  compiler.options.keywords = mdl_keywords;
  compiler.options.heading = "MODEL";
  compiler.options.uses = [](const std::string& unit, TPLCompiler& c) { return MDL_ScriptOnUses(c, unit); };
  // Probe belongs to no unit. It is declared to the compiler here, before the compile, and
  // registered with the executor below, and the two have to agree on one Extended parameter and no
  // result.
  compiler.Declare("procedure Probe(const x: Extended);");
  std::vector<uint8_t> code;
  ASSERT_TRUE(compiler.Compile("model m; begin Probe(NaN); Probe(Infinity); Probe(NegInfinity); end.", code))
      << compiler.MessageText();
  TPLExec exec;
  mdl_procedurelist->RegisterProcedures(exec);
  std::vector<std::pair<uint64_t, uint16_t>> seen;
  exec.RegisterNative("PROBE", "x:v", [&](TPLNativeCall& call) {
    const long double v = call.Extended(0);
    // An x87 extended value has 10 significant bytes: a 64-bit mantissa, then 16 bits of sign and
    // exponent. A long double usually occupies more, and the padding is left out because its
    // content is not defined.
    uint8_t bytes[10];
    std::memcpy(bytes, &v, 10);
    uint64_t mantissa;
    uint16_t top;
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    seen.emplace_back(mantissa, top);
    return true;
  });
  ASSERT_TRUE(exec.Load(code));
  ASSERT_TRUE(exec.RunMain()) << exec.LastError().text;
  ASSERT_EQ(seen.size(), 3u);
  // Bits are compared because NaN never equals anything, itself included. 0xFFFF is the sign with
  // an all-ones exponent; in the mantissa the top bit is the explicit integer bit and the next one
  // makes the NaN quiet. The infinities have the integer bit alone and differ in the sign.
  EXPECT_EQ(seen[0], std::make_pair(uint64_t{0xC000000000000000}, uint16_t{0xFFFF}));
  EXPECT_EQ(seen[1], std::make_pair(uint64_t{0x8000000000000000}, uint16_t{0x7FFF}));
  EXPECT_EQ(seen[2], std::make_pair(uint64_t{0x8000000000000000}, uint16_t{0xFFFF}));
  MDL_FreeProcedureList();
}

TEST(MDLScript, GLProceduresRecordIntoTheCurrentLoader) {
  TQZModelLoader loader;
  TCapturePrint capture;
  ASSERT_TRUE(loader.RunScript(
      "model m; begin glBegin(GL_QUADS); glTexCoord2f(0.5, 1); glVertex3f(1, 2, 3); glColor3f(1, 0, 0);"
      " glColor4f(0, 1, 0, 0.5); glNormal3f(0, 0, 1); glEnd; SetFrame(5); glMatrixMode(GL_PROJECTION);"
      " glPushMatrix; glTranslatef(1, 2, 3); glRotatef(90, 0, 1, 0); glLoadIdentity; glScalef(2, 2, 2);"
      " glPopMatrix; CallFrame(7); end."));
  // RunScript makes the loader current only for the length of the run; afterwards the global is
  // null again.
  EXPECT_EQ(mdl_loader, nullptr);
  // frame is the frame current when the command was recorded. It is 0 up to glEnd, SetFrame(5)
  // already carries 5 itself, and CallFrame(7) keeps 5 because calling a frame doesn't switch to
  // it. The 7 of glBegin is GL_QUADS and 5889 is GL_PROJECTION.
  struct {
    uint32_t kind;
    float a1, a2, a3, a4;
    int32_t frame;
  } expected[] = {
      {MDC_glBegin, 7, 0, 0, 0, 0},      {MDC_glTexCoord2f, 0.5f, 1, 0, 0, 0}, {MDC_glVertex3f, 1, 2, 3, 0, 0},
      {MDC_glColor3f, 1, 0, 0, 0, 0},    {MDC_glColor4f, 0, 1, 0, 0.5f, 0},    {MDC_glNormal3f, 0, 0, 1, 0, 0},
      {MDC_glEnd, 0, 0, 0, 0, 0},        {MDC_SetFrame, 5, 0, 0, 0, 5},        {MDC_glMatrixMode, 5889, 0, 0, 0, 5},
      {MDC_glPushMatrix, 0, 0, 0, 0, 5}, {MDC_glTranslatef, 1, 2, 3, 0, 5},    {MDC_glRotatef, 90, 0, 1, 0, 5},
      {MDC_glLoadIdentity, 0, 0, 0, 0, 5}, {MDC_glScalef, 2, 2, 2, 0, 5},      {MDC_glPopMatrix, 0, 0, 0, 0, 5},
      {MDC_CallFrame, 7, 0, 0, 0, 5},
  };
  // A wrong count stops the test here, before the loop could index past the end of expected.
  ASSERT_EQ(loader.CommandCount(), static_cast<int32_t>(std::size(expected)));
  for (int32_t i = 0; i < loader.CommandCount(); i++) {
    const modelcommand_t& c = loader.Command(i);
    const auto& e = expected[i];
    EXPECT_EQ(c.kind, e.kind) << i;
    // Exact comparison works because each argument, such as 0.5 or 90, is exactly representable as
    // a float.
    EXPECT_EQ(c.a1, e.a1) << i;
    EXPECT_EQ(c.a2, e.a2) << i;
    EXPECT_EQ(c.a3, e.a3) << i;
    EXPECT_EQ(c.a4, e.a4) << i;
    EXPECT_EQ(c.frame, e.frame) << i;
  }
  // The frames used and the one called.
  ASSERT_EQ(loader.framelist.Count(), 3);
  // Frame 0 is listed without a SetFrame, as the commands before the first one were recorded into
  // it.
  EXPECT_EQ(loader.framelist.Get(0), 0);
  EXPECT_EQ(loader.framelist.Get(1), 5);
  EXPECT_EQ(loader.framelist.Get(2), 7);
  EXPECT_EQ(loader.currentframe, 5);
}

TEST(MDLScript, RecordingWithoutALoaderSaysSo) {
  ASSERT_EQ(mdl_loader, nullptr);
  // Each routine reports under its own name and the script goes on, so all three messages appear
  // and the run still succeeds.
  EXPECT_EQ(Output("begin glBegin(GL_TRIANGLES); SetFrame(2); CallFrame(1); end."),
            "MDLS_glBegin(): No model loader available\r\nMDLS_SetFrame(): No model loader available\r\n"
            "MDLS_CallFrame(): No model loader available\r\n");
}
