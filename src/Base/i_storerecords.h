// The install records of the store client's Linux installation: its library
// folders and one manifest per installed application, in its KeyValues text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every "key" "value" pair of a KeyValues text in order, at any depth (a key
// followed by a '{' block gives none). Escapes \\ \" \n \t are resolved; "//"
// starts a comment; an unterminated string ends the text.
std::vector<std::pair<std::string, std::string>> I_ParseStoreKeyValues(std::string_view text);

// The client's folders under the home folder (the usual, the XDG data and the
// sandboxed installation), then every library listed there; each once.
std::vector<std::string> I_StoreLibraryFolders();

// The application's install folder: "common/<installdir>" of the library
// whose manifest names it, when that folder exists; else empty.
std::string I_StoreLinuxInstallFolder(int32_t application);
