/*
 * Gathers the resource files to load and turns them into the lump directory. D_AddFile is the gate
 * for resource files: it refuses repeats, lists the name and adds it to the archive file system,
 * while pure archives go straight to PAK_AddFile and never enter the list. Response files have to
 * be expanded before the switches are read, because the expansion rewrites the argument arrays.
 * D_InitLumpDirectory and D_IdentifyGameDirectories both read the finished list, so they come
 * after the adding.
 */
#include "game/d_files.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_startup.h"
#include "Base/i_storepath.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/platform/i_window.h"
#include "game/d_main.h"
#include "resources/pak_manager.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "scripting/deh_main.h"
#include "world/nd_glnodes.h"

bool ExternalFilesAdded = false;
bool ExternalArchivesAdded = false;

namespace {

TDStringList loadedfiles;
TDStringList gamedirectories;

// Calls add for each word after the switch, up to the next switch.
template <class F>
bool ForEachValueOf(std::string_view name, F&& add) {
  // Index 0 is the program's own name, so it can stand for "not found". A switch without any words
  // after it still gives true; an empty word ends the values just as the next switch does.
  int i = M_FindParam(name);
  if (i == 0) return false;
  for (++i; i < ArgCount && !ArgOriginal[i].empty() && ArgOriginal[i][0] != '-'; ++i)
    add(ArgOriginal[i]);
  return true;
}

bool Exists(std::string_view name) { return !name.empty() && IsFile(name); }

void AddFolder(TDStringList& folders, std::string_view folder) {
  std::string text = SlashesToBackslashes(TrimText(folder));
  if (text.empty()) return;
  // Callers join folder and file name by plain concatenation, so the separator has to be there.
  if (text.back() != '\\') text += '\\';
  folders.Add(text);
}

// The ';'-separated parts, empty ones skipped.
void AddFolderList(TDStringList& folders, std::string_view text) {
  std::string rest(text);
  while (!rest.empty()) {
    std::string part, tail;
    SplitAtChar(rest, part, tail, ';');
    AddFolder(folders, part);
    rest = tail;
  }
}

// The first part (at ';' when there is one, else at ','), then the rest.
template <class F>
void ForEachListItem(std::string_view text, F&& add) {
  std::string rest = TrimText(text);
  while (!rest.empty()) {
    std::string part, tail;
    // The separator is chosen anew for each part: "a,b;c" gives "a,b" and "c", while "a;b,c" gives
    // "a", then finds no ';' left and splits the rest into "b" and "c".
    SplitAtChar(rest, part, tail, rest.find(';') != std::string::npos ? ';' : ',');
    if (!part.empty()) add(part);
    rest = TrimText(tail);
  }
}

void AddArchive(const std::string& name) { PAK_AddFile(name); }

const TDStrings* GameDirectoriesForPictures() { return &gamedirectories; }

}  // namespace

TDStringList& D_LoadedFiles() { return loadedfiles; }

void D_FreeFileLists() {
  gamedirectories.Clear();
  loadedfiles.Clear();
}

std::unique_ptr<TDStringList> D_DataFileFolders() {
  auto folders = std::make_unique<TDStringList>();
  if (searchkurnwaddir) AddFolder(*folders, GetEnvVar("KURNWADDIR"));
  if (searchkurnwadpath) AddFolderList(*folders, GetEnvVar("KURNWADPATH"));
  AddFolderList(*folders, additionalwadpaths);
  if (searchsteampaths)
    for (int32_t application : STOREAPPLICATIONS) {
      const std::string folder = I_SteamAppInstallPath(application);
      if (folder.empty()) continue;
      AddFolder(*folders, folder);
      AddFolder(*folders, SlashesToBackslashes(folder + "\\base\\"));
      AddFolder(*folders, SlashesToBackslashes(folder + "\\base\\wads\\"));
    }
  // A folder given with its '\' and without one is the same folder.
  for (int32_t i = 0; i < folders->GetCount(); i++) (*folders).Put(i, NormalizePath((*folders)[i]));
  return folders;
}

std::string D_FindDataFile(std::string_view name) {
  // A name that exists as given wins over the search folders. Since a failed search also returns
  // the name as given, callers that need to know the outcome test the result with Exists.
  if (Exists(name)) return std::string(name);
  const std::string file = FileNamePart(name);
  const auto folders = D_DataFileFolders();
  for (int32_t i = 0; i < folders->GetCount(); i++) {
    const std::string candidate = (*folders)[i] + file;
    if (Exists(candidate)) return candidate;
  }
  return std::string(name);
}

std::string D_FindFallbackFile() {
  for (const char* name : FALLBACKFILES)
    if (std::string found = D_FindDataFile(name); Exists(found)) return found;
  return "";
}

bool (*D_GWABuilder)(const std::string& wad, const std::string& gwa) = glx_BuildNodes;

