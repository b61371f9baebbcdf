program includes;
{$DEFINE ONCE}
{$IFNDEF ONCE}{$I fuzz.inc}{$ENDIF}
uses system;
var s: string;
begin
  s := 'x';
  {$I half.inc}
end.
