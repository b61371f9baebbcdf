// WADs read as archives: the pictures between HI_START and HI_END by their
// content, and the long names that PK3ENTRY lumps give to lumps.
#include <cstring>
#include <unordered_map>

#include "Base/m_stream.h"
#include "Base/m_stringlist.h"
#include "resources/pak_manager.h"
#include "resources/w_wadreader.h"

namespace {

constexpr int32_t kHeaderBytes = 128;

// The extension a hi-res lump gets by its first bytes; empty for none.
std::string PictureExtension(TDStream& file, const filelump_t& lump) {
  uint8_t b[kHeaderBytes] = {};
  file.Seek(lump.filepos, 0);
  const int32_t want = lump.size < kHeaderBytes ? lump.size : kHeaderBytes;
  int32_t got = want > 0 ? file.Read(b, want) : 0;
  if (file.IOResult() != 0 || got < 0) got = 0;
  if (b[0] == 0 && b[1] == 0 && b[2] == 2 && b[3] == 0) return ".TGA";
  if (std::memcmp(b + 1, "PNG", 3) == 0) return ".PNG";
  if (b[0] == 'B' && b[1] == 'M') return ".BMP";
  if (std::memcmp(b + 6, "JFIF", 4) == 0) return ".JPG";
  if (got >= kHeaderBytes && PAK_IsPCXHeader && PAK_IsPCXHeader(b)) return ".PCX";
  if (got >= 4 && PAK_IsPatchInFile && PAK_IsPatchInFile(file, lump.filepos, lump.size))
    return ".PATCH";
  return "";
}

// name -> long name from the collected PK3ENTRY text: comments cut, blanks
// removed, the first line of a name wins.
std::unordered_map<std::string, std::string> ParseEntryNames(const std::string& text) {
  std::unordered_map<std::string, std::string> names;
  TDStringList lines;
  lines.SetTextStr(text);
  for (int32_t i = 0; i < lines.Count(); i++) {
    std::string line = lines[i];
    const size_t comment = line.find("//");
    if (comment != std::string::npos) line.resize(comment);
    std::string clean;
    for (char c : line)
      if (static_cast<uint8_t>(c) >= 33) clean += c;
    const size_t eq = clean.find('=');
    if (eq == std::string::npos) continue;
    names.emplace(clean.substr(0, eq), clean.substr(eq + 1));
  }
  return names;
}

}  // namespace

bool TPakManager::AddWad(TDStream& file, std::string_view path, std::string_view pakname) {
  wadinfo_t header;
  std::vector<filelump_t> dir;
  // A damaged WAD answers false without a word: the lump directory reports
  // the same file once, when W_AddFile reads it.
  if (!W_ReadWadDirectory(file, path, header, dir).empty()) return false;
  std::string entrytext;
  bool hires = false;
  for (const filelump_t& lump : dir) {
    const std::string name = char8tostring(lump.name);
    if (name == "PK3ENTRY") {
      // An empty one may sit at any position; there is nothing to read.
      if (lump.size == 0) continue;
      std::string text(static_cast<size_t>(lump.size), '\0');
      file.Seek(lump.filepos, 0);
      const int32_t got = file.Read(text.data(), lump.size);
      if (file.IOResult() != 0 || got != lump.size) break;
      entrytext += text + "\r\n";
    } else if (name == "HI_START") {
      hires = true;
    } else if (name == "HI_END") {
      hires = false;
    } else if (hires) {
      const std::string ext = PictureExtension(file, lump);
      if (!ext.empty()) AddEntry(lump.filepos, lump.size, name + ext, pakname, nullptr);
    }
  }
  const auto longnames = ParseEntryNames(entrytext);
  if (longnames.empty()) return true;
  for (const filelump_t& lump : dir) {
    const auto it = longnames.find(char8tostring(lump.name));
    if (it == longnames.end() || PAK_RefusedDataName(it->second, "PK3ENTRY")) continue;
    AddEntry(lump.filepos, lump.size, it->second, pakname, nullptr);
  }
  return true;
}
