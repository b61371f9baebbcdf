program Transcend1000;
{ Sin, Cos and ArcTan of x, Ln of y and Exp of z for 1,000 Extended values,
  each result printed to its last bit. transcend_1000.out holds the nearest
  long doubles (tools/make_transcend_reference.py): every processor must print
  them. }
var
  i: Integer;
  x, y, z: Extended;

{ v as (mantissa - 1) * 2^63, 'p' and the power of two, the mantissa in [1, 2). }
function Bits(v: Extended): string;
var
  e: Integer;
  sign: string;
begin
  if v = 0 then
    Result := '0'
  else
  begin
    sign := '';
    if v < 0 then
    begin
      sign := '-';
      v := -v;
    end;
    e := 0;
    while v >= 2 do
    begin
      v := v / 2;
      e := e + 1;
    end;
    while v < 1 do
    begin
      v := v * 2;
      e := e - 1;
    end;
    Result := sign + IntToStr(Round((v - 1) * 9223372036854775808.0)) + 'p' + IntToStr(e);
  end;
end;

begin
  for i := 1 to 1000 do
  begin
    x := i;
    x := x - 500.5;
    x := x * x * x / 999;
    y := i;
    if i mod 2 = 1 then
      y := y * y * y / 997
    else
      y := 1 + (y - 500) / 4096;
    z := x / 1000;
    Writeln(Bits(Sin(x)) + ' ' + Bits(Cos(x)) + ' ' + Bits(ArcTan(x)) + ' ' + Bits(Ln(y)) + ' ' + Bits(Exp(z)));
  end;
end.
