const Limit = 5;
label done;
var g: Integer;

function Fact(n: Integer): Integer;
begin
  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);
end;

procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a; a := b; b := t;
end;

procedure Show(const prefix: string; value: Integer);
begin
  Writeln(prefix + IntToStr(value));
end;

var x, y: Integer;
begin
  x := 1; y := Limit;
  Swap(x, y);
  for g := 1 to 10 do begin
    if g > Limit then goto done;
    Show('fact ', Fact(g));
  end;
done:
  Show('swapped ', x * 10 + y);
end.
