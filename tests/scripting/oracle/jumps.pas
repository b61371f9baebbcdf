program Jumps;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
type
  TPoint = record
    x, y: Integer;
  end;
  TBox = record
    corner: TPoint;
    name: string;
  end;
var
  p: TPoint;
  boxes: array of TBox;
  x, i, j, found: Integer;

function FirstOver(limit: Integer): Integer;
label done;
var k: Integer;
begin
  Result := -1;
  for k := 1 to 100 do
    if k * k > limit then begin
      Result := k;
      goto done;
    end;
  Writeln('never');
done:
end;

label again, 10, finish;
begin
  x := 1;
  with p do begin
    x := 5;
    y := x * 2;
  end;
  Writeln(IntToStr(x) + ' ' + IntToStr(p.x) + ' ' + IntToStr(p.y));
  SetLength(boxes, 2);
  with boxes[1], corner do begin
    name := 'second';
    x := 7;
    y := x + 1;
  end;
  with boxes[1] do Writeln(name + ' ' + IntToStr(corner.x) + ' ' + IntToStr(corner.y));
  i := 0;
again:
  i := i + 1;
  if i < 5 then goto again;
  Writeln(IntToStr(i));
  goto 10;
  Writeln('skipped');
10:
  found := 0;
  for i := 1 to 9 do
    for j := 1 to 9 do
      if i * j = 42 then begin
        found := i * 10 + j;
        goto finish;
      end;
finish:
  Writeln(IntToStr(found) + ' ' + IntToStr(FirstOver(50)));
end.
