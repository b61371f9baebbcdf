program Loops;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
var
  i, n, s: Integer;
  k: Integer;

function Fib(x: Integer): Integer;
begin
  if x < 2 then
    Result := x
  else
    Result := Fib(x - 1) + Fib(x - 2);
end;

function Classify(x: Integer): string;
begin
  case x of
    0: Result := 'zero';
    1, 2: Result := 'small';
    3..9: Result := 'mid';
  else
    Result := 'big';
  end;
end;

begin
  s := 0;
  for i := 1 to 100000 do s := s + i * i;
  Writeln(IntToStr(s));
  n := 0;
  for i := 5 to 1 do Inc(n);
  Writeln(IntToStr(n));
  k := 3;
  n := 0;
  for i := k downto 1 do
  begin
    k := 100;
    n := n * 10 + i;
  end;
  Writeln(IntToStr(n));
  i := 0;
  s := 0;
  while True do
  begin
    Inc(i);
    if i > 20 then Break;
    if i mod 3 = 0 then Continue;
    s := s + i;
  end;
  Writeln(IntToStr(s));
  repeat
    Dec(i, 4);
  until i < 0;
  Writeln(IntToStr(i));
  Writeln(IntToStr(Fib(20)));
  for i := 0 to 11 do
    if i mod 4 = 0 then Writeln(Classify(i));
end.