namespace {

// Builds into a temporary file first: an interrupted build leaves nothing
// in the cache that the next start would read as a WAD.
bool BuildGWAFile(const std::string& wad, const std::string& cached) {
  const std::string partial = I_NewTempFile(FileNamePart(cached));
  // The rename happens only after a successful build. When either step fails the result is false,
  // and AddGWAFile lists nothing for this WAD.
  return D_GWABuilder(wad, partial) && std::rename(I_NativePath(partial).c_str(), I_NativePath(cached).c_str()) == 0;
}

// The WAD's GL-nodes file beside it or under the CD-ROM path, else the one
// cached under the writable base folder (the WAD's folder may be a system's,
// read-only), built there when missing; listed only, never an archive of its
// own.
void AddGWAFile(const std::string& wad) {
  // Relies on the three-letter extension that D_AddFile has checked: "LEVEL.WAD" becomes
  // "LEVEL.GWA".
  const std::string gwa = wad.substr(0, wad.size() - 3) + "GWA";
  if (IsFile(gwa)) loadedfiles.Add(gwa);
  else if (const std::string cdrom = M_CDROMPath(gwa); IsFile(cdrom)) loadedfiles.Add(cdrom);
  else if (const std::string cached = ND_WadGWAFilePath(wad); IsFile(cached) || BuildGWAFile(wad, cached))
    loadedfiles.Add(cached);
}

}  // namespace

void D_AddFile(const std::string& name) {
  if (name.empty() || loadedfiles.IndexOf(name) >= 0) return;
  // Listed before the archive call, so the name stays in the list even when that call throws, and
  // adding it again does nothing.
  loadedfiles.Add(name);
  try {
    PAK_AddFile(name);
    if (D_Build().gwafiles && autoloadgwafiles && UpperCaseAscii(ExtractExt(name)) == ".WAD")
      AddGWAFile(name);
  } catch (const std::exception&) {
    ConsolePrintf("D_AddFile(): Can not add %s\r\n", name);
  }
}

void D_AddFileList(std::string_view text) { ForEachListItem(text, D_AddFile); }

void D_AddPakFileList(std::string_view text) { ForEachListItem(text, AddArchive); }

void D_AddFilesFromParm(std::string_view name) {
  // Names are looked up in the search folders here, whereas the archive and patch switches pass
  // theirs on as typed. The flag tells that the switch was given, not that a file was found.
  if (ForEachValueOf(name, [](const std::string& file) { D_AddFile(D_FindDataFile(file)); }))
    ExternalFilesAdded = true;
}

void D_AddPakFilesFromParm(std::string_view name) {
  if (!ForEachValueOf(name, AddArchive)) return;
  ExternalFilesAdded = true;
  ExternalArchivesAdded = true;
}

void D_AddPatchFilesFromParm(std::string_view name) {
  if (ForEachValueOf(name, [](const std::string& file) { DEH_ParseFile(file); }))
    ExternalFilesAdded = true;
}

void D_AddCommandLineFiles() {
  for (int i = 1; i < ArgCount; ++i) {
    const std::string ext = UpperCaseAscii(ExtractExt(ArgOriginal[i]));
    if (ext == ".WAD" || ext == ".OUT") {
      // Words that follow a switch such as -file come by here too; a name already listed in the
      // same form is dropped by D_AddFile.
      D_AddFile(ArgOriginal[i]);
    } else if (ext == ".PK3" || ext == ".PK4" || ext == ".ZIP" || ext == ".PAK") {
      ExternalFilesAdded = true;
      ExternalArchivesAdded = true;
      PAK_AddFile(ArgOriginal[i]);
    }
  }
}

void D_AddSystemWAD() {
  const std::string name = "MOX.pk3";
  const std::string found = D_FindDataFile(name);
  if (Exists(found)) PAK_AddFile(found);
  else I_Warning("D_AddSystemWAD(): System WAD \"%s\" not found.\r\n", name);
}

void D_AddTarnoDAT() {
  std::string candidate = "TARNO.DAT";
  const int idat = M_FindParam("-idat");
  // A name given with -idat comes before the remembered setting, which counts only while its file
  // still exists.
  if (M_HasParamValue(idat)) candidate = ArgOriginal[idat + 1];
  else if (Exists(tarno_dat_file)) candidate = tarno_dat_file;
  std::string found = D_FindDataFile(candidate);
  // Headless there is nobody to answer a dialog.
  if (!Exists(found) && !I_IsHeadless()) {
    std::string answer;
    if (I_AskForDataFile(answer) && Exists(answer)) {
      // The answer goes into the setting, so a later call tries it ahead of "TARNO.DAT" without
      // asking.
      tarno_dat_file = answer;
      found = answer;
    }
  }
  if (Exists(found)) {
    D_AddFile(found);
    return;
  }
  // The fallback file takes the data file's place, before every -file WAD,
  // so that their levels, music and pages win over its own; a file named by
  // -idat is still told missing.
  const std::string fallback = D_FindFallbackFile();
  if (M_HasParamValue(idat) || fallback.empty())
    I_Warning("D_AddTarnoDAT(): Tarno data file \"%s\" not found.\r\n", candidate);
  // An empty fallback needs no test, as D_AddFile ignores an empty name.
  D_AddFile(fallback);
}

