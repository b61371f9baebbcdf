type TColor = (Red, Green, Blue);
var s: set of Byte; c: set of TColor; i: Integer;
begin
  s := [1, 3..5, 200];
  c := [Red, Blue];
  Include(s, 7);
  Exclude(s, 3);
  for i := 0 to 9 do
    if i in [2, 4, 6] then Writeln(IntToStr(i))
    else if i in s then Writeln('in s');
  if Green in c then Writeln('green') else Writeln('no green');
  if (s * [1..4]) = [1, 4] then Writeln('product');
end.
