program Strings;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
var
  s, t: string;
  i: Integer;
  c: Char;
begin
  s := 'hello';
  Writeln(Copy(s, 2, 3) + ' ' + IntToStr(Pos('l', s)) + ' ' + IntToStr(Length(s)));
  Delete(s, 2, 2);
  Writeln(s);
  Insert('XY', s, 2);
  Writeln(s);
  t := s;
  t[1] := 'Z';
  Writeln(s + ' ' + t);
  t := '';
  for i := Length(s) downto 1 do t := t + s[i];
  Writeln(t);
  Writeln(UpperCase('MiXeD') + LowerCase('MiXeD') + Trim('  pad  ') + StringOfChar('*', 4));
  c := 'a';
  c := Chr(Ord(c) + 1);
  Writeln(c + 'c' + #65 + 'it''s');
  if 'abc' < 'abd' then Writeln('less');
  if s = 'hXYlo' then Writeln('equal');
  Writeln(IntToStr(StrToInt('-42') + StrToIntDef('x', 8)));
end.
