/*
 * Flattens a definition text by putting included texts in place of their directives. SC_Preprocess
 * filters the bytes and starts ProcessText, which walks the lines and gives each include directive
 * to ExpandInclude; that fetches the named text through the hooks and hands it back to
 * ProcessText, so the two recurse. One TIncludeState passes through the whole recursion and stops
 * cycles and runaway depth.
 */
#include "Base/sc_preprocess.h"

#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/g_vanilla.h"

TIncludeRefusedTest SC_IncludeRefused = nullptr;
TIncludeNameTest SC_IncludeExists = nullptr;
TIncludeReader SC_ReadInclude = nullptr;

namespace {

struct TIncludeState {
  bool withmarkers = false;
  int32_t level = 0;
  TDStringList including;  // upper-cased names of the files being expanded
};

bool StartsWithAny(const std::string& upper, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view prefix : prefixes)
    if (TextStartsWith(prefix, upper)) return true;
  return false;
}

bool IsVanillaDemoOff(const std::string& upper) {
  return upper == "VANILLA_DEMO_OFF" || upper == "#VANILLA_DEMO_OFF" || upper == "{$VANILLA_DEMO_OFF}";
}

std::string IncludeFileName(const std::string& directive) {
  size_t blank = 0;
  while (blank < directive.size() && static_cast<unsigned char>(directive[blank]) >= 33) blank++;
  std::string name = TrimText(std::string_view(directive).substr(blank));
  for (char& c : name)
    if (std::string_view("\"'<>{}").find(c) != std::string_view::npos) c = ' ';
  return TrimText(name);
}

bool IncludeExists(const std::string& name) { return SC_IncludeExists && SC_IncludeExists(name); }

std::string ProcessText(std::string_view text, TIncludeState& state);

// Appends what one include directive expands to; nothing when it fails.
void ExpandInclude(const std::string& directive, bool all, TIncludeState& state, std::string& result) {
  const std::string name = IncludeFileName(directive);
  if (name.empty() || (SC_IncludeRefused && SC_IncludeRefused(name, "SC_Preprocess()"))) return;
  if (!IncludeExists(name)) {
    I_Warning("SC_Preprocess(): Can not find include file %s\r\n", name);
    return;
  }
  const std::string upper = UpperCaseAscii(name);
  // The list holds only files still being expanded, so a file may be included twice in a row but
  // not from within itself, directly or through others.
  if (state.including.IndexOf(upper) >= 0) {
    I_Warning("SC_Preprocess(): Invalid recoursive call of include file %s\r\n", name);
    return;
  }
  const std::string included = SC_ReadInclude ? SC_ReadInclude(name, all) : std::string();
  state.including.Add(upper);
  if (state.withmarkers) result += "//---->" + directive + "\r\n";
  result += ProcessText(included, state);
  // A text returned raw at the depth limit may lack a final line end; after other texts this
  // leaves an empty line.
  result += "\r\n";
  if (state.withmarkers) result += "//---->" + directive + " + <--- end of include\r\n";
  state.including.Delete(state.including.IndexOf(upper));
}

std::string ProcessText(std::string_view text, TIncludeState& state) {
  state.level++;
  // The outermost text has level 1, so 30 nested includes expand and the 31st comes back as read.
  // This early return must undo the increment itself.
  if (state.level >= SC_MAXINCLUDEDEPTH) {
    I_Warning("SC_Preprocess(): Include file maximum depth(%d) exceeded\r\n", state.level);
    state.level--;
    return std::string(text);
  }
  TDStringList lines;
  lines.SetTextStr(text);
  std::string result;
  for (int32_t i = 0; i < lines.Count(); i++) {
    const std::string& line = lines[i];
    const std::string directive = TrimText(std::string_view(line).substr(0, line.find("//")));
    const std::string upper = UpperCaseAscii(directive);
    // The prefixes end in a space, so a bare #INCLUDE, trimmed of its own, is copied as an
    // ordinary line.
    const bool includeall = StartsWithAny(upper, {"#INCLUDE_ALL ", "{$INCLUDE_ALL ", "{$INCLUDE_ALL} "});
    const bool include = StartsWithAny(upper, {"#INCLUDE ", "{$INCLUDE ", "{$INCLUDE} "});
    if (include || includeall) {
      ExpandInclude(directive, includeall, state, result);
    } else if (IsVanillaDemoOff(upper)) {
      VanillaDemoDisabled = true;
    } else {
      result += line + "\r\n";
    }
  }
  state.level--;
  return result;
}

}  // namespace

void SC_Preprocess(std::string_view text, bool withmarkers, std::string& out) {
  std::string clean;
  clean.reserve(text.size());
  // Without the cast, bytes of 128 and above would be negative where char is signed and would pass
  // the test.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 128) clean += c;
  TIncludeState state;
  state.withmarkers = withmarkers;
  out = ProcessText(clean, state);
}
