// Archive entries read as texts, for the definition parsers.
#include "Base/m_stringlist.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"

namespace {

// Matching entries come from pakmanager and each is loaded as a list of lines, so callers get the
// list's text and not the raw bytes. Without a pakmanager counts are 0 and texts empty.
bool ReadEntryText(int32_t entry, std::string& text) {
  TPakStream stream(entry);
  if (stream.IOResult() != 0) return false;
  TDStringList lines;
  if (!lines.LoadFromStream(stream)) return false;
  text = lines.GetTextStr();
  return true;
}

}  // namespace

int32_t PAK_ForEachTextFile(std::string_view name, const TPakTextCallback& callback) {
  if (!pakmanager) return 0;
  const auto list = pakmanager->FindAll(name);
  int32_t count = 0;
  std::string text;
  for (int32_t i = 0; i < list->Count(); i++) {
    // An unreadable entry is not counted either: three matches with one unreadable return 2.
    if (!ReadEntryText(list->Get(i), text)) continue;
    callback(text);
    count++;
  }
  return count;
}

std::string PAK_ReadFileAsText(std::string_view name) {
  if (!pakmanager) return "";
  const auto list = pakmanager->FindAll(name);
  std::string text;
  // Only the last match is tried; if it can not be read the result is empty, whatever the earlier
  // ones hold.
  if (list->Count() == 0 || !ReadEntryText(list->Get(list->Count() - 1), text)) return "";
  return text;
}

std::string PAK_ReadAllFilesAsText(std::string_view name) {
  std::string all;
  // The line break keeps the last line of one text apart from the first of the next.
  PAK_ForEachTextFile(name, [&all](const std::string& text) { all += text + "\r\n"; });
  return all;
}

int32_t PAK_ForEachEntryName(const TPakTextCallback& callback) {
  if (!pakmanager) return 0;
  for (int32_t i = 0; i < pakmanager->Count(); i++) callback(pakmanager->Entry(i).fullname);
  return pakmanager->Count();
}
