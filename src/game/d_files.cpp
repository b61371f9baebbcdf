#include "game/d_files.h"

#include "Base/m_argv.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"

namespace {

// Calls add for each word after the switch, up to the next switch.
template <class F>
void ForEachValueOf(std::string_view name, F&& add) {
  int i = M_FindParam(name);
  if (i == 0) return;
  for (++i; i < ArgCount && !ArgOriginal[i].empty() && ArgOriginal[i][0] != '-'; ++i)
    add(ArgOriginal[i]);
}

}  // namespace

TDStringList& D_LoadedFiles() {
  static TDStringList files;
  return files;
}

void D_AddFile(const std::string& name) {
  TDStringList& files = D_LoadedFiles();
  if (name.empty() || files.IndexOf(name) >= 0) return;
  files.Add(name);
  PAK_AddFile(name);
}

void D_AddFilesFromParm(std::string_view name) { ForEachValueOf(name, D_AddFile); }

void D_AddPakFilesFromParm(std::string_view name) {
  ForEachValueOf(name, [](const std::string& file) { PAK_AddFile(file); });
}

void D_AddCommandLineFiles() {
  for (int i = 1; i < ArgCount; ++i) {
    const std::string ext = UpperCaseAscii(ExtractExt(ArgOriginal[i]));
    if (ext == ".WAD" || ext == ".OUT") D_AddFile(ArgOriginal[i]);
    else if (ext == ".PK3" || ext == ".PK4" || ext == ".ZIP" || ext == ".PAK") PAK_AddFile(ArgOriginal[i]);
  }
}
