var s, t: string; c: Char; n: Integer;
begin
  s := 'Hello, ' + 'world';
  t := Copy(s, 1, 5);
  c := s[8];
  n := Pos('world', s);
  Delete(s, 1, 7);
  Insert('big ', s, 1);
  Writeln(UpperCase(t) + c + IntToStr(n) + IntToStr(Length(s)) + #13#10 + 'it''s ' + s);
  case n of
    1..5: Writeln('early');
    8: Writeln('eight');
  else
    Writeln('late');
  end;
end.
