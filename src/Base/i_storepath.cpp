#include "Base/i_storepath.h"

namespace {

std::optional<std::string> NoInstallRecords(uint32_t, const std::string&, const std::string&) { return std::nullopt; }

}  // namespace

TInstallRecordReader I_InstallRecordReader = NoInstallRecords;

std::string I_SteamAppInstallPathView(uint32_t access, int32_t application) {
  const std::string app = std::to_string(application);
  for (const char* uninstall : {"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App ",
                                "\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App "}) {
    if (auto folder = I_InstallRecordReader(access, uninstall + app, "InstallLocation")) return *folder;
  }
  return "";
}

std::string I_SteamAppInstallPath(int32_t application) {
  // Read access, then the same in the 64-bit and in the 32-bit registry view.
  for (uint32_t access : {0x20019u, 0x20119u, 0x20219u}) {
    std::string folder = I_SteamAppInstallPathView(access, application);
    if (folder.empty()) continue;
    for (char& c : folder)
      if (c == '/') c = '\\';
    if (folder.back() != '\\') folder += '\\';
    return folder;
  }
  return "";
}
