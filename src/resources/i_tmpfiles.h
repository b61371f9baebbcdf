// Files the engine writes for its own use during a run, all deleted at
// shut-down. They live in "DATA\TMP\" of the writable base folder.
#pragma once

#include <string>
#include <string_view>

void I_InitTempFiles();
// The path of a temporary file named after the file-name part of name; the
// folders are created, the file is not. The path is listed for deletion.
std::string I_NewTempFile(std::string_view name);
// Lists an existing file for deletion at shut-down.
void I_DeclareTempFile(std::string_view path);
// Deletes every listed file that exists, in list order, and empties the list.
void I_ShutDownTempFiles();
