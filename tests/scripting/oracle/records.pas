program Records;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
type
  TPoint = record
    x, y: Integer;
    name: string;
  end;
  TColor = (Red, Green, Blue);
  TGrid = array[1..3] of Integer;
var
  a, b: array of Integer;
  p, q: TPoint;
  grid, copyGrid: TGrid;
  pts: array of TPoint;
  c: TColor;
  i, total: Integer;
begin
  SetLength(a, 3);
  a[0] := 1;
  b := a;
  b[0] := 9;
  Writeln(IntToStr(a[0]) + ' ' + IntToStr(Length(b)));
  p.x := 1;
  p.name := 'p';
  q := p;
  q.x := 2;
  q.name := 'q';
  Writeln(IntToStr(p.x) + p.name + IntToStr(q.x) + q.name);
  for i := 1 to 3 do grid[i] := i * 10;
  copyGrid := grid;
  copyGrid[2] := 0;
  Writeln(IntToStr(grid[2]) + ' ' + IntToStr(copyGrid[2]) + ' ' + IntToStr(Low(grid)) + IntToStr(High(grid)));
  SetLength(pts, 4);
  for i := 0 to High(pts) do
  begin
    pts[i].x := i;
    pts[i].y := i * i;
  end;
  total := 0;
  for i := 0 to Length(pts) - 1 do total := total + pts[i].x + pts[i].y;
  Writeln(IntToStr(total));
  SetLength(a, 5);
  Writeln(IntToStr(a[0]) + IntToStr(a[4]) + IntToStr(Length(a)));
  c := Green;
  Writeln(IntToStr(Ord(c)) + IntToStr(Ord(High(TColor))));
  if c in [Red, Green] then Writeln('warm');
end.
