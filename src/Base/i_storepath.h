// Install folders of the store client's applications, further places to look
// for game data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Opens (never creates) a local-machine record with the access rights and gives
// the named value (empty when absent); nullopt when the record cannot be opened.
// The default answers the uninstall records from the store client's Linux
// installation (Base/i_storerecords.h) and opens nothing else; tests install
// their own.
using TInstallRecordReader = std::optional<std::string> (*)(uint32_t access, const std::string& key,
                                                           const std::string& value);
extern TInstallRecordReader I_InstallRecordReader;

// The store applications whose install folders the data search adds.
constexpr int32_t STOREAPPLICATIONS[3] = {7301, 7303, 7307};

// "InstallLocation" of the application's uninstall record, the native view's
// first, then the 32-bit view's; empty when neither opens.
std::string I_SteamAppInstallPathView(uint32_t access, int32_t application);
// Tries the plain, 64-bit and 32-bit registry views; a found folder comes back
// with '\' separators and a final '\'. Empty when none is found.
std::string I_SteamAppInstallPath(int32_t application);
