// The language as scripts see it: each snippet runs and prints.
#include <gtest/gtest.h>

#include "pl_host.h"

// The expected text is the exact output, one newline for each Writeln, so a result computed in the
// wrong type shows up as a different number. Division truncates toward zero and the remainder
// takes the sign of the dividend: -7 div 2 is -3, leaving -1. Precedence is checked in one sum: 2
// + 12 - 3 gives 11.
TEST(PLLanguage, IntegerArithmeticWrapsAtItsWidth) {
  // Stored as 32 bits, -8 is 4294967288, and a logical shift halves that to 2147483644. $B60B60 is
  // 11930464, and times 360 it makes 4294967040, just below 2^32, so it must print unsigned. 5 +
  // -10 has to be worked out wider than 32 bits: as a LongWord it would give 4294967291 instead of
  // -5. Storing keeps the low bits: 300 - 256 is 44 in a Byte, 200 - 256 is -56 in a ShortInt.
  // 65536 squared is 2^32, which leaves 0, and the lowest Integer divided by -1 wraps back to
  // itself rather than stopping the script.
  static const TPLCase cases[] = {
      {"div and mod", "begin Writeln(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2)); end.", "-3 -1\n"},
      {"shr is logical", "var i: Integer; begin i := -8; Writeln(IntToStr(i shr 1)); end.", "2147483644\n"},
      {"longword wraps", "var w: LongWord; begin w := $40000000; w := w + w; Writeln(IntToStr(w)); w := $B60B60; Writeln(IntToStr(w * 360)); end.",
       "2147483648\n4294967040\n"},
      {"signed with unsigned widens", "var w: LongWord; i: Integer; q: Int64; begin w := 5; i := -10; q := w + i; Writeln(IntToStr(q)); end.", "-5\n"},
      {"integer overflow wraps", "var i: Integer; begin i := 2147483647; i := i + 1; Writeln(IntToStr(i)); end.", "-2147483648\n"},
      {"assignment truncates", "var b: Byte; s: ShortInt; begin b := 300; s := 200; Writeln(IntToStr(b) + ' ' + IntToStr(s)); end.", "44 -56\n"},
      {"precedence", "begin Writeln(IntToStr(2 + 3 * 4 - 10 div 3)); end.", "11\n"},
      {"variables wrap", "var a, b: Integer; begin a := 65536; b := a * a; Writeln(IntToStr(b)); a := -2147483647 - 1; Writeln(IntToStr(a div -1)); end.", "0\n-2147483648\n"},
  };
  // The row count is taken from the array itself, so a row added to the table is run without any
  // other change.
  PL_RunTable(cases, std::size(cases));
}

