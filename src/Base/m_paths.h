// The path policy: how the engine's names ('\' or '/' separated, any case) meet
// the Linux file system, and where the program reads and writes. Texts keep
// their '\' form where they are printed or compared; only names handed to the
// file system go through I_NativePath.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// '\' and '/' both separate; the result uses '/'. A component that does not
// exist with its exact case is found case-insensitively (the first match in
// byte order when several exist); components below a missing one stay as given.
std::string I_NativePath(std::string_view name);

// The folder of the running program, with a trailing '/'.
std::string I_ProgramFolder();
// Where everything the program writes goes, with a trailing '/': the program's
// folder when it is writable, else $XDG_DATA_HOME/mox/ (by default, or when
// it is not absolute, ~/.local/share/mox/), created on first use.
std::string I_WritableBaseFolder();
// Where read-only data is looked for: the program's folder, the current folder
// and the writable base folder, each once.
std::vector<std::string> I_DataSearchFolders();

// Test seams: fix the folders (a trailing '/' is added); an empty text returns
// to the detected folder.
void I_SetProgramFolder(std::string_view folder);
void I_SetWritableBaseFolder(std::string_view folder);
void I_ResetPathFolders();

// Name texts ('\', '/' and, for the first two, the drive ':' all separate).
// The folder part with its final separator.
std::string ExtractPath(std::string_view name);
// The part after the last separator or drive colon.
std::string ExtractName(std::string_view name);
// The extension with its dot; empty when there is none.
std::string ExtractExt(std::string_view name);
// The part after the last '/' or '\'.
std::string FileNamePart(std::string_view text);
std::string SlashesToBackslashes(std::string_view text);
// '/' becomes '\' and every run of '\' collapses into one.
std::string NormalizePath(std::string_view text);
// An absolute name against the current folder, '/'-separated, with "." and
// ".." components resolved.
std::string ExpandFullPath(std::string_view name);
