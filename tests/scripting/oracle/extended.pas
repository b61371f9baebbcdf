program ExtendedReals;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
type
  TPair = record
    tag: Integer;
    v: Extended;
    name: string;
    w: Extended;
  end;
  TRow = array[1..3] of Extended;
var
  e, f, g: Extended;
  d: Double;
  i, n: Integer;
  p, q: TPair;
  row: TRow;
  list: array of Extended;

function Third(x: Extended): Extended;
begin
  Result := x / 3;
end;

procedure Twice(var x: Extended);
begin
  x := x * 2;
end;

procedure Fill(out x: Extended; n: Integer);
begin
  x := n / 7;
end;

function Sum(const a: array of Extended): Extended;
var k: Integer;
begin
  Result := 0;
  for k := 0 to High(a) do Result := Result + a[k];
end;

begin
  e := 1;
  e := e / 3;
  Writeln(FloatToStr(e * 3 - 1));
  e := 2;
  f := Sqrt(e);
  Writeln(FloatToStr(f * f - 2));
  Writeln(FloatToStr(Sqr(f) - e));
  e := 0.1;
  Writeln(FloatToStr(e * 3 - 0.3));
  g := 1e4000;
  Writeln(FloatToStr(g) + ' ' + FloatToStr(g / 1e3990));
  g := 1e-4000;
  Writeln(FloatToStr(g * 1e4010));
  Writeln(FloatToStr(Third(1) * 3 - 1));
  e := 1.5;
  Twice(e);
  Writeln(FloatToStr(e));
  Fill(e, 1);
  Writeln(FloatToStr(e * 7 - 1));
  p.tag := 7;
  p.v := 1;
  p.v := p.v / 3;
  p.name := 'p';
  p.w := 2.5;
  q := p;
  q.v := q.v * 3;
  Writeln(FloatToStr(p.v * 3 - 1) + ' ' + FloatToStr(q.v - 1) + ' ' + FloatToStr(p.w + q.w) + ' ' + IntToStr(q.tag) + q.name);
  Twice(p.w);
  Writeln(FloatToStr(p.w));
  for i := 1 to 3 do row[i] := i / 9;
  Writeln(FloatToStr(row[1] + row[2] + row[3]) + ' ' + FloatToStr((row[1] + row[2]) * 3 - row[3] * 3));
  SetLength(list, 4);
  for i := 0 to High(list) do list[i] := (i + 1) / 10;
  Twice(list[2]);
  Writeln(IntToStr(Length(list)) + ' ' + IntToStr(High(list)) + ' ' + FloatToStr(list[2]) + ' ' + FloatToStr(list[0] + list[1] + list[3] - 0.7));
  Writeln(FloatToStr(Sum([1, 0.5, 0.25])));
  e := 2.5;
  f := -2.5;
  Writeln(IntToStr(Round(e)) + ' ' + IntToStr(Round(e + 1)) + ' ' + IntToStr(Round(f)) + ' ' + IntToStr(Trunc(f - 0.2)));
  e := 1e18;
  Writeln(IntToStr(Round(e + 1)) + ' ' + IntToStr(Trunc(e * 9 + 7)));
  e := -7.75;
  Writeln(FloatToStr(Int(e)) + ' ' + FloatToStr(Frac(e)) + ' ' + FloatToStr(Abs(e)));
  e := 1;
  Writeln(FloatToStr(Sin(e)) + ' ' + FloatToStr(Cos(e)) + ' ' + FloatToStr(ArcTan(e) * 4));
  Writeln(FloatToStr(Ln(e * 10)) + ' ' + FloatToStr(Exp(e)));
  { The x87's exp and ln of fpc may differ from ours in the last bit from one
    processor maker to another: the round trip is shown to 15 digits, and its
    error in units of 1e-17, which Extended keeps below one half. }
  Writeln(FloatToStr(Exp(Ln(e * 3))) + ' ' + IntToStr(Round((Exp(Ln(e * 3)) - 3) * 1e17)));
  e := StrToFloat('0.1');
  Writeln(FloatToStr(e * 3 - 0.3));
  d := 0.5;
  e := d;
  e := e / 3;
  d := e;
  Writeln(FloatToStr(d * 3) + ' ' + FloatToStr(e * 3 - 0.5));
  n := 0;
  e := 1;
  f := 1 + 1e-18;
  if f > e then n := n + 1;
  if f <> e then n := n + 10;
  if not (f <= e) then n := n + 100;
  if e < f then n := n + 1000;
  Writeln(IntToStr(n));
  e := 0;
  n := 0;
  while e < 1 do
  begin
    e := e + 0.125;
    n := n + 1;
  end;
  Writeln(IntToStr(n) + ' ' + FloatToStr(-e));
  e := 123456789012345678;
  Writeln(FloatToStr(e) + ' ' + FloatToStr(e / 1e30));
end.
