/*
 * Turns engine names into paths the file system accepts, picks the folders to read from and write
 * to, and cuts names apart as plain text. A folder question is answered by an override when one is
 * set, otherwise by a detected value that is kept after its first use. The writable folder is
 * derived from the program folder, so changing either override drops the cached one. I_NativePath
 * looks at the disk, while the text helpers at the end do not check that a name exists.
 */
#include "Base/m_paths.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "Base/m_files.h"
#include "Base/m_strings.h"
#include "Base/platform/i_osfiles.h"

namespace {

// No value means the detected folder applies. The setters store a text ending in '/', and an empty
// argument clears the override.
std::optional<std::string> program_folder_seam;
std::optional<std::string> writable_folder_seam;
std::optional<std::string> writable_folder_cache;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// An empty folder becomes "/", the root, so callers that mean the current folder have to pass "./"
// instead.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool Exists(const std::string& path) { return I_OSPathExists(path); }

// The entry of `folder` equal to `name` without regard to ASCII case; the first
// in byte order when there are several, so the pick does not depend on the
// file system's order.
std::optional<std::string> FindCaseless(const std::string& folder, const std::string& name) {
  std::vector<std::string> entries;
  // An empty folder is the start of a relative path, so the current folder is listed in its place.
  if (!I_OSFolderEntries(folder.empty() ? "." : folder, entries)) return std::nullopt;
  const std::string wanted = UpperCaseAscii(name);
  std::optional<std::string> best;
  for (const std::string& entry : entries)
    if (UpperCaseAscii(entry) == wanted && (!best || entry < *best)) best = entry;
  return best;
}

std::string DetectProgramFolder() {
  const std::string exe = I_OSExecutablePath();
  if (exe.empty()) return "./";
  // For "/mox" the cut leaves an empty text, which WithSlash turns into "/", so a program in the
  // root folder resolves too.
  return WithSlash(exe.substr(0, exe.rfind('/')));
}

std::string CurrentFolder() {
  const std::string folder = I_OSCurrentFolder();
  return folder.empty() ? std::string("./") : WithSlash(folder);
}

std::string DetectWritableFolder() {
  // Asking through I_ProgramFolder lets an override of the program folder steer this choice as
  // well.
  const std::string program = I_ProgramFolder();
  if (I_OSIsWritable(program)) return program;
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
  std::string base = GetEnvVar("XDG_DATA_HOME");
  if (base.empty() || base[0] != '/') base = GetEnvVar("HOME") + "/.local/share";
  const std::string folder = WithSlash(base) + "mox/";
  MakeDirs(folder);
  return folder;
}

}  // namespace

std::string I_NativePath(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  // A name that exists as written needs no folder listing; just its separators have changed.
  if (path.empty() || Exists(path)) return path;

  // Rebuild component by component; once a folder is missing nothing below it
  // can be resolved, so the rest is kept as given.
  std::string out;
  size_t pos = 0;
  bool resolving = true;
  // With "data" and "data/maps" on disk, "Data/Maps" first finds "data", then looks up "Maps"
  // inside "data/" and gives "data/maps". The test is <= so that the empty part after a final '/'
  // ends the loop normally.
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(pos, end - pos);
    std::string candidate = out + part;
    // Empty parts come from a leading or doubled '/', and they pass through like "." and "..",
    // which keeps an absolute path absolute.
    if (resolving && !part.empty() && part != "." && part != ".." && !Exists(candidate)) {
      if (auto found = FindCaseless(out, part)) candidate = out + *found;
      else resolving = false;
    }
    out = candidate;
    if (end < path.size()) out += '/';
    pos = end + 1;
  }
  return out;
}

std::string I_ProgramFolder() {
  if (program_folder_seam) return *program_folder_seam;
  // Detection runs once per process. It sits behind the override test, so clearing an override
  // brings the same detected folder back.
  static const std::string detected = DetectProgramFolder();
  return detected;
}

std::string I_WritableBaseFolder() {
  if (writable_folder_seam) return *writable_folder_seam;
  if (!writable_folder_cache) writable_folder_cache = DetectWritableFolder();
  return *writable_folder_cache;
}

std::vector<std::string> I_DataSearchFolders() {
  std::vector<std::string> folders;
  // The order is the search priority, and duplicates are dropped by comparing the texts. The
  // current folder is asked for on each call, so a change of working directory takes effect at
  // once.
  for (const std::string& f : {I_ProgramFolder(), CurrentFolder(), I_WritableBaseFolder()})
    if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
  return folders;
}

void I_SetProgramFolder(std::string_view folder) {
  if (folder.empty()) program_folder_seam.reset();
  else program_folder_seam = WithSlash(std::string(folder));
  // The cached writable folder may have been derived from the previous program folder.
  writable_folder_cache.reset();
}

void I_SetWritableBaseFolder(std::string_view folder) {
  if (folder.empty()) writable_folder_seam.reset();
  else writable_folder_seam = WithSlash(std::string(folder));
  writable_folder_cache.reset();
}

void I_ResetPathFolders() {
  program_folder_seam.reset();
  writable_folder_seam.reset();
  writable_folder_cache.reset();
}

std::string ExtractPath(std::string_view name) {
  const size_t p = name.find_last_of("\\/:");
  return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

std::string ExtractName(std::string_view name) {
  const size_t p = name.find_last_of("\\/:");
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

std::string ExtractExt(std::string_view name) {
  // Separators are searched together with the dot, so a dot in a folder name does not count:
  // "maps.old\e1" gives an empty text, "a.tar.gz" gives ".gz".
  const size_t p = name.find_last_of(".\\/:");
  if (p == std::string_view::npos || name[p] != '.') return {};
  return std::string(name.substr(p));
}

std::string FileNamePart(std::string_view text) {
  const size_t p = text.find_last_of("\\/");
  return std::string(p == std::string_view::npos ? text : text.substr(p + 1));
}

std::string SlashesToBackslashes(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string NormalizePath(std::string_view text) {
  std::string s;
  for (char c : text) {
    // Converting before the comparison lets mixed runs merge too: "a/\b" becomes "a\b".
    if (c == '/') c = '\\';
    if (c == '\\' && !s.empty() && s.back() == '\\') continue;
    s += c;
  }
  return s;
}

// Works on text alone, so links are not followed. With the current folder "/home/u/", the name
// "..\x/./y" drops "u" and gives "/home/x/y".
std::string ExpandFullPath(std::string_view name) {
  std::string path = !name.empty() && IsSeparator(name[0]) ? std::string() : CurrentFolder();
  path += name;
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find_first_of("/\\", pos);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(pos, end - pos);
    if (part == "..") {
      // A ".." at the root has nothing to remove and is ignored.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    pos = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += '/' + p;
  // The path is not empty here: it starts with a separator or with the current folder, so back()
  // is valid. A final separator in the name survives, and "/a/.." gives "/".
  if (out.empty() || IsSeparator(path.back())) out += '/';
  return out;
}
