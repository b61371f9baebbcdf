#include "Base/i_storepath.h"

#include "Base/i_storerecords.h"

namespace {

constexpr std::string_view UNINSTALLRECORD = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App ";

// The uninstall record of an application is answered from the Linux client's
// manifests: every view sees the same folders, the 32-bit one none of its own.
std::optional<std::string> LinuxInstallRecords(uint32_t, const std::string& key, const std::string& value) {
  if (value != "InstallLocation" || !key.starts_with(UNINSTALLRECORD)) return std::nullopt;
  const std::string number = key.substr(UNINSTALLRECORD.size());
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  std::string folder = I_StoreLinuxInstallFolder(std::stoi(number));
  if (folder.empty()) return std::nullopt;
  return folder;
}

}  // namespace

TInstallRecordReader I_InstallRecordReader = LinuxInstallRecords;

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
