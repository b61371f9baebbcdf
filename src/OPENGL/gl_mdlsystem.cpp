/*
 * Supplies what a model script sees as its built-in unit: type and constant text for the compiler,
 * and native routines paired with their Pascal declarations. Natives read their arguments by
 * position, so the parameter order in a declaration has to match the indexes its native uses. Some
 * natives are borrowed by name from the actor scripts' unit, others are written here, and the GL
 * ones forward to the recording routines. The types must be declared before the routines, whose
 * parameters use them.
 */
#include "OPENGL/gl_mdlsystem.h"

#include <cmath>
#include <map>

#include "Base/c_print.h"
#include "Base/m_intmath.h"
#include "Base/m_strings.h"
#include "Base/m_transcend.h"
#include "OPENGL/gl_mdlrecord.h"
#include "scripting/lang/pl_compiler.h"
#include "scripting/ps_format.h"
#include "scripting/ps_sysfuncs.h"
#include "scripting/ps_units.h"

namespace {

// Real (a Double) is the language's own.
const char* const kTypes =
    "type TIntegerArray = array of integer; TInt64Array = array of int64; TLongWordArray = array of LongWord;"
    " TSingleArray = array of single; TFloatArray = array of single; TDoubleArray = array of double;"
    " TExtendedArray = array of extended; float = single; GLenum = longword; GLboolean = boolean;"
    " GLbitfield = longword; GLbyte = Shortint; GLshort = SmallInt; GLint = Integer; GLsizei = Integer;"
    " GLubyte = Byte; GLushort = Word; GLuint = longword; GLfloat = Single; GLclampf = Single; GLdouble = Double;"
    " GLclampd = Double; GLint64 = int64;";

// Infinity - Infinity is the x87's default NaN: sign set, quiet. MAXINT is
// the language's own.
const char* const kConstants =
    "const Infinity: extended = 1e5000; NegInfinity: extended = -1e5000; NaN: extended = Infinity - Infinity;"
    " GL_LINES: longword = 1; GL_LINE_LOOP: longword = 2; GL_LINE_STRIP: longword = 3;"
    " GL_TRIANGLES: longword = 4; GL_TRIANGLE_STRIP: longword = 5; GL_TRIANGLE_FAN: longword = 6;"
    " GL_QUADS: longword = 7; GL_QUAD_STRIP: longword = 8; GL_POLYGON: longword = 9;"
    " GL_MODELVIEW: longword = 5888; GL_PROJECTION: longword = 5889; GL_TEXTURE: longword = 5890;"
    " GL_COLOR: longword = 6144;";

// A native that cannot fail.
TPLNative Do(void (*f)(TPLNativeCall&)) {
  // The comma runs f first and then answers true, the sign of success to the executor. A native
  // that can fail, such as those of ToInteger, has to be written without this wrapper.
  return [f](TPLNativeCall& call) { return f(call), true; };
}

// Narrows the argument to the single precision in which commands are stored.
float F32(const TPLNativeCall& call, size_t i) { return static_cast<float>(call.Real(i)); }

// The routine a declaration names, upper case.
std::string RoutineName(const std::string& decl) {
  // Takes the word after the first space: "function Tan(const parm: Extended)" starts at 9, stops
  // at the bracket and gives TAN, while "procedure glEnd;" stops at the semicolon. Upper case
  // makes the lookup ignore how a declaration is spelled, as Pascal does.
  const size_t start = decl.find(' ') + 1;
  const size_t end = decl.find_first_of("(:; ", start);
  return UpperCaseAscii(decl.substr(start, end - start));
}

// The natives of the actor scripts' SYSTEM by routine name.
std::map<std::string, TPLNative> ActorSystemNatives() {
  TProcedureList list("SYSTEM");
  PS_AddSystemProcedures(list);
  std::map<std::string, TPLNative> natives;
  // Should two declarations share a name, emplace keeps the first one.
  for (const TProcedureItem& item : list.Items) natives.emplace(RoutineName(item.Decl), item.Proc);
  return natives;
}

// Argument 0 is the format and argument 1 the open array, so this fits only routines declared with
// those two in that order.
std::string FormatArgs(const TPLNativeCall& call) { return MDL_Format(call.Str(0), call.ConstItems(1)); }

TPLNative Unary(long double (*f)(long double)) {
  // Argument and result stay in long double, so nothing is rounded to double on the way.
  return [f](TPLNativeCall& c) { return c.ReturnExtended(f(c.Extended(0))), true; };
}

// Ceil and Floor answer an Integer; beyond its range the call fails.
TPLNative ToInteger(long double (*f)(long double)) {
  return [f](TPLNativeCall& c) {
    const long double r = f(c.Extended(0));
    // Tested before the cast, because converting an out-of-range value to int32_t is undefined in
    // C++. The condition is written as a negated "in range" so that NaN, which fails both
    // comparisons, is refused too. Ceil of 2147483646.5 gives 2147483647 and passes; Ceil of
    // 2147483647.5 gives 2147483648 and fails the call.
    if (!(r >= -2147483648.0L && r <= 2147483647.0L)) return c.Fail("Invalid floating point operation");
    c.ReturnInt(static_cast<int32_t>(r));
    return true;
  };
}

long double IntPower(long double base, int32_t exponent) {
  // The magnitude is taken in unsigned arithmetic because -2147483648 has no positive int32_t
  // counterpart; here it becomes 2147483648.
  uint32_t n = exponent < 0 ? 0u - static_cast<uint32_t>(exponent) : static_cast<uint32_t>(exponent);
  long double result = 1;
  // Squares the base for each bit of the exponent and multiplies it in where the bit is set. For 3
  // to the 5th, bits 101: result 3, base 9; the zero bit only squares the base to 81; the last bit
  // gives 3 * 81 = 243. An exponent of 0 skips the loop and leaves 1, whatever the base.
  for (; n != 0; n >>= 1) {
    if (n & 1) result *= base;
    base *= base;
  }
  // A negative exponent is worked out as a positive power and inverted at the end: 2 to the -3 is
  // 1 / 8.
  return exponent < 0 ? 1 / result : result;
}

void AddOutput(TProcedureList& list, std::map<std::string, TPLNative>& actor) {
  // Registers a routine under the declaration given here but with the actor scripts' native. The
  // parameters must keep the order that native expects, and the name must exist there: at() throws
  // std::out_of_range for one that does not.
  const auto same = [&](const std::string& decl) { list.Add(decl, actor.at(RoutineName(decl))); };
  same("procedure Write(const parm: string);");
  list.Add("procedure WriteFmt(const Fmt: string; const args: array of const);",
           Do([](TPLNativeCall& c) { ConsolePrint(FormatArgs(c)); }));
  same("procedure Writeln(const parm: string);");
  list.Add("procedure WritelnFmt(const Fmt: string; const args: array of const);",
           Do([](TPLNativeCall& c) { ConsolePrint(FormatArgs(c) + "\r\n"); }));
  same("procedure BreakPoint(const msg: string);");
  same("function Tan(const parm: Extended): Extended;");
  same("function Sin360(const parm: Extended): Extended;");
  same("function Cos360(const parm: Extended): Extended;");
  same("function Tan360(const parm: Extended): Extended;");
  // Goes through MDL_Format instead of the actor version, so a format that does not fit its
  // arguments returns as it was written.
  list.Add("function Format(const Fmt: string; const args: array of const): string;",
           Do([](TPLNativeCall& c) { c.ReturnStr(FormatArgs(c)); }));
  // These behave as in actor scripts. The array routines name types such as TInt64Array that have
  // to be known to the compiler before this list is declared.
  for (const char* decl : {"function IFI(const condition: boolean; const iftrue, iffalse: Int64): Int64;",
                           "function IFF(const condition: boolean; const iftrue, iffalse: Extended): Extended;",
                           "function IFS(const condition: boolean; const iftrue, iffalse: string): string;",
                           "function Odd(const x: integer): boolean;", "function Even(const x: integer): boolean;",
                           "function MergeIntegerArrays(const A1, A2: TIntegerArray): TIntegerArray;",
                           "function MergeInt64Arrays(const A1, A2: TInt64Array): TInt64Array;",
                           "function MergeLongWordArrays(const A1, A2: TLongWordArray): TLongWordArray;",
                           "function MergeSingleArrays(const A1, A2: TSingleArray): TSingleArray;",
                           "function MergeFloatArrays(const A1, A2: TFloatArray): TFloatArray;",
                           "function MergeDoubleArrays(const A1, A2: TDoubleArray): TDoubleArray;",
                           "function MergeExtendedArrays(const A1, A2: TExtendedArray): TExtendedArray;",
                           "function IsPrime(const N: Int64): Boolean;",
                           "function IsIntegerInRange(const test, f1, f2: integer): boolean;",
                           "function IsLongWordInRange(const test, f1, f2: LongWord): boolean;",
                           "function IsFloatInRange(const test, f1, f2: single): boolean;",
                           "function IsSingleInRange(const test, f1, f2: single): boolean;",
                           "function IsDoubleInRange(const test, f1, f2: double): boolean;"})
    same(decl);
  list.Add("function IsExtendedInRange(const test, f1, f2: Extended): boolean;", Do([](TPLNativeCall& c) {
             // The boolean answer travels as an integer, 0 or 1.
             c.ReturnInt(IsExtendedInRange(c.Extended(0), c.Extended(1), c.Extended(2)));
           }));
}

void AddMaths(TProcedureList& list) {
  // The parameter is Extended, so squaring an integer also yields a real.
  list.Add("function Sqr(const x: Extended): Extended;", Unary([](long double x) { return x * x; }));
  // A negative argument gives NaN, not a failed call.
  list.Add("function Sqrt(const x: Extended): Extended;", Unary([](long double x) { return std::sqrt(x); }));
  list.Add("function Cube(const x: Extended): Extended;", Unary([](long double x) { return x * x * x; }));
  list.Add("function ArcCos(const X : Extended) : Extended;", Unary([](long double x) { return M_ArcCosX(x); }));
  list.Add("function ArcSin(const X : Extended) : Extended;", Unary([](long double x) { return M_ArcSinX(x); }));
  list.Add("function ArcTan2(const Y, X: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnExtended(M_ArcTan2X(c.Extended(0), c.Extended(1))); }));
  // S and C are var parameters, so the results are stored into arguments 1 and 2 and nothing is
  // returned. Both values are held in locals until the angle has been read.
  list.Add("procedure SinCosE(const Theta: Extended; var S, C: Extended);", Do([](TPLNativeCall& c) {
             long double s, co;
             M_SinCosX(c.Extended(0), s, co);
             c.SetExtended(1, s);
             c.SetExtended(2, co);
           }));
  list.Add("procedure SinCosD(const Theta: Extended; var S, C: Double);", Do([](TPLNativeCall& c) {
             long double s, co;
             M_SinCosX(c.Extended(0), s, co);
             // Same calculation as SinCosE, rounded to double only when stored.
             c.SetReal(1, static_cast<double>(s));
             c.SetReal(2, static_cast<double>(co));
           }));
  list.Add("procedure SinCosF(const Theta: Extended; var S, C: Single);", Do([](TPLNativeCall& c) {
             long double s, co;
             M_SinCosX(c.Extended(0), s, co);
             // Computed in full precision as well, then rounded once to single.
             c.SetReal(1, static_cast<float>(s));
             c.SetReal(2, static_cast<float>(co));
           }));
  list.Add("function Cosh(const X: Extended): Extended;", Unary([](long double x) { return M_CoshX(x); }));
  list.Add("function Sinh(const X: Extended): Extended;", Unary([](long double x) { return M_SinhX(x); }));
  list.Add("function Tanh(const X: Extended): Extended;", Unary([](long double x) { return M_TanhX(x); }));
  list.Add("function ArcCosh(const X: Extended): Extended;", Unary([](long double x) { return M_ArcCoshX(x); }));
  list.Add("function ArcSinh(const X: Extended): Extended;", Unary([](long double x) { return M_ArcSinhX(x); }));
  list.Add("function ArcTanh(const X: Extended): Extended;", Unary([](long double x) { return M_ArcTanhX(x); }));
  list.Add("function Log10(const X: Extended): Extended;", Unary([](long double x) { return M_Log10X(x); }));
  list.Add("function Log2(const X: Extended): Extended;", Unary([](long double x) { return M_Log2X(x); }));
  list.Add("function Ln(const X: Extended): Extended;", Unary([](long double x) { return M_LnX(x); }));
  // The base comes first in the declaration, so argument 1 is divided by argument 0 after taking
  // logarithms: LogN(2, 8) is ln 8 / ln 2, about 3.
  list.Add("function LogN(const Base, X: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnExtended(M_LnX(c.Extended(1)) / M_LnX(c.Extended(0))); }));
  list.Add("function IntPower(const Base: Extended; const Exponent: Integer): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnExtended(IntPower(c.Extended(0), static_cast<int32_t>(c.Int(1)))); }));
  list.Add("function Power(const Base, Exponent: Extended): Extended;",
           Do([](TPLNativeCall& c) { c.ReturnExtended(M_PowerX(c.Extended(0), c.Extended(1))); }));
  // Ceil and Floor differ in direction for negative values too: -1.5 gives -1 from Ceil and -2
  // from Floor.
  list.Add("function Ceil(const X: Extended): Integer;", ToInteger([](long double x) { return std::ceil(x); }));
  list.Add("function Floor(const X: Extended): Integer;", ToInteger([](long double x) { return std::floor(x); }));
}

// The script sees plain GL names, but these natives only record. They are wrapped in Do, so a call
// made without a loader prints its message and the script goes on.
void AddRecording(TProcedureList& list) {
  list.Add("procedure glBegin(const mode: GLenum);",
           Do([](TPLNativeCall& c) { MDLS_glBegin(static_cast<uint32_t>(c.Int(0))); }));
  list.Add("procedure glEnd;", Do([](TPLNativeCall&) { MDLS_glEnd(); }));
  list.Add("procedure glTexCoord2f(const s, t: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glTexCoord2f(F32(c, 0), F32(c, 1)); }));
  list.Add("procedure glVertex3f(const x, y, z: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glVertex3f(F32(c, 0), F32(c, 1), F32(c, 2)); }));
  list.Add("procedure glColor3f(const r, g, b: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glColor3f(F32(c, 0), F32(c, 1), F32(c, 2)); }));
  list.Add("procedure glColor4f(const r, g, b, a: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glColor4f(F32(c, 0), F32(c, 1), F32(c, 2), F32(c, 3)); }));
  list.Add("procedure glNormal3f(const nx, ny, nz: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glNormal3f(F32(c, 0), F32(c, 1), F32(c, 2)); }));
  list.Add("procedure glMatrixMode(const mode: LongWord);",
           Do([](TPLNativeCall& c) { MDLS_glMatrixMode(static_cast<uint32_t>(c.Int(0))); }));
  list.Add("procedure glPushMatrix;", Do([](TPLNativeCall&) { MDLS_glPushMatrix(); }));
  list.Add("procedure glPopMatrix;", Do([](TPLNativeCall&) { MDLS_glPopMatrix(); }));
  list.Add("procedure glTranslatef(const x, y, z: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glTranslatef(F32(c, 0), F32(c, 1), F32(c, 2)); }));
  list.Add("procedure glRotatef(const a, x, y, z: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glRotatef(F32(c, 0), F32(c, 1), F32(c, 2), F32(c, 3)); }));
  list.Add("procedure glLoadIdentity;", Do([](TPLNativeCall&) { MDLS_glLoadIdentity(); }));
  list.Add("procedure glScalef(const x, y, z: GLfloat);",
           Do([](TPLNativeCall& c) { MDLS_glScalef(F32(c, 0), F32(c, 1), F32(c, 2)); }));
  // Changes the loader's current frame, so its place among the script's calls decides which
  // commands belong to which frame.
  list.Add("procedure SetFrame(const frm: integer);",
           Do([](TPLNativeCall& c) { MDLS_SetFrame(static_cast<int32_t>(c.Int(0))); }));
  list.Add("procedure CallFrame(const frm: integer);",
           Do([](TPLNativeCall& c) { MDLS_CallFrame(static_cast<int32_t>(c.Int(0))); }));
}

}  // namespace

std::string MDL_Format(const std::string& fmt, const std::vector<TPLConstItem>& args) {
  std::string out;
  // On failure whatever was written to out is dropped and the format itself is the answer.
  return PS_FormatScriptText(fmt, args, out) ? out : fmt;
}

void MDL_DeclareSystemTypes(TPLCompiler& compiler) {
  compiler.Declare(kTypes);
  // The constants' own order matters as well: NaN is computed from Infinity, declared earlier in
  // the same text. Infinity comes from 1e5000, which lies beyond even the extended range of about
  // 1.2e4932.
  compiler.Declare(kConstants);
}

void MDL_AddSystemProcedures(TProcedureList& list) {
  // Collected anew on each call; AddOutput is the one step that draws on it.
  std::map<std::string, TPLNative> actor = ActorSystemNatives();
  AddOutput(list, actor);
  AddMaths(list);
  AddRecording(list);
}
