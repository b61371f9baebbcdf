// The default-parameter file "Tarno32.cmd".
#include "Base/m_argv.h"

#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"

namespace {

// "// " starts a comment; "//" alone does not.
void StripComments(TDStringList& lines) {
  for (int i = lines.Count() - 1; i >= 0; i--) {
    const std::string& line = lines[i];
    const size_t p = line.find("// ");
    if (p == 0) lines.Delete(i);
    else if (p != std::string::npos) lines.Put(i, line.substr(0, p));
  }
}

void AddWords(const TDStringList& lines) {
  M_AddParam("-DEFAULTCMDMARKER");
  // Blanks and line ends separate the words; tabs do not.
  const std::string text = lines.GetTextStr();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string word = TrimText(std::string_view(text).substr(start, end - start));
    if (!word.empty()) M_AddParam(word);
    start = end + 1;
  }
}

void CreateDefaultFile(const std::string& file) {
  TDStringList lines;
  lines.Add("// Add default command line parameters to this file.");
  lines.Add("// These command line parameters will be appended everytime you run Tarno.");
  lines.Add(LowerCaseAscii(ExtractName(ArgOriginal[0])) + " ");
  lines.SaveToFile(file);
}

}  // namespace

void M_AddDefaultParams(bool create, const std::string& file) {
  // "TARNO32.CMD" or "tarno32.cmd" is the same file to the user.
  const std::string native = I_NativePath(file);
  if (IsFile(native)) {
    TDStringList lines;
    if (!lines.LoadFromFile(native)) return;
    StripComments(lines);
    AddWords(lines);
  } else if (create) {
    CreateDefaultFile(native);
  }
}
