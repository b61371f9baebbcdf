/*
 * Loads the settings table from a text file of name=value lines and writes it back in the same
 * form. Loading first sets every default, then picks the file name, and lets the file's values
 * replace the defaults only if its first line carries an accepted version. Saving goes to the name
 * that loading chose, so M_LoadDefaults has to run first; with an empty name nothing is written. A
 * value held by M_KeepSavedValue is saved in place of the variable's current one.
 */
#include "Base/m_config.h"

#include <array>
#include <map>

#include "Base/c_print.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_keypresets.h"
#include "Base/m_numtext.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"

std::string basedefault = "MOX.ini";
std::string defaultfile;
bool noconfigfile = true;

bool config_netgame = false;
std::string config_pilotname;

namespace {

// Relative names live in the writable base folder (the program's folder when
// it is writable); the name itself is kept as given.
std::string ConfigFilePath(const std::string& name) {
  // A leading slash of either kind or a drive letter, as in "C:", makes the name absolute.
  const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\' ||
                                          (name.size() > 1 && name[1] == ':'));
  return I_NativePath(absolute ? name : I_WritableBaseFolder() + name);
}

bool AcceptedHeader(const std::string& line) {
  // Accepts "ver 2.06" down to "ver 1.10" anywhere in the line.
  for (int n = 206; n >= 110; n--)
    if (line.find(FormatText("ver %d.%.*d", n / 100, 2, n % 100)) != std::string::npos) return true;
  return false;
}

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// A key binding may be written as a character, bare or quoted: 'f' and f are
// both 102, '5' is 5 like the plain number.
int32_t ConfigInteger(const std::string& value) {
  int32_t result = TextToInt(value);
  if (value.size() == 3 && IsQuote(value[0]) && value[0] == value[2]) {
    const char c = value[1];
    result = IsDigitChar(c) ? c - '0' : static_cast<unsigned char>(c);
  } else if (value.size() == 1 && !IsDigitChar(value[0])) {
    // The unsigned cast keeps characters above 127 from becoming negative key codes.
    result = static_cast<unsigned char>(value[0]);
  }
  return result;
}

void StoreValue(const default_t& d, const std::string& value) {
  switch (d._type) {
    case tInteger: *static_cast<int32_t*>(d.location) = ConfigInteger(value); break;
    case tBoolean: *static_cast<bool*>(d.location) = TextToInt(value) != 0; break;
    case tString: *static_cast<std::string*>(d.location) = value; break;
    case tString255: *static_cast<std::string*>(d.location) = value.substr(0, SHORTTEXTSIZE); break;
    case tGroup: break;
  }
}

void ReadConfigLines(const TDStringList& lines) {
  // The first line for a setting wins and later duplicates are skipped. The index is the record's
  // position in the defaults table.
  std::array<bool, NUMDEFAULTS> seen{};
  for (int32_t i = 1; i < lines.Count(); i++) {
    const std::string& line = lines[i];
    // Splits at the first '=', so a text value may contain further ones. Group headings have none
    // and are passed over.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const default_t* d = M_FindDefault(LowerCaseAscii(std::string_view(line).substr(0, eq)));
    if (d == nullptr || seen[d - defaults]) continue;
    seen[d - defaults] = true;
    StoreValue(*d, line.substr(eq + 1));
  }
}

// A line break inside a text value would start further keys in the file and
// a zero byte would end the file there on the next load.
std::string SavedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  return out;
}

// Setting name to the value its record saves in place of the variable's.
std::map<std::string, std::string, std::less<>> keptvalues;

std::string SavedValue(const default_t& d) {
  if (const auto kept = keptvalues.find(d.name); kept != keptvalues.end()) return kept->second;
  switch (d._type) {
    case tInteger: return IntToText(*static_cast<const int32_t*>(d.location));
    case tBoolean: return *static_cast<const bool*>(d.location) ? "1" : "0";
    case tString:
    case tString255: return SavedText(*static_cast<const std::string*>(d.location));
    case tGroup: break;
  }
  return {};
}

}  // namespace

void M_LoadDefaults() {
  M_SetAllDefaults();
  // Leaves before a file name is chosen, so a later M_SaveDefaults finds defaultfile still empty.
  if (M_FindParam("-defaultvalues") != 0) return;

  const int p = M_FindParam("-config");
  if (p != 0 && M_HasParamValue(p)) {
    // Takes the value as typed, because ArgList holds it upper-cased and would miss the file on a
    // case-sensitive file system.
    defaultfile = ArgOriginal[p + 1];
    ConsolePrintf(" default file: %s\r\n", defaultfile);
  } else {
    defaultfile = basedefault;
  }

  TDStringList lines;
  // A file with nothing but its header counts as no configuration file.
  if (lines.LoadFromFile(ConfigFilePath(defaultfile)) && lines.Count() > 1 && AcceptedHeader(lines[0])) {
    noconfigfile = false;
    ReadConfigLines(lines);
  }

  config_pilotname = pilotname.substr(0, PILOTNAMESIZE);
  if (noconfigfile) M_SetKeyboardMode(1);
}

void M_SaveDefaults() {
  if (defaultfile.empty()) return;
  TDStringList lines;
  // Writes "[MOX ver 2.05]", which AcceptedHeader must keep accepting or the next load would
  // ignore the file.
  lines.AddFmt("[MOX ver %d.%.*d]", 2, 2, 5);
  for (const default_t& d : defaults) {
    if (d._type == tGroup) {
      lines.Add("");
      lines.AddFmt("[%s]", d.name);
    } else {
      lines.Add(std::string(d.name) + "=" + SavedValue(d));
    }
  }
  lines.SaveToFile(ConfigFilePath(defaultfile));
}

void M_KeepSavedValue(const char* name) {
  const default_t* d = M_FindDefault(name);
  // The first call for a setting fixes its value; later calls and unknown names change nothing.
  if (!d || keptvalues.count(d->name) > 0) return;
  // Fetched before the map entry is made, since SavedValue returns an existing entry instead of
  // the variable.
  const std::string value = SavedValue(*d);
  keptvalues[d->name] = value;
}

void M_ResetConfigState() {
  keptvalues.clear();
  basedefault = "MOX.ini";
  defaultfile.clear();
  noconfigfile = true;
  config_netgame = false;
  config_pilotname.clear();
}
