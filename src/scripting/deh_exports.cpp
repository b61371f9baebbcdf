// The semicolon tables of object types, states and sprites, and the
// actor-definition text of every type. The first two are cut from the patch
// text, so they follow its key spelling.
#include "Base/m_numtext.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "scripting/deh_main.h"
#include "scripting/deh_writer.h"
#include "scripting/sc_writer.h"
#include "world/info.h"

namespace {

// Wraps the text in quotes as it stands and escapes nothing. A caller whose values may hold quotes
// has to remove them first, as DEH_StatesCSV does.
std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The block lines of the patch text between two headings.
std::vector<std::string> Between(const TDStringList& text, std::string_view from, std::string_view to) {
  std::vector<std::string> used;
  // Without the first heading the loop never starts, and without the second, or with it ahead of
  // the first, it ends at once. Both cases give an empty list.
  const int32_t first = text.IndexOf(from);
  const int32_t last = text.IndexOf(to);
  for (int32_t i = first + 1; first >= 0 && i < last; ++i) {
    const std::string line = TrimText(text[i]);
    // A "//" anywhere in the line drops it, not just one at its start.
    if (line.empty() || line[0] == '#' || line.find("//") != std::string::npos) continue;
    used.push_back(line);
  }
  return used;
}

// The line is upper-cased for the test but the word is not, so callers pass it in capitals, with
// its trailing blank.
bool StartsBlock(const std::string& line, std::string_view word) { return TextStartsWith(word, UpperCaseAscii(line)); }

// The keys of the first block, each quoted after a semicolon.
std::string HeaderKeys(const std::vector<std::string>& lines, std::string_view word) {
  std::string keys;
  bool inblock = false;
  for (const std::string& line : lines) {
    if (StartsBlock(line, word)) {
      // The second heading ends the scan: the first block alone sets the columns, so later blocks
      // need the same keys in the same order to line up.
      if (inblock) break;
      inblock = true;
    } else if (inblock) {
      keys += ";" + Quote(TrimText(TextBeforeChar(line, '=')));
    }
  }
  return keys;
}

std::string Value(const std::string& line) {
  std::string key, value;
  SplitAtChar(line, key, value, '=');
  return value;
}

}  // namespace

// Built-in states take their name from statenames. Numbers from NUMSTATES up get a made one, such
// as S_STATE_5000 for 5000, and a negative number gives an empty text.
std::string DEH_StateCSVName(int32_t n) {
  if (n >= NUMSTATES) return "S_STATE_" + IntToText(n);
  return n >= 0 ? UpperCaseAscii(statenames[n]) : "";
}

std::unique_ptr<TDStringList> DEH_MobjInfoCSV() {
  const auto text = DEH_CurrentSettings();
  const auto lines = Between(*text, "# Things", "# States");
  auto out = std::make_unique<TDStringList>();
  out->Add(Quote("id") + HeaderKeys(lines, "THING "));
  std::string row;
  bool open = false;
  for (const std::string& line : lines) {
    if (StartsBlock(line, "THING ")) {
      if (open) out->Add(row);
      // The id is the row's position, not the number in the heading. With just the header row in
      // the list the count is 1, so the first type gets 0. The previous row must be added before
      // this is counted.
      row = Quote(IntToText(out->GetCount() - 1));
      open = true;
    } else if (open) {
      const std::string value = Value(line);
      row += ";" + Quote(value.empty() ? "-" : value);
    }
  }
  if (open) out->Add(row);
  return out;
}

std::unique_ptr<TDStringList> DEH_StatesCSV() {
  const auto text = DEH_CurrentSettings();
  const auto lines = Between(*text, "# States", "# Weapons");
  auto out = std::make_unique<TDStringList>();
  out->Add(Quote("Name") + ";" + Quote("id") + HeaderKeys(lines, "FRAME "));
  // State 0 gets this fixed row, so the first FRAME block finds a count of 2 and becomes id 1.
  out->Add(R"("S_NULL";"0";"0";"0";"0";"-1";"0";"NULL";"0";"0";"0")");
  std::string row;
  bool open = false;
  const auto finish = [&] {
    // The count has not changed since the row was begun, so the name is looked up for the same
    // number as the row's id.
    if (open) out->Add(Quote(DEH_StateCSVName(out->GetCount() - 1)) + ";" + row);
  };
  for (const std::string& line : lines) {
    if (StartsBlock(line, "FRAME ")) {
      finish();
      row = Quote(IntToText(out->GetCount() - 1));
      open = true;
    } else if (open) {
      std::string value = Value(line);
      // A quote inside a value would end its cell early, so it becomes a blank, and blanks left at
      // the ends are trimmed below.
      for (char& c : value)
        if (c == '"') c = ' ';
      row += ";" + Quote(TrimText(value));
    }
  }
  finish();
  return out;
}

std::unique_ptr<TDStringList> DEH_SpritesCSV() {
  auto out = std::make_unique<TDStringList>();
  out->Add(Quote("id") + ";" + Quote("Sprite"));
  // Ids count from 1 here: sprite 0 is written as 1, and without quotes.
  for (int32_t i = 0; i < numsprites; ++i) out->Add(IntToText(i + 1) + ";" + Quote(DEH_SpriteText(sprnames[i])));
  return out;
}

std::string DEH_ActordefText() {
  std::string text;
  for (int32_t i = 0; i < nummobjtypes; ++i) SC_MobjInfoToActordef(mobjinfo[i], text);
  return text;
}
