program Integers;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
var
  i, j: Integer;
  w: LongWord;
  q: Int64;
  b: Byte;
  s: SmallInt;
begin
  Writeln(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2) + ' ' + IntToStr(7 mod -2));
  i := 2147483647;
  i := i + 1;
  Writeln(IntToStr(i));
  w := $40000000;
  w := w + w;
  Writeln(IntToStr(w));
  w := $B60B60;
  w := w * 360;
  Writeln(IntToStr(w));
  w := 5;
  i := -10;
  q := w + i;
  Writeln(IntToStr(q));
  q := 1;
  for j := 1 to 40 do q := q * 3;
  Writeln(IntToStr(q));
  b := 250;
  b := b + 10;
  s := 32767;
  s := s + 1;
  Writeln(IntToStr(b) + ' ' + IntToStr(s));
  i := 12345;
  Writeln(IntToStr(i and 255) + ' ' + IntToStr(i or 3) + ' ' + IntToStr(i xor 7) + ' ' + IntToStr(i shl 4));
  Writeln(IntToStr(Abs(-5)) + ' ' + IntToStr(Sqr(12)) + ' ' + IntToStr(Ord('A')) + ' ' + IntToStr(Succ(4)) + ' ' + IntToStr(Pred(4)));
  Writeln(IntToStr(High(Integer)) + ' ' + IntToStr(Low(Integer)) + ' ' + IntToStr(High(Byte)));
end.
