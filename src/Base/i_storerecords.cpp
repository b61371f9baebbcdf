/*
 * Finds an application's install folder by reading the client's text records.
 * I_StoreLinuxInstallFolder goes through the folders from I_StoreLibraryFolders, reads the
 * manifest in each and takes the folder name from the parsed pairs. The library list comes from
 * the same parser, run on the libraryfolders.vdf files. Nothing is kept between calls, so each
 * lookup reads the disk again. A file that cannot be opened counts as empty text and gives no
 * pairs.
 */
#include "Base/i_storerecords.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Base/m_files.h"
#include "Base/m_strings.h"
#include "Base/platform/i_osfiles.h"

namespace {

// Records are small; anything larger is no record of the client's.
constexpr std::streamsize MAXRECORDSIZE = 1 << 20;

std::string ReadRecord(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "";
  std::string text(static_cast<size_t>(MAXRECORDSIZE), '\0');
  in.read(text.data(), MAXRECORDSIZE);
  // A file shorter than the limit puts the stream in a failed state, but gcount still tells how
  // many bytes arrived. A longer one is cut at 1048576 bytes.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

bool IsFolder(const std::string& name) { return I_OSPathKind(name) == TOSPathKind::Directory; }

// "/games//" becomes "/games", while the root "/" keeps its slash.
std::string WithoutFinalSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool IsDelimiter(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '"';
}

// One token: a quoted or bare string (true), or a brace (false, in `brace`).
struct TKeyValuesReader {
  std::string_view text;
  size_t at = 0;

  void SkipBlanksAndComments() {
    while (at < text.size()) {
      const char c = text[at];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') at++;
      else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/')
        while (at < text.size() && text[at] != '\n') at++;
      else return;
    }
  }

  // False at the end of the text.
  bool Next(std::string& word, bool& isstring) {
    SkipBlanksAndComments();
    if (at >= text.size()) return false;
    word.clear();
    const char c = text[at];
    if (c == '{' || c == '}') {
      word = c;
      at++;
      isstring = false;
      return true;
    }
    isstring = true;
    // Comments are recognised only between tokens: '/' is no delimiter, so a bare a//b is one
    // word.
    if (c != '"') {
      // The first byte is no delimiter, so a bare word is never empty.
      while (at < text.size() && !IsDelimiter(text[at])) word += text[at++];
      return true;
    }
    for (at++; at < text.size(); at++) {
      char d = text[at];
      if (d == '"') {
        at++;
        return true;
      }
      // The byte after a backslash is taken as it stands, except for n and t. An escaped quote
      // therefore joins the word instead of ending it, and a doubled backslash gives one.
      if (d == '\\' && at + 1 < text.size()) {
        d = text[++at];
        if (d == 'n') d = '\n';
        else if (d == 't') d = '\t';
      }
      word += d;
    }
    return false;  // unterminated
  }
};

}  // namespace

// Strings pair up in turn, and a brace drops a key still waiting for its value: "a" "b" "c" { "d"
// "e" } gives (a, b) and (d, e).
std::vector<std::pair<std::string, std::string>> I_ParseStoreKeyValues(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  TKeyValuesReader reader{text};
  std::string key, word;
  bool havekey = false, isstring = false;
  while (reader.Next(word, isstring)) {
    if (!isstring) {
      havekey = false;  // a block opens or closes
    } else if (havekey) {
      pairs.emplace_back(key, word);
      havekey = false;
    } else {
      key = word;
      havekey = true;
    }
  }
  return pairs;
}

std::vector<std::string> I_StoreLibraryFolders() {
  std::vector<std::string> roots;
  const std::string home = GetEnvVar("HOME");
  const std::string data = GetEnvVar("XDG_DATA_HOME");
  if (!home.empty()) roots.push_back(home + "/.steam/steam");
  if (!data.empty()) roots.push_back(data + "/Steam");
  if (!home.empty()) {
    roots.push_back(home + "/.local/share/Steam");
    roots.push_back(home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam");
  }
  std::vector<std::string> folders, seen;
  auto add = [&](const std::string& folder) {
    const std::string plain = WithoutFinalSlash(folder);
    if (!IsFolder(plain)) return;
    // The usual folder is often a link to another of the list.
    const std::string real = I_OSRealPath(plain);
    // Duplicates are judged by the resolved path, or by the plain one when it cannot be resolved.
    // The list keeps the plain spelling of whichever came first.
    const std::string identity = real.empty() ? plain : real;
    if (std::find(seen.begin(), seen.end(), identity) != seen.end()) return;
    seen.push_back(identity);
    folders.push_back(plain);
  };
  // Only these fixed roots are searched for lists; a library found in a list is added but not
  // searched for further ones.
  for (const std::string& root : roots) {
    add(root);
    for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"})
      for (const auto& [key, value] : I_ParseStoreKeyValues(ReadRecord(root + list)))
        if (LowerCaseAscii(key) == "path" && !value.empty() && value[0] == '/') add(value);
  }
  return folders;
}

std::string I_StoreLinuxInstallFolder(int32_t application) {
  if (application <= 0) return "";
  const std::string manifest = "/steamapps/appmanifest_" + std::to_string(application) + ".acf";
  // The first library whose manifest leads to an existing folder wins. Both breaks below leave
  // only the loop over the pairs, so a bad name or a missing folder moves on to the next library.
  for (const std::string& library : I_StoreLibraryFolders()) {
    for (const auto& [key, value] : I_ParseStoreKeyValues(ReadRecord(library + manifest))) {
      if (LowerCaseAscii(key) != "installdir" || value.empty()) continue;
      // A name, never a way out of the library.
      if (value.find('/') != std::string::npos || value == "." || value == "..") break;
      const std::string folder = library + "/steamapps/common/" + value;
      if (IsFolder(folder)) return folder;
      break;
    }
  }
  return "";
}
