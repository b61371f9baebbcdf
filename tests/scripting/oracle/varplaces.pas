program VarPlaces;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
type
  TPoint = record
    x, y: Integer;
    name: string;
  end;
  TGrid = record
    cells: array[1..3] of Integer;
    tag: string;
  end;
  TPoints = array of TPoint;
var
  p, q: TPoint;
  g: TGrid;
  pts: TPoints;
  nums: array of Integer;
  fixed: array[0..3] of Integer;
  s, t: string;
  i: Integer;

procedure Bump(var x: Integer);
begin
  x := x + 1;
end;

procedure BumpAndShow(var x: Integer);
begin
  x := x + 10;
  Writeln(IntToStr(p.x) + ' ' + IntToStr(nums[1]));
end;

procedure Swap(var a, b: Integer);
var k: Integer;
begin
  k := a;
  a := b;
  b := k;
end;

procedure Append(var t: string; const more: string);
begin
  t := t + more;
end;

procedure Upper(var c: Char);
begin
  c := Chr(Ord(c) - 32);
end;

procedure Move(var pt: TPoint; dx: Integer);
begin
  Bump(pt.x);
  pt.y := pt.y + dx;
  Append(pt.name, '!');
end;

procedure Give(out v: Integer);
begin
  v := 42;
end;

begin
  p.x := 1;
  SetLength(nums, 3);
  nums[1] := 5;
  BumpAndShow(p.x);
  BumpAndShow(nums[1]);
  q := p;
  Bump(q.x);
  Writeln(IntToStr(p.x) + ' ' + IntToStr(q.x));
  for i := 1 to 3 do
    g.cells[i] := i * i;
  Swap(g.cells[1], g.cells[3]);
  Bump(g.cells[2]);
  Append(g.tag, 'grid');
  Writeln(IntToStr(g.cells[1]) + ' ' + IntToStr(g.cells[2]) + ' ' + IntToStr(g.cells[3]) + ' ' + g.tag);
  SetLength(pts, 2);
  pts[1].name := 'pt';
  Move(pts[1], 7);
  Move(pts[1], 1);
  Writeln(IntToStr(pts[1].x) + ' ' + IntToStr(pts[1].y) + ' ' + pts[1].name + ' ' + IntToStr(pts[0].x));
  for i := 0 to 3 do
    fixed[i] := i;
  for i := 0 to 2 do
    Swap(fixed[i], fixed[i + 1]);
  Writeln(IntToStr(fixed[0]) + IntToStr(fixed[1]) + IntToStr(fixed[2]) + IntToStr(fixed[3]));
  s := 'hello';
  t := s;
  Upper(s[1]);
  Upper(s[5]);
  Writeln(s + ' ' + t);
  Give(nums[2]);
  Give(p.y);
  Writeln(IntToStr(nums[2]) + ' ' + IntToStr(p.y));
end.
