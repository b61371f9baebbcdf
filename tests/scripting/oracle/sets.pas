program Sets;
{$IFDEF FPC} uses SysUtils; {$ENDIF}
type
  TColor = (Red, Green, Blue, Yellow);
  TColors = set of TColor;
  TSmall = set of 0..31;
  TChars = set of Char;
const
  Warm: TColors = [Red, Yellow];
  Vowels = ['a', 'e', 'i', 'o', 'u'];
var
  s, t: TColors;
  n: TSmall;
  letters: TChars;
  c: TColor;
  i, count: Integer;
  b, lo, hi: Byte;
  text, kept: string;

function Show(x: TColors): string;
var k: TColor;
begin
  Result := '';
  for k := Red to Yellow do
    if k in x then Result := Result + IntToStr(Ord(k));
  if Result = '' then Result := '-';
end;

begin
  s := [Green];
  Include(s, Blue);
  Writeln(Show(s) + ' ' + Show(Warm) + ' ' + Show(s + Warm) + ' ' + Show(s * [Blue, Red]) + ' ' + Show(s - [Green]));
  t := s;
  Exclude(t, Green);
  Writeln(Show(s) + ' ' + Show(t));
  if t <= s then Writeln('subset');
  if s >= t then Writeln('superset');
  if not (s <= t) then Writeln('not a subset');
  if s = [Green, Blue] then Writeln('equal');
  if s <> t then Writeln('differ');
  c := Yellow;
  s := [Red..Blue];
  if not (c in s) then Writeln('yellow out');
  s := s + [c];
  if c in s then Writeln('yellow in');
  s := [];
  Writeln(Show(s));
  n := [];
  for i := 0 to 31 do
    if i mod 3 = 0 then Include(n, i);
  count := 0;
  for i := 0 to 31 do
    if i in n then count := count + i;
  Writeln(IntToStr(count));
  b := 4;
  lo := b + 2;
  hi := b + 4;
  n := [b, lo..hi, 30];
  count := 0;
  for i := 0 to 31 do
    if i in n then count := count * 2 + i;
  Writeln(IntToStr(count));
  text := 'scripting engines';
  kept := '';
  letters := ['a'..'z'] - Vowels;
  for i := 1 to Length(text) do
    if text[i] in letters then kept := kept + text[i];
  Writeln(kept);
  if 'e' in Vowels then Writeln('vowel');
end.
