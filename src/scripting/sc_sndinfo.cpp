/*
 * Gathers the sound alias texts from lumps and archive files, cuts them into NAME=VALUE entries,
 * and turns logical sound names into lump names. Reading and lookup share SoundAliases, and both
 * pass their text through SC_NormalizeSoundText, so case, quotes and slash direction don't hinder
 * a match. Parsing has to come first: without a list, a plain name passes through and a path-like
 * one gives "0".
 */
#include "scripting/sc_sndinfo.h"

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "Base/sc_preprocess.h"
#include "resources/pak_manager.h"
#include "resources/w_wad.h"

std::unique_ptr<TDStringList> SoundAliases;
std::string SndInfoText;

namespace {

void AppendText(const std::string& text) {
  if (!SndInfoText.empty()) SndInfoText += "\r\n";
  SndInfoText += text;
}

void AppendArchiveFiles(std::string_view name) {
  PAK_ForEachTextFile(name, [](const std::string& text) {
    std::string expanded;
    SC_Preprocess(text, false, expanded);
    AppendText(expanded);
  });
}

// Takes one normalized line; "WEAPONS/SHOT = DSSHOT" becomes the entry "WEAPONS/SHOT=DSSHOT". A
// line left empty by cutting its comment, or holding a name without a value, adds nothing.
void AddAliasLine(std::string line) {
  line = TrimText(line);
  if (const size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);
  if (const size_t comment = line.find(';'); comment != std::string::npos) line.erase(comment);
  if (line.empty()) return;
  std::string name, value;
  SplitAtCharSet(line, name, value, TCharSet("\t ="));
  // "name = value": the blank split first, the '=' is left over.
  if (!value.empty() && value.front() == '=') value = TrimText(value.substr(1));
  if (!value.empty()) SoundAliases->Add(name + "=" + value);
}

// More than 8 characters or a '/' can't be a lump name, so such a value has to be another alias.
bool NeedsLookup(const std::string& value) {
  return value.size() > 8 || value.find('/') != std::string::npos;
}

}  // namespace

std::string SC_NormalizeSoundText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '"' || c == '{' || c == '}') c = ' ';
    else if (c == '\\') c = '/';
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

void SC_ParseSndInfoLumps() {
  SndInfoText.clear();
  if (!SoundAliases) SoundAliases = std::make_unique<TDStringList>();
  const name8_t sndinfo = stringtochar8("SNDINFO");
  // Lumps are read before archive files, and the first entry of a name wins, so a lump's alias
  // overrides an archive file's.
  for (int32_t lump = 0; lump < W_NumLumps(); lump++)
    if (W_GetNameForNum(lump) == sndinfo) AppendText(W_TextLumpNum(lump));
  AppendArchiveFiles("SNDINFO");
  AppendArchiveFiles("SNDINFO.txt");
  TDStringList lines;
  lines.SetTextStr(SC_NormalizeSoundText(SndInfoText));
  for (int32_t i = 0; i < lines.Count(); i++) AddAliasLine(lines.Get(i));
}

namespace {

// The value stored after "name=" in entry index; empty when there is none.
std::string AliasValue(int32_t index, const std::string& name) {
  const std::string& entry = SoundAliases->Get(index);
  // The extra 1 skips the '=': for "SHOT=DSSHOT" and SHOT the value starts at position 5.
  return entry.size() > name.size() ? entry.substr(name.size() + 1) : std::string();
}

}  // namespace

std::string SC_SoundAlias(std::string_view name) {
  if (name.empty()) return "0";
  std::string t = SC_NormalizeSoundText(name);
  // Without a blank, find gives npos, and npos + 1 wraps to 0, which keeps the text whole.
  if (TextBeforeChar(t, ' ') == "$RANDOM") t = t.substr(t.find(' ') + 1);
  const int32_t index = SoundAliases ? SoundAliases->IndexOfName(t) : -1;
  if (index < 0) {
    if (t.find('/') == std::string::npos) return std::string(name);
    I_Warning("SC_SoundAlias(): Sound %s does not have a corresponding alias.\r\n", name);
    return "0";
  }
  std::string r = AliasValue(index, t);
  // One further alias is followed and no more, so two aliases naming each other can't loop.
  if (NeedsLookup(r))
    if (const int32_t next = SoundAliases->IndexOfName(r); next >= 0) r = AliasValue(next, r);
  // An alias to nothing plays nothing.
  if (r.empty()) return "0";
  if (NeedsLookup(r)) {
    I_Warning("SC_SoundAlias(): Sound %s has length %d > 8.\r\n", r, static_cast<int32_t>(r.size()));
    return "0";
  }
  return r;
}
