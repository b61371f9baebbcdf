type
  TPoint = record x, y: Integer; end;
  TShape = record name: string; corners: array[1..4] of TPoint; area: Double; end;
var sh: TShape; k: Integer;
begin
  sh.name := 'square';
  for k := 1 to 4 do begin
    sh.corners[k].x := k * 2;
    sh.corners[k].y := k - 1;
  end;
  with sh do area := corners[4].x * 1.5;
  Writeln(sh.name + ' ' + IntToStr(sh.corners[3].x) + ' ' + FloatToStr(sh.area));
end.