void D_ExpandResponseFiles() {
  TDStringList words;
  words.Add(ArgOriginal[0]);
  for (int i = 1; i < ArgCount; i++) {
    const std::string& arg = ArgOriginal[i];
    if (arg.empty() || arg[0] != '@') {
      words.Add(arg);
      continue;
    }
    // Words read from a response file go straight into the new list, so an "@name" inside one is
    // kept as an ordinary word and not expanded. A file that cannot be opened only loses its own
    // argument.
    const std::string file = arg.substr(1);
    std::ifstream in(I_NativePath(file), std::ios::binary);
    if (!in) {
      ConsolePrintf("\r\nNo such response file: %s!\r\n", file);
      continue;
    }
    ConsolePrintf("Found response file %s!\r\n", file);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Makes each word a line of its own, so that SetTextStr yields one entry a word: "-warp 1"
    // becomes two. A file name with a space in it is split as well.
    for (char& c : text)
      if (c == ' ') c = '\n';
    TDStringList lines;
    lines.SetTextStr(text);
    for (int32_t j = 0; j < lines.GetCount(); j++) words.Add(lines[j]);
  }
  const int oldcount = ArgCount;
  // The arguments are refilled from the start; words holds its own copies, so overwriting the
  // arrays loses nothing.
  ArgCount = 0;
  for (int32_t i = 0; i < words.GetCount(); i++)
    if (i == 0 || !words[i].empty()) M_AddParam(words[i]);
  // When the new list is shorter, as after a missing response file, the old words beyond its end
  // are wiped.
  for (int i = ArgCount; i < oldcount && i <= MAXARGS; i++) {
    ArgList[i].clear();
    ArgOriginal[i].clear();
  }
}

namespace {

// A directory built again drops the archives' WADs loaded into the last
// one, so they are queued once more.
void InitLumpDirectoryAgain() {
  if (const TDStringList* archived = W_RuntimeLoadList())
    for (int32_t i = 0; i < archived->Count(); i++) W_QueueRuntimeFile((*archived)[i]);
  W_InitMultipleFiles(loadedfiles);
}

}  // namespace

void D_InitLumpDirectory() {
  // A missing palette is taken as the sign that no game data was loaded. It is asked again after
  // each rebuild, so the "*.wad" search runs only when the fallback file did not help.
  auto missingpalette = [] { return numlumps == 0 || W_CheckNumForName("PALETTE") < 0; };
  W_InitMultipleFiles(loadedfiles);
  if (!missingpalette()) return;
  if (const std::string found = D_FindFallbackFile(); !found.empty()) {
    D_AddFile(found);
    InitLumpDirectoryAgain();
  }
  if (missingpalette()) {
    const std::string wad = FirstMatchingFile("*.wad");
    if (!wad.empty()) {
      I_Warning("Loading unspecified wad file: %s\r\n", wad);
      D_AddFile(ExpandFullPath(wad));
      InitLumpDirectoryAgain();
    }
  }
  // A directory with lumps but no palette is let through; only an empty one stops the program.
  if (numlumps == 0) I_Error("W_InitMultipleFiles(): no files found");
}

void D_IdentifyGameDirectories() {
  std::string text = "TARNO,TARNO1";
  for (int32_t i = loadedfiles.GetCount() - 1; i >= 0; i--) {
    std::string name = UpperCaseAscii(ExtractName(loadedfiles[i]));
    name = name.substr(0, name.find('.'));
    // The commas on both sides let only whole names match; without them "TARN" would be found
    // inside "TARNO" and left out. Each new name goes in front, so a list of A.WAD and B.WAD ends
    // as "A,B,TARNO,TARNO1".
    if (("," + text + ",").find("," + name + ",") == std::string::npos) text = name + "," + text;
  }
  gamedirectories.Clear();
  const auto folders = PAK_SplitFolders(text);
  for (int32_t i = 0; i < folders->GetCount(); i++) {
    const std::string& folder = (*folders)[i];
    gamedirectories.Add(folder);
    if (!folder.empty() && folder.back() == '\\') ConsolePrintf(" %s\r\n", folder);
  }
  // The hook hands out a pointer to the list itself, so filling it again later needs no new
  // registration.
  T_GameDirectoriesHook = GameDirectoriesForPictures;
}

const TDStringList& D_GameDirectories() { return gamedirectories; }

void D_ResetFiles() {
  D_FreeFileLists();
  ExternalFilesAdded = false;
  ExternalArchivesAdded = false;
}