// Loop bounds, the ways out of a loop and the ways out of a function are checked through
// accumulated values, so one pass too many or too few changes the printed number.
TEST(PLLanguage, LoopsAndRecursion) {
  // The long loop adds up to 200000010000000, which modulo 2^32 is 562894464, so it checks
  // wrapping as well as twenty million passes. Fib(30) makes about 2.7 million nested calls. In
  // the downto row k becomes 10 inside the body, yet the passes stay 3, 2, 1 and build 321. The
  // while row sums the odd numbers 1 to 9 into 25 and breaks with i at 11; repeat tests after its
  // body, so i stops at 2. F(1) leaves at exit with Result 1 and F(0) goes on to 2, hence 1 + 20.
  static const TPLCase cases[] = {
      {"long loop", "var s, i: Integer; begin s := 0; for i := 1 to 20000000 do s := s + i; Writeln(IntToStr(s)); end.", "562894464\n"},
      {"fib", "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;\n"
              "begin Writeln(IntToStr(Fib(30))); end.", "832040\n"},
      {"empty range", "var n, i: Integer; begin n := 0; for i := 5 to 1 do Inc(n); Writeln(IntToStr(n)); end.", "0\n"},
      {"downto, bounds read once", "var n, i, k: Integer; begin k := 3; n := 0; for i := k downto 1 do begin k := 10; n := n * 10 + i; end; Writeln(IntToStr(n)); end.", "321\n"},
      {"while, repeat, break, continue",
       "var i, s: Integer; begin i := 0; s := 0; while true do begin Inc(i); if i > 10 then break; if i mod 2 = 0 then continue; s := s + i; end;"
       " repeat Dec(i) until i < 3; Writeln(IntToStr(s) + ' ' + IntToStr(i)); end.", "25 2\n"},
      {"case", "var i: Integer; begin for i := 0 to 5 do case i of 0: Writeln('zero'); 1, 2: Writeln('small'); 3..4: Writeln('mid') else Writeln('big') end; end.",
       "zero\nsmall\nsmall\nmid\nmid\nbig\n"},
      {"exit", "function F(x: Integer): Integer; begin Result := 1; if x > 0 then exit; Result := 2; end; begin Writeln(IntToStr(F(1) + F(0) * 10)); end.", "21\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// The rows separate what assignment shares from what it copies. Dynamic arrays share their
// elements, so a write through b shows in a; records, static arrays and strings keep the two
// variables apart.
TEST(PLLanguage, StringsArraysAndRecords) {
  // Copy accepts a start past the end and a count past the end: of the four calls only the one
  // starting at 3 finds anything, the 'c'. Round takes halves to the even neighbour, so 2.5 gives
  // 2 and 3.5 gives 4, while Trunc drops the fraction toward zero. FloatToStr must not show the
  // binary tail of 0.1 + 0.2. The set row counts 1, 3, 10, 11 and 12, which makes 5. Boom prints
  // when it is called, so the lone 'y' proves that neither condition evaluated its right side.
  static const TPLCase cases[] = {
      {"copy pos delete insert", "var s: string; begin Writeln(Copy('hello', 2, 3)); Writeln(IntToStr(Pos('l', 'hello'))); s := 'hello'; Delete(s, 2, 2); Writeln(s); Insert('XY', s, 2); Writeln(s); end.",
       "ell\n3\nhlo\nhXYlo\n"},
      {"copy past the end", "var i: Integer; begin i := 1000; Writeln('[' + Copy('abc', 4, 2) + Copy('abc', 5, 1) + Copy('abc', i, i) + Copy('abc', 3, i) + ']'); end.", "[c]\n"},
      {"rounding", "begin Writeln(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Round(-2.5)) + ' ' + IntToStr(Trunc(-2.7))); end.", "2 4 -2 -2\n"},
      {"dynamic arrays are shared", "var a, b: array of Integer; begin SetLength(a, 1); a[0] := 1; b := a; b[0] := 9; Writeln(IntToStr(a[0])); end.", "9\n"},
      {"records are copied", "type TR = record x, y: Integer; end; var r1, r2: TR; begin r1.x := 1; r2 := r1; r2.x := 2; Writeln(IntToStr(r1.x) + IntToStr(r2.x)); end.", "12\n"},
      {"strings copy on write", "var s1, s2: string; begin s1 := 'abc'; s2 := s1; s2[1] := 'X'; Writeln(s1 + ' ' + s2); end.", "abc Xbc\n"},
      {"static arrays are copied", "var a, b: array[1..3] of Integer; begin a[1] := 5; b := a; b[1] := 6; Writeln(IntToStr(a[1]) + IntToStr(b[1]) + IntToStr(Length(a))); end.", "563\n"},
      {"1-based chars", "var s: string; i: Integer; t: string; begin s := 'abc'; t := ''; for i := Length(s) downto 1 do t := t + s[i]; Writeln(t); end.", "cba\n"},
      {"nested places", "type TP = record n: Integer; tags: array of string; end; var a: array of TP; begin SetLength(a, 2); SetLength(a[1].tags, 1); a[1].tags[0] := 'deep'; a[1].n := 4;"
                        " Writeln(a[1].tags[0] + IntToStr(a[1].n + Length(a[0].tags))); end.", "deep4\n"},
      {"text helpers", "begin Writeln(UpperCase('aB') + LowerCase('Cd') + Trim('  x ') + StringOfChar('-', 3) + IntToStr(StrToInt('42') + StrToIntDef('z', 7))); end.", "ABcdx---49\n"},
      {"chars and ordinals", "var c: Char; begin c := 'A'; c := Chr(Ord(c) + 2); Writeln(c + IntToStr(Ord(Succ(c)))); end.", "C68\n"},
      {"sets as lists", "var i, n: Integer; begin n := 0; for i := 0 to 20 do if i in [1, 3, 10..12] then Inc(n); Writeln(IntToStr(n)); end.", "5\n"},
      {"reals", "var d: Double; begin d := 1 / 4; Writeln(FloatToStr(d + 1) + ' ' + FloatToStr(Sqrt(16)) + ' ' + FloatToStr(0.1 + 0.2)); end.", "1.25 4 0.3\n"},
      {"var and out parameters", "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end; procedure Give(out s: string); begin s := 'given'; end;"
                                 " var x, y: Integer; s: string; begin x := 1; y := 2; Swap(x, y); Give(s); Writeln(IntToStr(x) + IntToStr(y) + s); end.", "21given\n"},
      {"enumerations", "type TC = (Red, Green, Blue); var c: TC; begin c := Green; if c = Green then Writeln(IntToStr(Ord(c)) + IntToStr(Ord(High(TC)))); end.", "12\n"},
      {"short circuit", "function Boom: Boolean; begin Writeln('boom'); Result := true; end; begin if false and Boom then Writeln('x'); if true or Boom then Writeln('y'); end.", "y\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// A var or out parameter is the variable itself: what the callee writes
// the caller's variable holds at once, and the callee sees the caller's
// other writes.
TEST(PLLanguage, VarParametersAreTheVariable) {
  // The bodies print in the middle of the call, because copying in and out could still leave the
  // right value at the end. With v passed twice, a := 1 and b := 2 hit the same variable, so a
  // reads 2. In the recursion row total goes down by reference through every level and collects 4
  // + 3 + 2 + 1 = 10. That row and the Add2 row set no starting value: they rely on variables
  // beginning at zero. Grow shows that SetLength through the parameter resizes the caller's array,
  // printing length 3 and then element 4.
  static const TPLCase cases[] = {
      {"a global seen both ways", "var g: Integer; procedure P(var x: Integer); begin x := 1; Writeln(IntToStr(g)); g := 5; Writeln(IntToStr(x)); end; begin P(g); Writeln(IntToStr(g)); end.",
       "1\n5\n5\n"},
      {"one local passed twice", "procedure Two(var a, b: Integer); begin a := 1; b := 2; Writeln(IntToStr(a)); end; procedure M; var v: Integer; begin Two(v, v); Writeln(IntToStr(v)); end; begin M; end.",
       "2\n2\n"},
      {"passed on to another var", "procedure Add(var s: string); begin s := s + 'x'; end; procedure Twice(var s: string); begin Add(s); Add(s); end; var t: string; begin t := 'a'; Twice(t); Writeln(t); end.",
       "axx\n"},
      {"a record field written through it", "type R = record x: Integer; end; var g: R; procedure P(var r: R); begin r.x := 7; Writeln(IntToStr(g.x)); end; begin P(g); end.", "7\n"},
      {"a dynamic array grown through it", "type TA = array of Integer; var a: TA; procedure Grow(var b: TA); begin SetLength(b, 3); b[2] := 4; end; begin Grow(a); Writeln(IntToStr(Length(a)) + IntToStr(a[2])); end.",
       "34\n"},
      {"an element goes in and out", "var a: array[0..1] of Integer; procedure Add2(var x: Integer); begin x := x + 2; end; begin Add2(a[1]); Add2(a[1]); Writeln(IntToStr(a[1])); end.", "4\n"},
      {"out and Inc through it", "procedure Get(out v: Integer); begin v := 9; Inc(v); end; var i: Integer; begin Get(i); Writeln(IntToStr(i)); end.", "10\n"},
      {"down a recursion", "procedure Count(n: Integer; var total: Integer); begin if n = 0 then exit; Inc(total, n); Count(n - 1, total); end; var t: Integer; begin Count(4, t); Writeln(IntToStr(t)); end.",
       "10\n"},
      {"with over it", "type R = record x, y: Integer; end; procedure S(var r: R); begin with r do begin x := 1; y := 2; end; end; procedure M; var v: R; begin S(v); Writeln(IntToStr(v.x + v.y)); end; begin M; end.",
       "3\n"},
      {"the function result", "procedure Put(var x: Integer); begin x := 3; end; function F: Integer; begin Put(Result); end; begin Writeln(IntToStr(F)); end.", "3\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// A field, element or character passed for a var parameter is that place
// itself, found afresh at each access: the callee and the caller's other
// writes meet in it, and a copy of its container stays apart.
TEST(PLLanguage, FieldsAndElementsAreTheirPlaces) {
  // The string row needs the write to separate s from t first: both hold 'abc' after t := s, and
  // the assignment through c must change s alone. The copied record works the same way: P(b.x)
  // stores 9 in b while a.x still prints 1, which gives 1 and then 19. In the local record two
  // calls on r.v[2] print 020, so the neighbours on either side stay at zero. The rows that pass a
  // parameter on check that a reference handed to a second procedure still reaches the first
  // caller's place.
  static const TPLCase cases[] = {
      {"a record field seen both ways", "type R = record x: Integer; end; var g: R; procedure P(var x: Integer); begin x := 1; Writeln(IntToStr(g.x)); g.x := 5; Writeln(IntToStr(x)); end;"
                                        " begin P(g.x); Writeln(IntToStr(g.x)); end.",
       "1\n5\n5\n"},
      {"a dynamic array element", "var a: array of Integer; procedure P(var x: Integer); begin x := 7; Writeln(IntToStr(a[1])); a[1] := 8; Writeln(IntToStr(x)); end; begin SetLength(a, 2); P(a[1]); end.",
       "7\n8\n"},
      {"a static array in a local record", "type TR = record v: array[1..3] of Integer; end; procedure P(var x: Integer); begin x := x + 1; end;"
                                            " procedure M; var r: TR; begin P(r.v[2]); P(r.v[2]); Writeln(IntToStr(r.v[1]) + IntToStr(r.v[2]) + IntToStr(r.v[3])); end; begin M; end.",
       "020\n"},
      {"two elements swapped", "procedure Swap(var a, b: Integer); var t: Integer; begin t := a; a := b; b := t; end; var a: array[0..2] of Integer;"
                               " begin a[0] := 1; a[2] := 3; Swap(a[0], a[2]); Writeln(IntToStr(a[0]) + IntToStr(a[2])); end.",
       "31\n"},
      {"a string character", "var s, t: string; procedure Up(var c: Char); begin c := 'X'; Writeln(s + ' ' + t); end; begin s := 'abc'; t := s; Up(s[2]); end.",
       "aXc abc\n"},
      {"a copied record stays apart", "type R = record x: Integer; end; var a, b: R; procedure P(var x: Integer); begin x := 9; Writeln(IntToStr(a.x)); end;"
                                      " begin a.x := 1; b := a; P(b.x); Writeln(IntToStr(a.x) + IntToStr(b.x)); end.",
       "1\n19\n"},
      {"a string field", "type R = record name: string; end; var g: R; procedure Add(var s: string); begin s := s + 'x'; Writeln(g.name); end;"
                         " begin g.name := 'a'; Add(g.name); Add(g.name); end.",
       "ax\naxx\n"},
      {"a field of a var record, passed on", "type R = record x: Integer; end; procedure Q(var x: Integer); begin x := 3; end; procedure P(var r: R); begin Q(r.x); end;"
                                             " procedure M; var v: R; begin P(v); Writeln(IntToStr(v.x)); end; begin M; end.",
       "3\n"},
      {"a var element passed on", "procedure Q(var x: Integer); begin Inc(x); end; procedure P(var x: Integer); begin Q(x); Q(x); end;"
                                  " var a: array of array of Integer; begin SetLength(a, 2); SetLength(a[1], 2); P(a[1][1]); Writeln(IntToStr(a[1][1])); end.",
       "2\n"},
      {"a record element of an array", "type R = record x, y: Integer; end; procedure P(var r: R); begin r.y := 4; end; var a: array of R;"
                                       " begin SetLength(a, 1); P(a[0]); Writeln(IntToStr(a[0].y)); end.",
       "4\n"},
      {"an out field", "type R = record s: string; end; procedure Give(out s: string); begin s := 'given'; end; var g: R; begin Give(g.s); Writeln(g.s); end.",
       "given\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// A dynamic array the callee resizes: the element is looked up in the array
// the variable holds now, so growing keeps it and shrinking past it raises
// "Index out of range" at the next access, which a handler may catch.
TEST(PLLanguage, ElementReferencesFollowTheirArray) {
  // In the grown row P(a[2]) resizes to 100 before it writes, so the 5 must land in the array as
  // it is after the resize; an address kept from the time of the call would point at the old
  // storage. In the shrunk row index 2 no longer exists at length 1: the write raises, 'not here'
  // is skipped, and the length stays 1 because the resize is not undone. The row past the end
  // shows that the index is also checked when the call is made, before the body runs.
  static const TPLCase cases[] = {
      {"grown", "var a: array of Integer; procedure P(var x: Integer); begin SetLength(a, 100); x := 5; end; begin SetLength(a, 3); P(a[2]); Writeln(IntToStr(Length(a)) + ' ' + IntToStr(a[2])); end.",
       "100 5\n"},
      {"shrunk, then written", "var a: array of Integer; procedure P(var x: Integer); begin SetLength(a, 1); x := 5; Writeln('not here'); end;"
                               " begin SetLength(a, 3); try P(a[2]) except Writeln(ExceptionMessage) end; Writeln(IntToStr(Length(a))); end.",
       "Index out of range\n1\n"},
      {"emptied, then read", "var a: array of string; procedure P(var s: string); begin a := nil; Writeln(s); end; begin SetLength(a, 1); try P(a[0]) except Writeln(ExceptionMessage) end; end.",
       "Index out of range\n"},
      {"past the end at the call", "var a: array of Integer; i: Integer; procedure P(var x: Integer); begin Writeln('not here'); end; begin SetLength(a, 2); i := 2; P(a[i]); end.",
       "RUN: Index out of range"},
      {"a string character shortened away", "var s: string; procedure P(var c: Char); begin s := 'a'; c := 'z'; end; begin s := 'abc'; P(s[3]); end.",
       "RUN: Index out of range"},
  };
  // An error that no handler in the script catches comes back as text starting with "RUN: ", here
  // without a newline after it.
  PL_RunTable(cases, std::size(cases));
}

// A set holds ordinals from 0 to 255. Wider element types and mismatched operands are refused at
// compile time, while testing a value outside that range at run time simply answers false.
TEST(PLLanguage, SetsRefuseWhatTheyCannotHold) {
  // Positions are (line:column), counted from 1. They point at the element type for a range error,
  // at the operator for a bad comparison or membership test, and at the right-hand value for a bad
  // assignment. Count(7) builds [7, 1] and finds 2 members; Count(1) builds [1, 1], where the
  // duplicate counts once, so the row prints 21. The literal [1..300] is accepted and still
  // contains 255, and -1 is not a member.
  static const TPLCase cases[] = {
      {"element range too wide", "var s: set of Integer; begin end.", "COMPILE: [Error] (1:15): Constant out of range\r\n"},
      {"bounds past 255", "var s: set of 0..256; begin end.", "COMPILE: [Error] (1:15): Constant out of range\r\n"},
      {"mixed elements", "type TC = (Red, Green); begin if Red in [Red, 'a'] then ; end.", "COMPILE: [Error] (1:38): Type mismatch\r\n"},
      {"sets of other elements", "type TC = (Red, Green); TD = (Up, Down); var a: set of TC; b: set of TD; begin a := b; end.",
       "COMPILE: [Error] (1:85): Type mismatch\r\n"},
      {"no order between sets", "var a, b: set of Byte; begin if a < b then ; end.", "COMPILE: [Error] (1:35): Type mismatch\r\n"},
      {"literals built into locals", "function Count(x: Byte): Integer; var s: set of Byte; i: Integer; begin s := [x, 1]; Result := 0; for i := 0 to 255 do if i in s then Inc(Result); end;"
                                     " begin Writeln(IntToStr(Count(7)) + IntToStr(Count(1))); end.", "21\n"},
      {"values outside are never members", "var s: set of Byte; i: Integer; begin s := [1..300]; i := -1; if not (i in s) and (255 in s) then Writeln('ok'); end.", "ok\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// Text the lexer cannot read ends the token list early; the parts that look
// ahead for a closing word or bracket stop there and report it.
TEST(PLLanguage, AnUnreadableTextEndsTheCompilationWhereItStands) {
  // The reported column is where the unreadable text begins, not where the compiler gave up: 19 is
  // the opening quote after "begin try Writeln(", and 11 is the brace of the open comment. The
  // rows put the bad text after try, after finally, inside a bracketed list and in an external
  // clause, so that the message stays the same whichever part was reading.
  static const TPLCase cases[] = {
      {"a text open after try", "begin try Writeln('a); end; end.", "COMPILE: [Error] (1:19): Invalid character or unterminated text\r\n"},
      {"a text open after finally", "begin try Writeln('a'); finally Writeln('b); end; end.",
       "COMPILE: [Error] (1:41): Invalid character or unterminated text\r\n"},
      {"a comment open after try", "begin try { never closed", "COMPILE: [Error] (1:11): Invalid character or unterminated text\r\n"},
      {"a text open after in [", "var i: Integer; begin if i in [1, 'x then ; end.",
       "COMPILE: [Error] (1:35): Invalid character or unterminated text\r\n"},
      {"a bad character after in [", "var i: Integer; begin if i in [1, ? then ; end.",
       "COMPILE: [Error] (1:35): Invalid character or unterminated text\r\n"},
      {"a text open in a skipped external", "procedure P; external 'lib; begin end.",
       "COMPILE: [Error] (1:23): Invalid character or unterminated text\r\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// The host spells out every value of a global, made or not: static arrays and
// records hold at most 4,194,304 values, nested or not.
TEST(PLLanguage, StaticTypesTheHostCannotSpellOutAreRefused) {
  // The limit applies to the product of all dimensions, not to each one. 4096 * 4096 is 16777216;
  // 1025 rows of 4096 make 4198400, one row too many; three fields of 2097152 make 6291456. The
  // last row is exactly 2 * 2097152 = 4194304 and must compile, so the limit itself is allowed.
  // The record is refused at its declaration, although no variable uses it.
  static const TPLCase cases[] = {
      {"two dimensions", "var a: array[0..4095, 0..4095] of Integer; begin end.", "COMPILE: [Error] (1:8): Constant out of range\r\n"},
      {"an array of arrays", "type TRow = array[0..4095] of Integer; var a: array[0..1024] of TRow; begin end.",
       "COMPILE: [Error] (1:47): Constant out of range\r\n"},
      {"a record of arrays", "type TRow = array[0..2097151] of Byte; TR = record a, b, c: TRow; end; begin end.",
       "COMPILE: [Error] (1:45): Constant out of range\r\n"},
      {"just within", "var a: array[0..1, 0..2097151] of Byte; begin a[1][2097151] := 7; Writeln(IntToStr(a[1][2097151] + a[0][5])); end.",
       "7\n"},
  };
  PL_RunTable(cases, std::size(cases));
}

// With picks the innermost record that has the name, ahead of any variable. Goto may leave a loop
// or try block but not enter one, and this is settled at compile time.
TEST(PLLanguage, WithAndGotoKeepToTheirRules) {
  // The first row prints 15 because the assignment goes to p.x and leaves the variable x at 1.
  // With a, b nests b inside a, so b.n takes the 3 and a.n keeps its starting 0. Label errors
  // point at the label's name: in the goto for a jump or a label that is missing, and at the
  // second placement for a duplicate. Messages give names in upper case, so 'nowhere' is reported
  // as 'NOWHERE'.
  static const TPLCase cases[] = {
      {"with shadows variables", "type TP = record x: Integer; end; var x: Integer; p: TP; begin x := 1; with p do x := 5; Writeln(IntToStr(x) + IntToStr(p.x)); end.", "15\n"},
      {"innermost with wins", "type TA = record n: Integer; end; TB = record n: Integer; end; var a: TA; b: TB; begin with a, b do n := 3; Writeln(IntToStr(a.n) + IntToStr(b.n)); end.", "03\n"},
      {"with needs a record or an object", "var i: Integer; begin with i do ; end.", "COMPILE: [Error] (1:28): Record or class expected\r\n"},
      {"numeric labels", "label 10; begin goto 10; Writeln('no'); 10: Writeln('yes'); end.", "yes\n"},
      {"goto into a loop", "label inner; var i: Integer; begin goto inner; for i := 1 to 2 do begin inner: Writeln('x'); end; end.",
       "COMPILE: [Error] (1:41): Cannot jump into a loop or try block\r\n"},
      {"goto into a try block", "label l; begin try l: Writeln('a'); except end; goto l; end.", "COMPILE: [Error] (1:54): Cannot jump into a loop or try block\r\n"},
      {"goto out of a try block", "label l; begin try goto l; except end; Writeln('skipped'); l: Writeln('out'); end.", "out\n"},
      {"undeclared label", "begin goto nowhere; end.", "COMPILE: [Error] (1:12): Unknown identifier 'NOWHERE'\r\n"},
      {"label never placed", "label l; begin goto l; end.", "COMPILE: [Error] (1:21): Label 'L' is declared but not placed\r\n"},
      {"label placed twice", "label l; begin l: ; l: ; end.", "COMPILE: [Error] (1:21): Duplicate identifier 'L'\r\n"},
  };
  PL_RunTable(cases, std::size(cases));
  // This case needs an executor setting the table has no column for, so it uses a host of its own.
  TTestHost host;
  // The limit has to be set before Run. The script jumps to itself for ever, so without a limit
  // the test would not end.
  host.exec.stepLimit = 1000;
  // Going over the limit ends the script as a run-time error, in the same "RUN: " form as an
  // uncaught exception.
  EXPECT_EQ(host.Run("label l; begin l: goto l; end."), "RUN: Step limit exceeded");
}

// Exit, break, continue and goto must run each finally part they leave, innermost first and once
// each, and an except part they have already left must not catch what a later finally part raises.
TEST(PLLanguage, ExceptionsReachTheirHandlers) {
  // When exit is under way and the inner finally raises 'x', the exception takes over: the outer
  // finally still prints b, then the caller catches x. In the 'late' rows the inner try has been
  // left before the outer finally raises, so its 'wrong' handler stays silent. Break in the nested
  // loops runs the inner finally once for each i, giving two 'in' and one 'out'. In the last row
  // the finally part loops with goto until i is 2, whether it was entered by falling through, by
  // exit or by an exception; for k = 2 the pending 'e' must survive that loop and still reach the
  // caller.
  static const TPLCase cases[] = {
      {"division by zero", "var i, j: Integer; begin j := 0; try i := 10 div j except Writeln(ExceptionMessage) end; end.", "Division by zero\n"},
      {"raised through calls", "procedure P; begin RaiseException('deep'); Writeln('not here'); end; begin try P; except Writeln('caught ' + ExceptionMessage); end; Writeln('after'); end.",
       "caught deep\nafter\n"},
      {"finally runs both ways", "begin try try Writeln('body'); finally Writeln('fin1'); end; try RaiseException('e'); finally Writeln('fin2'); end; except Writeln('got ' + ExceptionMessage); end; end.",
       "body\nfin1\nfin2\ngot e\n"},
      {"uncaught", "var a: array of Integer; begin SetLength(a, 2); a[2] := 1; end.", "RUN: Index out of range\n"},
      {"exit runs the finally part", "function F: Integer; begin Result := 1; try exit; finally Writeln('fin'); end; Result := 2; end; begin Writeln(IntToStr(F)); end.",
       "fin\n1\n"},
      {"break and continue run it", "var i: Integer; begin for i := 1 to 4 do try if i = 2 then continue; if i = 3 then break; Writeln(IntToStr(i)); finally Writeln('f' + IntToStr(i)); end; end.",
       "1\nf1\nf2\nf3\n"},
      {"break keeps to its loop", "var i, j: Integer; begin try for i := 1 to 2 do for j := 1 to 2 do try break; finally Writeln('in'); end; finally Writeln('out'); end; end.",
       "in\nin\nout\n"},
      {"inner finally first, each once", "procedure P; begin try try exit; finally Writeln('a'); RaiseException('x'); end; finally Writeln('b'); end; end;"
                                         " begin try P; except Writeln('caught ' + ExceptionMessage); end; end.", "a\nb\ncaught x\n"},
      {"an except left by exit does not catch", "procedure P; begin try try exit; except Writeln('wrong'); end; finally RaiseException('late'); end; end;"
                                                " begin try P; except Writeln(ExceptionMessage); end; end.", "late\n"},
      {"goto out runs the finally part", "label l; begin try goto l; Writeln('no'); finally Writeln('fin'); end; Writeln('no'); l: Writeln('out'); end.", "fin\nout\n"},
      {"goto back runs it each time", "label l; var i: Integer; begin i := 0; l: i := i + 1; try if i < 3 then goto l; finally Writeln('f' + IntToStr(i)); end; end.",
       "f1\nf2\nf3\n"},
      {"goto inside the block does not", "label l; begin try goto l; Writeln('no'); l: Writeln('in'); finally Writeln('fin'); end; end.", "in\nfin\n"},
      {"goto out of two, innermost first", "label l; begin try try try goto l; finally Writeln('a'); end; except Writeln('no'); end; finally Writeln('b'); end; l: Writeln('c'); end.",
       "a\nb\nc\n"},
      {"goto past an except it leaves", "procedure P; label l; begin try try goto l; except Writeln('wrong'); end; finally RaiseException('late'); end; l: end;"
                                        " begin try P; except Writeln(ExceptionMessage); end; end.", "late\n"},
      {"an except around the finally catches, forward", "label l; begin try try goto l; finally RaiseException('x'); end; except Writeln('caught ' + ExceptionMessage); end; l: Writeln('after'); end.",
       "caught x\nafter\n"},
      {"an except around the finally catches, back", "label l; var i: Integer; begin l: Inc(i); try try if i < 2 then goto l; finally Writeln('f'); end; except Writeln('no'); end; end.",
       "f\nf\n"},
      {"a finally around the finally runs, forward", "label l; begin try try try goto l; finally RaiseException('x'); end; finally Writeln('outer'); end; except Writeln(ExceptionMessage); end; l: end.",
       "outer\nx\n"},
      {"labels inside a finally part, every road", "procedure P(k: Integer); label l; var i: Integer; begin i := 0; try if k = 1 then exit; if k = 2 then RaiseException('e');"
                                                    " finally l: Inc(i); if i < 2 then goto l; Writeln(IntToStr(k) + ':' + IntToStr(i)); end; end;"
                                                    " begin P(0); P(1); try P(2); except Writeln(ExceptionMessage); end; end.", "0:2\n1:2\n2:2\ne\n"},
  };
  // The table is run by hand here because the uncaught row expects a newline after its error text,
  // unlike the rows given to PL_RunTable.
  for (const TPLCase& c : cases) {
    // A new host for each row keeps output and a pending error from one script out of the next.
    TTestHost host;
    std::string got = host.Run(c.source);
    // rfind with position 0 tests only the start of the text, so a result gets the extra newline
    // when the error is all there is, not when printed lines come before it.
    if (!got.empty() && got.rfind("RUN: ", 0) == 0) got += "\n";
    // The row's name is added to the failure message, since every row fails at this same line.
    EXPECT_EQ(got, c.output) << c.name;
  }
}
