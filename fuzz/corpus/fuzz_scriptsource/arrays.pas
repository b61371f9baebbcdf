var a: array of Integer; m: array[0..2, 0..2] of Integer; i, j, total: Integer;
begin
  SetLength(a, 5);
  for i := 0 to High(a) do a[i] := i * i;
  total := 0;
  i := 0;
  while i < Length(a) do begin total := total + a[i]; Inc(i); end;
  for i := 0 to 2 do
    for j := 0 to 2 do m[i][j] := i + j;
  repeat Dec(i) until i <= 0;
  Writeln(IntToStr(total) + ' ' + IntToStr(m[2][1]));
end.
