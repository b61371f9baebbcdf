// The host's side of the language: messages, globals, calls, limits and the
// bytecode's verifier.
#include <gtest/gtest.h>

#include <cmath>

#include "pl_host.h"
#include "scripting/lang/pl_opcodes.h"
#include "scripting/lang/pl_program.h"

// Rows and columns count from 1. In the include case both the directive and the faulty y stand at
// row 2, column 3 of their own files, so only the file name in the message tells the two places
// apart. A file that cannot be found is reported where the directive stands.
TEST(PLHost, MessagesNameFileRowAndColumn) {
  struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"begin x := 1; end.", "[Error] (1:7): Unknown identifier 'X'\r\n"},
      {"begin\n  {$I inc.txt}\nend.", "[Error] inc.txt(2:3): Unknown identifier 'Y'\r\n"},
      {"{$I missing.txt}", "[Error] (1:1): Unable to find file 'missing.txt'\r\n"},
      {"type T = class end;", "[Error] (1:10): Script classes are not supported\r\n"},
      {"unit U;", "[Error] (1:1): Units are not supported\r\n"},
      {"var i: Integer; begin i := 'a' + 1; end.", "[Error] (1:32): Type mismatch\r\n"},
      {"begin Writeln('a', 'b'); end.", "[Error] (1:20): Invalid number of parameters\r\n"},
  };
  for (const auto& c : cases) {
    TTestHost host;
    host.files["inc.txt"] = "Writeln('x');\n  y := 2;";
    EXPECT_EQ(host.Build(c.source), c.message) << c.source;
  }
}

// The shapes accepted here are a main block without its closing end, a source with no main block,
// which runs and prints nothing, a final end without a period, and keywords in any case. Each Run
// on the shared host returns only its own output.
TEST(PLHost, ProgramShapesThatCompile) {
  TTestHost host;
  EXPECT_EQ(host.Run("begin Writeln('a');"), "a\n");
  EXPECT_EQ(host.Run("procedure P; begin Writeln('p'); end;"), "");
  EXPECT_EQ(host.Run("program X; uses System; {$IFDEF NOPE} junk {$ENDIF} begin Writeln('b') end."), "b\n");
  EXPECT_EQ(host.Run("BEGIN WRITELN('c'); END."), "c\n");
}

