// Extended: 80-bit reals in two cells, wherever a scalar can live.
#include <gtest/gtest.h>

#include <cstring>

#include "pl_host.h"
#include "scripting/lang/pl_opcodes.h"

namespace {

// Copies the ten bytes PL_XBytes gives into a vector, so they compare directly with the bytes
// vector of a TPLGlobalInfo.
std::vector<uint8_t> Bytes(long double v) {
  TPLExtendedBytes b = PL_XBytes(v);
  return {b.begin(), b.end()};
}

}  // namespace

// Most rows print what rounding leaves behind, so a detour through Double shows in the text.
// Sqrt(2) squared minus 2 is -2^-63, printed as -1.0842021724855E-19, with 64 mantissa bits, but
// 2^-51, printed as 4.44089209850063E-16, with a Double's 53.
TEST(PLExtended, ArithmeticKeepsSixtyFourMantissaBits) {
  // The operands sit where the two precisions part. 9007199254740993 is 2^53 + 1, the first
  // integer a Double cannot hold. Near 1 an Extended steps by 2^-63, about 1.08E-19, so 1 + 1e-18
  // stays above 1, while a Double steps by about 2.2E-16 and falls back to 1. 1e19 lies past the
  // largest Int64, so Round raises an error that the script can catch.
  static const TPLCase cases[] = {
      {"square root", "var e: Extended; begin e := 2; e := Sqrt(e); Writeln(FloatToStr(e * e - 2)); end.", "-1.0842021724855E-19\n"},
      {"a double stays a double", "var d: Double; begin d := 2; d := Sqrt(d); Writeln(FloatToStr(d * d - 2)); end.", "4.44089209850063E-16\n"},
      {"literals", "var e: Extended; begin e := 0.1; Writeln(FloatToStr(e * 3 - 0.3)); end.", "0\n"},
      {"double literals", "var d: Double; begin d := 0.1; Writeln(FloatToStr(d * 3 - 0.3)); end.", "5.55111512312578E-17\n"},
      {"range past double", "var e: Extended; begin e := 1e300; e := e * e; Writeln(FloatToStr(e) + ' ' + FloatToStr(-e / 1e590)); end.", "1E600 -10000000000\n"},
      {"folded constants", "const C: Extended = 1 + 1e-18; D = 1 + 1e-18; var e: Extended; x: Double; begin e := 1; x := D;"
       " if C > e then Writeln('more'); if D > e then Writeln('untyped'); if x = 1 then Writeln('double'); end.", "more\nuntyped\ndouble\n"},
      {"to double rounds", "var e: Extended; d: Double; s: Single; begin e := 1; e := e + 1e-18; d := e; s := e; if (d = 1) and (s = 1) then Writeln('one'); end.", "one\n"},
      {"integers convert exactly", "var e: Extended; i: Int64; begin i := 9007199254740993; e := i; Writeln(IntToStr(Round(e)) + ' ' + IntToStr(Trunc(e + 0.5))); end.",
       "9007199254740993 9007199254740993\n"},
      {"round half to even", "var e: Extended; begin e := 2.5; Writeln(IntToStr(Round(e)) + ' ' + IntToStr(Round(e + 1)) + ' ' + IntToStr(Round(-e)) + ' ' + IntToStr(Trunc(-e - 0.2))); end.",
       "2 4 -2 -2\n"},
      {"round out of range", "var e: Extended; begin e := 1e19; try Writeln(IntToStr(Round(e))); except Writeln(ExceptionMessage); end; end.",
       "Invalid floating point operation\n"},
      {"comparisons and branches", "var e, f: Extended; n: Integer; begin e := 1; f := e + 1e-18; n := 0; if f > e then n := n + 1; if f <> e then n := n + 10;"
       " if not (f <= e) then n := n + 100; if e < f then n := n + 1000; if (f = e) or (f < e) then n := 0; Writeln(IntToStr(n)); end.", "1111\n"},
      {"not a number", "var e: Extended; begin e := 0; e := e / e; if e <> e then Writeln('nan'); if not (e < 1) and not (e >= 1) then Writeln('unordered'); Writeln(FloatToStr(e)); end.",
       "nan\nunordered\nNAN\n"},
      {"mixed with integers and doubles", "var e: Extended; d: Double; i: Integer; begin i := 3; d := 0.5; e := i * d + i / 4 - d * 2; Writeln(FloatToStr(e)); end.", "1.25\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// An Extended takes two cells, so each parameter, copy, index and reference has to move both. Most
// rows carry Sqrt(2) or 1 + 1e-18 through one kind of place, because losing the low bits on the
// way would change the printed residue or the outcome of a comparison.
TEST(PLExtended, EveryPlaceHoldsBothCells) {
  // In the static array row a[1] becomes Sqrt(0 + 1 + 1) and a[3] becomes Sqrt(0 + 3 + 1) = 2,
  // which also relies on elements starting at zero. In the record row the string between the two
  // Extended fields, and the fields around them, must survive the copy. 20! is below 2^63, so
  // dividing it by 1000 gives exactly 2432902008176640.
  static const TPLCase cases[] = {
      {"parameters and results", "function Third(x: Extended): Extended; begin Result := x / 3; end;\n"
       "procedure Twice(var x: Extended); begin x := x * 2; end;\n"
       "procedure Fill(out x: Extended; n: Extended); begin x := Sqrt(n); end;\n"
       "var e: Extended; begin e := Third(1); Twice(e); Writeln(FloatToStr(e * 3 - 2)); Fill(e, 2); Writeln(FloatToStr(e * e - 2)); end.", "0\n-1.0842021724855E-19\n"},
      {"globals across routines", "var g: Extended; procedure P; begin g := Sqrt(g); end; begin g := 2; P; Writeln(FloatToStr(g * g - 2)); end.", "-1.0842021724855E-19\n"},
      {"record fields", "type TR = record a: Integer; v: Extended; s: string; w: Extended; end;\n"
       "var p, q: TR; begin p.a := 7; p.v := 2; p.v := Sqrt(p.v); p.s := 'p'; p.w := 2.5; q := p; q.v := q.v * q.v;"
       " Writeln(FloatToStr(q.v - 2) + ' ' + FloatToStr(p.w + q.w) + ' ' + IntToStr(q.a) + q.s); end.", "-1.0842021724855E-19 5 7p\n"},
      {"static arrays", "var a: array[1..3] of Extended; i: Integer; begin for i := 1 to 3 do a[i] := Sqrt(a[i] + i + 1); Writeln(FloatToStr(a[1] * a[1] - 2) + ' ' + FloatToStr(a[3])); end.",
       "-1.0842021724855E-19 2\n"},
      {"dynamic arrays grow and keep", "var a: array of Extended; begin SetLength(a, 2); a[1] := 2; a[1] := Sqrt(a[1]); SetLength(a, 5);"
       " Writeln(IntToStr(Length(a)) + ' ' + IntToStr(High(a)) + ' ' + IntToStr(Low(a)) + ' ' + FloatToStr(a[1] * a[1] - 2) + ' ' + FloatToStr(a[4])); end.",
       "5 4 0 -1.0842021724855E-19 0\n"},
      {"past the end", "var a: array of Extended; begin SetLength(a, 2); try a[2] := 1; except Writeln(ExceptionMessage); end; try Writeln(FloatToStr(a[-1])); except Writeln(ExceptionMessage); end; end.",
       "Index out of range\nIndex out of range\n"},
      {"var elements and fields", "type TR = record n: Integer; v: Extended; end;\n"
       "procedure Add(var x: Extended; y: Extended); begin x := x + y; end;\n"
       "var r: array of TR; a: array of Extended; begin SetLength(r, 2); SetLength(a, 3); r[1].v := 1; a[2] := 1;"
       " Add(r[1].v, 1e-18); Add(a[2], 1e-18); if (r[1].v > 1) and (a[2] > 1) and (a[1] = 0) and (r[0].v = 0) then Writeln('both'); end.", "both\n"},
      {"open arrays", "function Sum(const a: array of Extended): Extended; var k: Integer; begin Result := 0; for k := 0 to High(a) do Result := Result + a[k]; end;\n"
       "var e: Extended; begin e := 1e-18; Writeln(FloatToStr(Sum([1, 0.5, 0.25]))); if Sum([1, e]) > 1 then Writeln('kept'); end.", "1.75\nkept\n"},
      {"recursion", "function Fact(n: Integer): Extended; begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1); end;\n"
       "begin Writeln(FloatToStr(Fact(25)) + ' ' + IntToStr(Round(Fact(20) / 1000))); end.", "1.5511210043331E25 2432902008176640\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// Computing in Double inside a built-in would lose what these rows print: Pi differs between the
// two types by about 1.2E-16, and 1e4000 is far beyond the range of a Double.
TEST(PLExtended, BuiltinsComputeInExtended) {
  // The low bits row can be worked by hand. 1 + 1e-18 rounds to 1 plus nine steps of 2^-63, so
  // Frac gives 9.75781955E-19; taking away 1e-18 and scaling by 1e18 leaves -0.0242180.
  static const TPLCase cases[] = {
      {"int, frac, abs", "var e: Extended; begin e := -7.75; Writeln(FloatToStr(Int(e)) + ' ' + FloatToStr(Frac(e)) + ' ' + FloatToStr(Abs(e)) + ' ' + FloatToStr(Sqr(e))); end.",
       "-7 -0.75 7.75 60.0625\n"},
      {"frac keeps the low bits", "var e: Extended; begin e := 1e-18; e := e + 1; Writeln(FloatToStr((Frac(e) - 1e-18) * 1e18)); end.", "-0.024218044763046\n"},
      {"trigonometry", "var e: Extended; begin e := 1; Writeln(FloatToStr(Sin(e)) + ' ' + FloatToStr(Cos(e)) + ' ' + FloatToStr(ArcTan(e) * 4 - Pi)); end.",
       "0.841470984807897 0.54030230586814 0\n"},
      // Exact to the last bit on every processor: e^(ln 3, rounded) lies 0.48 ulp
      // below 3, so its nearest long double is 3 itself.
      {"logarithms", "var e: Extended; begin e := 3; Writeln(FloatToStr(Ln(e * 10 / 3)) + ' ' + FloatToStr(Exp(e / 3)) + ' ' + FloatToStr(Exp(Ln(e)) - 3)); end.",
       "2.30258509299405 2.71828182845905 0\n"},
      {"pi", "var e: Extended; d: Double; begin e := Pi; d := Pi; Writeln(FloatToStr((e - d) * 1e17)); end.", "12.2514845490862\n"},
      {"text", "var e: Extended; begin e := StrToFloat('1e4000'); Writeln(FloatToStr(e) + ' ' + FloatToStr(StrToFloat(' 0.1 ') * 3 - 0.3)); e := 1; Writeln(FloatToStr(e / 3)); end.",
       "1E4000 0\n0.333333333333333\n"},
      {"bad text", "begin try Writeln(FloatToStr(StrToFloat('1x'))); except Writeln(ExceptionMessage); end; end.", "'1x' is not a valid floating point value\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// A built-in picks its form by its argument's type, and the argument runs once.
TEST(PLExtended, BuiltinArgumentsRunOnce) {
  TTestHost host;
  // Both functions count their calls in n. Next makes n 1 and returns -1, so Abs prints 1 and n
  // prints 1; NextX then makes n 2 and returns 2. A second evaluation of either argument would
  // raise the n printed after it. The text also depends on the operands of + being evaluated from
  // left to right.
  EXPECT_EQ(host.Run("var n: Integer; function Next: Integer; begin n := n + 1; Result := -n; end;\n"
                     "function NextX: Extended; begin n := n + 1; Result := n; end;\n"
                     "begin Writeln(IntToStr(Abs(Next)) + IntToStr(n)); Writeln(IntToStr(Round(NextX)) + IntToStr(n)); end."),
            "11\n22\n");
}

TEST(PLExtended, GlobalsShowTenBytes) {
  TTestHost host;
  // Dividing by zero in a typed Extended constant must fold to an infinity or a NaN instead of
  // stopping the compile. The two constants take no global index: E is global 0 and the rest
  // follow in the order they are declared.
  ASSERT_EQ(host.Build("const Inf: Extended = 1 / 0; Nan: Extended = 0 / 0;\n"
                       "type TR = record a: Byte; x: Extended; b: Byte; end;\n"
                       "var E: Extended; R: TR; A: array of Extended; S: array[0..1] of Extended; P, M, N: Extended;\n"
                       "begin E := 1; R.a := 1; R.x := -2; R.b := 3; SetLength(A, 2); A[1] := 1; S[0] := 0.5; P := Inf; M := -Inf; N := Nan;"
                       " if N <> N then Writeln('nan'); end."),
            "");
  ASSERT_TRUE(host.exec.RunMain());
  EXPECT_EQ(host.out, "nan\n");
  TPLGlobalInfo e = host.exec.Global(0);
  EXPECT_EQ(e.base, PLB_Extended);
  // The layout is little-endian: eight mantissa bytes whose top bit, the 0x80, is the explicit
  // leading one, then sign and exponent in two bytes. For 1.0 the exponent word is the bias,
  // 0x3FFF.
  EXPECT_EQ(e.bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  TPLGlobalInfo r = host.exec.Global(1);
  ASSERT_EQ(r.fields.size(), 3u);
  EXPECT_EQ(r.fields[1].base, PLB_Extended);
  // Fields are shown packed, without alignment: the Byte takes offset 0, the Extended offsets 1 to
  // 10, and the last Byte offset 11, which makes twelve bytes in all.
  EXPECT_EQ(r.fields[1].offset, 1u);
  EXPECT_EQ(r.fields[2].offset, 11u);
  // For -2 the exponent word is 0x4000 with the sign bit set, 0xC000, stored low byte first
  // between the two Byte fields.
  EXPECT_EQ(r.bytes, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0, 3}));
  TPLGlobalInfo a = host.exec.Global(2);
  EXPECT_EQ(a.elemBase, PLB_Extended);
  EXPECT_EQ(a.elemSize, 10u);
  // A[0] was never assigned and must read as ten zero bytes, followed directly by the ten of A[1].
  std::vector<uint8_t> two(10, 0);
  std::vector<uint8_t> one = Bytes(1.0L);
  two.insert(two.end(), one.begin(), one.end());
  EXPECT_EQ(a.bytes, two);
  TPLGlobalInfo s = host.exec.Global(3);
  EXPECT_EQ(s.staticLength, 2);
  // The static array shows both elements even though the script sets only S[0], so the expected
  // bytes are padded with zeros to twenty.
  std::vector<uint8_t> half = Bytes(0.5L);
  half.resize(20, 0);
  EXPECT_EQ(s.bytes, half);
  EXPECT_EQ(host.exec.Global(4).bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
  EXPECT_EQ(host.exec.Global(5).bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}));
  // Only what makes the value a quiet NaN is compared: an exponent of all ones and the top two
  // mantissa bits. The sign bit is masked out and the rest of the payload is left open.
  std::vector<uint8_t> nan = host.exec.Global(6).bytes;
  ASSERT_EQ(nan.size(), 10u);
  EXPECT_EQ(nan[9] & 0x7F, 0x7F);
  EXPECT_EQ(nan[8], 0xFF);
  EXPECT_EQ(nan[7] & 0xC0, 0xC0);
}

TEST(PLExtended, NativesReadAndGiveExtended) {
  TTestHost host;
  host.compiler.Declare("function Half(const v: Extended): Extended;");
  TPLImport imp;
  host.compiler.Declare("function Rounded(const v: Extended): Double;");
  // Peek has to stay the last declaration, because LastNative below is expected to describe it.
  host.compiler.Declare("function Peek(var v: Extended; n: Integer): Extended;");
  // The signature lists the parameters before the colon and the result after it: x is an Extended,
  // f a Double, i an Integer, and a capital letter marks a var parameter. It has to agree with the
  // declaration.
  host.exec.RegisterNative("HALF", "x:x", [](TPLNativeCall& c) {
    c.ReturnExtended(c.Extended(0) / 2);
    return true;
  });
  // Real reads the Extended argument as a Double, so the low bits of Sqrt(2) are gone when the
  // script squares the result. That is why the residue grows from -1.08E-19 to 2.73E-16.
  host.exec.RegisterNative("ROUNDED", "x:f", [](TPLNativeCall& c) {
    c.ReturnReal(c.Real(0));
    return true;
  });
  // A native declared with an Extended result may also answer with ReturnReal. Peek(e, 1) is then
  // Sqrt(2) rounded to Double, and with only one rounded factor the residue is half that of
  // Rounded, 1.366E-16.
  host.exec.RegisterNative("PEEK", "Xi:x", [](TPLNativeCall& c) {
    c.ReturnReal(static_cast<double>(c.Extended(0) * c.Int(1)));
    return true;
  });
  EXPECT_EQ(host.Run("type TR = record n: Integer; v: Extended; end; var e, h: Extended; r: array of TR;\n"
                     "begin e := 2; e := Sqrt(e); h := Half(e); Writeln(FloatToStr(h * h * 4 - 2)); h := Rounded(e); Writeln(FloatToStr(h * h - 2));"
                     " SetLength(r, 2); r[1].v := 1.5; Writeln(FloatToStr(Peek(r[1].v, 3)) + ' ' + FloatToStr(Peek(e, 1) * e - 2)); end."),
            "-1.0842021724855E-19\n2.73435787900844E-16\n4.5 1.36609473733174E-16\n");
  ASSERT_TRUE(host.compiler.LastNative(imp));
  EXPECT_EQ(imp.signature, "Xi:x");
}

// Every operand naming an Extended's two cells, a global pair or an
// Extended constant is refused once it points one past what there is.
TEST(PLExtended, TheVerifierChecksBothCells) {
  TTestHost host;
  ASSERT_EQ(host.Build("var g: Extended; function F(x: Extended): Extended; var t: Extended; begin t := x * 0.5; g := t; Result := t + g; end;"
                       " begin Writeln(FloatToStr(F(4))); end."),
            "");
  // The decoded program serves as the pattern for the broken copies, which are encoded again and
  // handed to the reader, so the check covers the same path that real bytecode takes.
  TPLProgram base;
  ASSERT_TRUE(PL_ReadBytecode(host.code.data(), host.code.size(), base));
  size_t tried = 0;
  for (size_t ri = 0; ri < base.routines.size(); ++ri) {
    const TPLRoutine& r = base.routines[ri];
    // PL_OpOperands gives one character for each operand word, so an instruction is one word
    // longer than that string. Stepping any other way would take operands for opcodes.
    for (size_t pc = 0; pc < r.code.size(); pc += 1 + std::strlen(PL_OpOperands(r.code[pc]))) {
      const char* kinds = PL_OpOperands(r.code[pc]);
      for (size_t k = 0; kinds[k]; ++k) {
        // An operand of kind x or w names the first of two cells, so the last cell is already too
        // far: its partner would lie one past the end. An e operand is an index into
        // wideConstants, so the first bad value is the size of that table. Other kinds give 0 and
        // are skipped.
        uint32_t limit = kinds[k] == 'x' ? r.cells - 1 : kinds[k] == 'w' ? base.globalCells - 1 : kinds[k] == 'e' ? static_cast<uint32_t>(base.wideConstants.size()) : 0;
        if (!limit) continue;
        // Every trial starts from a new copy, so exactly one operand is wrong at a time. Reading
        // back into bad is harmless to the next trial for the same reason.
        TPLProgram bad = base;
        bad.routines[ri].code[pc + 1 + k] = limit;
        std::vector<uint8_t> bytes = PL_WriteBytecode(bad);
        EXPECT_FALSE(PL_ReadBytecode(bytes.data(), bytes.size(), bad)) << PL_OpName(r.code[pc]) << " operand " << k;
        ++tried;
      }
    }
  }
  // Without this floor the loops could match no operand at all, for example after a change to the
  // kind letters, and still pass.
  EXPECT_GE(tried, 6u);
  ASSERT_TRUE(host.exec.RunMain());
  EXPECT_EQ(host.out, "4\n");
}
