{$DEFINE FAST}
var big: Int64; e: Extended; w: Word; ok: Boolean;

procedure Empty;
{$I a}

begin
  Empty;
{$IFDEF FAST}
  big := $7FFFFFFF;
  big := big * 4 shl 2;
{$ELSE}
  big := 0;
{$ENDIF}
  e := 1 / 3;
  w := 65535;
  Inc(w);
  ok := (big > 0) and not (w <> 0) or (e < 0.5) xor False;
  if ok then Writeln(IntToStr(big) + ' ' + IntToStr(w));
end.
