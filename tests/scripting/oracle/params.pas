program Params;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
type
  TPoint = record
    x, y: Integer;
  end;
  TInts = array of Integer;
var
  g: Integer;
  p: TPoint;
  a: TInts;
  s: string;
  n: Integer;

procedure Bump(var x: Integer);
begin
  x := x + 1;
  Writeln(IntToStr(g));
end;

procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a;
  a := b;
  b := t;
end;

procedure Twice(var a, b: Integer);
begin
  a := 10;
  b := b + 1;
end;

procedure Shift(var q: TPoint; dx: Integer);
begin
  q.x := q.x + dx;
  Writeln(IntToStr(p.x));
end;

procedure Grow(var b: TInts; k: Integer);
begin
  SetLength(b, k);
  b[k - 1] := k;
end;

procedure Append(var t: string; const more: string);
begin
  t := t + more;
end;

procedure AppendTwice(var t: string);
begin
  Append(t, 'b');
  Append(t, 'c');
end;

procedure Sum(k: Integer; var total: Integer);
begin
  if k = 0 then exit;
  total := total + k;
  Sum(k - 1, total);
end;

procedure Give(out v: Integer);
begin
  v := 42;
end;

begin
  g := 1;
  Bump(g);
  Writeln(IntToStr(g));
  n := 3;
  Swap(g, n);
  Writeln(IntToStr(g) + ' ' + IntToStr(n));
  Twice(n, n);
  Writeln(IntToStr(n));
  p.x := 1;
  Shift(p, 4);
  Grow(a, 3);
  Writeln(IntToStr(Length(a)) + ' ' + IntToStr(a[2]));
  s := 'a';
  AppendTwice(s);
  Writeln(s);
  n := 0;
  Sum(5, n);
  Writeln(IntToStr(n));
  Give(n);
  Writeln(IntToStr(n));
end.