TEST(PLHost, GlobalsKeepTheirValuesBetweenRuns) {
  TTestHost host;
  ASSERT_EQ(host.Build("var Counter: Integer; Name: string; begin Inc(Counter); Name := 'n' + IntToStr(Counter); end."), "");
  ASSERT_TRUE(host.exec.RunMain());
  // The second run follows without a new load, so Counter goes from 1 to 2 and Name becomes n2.
  ASSERT_TRUE(host.exec.RunMain());
  ASSERT_EQ(host.exec.GlobalCount(), 2u);
  TPLGlobalInfo g = host.exec.Global(0);
  EXPECT_EQ(g.name, "COUNTER");
  EXPECT_EQ(g.typeName, "Integer");
  EXPECT_EQ(g.base, PLB_Integer);
  EXPECT_EQ(g.bytes, (std::vector<uint8_t>{2, 0, 0, 0}));
  TPLGlobalInfo s = host.exec.Global(1);
  EXPECT_EQ(s.base, PLB_String);
  EXPECT_EQ(std::string(s.bytes.begin(), s.bytes.end()), "n2");
  // A new load starts from cleared globals.
  ASSERT_EQ(host.Build("var Counter: Integer; begin end."), "");
  EXPECT_EQ(host.exec.Global(0).bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(PLHost, RecordGlobalsShowTheirFields) {
  TTestHost host;
  ASSERT_EQ(host.Build("type TR = record a: Byte; b: Integer; s: string; end; var R: TR; begin R.a := 7; R.b := -2; end."), "");
  ASSERT_TRUE(host.exec.RunMain());
  TPLGlobalInfo g = host.exec.Global(0);
  EXPECT_EQ(g.typeName, "TR");
  EXPECT_EQ(g.base, PLB_Record);
  ASSERT_EQ(g.fields.size(), 3u);
  EXPECT_EQ(g.fields[1].name, "B");
  EXPECT_EQ(g.fields[1].offset, 1u);
  EXPECT_EQ(g.fields[2].offset, 5u);
  // The fields are packed: one byte for a, four for -2 in little-endian two's complement, then
  // eight zero bytes for the string field that was never assigned.
  EXPECT_EQ(g.bytes, (std::vector<uint8_t>{7, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PLHost, WarningsAndHintsLeaveTheCompileStanding) {
  TTestHost host;
  // F never sets its result, which earns the warning, while exit(3) counts as setting it in G. The
  // variable named used is only assigned, yet that is enough to avoid the hint. The run prints 3,
  // so the undefined result of F reads as 0 here.
  const char* source =
      "function F(a: Integer): Integer;\nvar unused, used: Integer;\nbegin used := a; end;\n"
      "function G: Integer; begin exit(3); end;\nbegin Writeln(IntToStr(F(1) + G)); end.";
  // Build gives an empty string although there are messages, because only errors fail it. Warnings
  // and hints have to be fetched through MessageText.
  ASSERT_EQ(host.Build(source), "");
  EXPECT_EQ(host.compiler.MessageText(),
            "[Warning] (1:10): Function result value of 'F' may be undefined\r\n"
            "[Hint] (2:5): Variable 'UNUSED' never used\r\n");
  ASSERT_TRUE(host.exec.RunMain());
  EXPECT_EQ(host.out, "3\n");
}

TEST(PLHost, SetGlobalsShowTheBitsTheirElementsReach) {
  TTestHost host;
  ASSERT_EQ(host.Build("type TC = (A, B, C); var S: set of 0..15; E: set of TC; R: record k: set of TC; n: Byte; end;"
                       " begin S := [0, 9]; E := [C]; R.k := [A, C]; R.n := 5; end."), "");
  ASSERT_TRUE(host.exec.RunMain());
  TPLGlobalInfo s = host.exec.Global(0);
  EXPECT_EQ(s.base, PLB_Set);
  EXPECT_EQ(s.setSize, 2u);
  // Element n is bit n mod 8 of byte n div 8: 0 sets bit 0 of the first byte, and 9 sets bit 1 of
  // the second. The range 0..15 needs two bytes, while the three values of TC fit in one.
  EXPECT_EQ(s.bytes, (std::vector<uint8_t>{0x01, 0x02}));
  EXPECT_EQ(host.exec.Global(1).setSize, 1u);
  EXPECT_EQ(host.exec.Global(1).bytes, (std::vector<uint8_t>{0x04}));
  TPLGlobalInfo r = host.exec.Global(2);
  ASSERT_EQ(r.fields.size(), 2u);
  EXPECT_EQ(r.fields[1].offset, 1u);
  // A and C have the ordinals 0 and 2, so the set is 0x01 + 0x04 = 0x05, and n follows directly at
  // offset 1.
  EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x05, 5}));
}

TEST(PLHost, NativesReadArraysOfConst) {
  TTestHost host;
  host.compiler.Declare("function Show(const fmt: string; const args: array of const): string;");
  host.exec.RegisterNative("SHOW", "sa:s", [](TPLNativeCall& call) {
    std::string s = call.Str(0);
    // Each item carries its own type in base, which decides whether text, real or integer holds
    // the value. Characters and Booleans arrive through integer: 'x' as 120 and True as 1. The
    // expected text spells out the base numbers, so renumbering those types changes it.
    for (const TPLConstItem& item : call.ConstItems(1)) {
      s += " " + std::to_string(item.base) + ":";
      s += item.base == PLB_String ? item.text : item.base == PLB_Double ? std::to_string(item.real) : std::to_string(item.integer);
    }
    call.ReturnStr(s);
    return true;
  });
  EXPECT_EQ(host.Run("var i: Integer; begin i := 5; Writeln(Show('f', [i, 'abc', 1.5, 'x', i * 2 = 10, Int64(1) shl 40])); Writeln(Show('none', [])); end."),
            "f 6:5 10:abc 8:1.500000 18:120 1:1 17:1099511627776\nnone\n");
  // Script routines take such arrays too. Sum([]) adds 0 because High of an empty array is below 0
  // and the loop body never runs. Dump prints the length 2, then the string of item 1, then the
  // integer of item 0.
  EXPECT_EQ(host.Run("function Sum(const a: array of Integer): Integer; var i: Integer; begin Result := 0; for i := 0 to High(a) do Result := Result + a[i]; end;"
                     " procedure Dump(const a: array of const); begin Writeln(IntToStr(Length(a)) + a[1].VString + IntToStr(a[0].VInteger)); end;"
                     " begin Writeln(IntToStr(Sum([1, 2, 3]) + Sum([]))); Dump([4, 'two']); end."),
            "6\n2two4\n");
}

TEST(PLHost, WideAndCurrencyGlobalsShowTheirStoredForm) {
  TTestHost host;
  ASSERT_EQ(host.Build("var W: WideString; C: WideChar; M: Currency; U: UnicodeString;"
                       " begin W := 'ab'; C := 'z'; M := 1.23456; M := M * 2; U := W + 'c'; Writeln(FloatToStr(M)); end."), "");
  ASSERT_TRUE(host.exec.RunMain());
  EXPECT_EQ(host.out, "2.4692\n");
  // Currency keeps four decimals as a scaled integer: 1.23456 is rounded to 1.2346 on assignment,
  // doubling gives 2.4692, and 24692 is 0x6074, stored low byte first. Wide text shows two bytes
  // for each character, with neither a length nor a terminator.
  std::vector<std::pair<uint8_t, std::vector<uint8_t>>> expected = {
      {PLB_WideString, {'a', 0, 'b', 0}}, {PLB_WideChar, {'z', 0}}, {PLB_Currency, {0x74, 0x60, 0, 0, 0, 0, 0, 0}}, {PLB_UnicodeString, {'a', 0, 'b', 0, 'c', 0}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host.exec.Global(i).base, expected[i].first) << i;
    EXPECT_EQ(host.exec.Global(i).bytes, expected[i].second) << i;
  }
}

TEST(PLHost, ProceduresAreCalledByName) {
  TTestHost host;
  ASSERT_EQ(host.Build("var Last: Integer; procedure OnTick(t: Integer); begin Last := t; Writeln('tick ' + IntToStr(t)); end; begin end."), "");
  // The host calls by the upper-case name, whatever the spelling in the source, and the main block
  // need not have run. A wrong number of arguments or an unknown name gives false.
  EXPECT_TRUE(host.exec.Call("ONTICK", {35}));
  EXPECT_EQ(host.out, "tick 35\n");
  EXPECT_EQ(host.exec.Global(0).bytes, (std::vector<uint8_t>{35, 0, 0, 0}));
  EXPECT_FALSE(host.exec.Call("ONTICK", {}));
  EXPECT_FALSE(host.exec.Call("NOSUCH", {1}));
}

TEST(PLHost, NativesMayCallBackUntilTheNestingLimit) {
  TTestHost host;
  host.compiler.Declare("procedure Again;");
  int depth = 0;
  // Again and Deeper call each other through the host, so each round nests one more executor call.
  // The counter rises before the call, and the false from the refused call travels back through
  // every native until RunMain itself fails.
  host.exec.RegisterNative("AGAIN", ":v", [&](TPLNativeCall& call) {
    ++depth;
    return call.exec.Call("DEEPER", {});
  });
  ASSERT_EQ(host.Build("procedure Deeper; begin Again; end; begin Deeper; end."), "");
  EXPECT_FALSE(host.exec.RunMain());
  EXPECT_EQ(host.exec.LastError().text, "Stack overflow");
  EXPECT_EQ(depth, PL_MaxHostNesting);
  // Still usable.
  ASSERT_EQ(host.Build("begin Writeln('ok'); end."), "");
  EXPECT_TRUE(host.exec.RunMain());
}

TEST(PLHost, NativesSeeTheirVarArgumentsInPlace) {
  TTestHost host;
  host.compiler.Declare("procedure Bump(var n: Integer; var s: string);");
  host.exec.RegisterNative("BUMP", "IS:v", [&](TPLNativeCall& call) {
    // The capital letters in the signature mark var parameters, so SetInt and SetStr write to the
    // script's own variables at once. That is why Show, called before the native returns, already
    // prints the new values.
    call.SetInt(0, call.Int(0) + 1);
    call.SetStr(1, call.Str(1) + "!");
    // A script run from here sees the variables as they are now.
    return call.exec.Call("SHOW", {});
  });
  // The output follows the calls: Bump(G, T) shows 2a!, and passing the same variables on through
  // Pass shows 3a!!. Bumping the record fields leaves G and T alone, so Show repeats 3a!! before
  // the record prints 1!. Local does the same with its own variables and ends with 6l!.
  ASSERT_EQ(host.Build("type R = record n: Integer; s: string; end; var G: Integer; T: string; Rec: R;"
                       " procedure Show; begin Writeln(IntToStr(G) + T); end;"
                       " procedure Pass(var x: Integer; var y: string); begin Bump(x, y); end;"
                       " procedure Local; var n: Integer; s: string; begin n := 5; s := 'l'; Bump(n, s); Writeln(IntToStr(n) + s); end;"
                       " begin G := 1; T := 'a'; Bump(G, T); Pass(G, T); Bump(Rec.n, Rec.s); Writeln(IntToStr(Rec.n) + Rec.s); Local; end."),
            "");
  ASSERT_TRUE(host.exec.RunMain()) << host.exec.LastError().text;
  EXPECT_EQ(host.out, "2a!\n3a!!\n3a!!\n1!\n3a!!\n6l!\n");
}

// Natives reach a field, element or character passed for a var parameter in
// place; one that a callback has taken away fails the native's call.
TEST(PLHost, NativesReachFieldsAndElementsInPlace) {
  TTestHost host;
  host.compiler.Declare("procedure Bump(var n: Integer; var s: string); procedure Mark(var c: Char);");
  host.exec.RegisterNative("BUMP", "IS:v", [&](TPLNativeCall& call) {
    call.SetInt(0, call.Int(0) + 1);
    call.SetStr(1, call.Str(1) + "!");
    return call.exec.Call("SHOW", {});
  });
  // A var Char uses the same signature letter as a var Integer and is read and set by its code, so
  // adding 1 turns the b in abc into c.
  host.exec.RegisterNative("MARK", "I:v", [&](TPLNativeCall& call) {
    call.SetInt(0, call.Int(0) + 1);
    return true;
  });
  // The first Bump changes only Rec and shows 1r! 0a; the second changes only A[1] and shows 1r!
  // 1a!.
  ASSERT_EQ(host.Build("type R = record n: Integer; s: string; end; var Rec: R; A: array of R; T: string;"
                       " procedure Show; begin Writeln(IntToStr(Rec.n) + Rec.s + ' ' + IntToStr(A[1].n) + A[1].s); end;"
                       " begin SetLength(A, 2); Rec.s := 'r'; A[1].s := 'a'; Bump(Rec.n, Rec.s); Bump(A[1].n, A[1].s);"
                       " T := 'abc'; Mark(T[2]); Writeln(T); end."),
            "");
  ASSERT_TRUE(host.exec.RunMain()) << host.exec.LastError().text;
  EXPECT_EQ(host.out, "1r! 0a\n1r! 1a!\nacc\n");


  TTestHost late;
  late.compiler.Declare("procedure Late(var n: Integer);");
  late.exec.RegisterNative("LATE", "I:v", [&](TPLNativeCall& call) {
    if (!call.exec.Call("SHRINK", {})) return false;
    // Shrink has cut the array to one element, so the reference to A[2] leads nowhere when this
    // write comes. The native still returns true, yet its call fails with an error that the script
    // catches, and the array keeps its length of 1.
    call.SetInt(0, 5);
    return true;
  });
  ASSERT_EQ(late.Build("var A: array of Integer; procedure Shrink; begin SetLength(A, 1); end;"
                       " begin SetLength(A, 3); try Late(A[2]) except Writeln(ExceptionMessage) end; Writeln(IntToStr(Length(A))); end."),
            "");
  ASSERT_TRUE(late.exec.RunMain()) << late.exec.LastError().text;
  EXPECT_EQ(late.out, "Index out of range\n1\n");
}

// The place reported is that of the statement running when the limit was met. For the recursion
// that is the inner call of R at row 1, column 20, not the first call in the main block.
TEST(PLHost, LimitsEndTheRunWithAPlace) {
  struct {
    const char* source;
    const char* error;
    int row, col;
  } cases[] = {
      {"begin\n  while true do ;\nend.", "Step limit exceeded", 2, 3},
      {"procedure R; begin R; end;\nbegin\n R; end.", "Stack overflow", 1, 20},
      {"var a: array of Integer;\nbegin SetLength(a, 20000000); end.", "Out of memory", 2, 7},
      {"var s: string; i: Integer; begin s := 'x'; for i := 1 to 30 do s := s + s; end.", "Out of memory", 1, 64},
  };
  for (const auto& c : cases) {
    TTestHost host;
    host.exec.stepLimit = 1000000;
    // The higher limit leaves the recursion and memory cases room to reach their own limits first;
    // the endless loop would use up either number.
    if (std::string(c.error) == "Step limit exceeded") host.exec.stepLimit = 1000;
    ASSERT_EQ(host.Build(c.source), "") << c.source;
    EXPECT_FALSE(host.exec.RunMain()) << c.source;
    const TPLError& e = host.exec.LastError();
    EXPECT_EQ(e.text, c.error) << c.source;
    EXPECT_EQ(e.pos.row, c.row) << c.source;
    EXPECT_EQ(e.pos.col, c.col) << c.source;
    EXPECT_LT(e.routine, host.exec.Program().routines.size());
    // The same host must compile and run again after the failure, so nothing of the aborted run
    // may linger in the executor.
    ASSERT_EQ(host.Build("begin Writeln('again'); end."), "");
    EXPECT_TRUE(host.exec.RunMain()) << c.source;
    EXPECT_EQ(host.out, "again\n");
  }
}

TEST(PLHost, TryDoesNotCatchTheLimits) {
  TTestHost host;
  host.exec.stepLimit = 1000;
  // The outer loop would enter the try block again if the handler ran, so a limit that scripts
  // could catch would never end the run. The empty output shows that the handler did not run.
  ASSERT_EQ(host.Build("begin while true do try while true do ; except Writeln('caught'); end; end."), "");
  EXPECT_FALSE(host.exec.RunMain());
  EXPECT_EQ(host.exec.LastError().text, "Step limit exceeded");
  EXPECT_EQ(host.out, "");
}

TEST(PLHost, LoadBindsNativesByNameAndSignature) {
  TTestHost host;
  host.compiler.Declare("function Missing(x: Integer): Integer;");
  // Compile is called directly because the declared native is not registered yet: compiling needs
  // only the declaration, and the missing native comes to light in Load.
  ASSERT_TRUE(host.compiler.Compile("begin Missing(1); end.", host.code));
  EXPECT_FALSE(host.exec.Load(host.code));
  EXPECT_EQ(host.exec.LastError().text, "Unknown native 'MISSING'");
  // The name now matches but the signature takes a string instead of an Integer, so loading still
  // fails. Registering the name once more with i:i replaces this entry.
  host.exec.RegisterNative("MISSING", "s:i", [](TPLNativeCall&) { return true; });
  EXPECT_FALSE(host.exec.Load(host.code));
  host.exec.RegisterNative("MISSING", "i:i", [](TPLNativeCall& c) {
    c.ReturnInt(c.Int(0) + 1);
    return true;
  });
  EXPECT_TRUE(host.exec.Load(host.code));
  // These are the eight header bytes that valid code begins with, and nothing after them, so a
  // good header alone is not enough.
  std::vector<uint8_t> junk = {'M', 'X', 'B', 'C', 2, 0, 0, 0};
  EXPECT_FALSE(host.exec.Load(junk));
  EXPECT_EQ(host.exec.LastError().text, "Invalid bytecode");
}

namespace {

// One executor takes every broken copy of the program in turn, each load
// clearing what the one before left, and then runs the program itself.
void FlipEveryByte(const std::vector<uint8_t>& code, const std::string& output) {
  TTestHost h;
  // A flipped byte can turn a jump into an endless loop that still loads, and the step limit is
  // what brings such a run to an end.
  h.exec.stepLimit = 100000;
  for (size_t i = 0; i < code.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and the whole byte, giving both near misses
    // and large jumps in indexes, counts and opcodes.
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> bad = code;
      bad[i] ^= mask;
      // Neither result is checked: a broken copy may be refused, fail while running or even run to
      // its end. What matters is that the process and the executor survive it.
      if (h.exec.Load(bad)) h.exec.RunMain();
    }
  }
  ASSERT_TRUE(h.exec.Load(code));
  // Broken copies that ran may have printed something, so the output is cleared before the intact
  // program is judged.
  h.out.clear();
  ASSERT_TRUE(h.exec.RunMain());
  EXPECT_EQ(h.out, output);
}

// The program prints its output, and so does it after every broken copy.
void RunAndFlip(const std::string& source, const std::string& output) {
  TTestHost a;
  ASSERT_EQ(a.Build(source), "");
  ASSERT_TRUE(a.exec.RunMain());
  EXPECT_EQ(a.out, output);
  FlipEveryByte(a.code, output);
}

}  // namespace

TEST(PLHost, BytecodeIsStableAndEveryFlippedByteIsSafe) {
  const char* source =
      "type TR = record a: Integer; s: string; end;\n"
      "var g: array of TR; n: Integer;\n"
      "function F(x: Integer): Integer; begin if x < 2 then Result := x else Result := F(x - 1) + x; end;\n"
      "begin SetLength(g, 2); g[1].s := 'ab'; try n := F(10) div (n - n); except Writeln(ExceptionMessage); end;\n"
      " case n of 0: Writeln(g[1].s); 1..3: ; end; end.";
  TTestHost a, b;
  ASSERT_EQ(a.Build(source), "");
  ASSERT_EQ(b.Build(source), "");
  // Two separate hosts must produce identical bytes for one source, which rules out anything in
  // the code that depends on addresses or on earlier compiles.
  EXPECT_EQ(a.code, b.code);
  ASSERT_TRUE(a.exec.RunMain());
  EXPECT_EQ(a.out, "Division by zero\nab\n");
  FlipEveryByte(a.code, "Division by zero\nab\n");
  // Code of the layout before Extended constants is refused, not misread.
  TPLProgram program;
  std::vector<uint8_t> old = a.code;
  // The unchanged bytes are read first, so the refusal below can only come from the byte that is
  // altered.
  ASSERT_TRUE(PL_ReadBytecode(old.data(), old.size(), program));
  ASSERT_GE(old.size(), 8u);
  EXPECT_EQ((std::vector<uint8_t>(old.begin(), old.begin() + 8)),
            (std::vector<uint8_t>{'M', 'X', 'B', 'C', 2, 0, 0, 0}));
  old[4] = 1;
  EXPECT_FALSE(PL_ReadBytecode(old.data(), old.size(), program));
}

TEST(PLHost, FlippedBytesOfExtendedCodeAreSafe) {
  // P makes g[1].v Sqrt(4) / 3, which times 3 prints 2. F halves 10 four times to 0.625 and adds 1
  // for each step, giving 4.625. Round(462.5) then goes to the even neighbour, 462.
  RunAndFlip("type TR = record n: Integer; v: Extended; end; var g: array of TR; e: Extended; s: array[0..1] of Extended;\n"
             "procedure P(var x: Extended); begin x := Sqrt(x) / 3; end;\n"
             "function F(x: Extended): Extended; begin if x > 1 then Result := F(x / 2) + 1 else Result := x; end;\n"
             "begin SetLength(g, 2); g[1].v := 4; P(g[1].v); s[1] := F(10); e := s[1]; P(s[0]);"
             " Writeln(FloatToStr(g[1].v * 3) + ' ' + FloatToStr(e) + ' ' + IntToStr(Round(e * 100))); end.",
             "2 4.625 462\n");
}

// Code must end in a return instruction: an operand word that reads like one
// lets the run fall off the end.
TEST(PLHost, CodeEndingInAnOperandIsRefused) {
  TTestHost host;
  ASSERT_EQ(host.Build("var i: Integer; begin i := i + 1; end."), "");
  TPLProgram base;
  ASSERT_TRUE(PL_ReadBytecode(host.code.data(), host.code.size(), base));
  ASSERT_EQ(base.routines[base.main].code.back(), static_cast<uint32_t>(OP_RET));
  TPLProgram bad = base;
  std::vector<uint32_t>& code = bad.routines[bad.main].code;
  // The final return becomes an addition with three operands, the last of which has the value of
  // OP_RET. A check that looked only at the last word would accept this, so the verifier has to
  // walk the code by instructions.
  code.back() = OP_ADDI_I64;
  code.insert(code.end(), {0, 0, OP_RET});
  std::vector<uint8_t> bytes = PL_WriteBytecode(bad);
  EXPECT_FALSE(PL_ReadBytecode(bytes.data(), bytes.size(), bad));
  bad = base;
  // A routine with no code has no return either and must be refused as well.
  bad.routines[bad.main].code.clear();
  bytes = PL_WriteBytecode(bad);
  EXPECT_FALSE(PL_ReadBytecode(bytes.data(), bytes.size(), bad));
}

TEST(PLHost, FlippedBytesOfPlaceReferencesAreSafe) {
  // The first P writes through all three references before it shrinks g, so nothing fails and t
  // becomes aZc. The second works on g[0], the only element left, and on t[3], which gives aZZ,
  // the length 1 and the string b.
  RunAndFlip("type TR = record n: Integer; s: string; v: array[1..2] of Integer; end; var g: array of TR; t: string;\n"
             "procedure P(var x: Integer; var s: string; var c: Char); begin Inc(x); s := s + 'b'; c := 'Z'; SetLength(g, 1); end;\n"
             "begin SetLength(g, 2); t := 'abc'; try P(g[1].v[2], g[1].s, t[2]); P(g[0].n, g[0].s, t[3]); except Writeln(ExceptionMessage); end;\n"
             " Writeln(t + IntToStr(Length(g)) + g[0].s); end.",
             "aZZ1b\n");
}

// A var parameter's pointer that only broken bytecode makes (a pair naming
// itself, a cell past the frames, a type that is none, a kind that is none)
// ends the run with "Invalid bytecode" and leaves the executor usable; a
// pair of cells past the frame is refused at load.
TEST(PLHost, BrokenPlacePointersFailCleanly) {
  TTestHost host;
  ASSERT_EQ(host.Build("begin end."), "");
  TPLProgram base;
  ASSERT_TRUE(PL_ReadBytecode(host.code.data(), host.code.size(), base));
  // The number of types is also the first index past the table. It goes into the upper half of
  // meta, where the type is kept.
  const uint64_t types = base.types.size();
  struct {
    const char* name;
    uint64_t pointer, container, meta;
  } cases[] = {
      {"a chain naming itself", PL_PtrElemCell | 1, PL_PtrElemRef | 1, 0},
      {"a frame cell past the frames", PL_PtrFrameCell | 0xFFFFFFFFu, 0, 0},
      {"a pair past the frames", PL_PtrElemCell | 0xFFFFFFFFu, 0, 0},
      {"a type that is none", PL_PtrElemCell | 1, PL_PtrFrameRef | 0, types << 32},
      {"a kind that is none", 9ull << 32, 0, 0},
      {"a character through a scalar", PL_PtrChar | 1, PL_PtrFrameCell | 0, 0},
  };
  for (const auto& c : cases) {
    TPLProgram p = base;
    p.constants = {c.pointer, c.container, c.meta};
    TPLRoutine& main = p.routines[p.main];
    main.cells = main.zeroCells = 4;
    // The constants go to the cells the pointers refer to: the pointer itself to cell 3, its
    // container and meta to the pair at cells 1 and 2. OP_LDP then reads through cell 3. In the
    // first case the container in cell 1 names pair 1 again, so following it would never end.
    main.code = {OP_LDK, 3, 0, OP_LDK, 1, 1, OP_LDK, 2, 2, OP_LDP, 0, 3, OP_RET};
    // Loading succeeds because these pointers are only values in the constant table; they take on
    // meaning when the instruction follows them, so the check has to happen at run time.
    ASSERT_TRUE(host.exec.Load(PL_WriteBytecode(p))) << c.name;
    EXPECT_FALSE(host.exec.RunMain()) << c.name;
    EXPECT_EQ(host.exec.LastError().text, "Invalid bytecode") << c.name;
  }
  TPLProgram p = base;
  TPLRoutine& main = p.routines[p.main];
  main.cells = main.zeroCells = 4;
  // Here the pair is named by an operand, which can be checked at load. With four cells, 0 to 3, a
  // pair starting at 3 would need cell 4; starting at 2 it just fits.
  main.code = {OP_ADDRE_S, 0, 3, 1, 2, 0, OP_RET};
  EXPECT_FALSE(host.exec.Load(PL_WriteBytecode(p)));
  main.code[2] = 2;
  EXPECT_TRUE(host.exec.Load(PL_WriteBytecode(p)));
  EXPECT_EQ(host.Run("begin Writeln('again'); end."), "again\n");
}

// Only broken bytecode guards an instruction with a handler at or before it;
// landing there counts as a step, so a fault caught again and again ends.
TEST(PLHost, AHandlerThatFaultsForeverEndsAtTheStepLimit) {
  TTestHost host;
  TPLProgram p = host.Program("begin end.");
  TPLRoutine& main = p.routines[p.main];
  main.cells = main.zeroCells = 1;
  // Cell 0 starts at zero, so the division always faults. The handler covers its four words and
  // lands on the division again, so without counting the landing as a step this would run forever.
  main.code = {OP_DIV_I32, 0, 0, 0, OP_RET};
  main.handlers = {{0, 4, 0}};
  host.exec.stepLimit = 1000;
  ASSERT_TRUE(host.exec.Load(PL_WriteBytecode(p)));
  EXPECT_FALSE(host.exec.RunMain());
  EXPECT_EQ(host.exec.LastError().text, "Step limit exceeded");
  EXPECT_EQ(host.Run("begin Writeln('again'); end."), "again\n");
}

// A type may name only an earlier type as its element or parent, whatever
// its kind: the host reads the element of every global that names one. Only
// a real is Extended: the host reads ten bytes of that one's two cells.
TEST(PLHost, TypesWhoseFactsDisagreeAreRefusedAtLoad) {
  TTestHost host;
  TPLProgram base = host.Program("var n: Integer; a: array of Integer; begin end.");
  ASSERT_EQ(base.globals.size(), 2u);
  const uint32_t n = base.globals[0].type, a = base.globals[1].type;
  const uint32_t types = static_cast<uint32_t>(base.types.size());
  struct {
    const char* name;
    uint32_t type, elem;
    uint8_t base;
  } cases[] = {
      {"an integer naming a type past the table", n, types, PLB_Integer},
      {"an integer naming the largest index", n, PL_NoType - 1, PLB_Integer},
      {"an integer naming itself", n, n, PLB_Integer},
      {"an array naming itself", a, a, PLB_DynArray},
      {"an array naming none", a, PL_NoType, PLB_DynArray},
      {"an Extended integer", n, PL_NoType, PLB_Extended},
  };
  for (const auto& c : cases) {
    TPLProgram p = base;
    p.types[c.type].elem = c.elem;
    p.types[c.type].base = c.base;
    EXPECT_FALSE(host.exec.Load(PL_WriteBytecode(p))) << c.name;
    EXPECT_EQ(host.exec.LastError().text, "Invalid bytecode") << c.name;
    // A refused load leaves no globals behind, and asking for one by index then gives an empty
    // entry.
    EXPECT_EQ(host.exec.GlobalCount(), 0u) << c.name;
    EXPECT_EQ(host.exec.Global(0).name, "") << c.name;
  }
  ASSERT_TRUE(host.exec.Load(host.code));
  EXPECT_EQ(host.exec.Global(1).elemBase, PLB_Integer);
  EXPECT_EQ(host.exec.Global(1).elemSize, 4u);
  // Static arrays past what the host spells out.
  base = host.Program("var m: array[0..1, 0..2097151] of Byte; begin end.");
  // The source declares two rows of 2097152 elements. Raising only the outer length to 3 makes
  // 6291456 elements in total, more than the loader accepts.
  base.types[base.globals[0].type].length = 3;
  EXPECT_FALSE(host.exec.Load(PL_WriteBytecode(base)));
  EXPECT_EQ(host.exec.LastError().text, "Invalid bytecode");
}

TEST(PLHost, UnitsDefinesAndTheExportCheck) {
  TTestHost host;
  std::vector<std::string> asked;
  // Unit names arrive in upper case, and SYSTEM is asked for first although the source never
  // mentions it. The declarations made here become visible to the script, and returning false
  // turns the unit into an error at its place in the uses clause.
  host.compiler.options.uses = [&](const std::string& unit, TPLCompiler& c) {
    asked.push_back(unit);
    if (unit == "SYSTEM") return c.Declare("const Answer = 42; type TList = array of Integer;");
    return unit == "EXTRA" && c.Declare("function Twice(x: Integer): Integer;");
  };
  std::vector<std::string> checked;
  // The callback sees each script routine with its result type, parameter modes and position: F
  // gives base 6, two parameters and row 2. Returning false together with an added error fails the
  // build, as the procedure Bad shows at the end.
  host.compiler.options.exportCheck = [&](const TPLExportInfo& info, TPLCompiler& c) {
    checked.push_back(info.name + ":" + std::to_string(info.resultBase) + ":" + std::to_string(info.modes.size()) + "@" +
                      std::to_string(info.pos.row));
    if (info.name == "BAD") c.AddMessage(TPLMessageKind::Error, "refused");
    return info.name != "BAD";
  };
  // The spelling differs from the script's TARNO on purpose, since defines are matched without
  // regard to case. The guarded line prints Twice(42) + 1 = 85.
  host.compiler.options.defines = {"Tarno"};
  host.exec.RegisterNative("TWICE", "i:i", [](TPLNativeCall& c) {
    c.ReturnInt(c.Int(0) * 2);
    return true;
  });
  EXPECT_EQ(host.Run("uses extra;\nfunction F(var a: Integer; b: string): Integer; begin Result := a; end;\n"
                     "var l: TList; begin SetLength(l, 1); {$IFDEF TARNO}Writeln(IntToStr(Twice(Answer) + Length(l)));{$ENDIF} end."),
            "85\n");
  EXPECT_EQ(asked, (std::vector<std::string>{"SYSTEM", "EXTRA"}));
  EXPECT_EQ(host.compiler.UsedUnits(), (std::vector<std::string>{"SYSTEM", "EXTRA"}));
  EXPECT_EQ(checked, (std::vector<std::string>{"F:6:2@2"}));
  EXPECT_EQ(host.Build("uses Nope; begin end."), "[Error] (1:6): Unit 'NOPE' not found or contains errors\r\n");
  EXPECT_NE(host.Build("procedure Bad; begin end;").find("refused"), std::string::npos);
}

TEST(PLHost, DeepNestingIsRefusedNotRecursedInto) {
  TTestHost host;
  // 5000 levels would cost the parser deep recursion of its own, so it must stop at a limit and
  // report it. The blocks below have no matching end, yet the depth error has to appear as well.
  std::string parens = "var i: Integer; begin i := " + std::string(5000, '(') + "1" + std::string(5000, ')') + "; end.";
  EXPECT_NE(host.Build(parens).find("Nesting too deep"), std::string::npos);
  std::string blocks = "begin ";
  for (int i = 0; i < 5000; ++i) blocks += "begin ";
  EXPECT_NE(host.Build(blocks).find("Nesting too deep"), std::string::npos);
  // The word event is reserved in the default table, so it cannot name a variable.
  EXPECT_NE(host.Build("var event: Integer; begin end.").find("Identifier expected"), std::string::npos);
}

// A compiler of its own language: another table of reserved words, another
// heading word; the words the table lacks are names like any other.
TEST(PLHost, ACompilerCanHaveItsOwnReservedWordsAndHeading) {
  TTestHost host;
  // CLASS and PROGRAM are left out and so can name variables. MODEL is in the table and is also
  // set as the heading; a source starting with program then meets an ordinary name where BEGIN is
  // expected.
  host.compiler.options.keywords = {"BEGIN", "CONST", "END", "MODEL", "PROCEDURE", "VAR"};
  host.compiler.options.heading = "MODEL";
  EXPECT_EQ(host.Run("model m; begin Writeln('m'); end."), "m\n");
  EXPECT_EQ(host.Run("var Class, Program: string; begin Class := 'c'; Program := 'p'; Writeln(Class + Program); end."),
            "cp\n");
  EXPECT_EQ(host.Run("program p; begin end."), "COMPILE: [Error] (1:1): 'BEGIN' expected\r\n");
  // The options belong to one compiler, so a second host still has the default words and heading.
  TTestHost plain;
  EXPECT_EQ(plain.Run("program p; begin Writeln('p'); end."), "p\n");
  EXPECT_EQ(plain.Run("model m; begin end."), "COMPILE: [Error] (1:1): 'BEGIN' expected\r\n");
}

// Real var parameters take a native's value at their own precision.
TEST(PLHost, NativesSetRealVarArguments) {
  TTestHost host;
  host.compiler.Declare("procedure Store(var e: Extended; var d: Double);");
  host.exec.RegisterNative("STORE", "XF:v", [&](TPLNativeCall& call) {
    call.SetExtended(0, 1.0L + std::ldexp(1.0L, -60));  // no double holds it
    call.SetReal(1, 0.1);
    return true;
  });
  // The value stored is 1 + 2^-60, and 1152921504606846976 is 2^60, so the scaled difference
  // prints 1 only if all the low bits arrived; through a Double it would print 0. The three lines
  // cover globals, record fields and locals.
  EXPECT_EQ(host.Run("type R = record e: Extended; d: Double; end; var G: R; e: Extended; d: Double;"
                     " procedure Show(e: Extended; d: Double); begin Writeln(FloatToStr((e - 1) * 1152921504606846976) + ' ' + FloatToStr(d * 10)); end;"
                     " procedure Local; var x: Extended; y: Double; begin Store(x, y); Show(x, y); end;"
                     " begin Store(e, d); Show(e, d); Store(G.e, G.d); Show(G.e, G.d); Local; end."),
            "1 1\n1 1\n1 1\n");
}
