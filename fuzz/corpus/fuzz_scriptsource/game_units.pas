uses all;
var count: integer;
begin
  {$IFDEF TARNO}count := 1;{$ELSE}count := 2;{$ENDIF}
  {$IFDEF DEVPARM}count := count + 1;{$ENDIF}
end.
